#pragma once
// The whole application without a phone: a real JVM holding the Java stand-in,
// loopback HTTP peers the settings point at, the application started through
// the renderer's surface-created call and frames driven through its draw call.
// Prints each scene change and the packet lines, then a summary.
#include <string>
#include <vector>

class Http_Peer;

class Headless_Run {
public:
    struct Options {
        int frames = 300;          // 5 s of game time at 60 frames per second
        bool realtime = false;     // real clock and real frame pacing instead of the fake clock
        std::string jar;           // the Java stand-in
        std::string libjvm;        // libjvm.so to start the VM from
        bool help = false;
    };

    // False with a message for a bad command line.
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static const char* Usage();

    explicit Headless_Run(Options options) : m_Options(std::move(options)) {}
    // The process exit code: 0 when the run reached the logo and nothing failed.
    int Run();

private:
    bool Start_Peers();
    bool Start_Java();
    void Watch_Scene(int frame);
    void Fail(const std::string& why);
    int Summary();

    Options m_Options;
    std::string m_Temp_Dir;
    std::vector<Http_Peer*> m_Peers;  // web service, share service, patch files
    std::vector<std::string> m_Visited;
    std::vector<std::string> m_Failures;
    const void* m_Last_Screen = nullptr;
    int m_Error_Lines = 0;
    int m_Packet_Lines = 0;
    int m_Frames_Run = 0;
};
