#pragma once
// What the run cost the machine, for its last line and the tour benchmark:
// the process's CPU time and peak memory with the Java VM's share of both
// (the CPU of its start and of the threads it made, the memory its start
// took), and the start-up's CPU from launch to the lobby without the Java
// VM's start and without the frames the splash screen waits through. The
// loopback servers run in the process: their share counts as the game's.
#include <string>

class Headless_Cost {
public:
    // Marks, in the order of the run (each once; later calls are ignored).
    void Launched();         // before the Java VM starts
    void Java_Started();     // the VM is up
    void Surface_Created();  // the application was made (the logo screen is up)
    void Splash_Over();      // the first frame after the logo screen
    void Lobby_Reached();    // the lobby, the first time
    // "cost: cpu 3400 ms, of it the Java VM 700 ms (start 150 on the calling
    // thread, its threads 550) and the loopback servers 300 ms; peak memory
    // 52.1 MiB, of it the Java VM's start 41.0 MiB; start-up cpu 60 ms to the
    // lobby, 40 ms without the Java VM's and the servers' threads"
    std::string Line() const;

    // CPU of the process so far, in ms.
    static double Process_Cpu_Ms();
    // CPU of the living threads the Java VM made, and of the loopback
    // servers' threads, in ms.
    struct Threads {
        double java = 0, servers = 0;
    };
    static Threads Threads_Cpu_Ms();
    // Resident memory now and at its peak, in MiB.
    static double Rss_MiB();
    static double Peak_Rss_MiB();

private:
    struct Mark {
        bool set = false;
        double cpu = 0, rss = 0;
        Threads threads;
    };
    static void Take(Mark& m);
    Mark m_Launch, m_Java, m_Surface, m_Splash, m_Lobby;
};
