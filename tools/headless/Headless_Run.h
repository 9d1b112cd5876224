#pragma once
// The whole application without a phone: a real JVM holding the Java
// stand-in, the servers (loopback peers started here, or whatever servers the
// settings name), the application started through the renderer's
// surface-created call and frames driven through its draw call. The player's
// part is played through the renderer's touch calls: the start-up to the
// lobby (Headless_Player), then the tour of the game (Headless_Tour, the legs
// of Headless_Route.cpp). Prints each scene change, each step and the packet
// lines on standard output, the game's log from a chosen level on standard
// error, then a short summary counted from the client's own side; the exit
// status says whether the road was completed. SIGINT and SIGTERM end the run
// with the summary so far (the loopback world's directory removed).
#include <memory>
#include <string>
#include <vector>

#include "Headless_Cost.h"
#include "engine/Engine_Fwd.h"

class Headless_Count;
class Headless_Player;
class Headless_Tour;
namespace peers {
class Loopback_World;
}

class Headless_Run {
public:
    struct Options {
        int frames = 120000;       // at most 2000 s of game time at 60 frames per second
        bool loopback = true;      // start loopback servers (false: the settings' servers)
        bool tour = true;          // after the lobby, the tour of the game
        bool to_lobby = true;      // the run must reach the lobby
        int game = -1;             // the one game to play (-1: every game that stands)
        bool logout = false;       // after the lobby only a logout from the settings, ending at the logo
        bool answers = true;       // the player answers alarm boxes and popups
        unsigned seed = 1;         // the player's input in the games, and the game's draws after login
        std::string fault;         // a fault of the loopback servers, played once
        std::string world = "sample";  // the loopback servers' data: "sample" or "other"
        bool profile = true;       // the web service knows the player's profile
        std::string data_dir;      // the sample data files (QV.Pac, texts, schools)
        std::string log;           // the lowest level written to standard error (empty: QV_LOG_LEVEL, else warning)
        bool realtime = false;     // real clock and real frame pacing instead of the fake clock
        std::string jar;           // the Java stand-in
        std::string libjvm;        // libjvm.so to start the VM from
        bool serve_only = false;   // only the loopback servers, until a signal (Headless_Serve.cpp)
        bool help = false;
    };
    // The package the Java stand-in reports; the files directory's default is the package's.
    static constexpr const char* PACKAGE = "com.orbelco.brqs.dorvelta";

    // False with a message for a bad command line. The settings are not read
    // here: Headless_Settings::Check does that once the command line stands.
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static const char* Usage();

    explicit Headless_Run(Options options);
    ~Headless_Run();
    // The process exit code: 0 when the road was completed (the logo, and the
    // lobby or the whole tour as asked) and nothing failed, 1 when it was not,
    // 128 + the signal that ended it (130 SIGINT, 143 SIGTERM). main gives 2
    // for a bad command line or settings, before anything starts.
    int Run();

private:
    // The Java stand-in's account friends: the loopback world's, else the sample's.
    std::string Java_Friends() const;
    bool Start_Servers();
    bool Start_Java();
    void Down(float x, float y);
    void Move(float x, float y);
    void Up(float x, float y);
    void Key(int code);
    void Touch(const char* method, const char* signature, float x, float y);
    void Watch_Scene(int frame);
    void Fail(const std::string& why);
    void Watch_Log();
    int Summary();
    void Shut_Down();

    Options m_Options;
    std::unique_ptr<peers::Loopback_World> m_World;
    engine::FakeClock* m_Fake_Clock = nullptr;
    std::unique_ptr<Headless_Count> m_Count;
    std::unique_ptr<Headless_Player> m_Player;
    std::unique_ptr<Headless_Tour> m_Tour;
    std::vector<int> m_Games;
    std::vector<std::string> m_Visited;
    std::vector<std::string> m_Failures;
    const void* m_Last_Screen = nullptr;
    int m_Error_Lines = 0;
    int m_Watched_Level = -1;  // the level the log watcher is installed with (-1: none)
    int m_Signal = 0;          // the signal that ended the run
    int m_Frames_Run = 0;
    double m_Game_Seconds = 0.0;
    Headless_Cost m_Cost;
};
