#pragma once
// The whole application without a phone: a real JVM holding the Java stand-in,
// loopback peers the settings point at (web service, share service, patch
// file server, authentication and game servers answering as a sample player),
// the application started through the renderer's surface-created call and
// frames driven through its draw call. One whole start-up runs from the logo
// to the lobby, the player's part played through the renderer's touch calls.
// Prints each scene change, each step and the packet lines, then a summary.
#include <memory>
#include <string>
#include <vector>

class Http_Peer;
class Headless_Player;
namespace peers {
class Game_Server_Peer;
}

class Headless_Run {
public:
    struct Options {
        int frames = 6000;         // at most 100 s of game time at 60 frames per second
        bool to_lobby = true;      // the run must reach the lobby (it ends there)
        bool profile = true;       // the web service knows the player's profile
        std::string data_dir;      // the sample data files (QV.Pac, texts, schools)
        bool realtime = false;     // real clock and real frame pacing instead of the fake clock
        std::string jar;           // the Java stand-in
        std::string libjvm;        // libjvm.so to start the VM from
        bool help = false;
    };

    // False with a message for a bad command line.
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static const char* Usage();

    explicit Headless_Run(Options options);
    ~Headless_Run();
    // The process exit code: 0 when the run reached the logo (and, unless
    // --no-lobby, the lobby) and nothing failed.
    int Run();

private:
    bool Start_Peers();
    // The patch files, the server configuration and the web service's answers.
    bool Install_Login_Content();
    bool Start_Java();
    void Tap(float x, float y);
    void Watch_Scene(int frame);
    void Fail(const std::string& why);
    int Summary();

    Options m_Options;
    std::string m_Temp_Dir;
    std::vector<Http_Peer*> m_Peers;  // web service, share service, patch files
    std::unique_ptr<peers::Game_Server_Peer> m_Servers;
    std::unique_ptr<Headless_Player> m_Player;
    int m_Auth_Port = 0;
    int m_Game_Port = 0;
    std::vector<std::string> m_Visited;
    std::vector<std::string> m_Failures;
    const void* m_Last_Screen = nullptr;
    int m_Error_Lines = 0;
    int m_Packet_Lines = 0;
    int m_Frames_Run = 0;
};
