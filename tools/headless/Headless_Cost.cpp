/*
 * Measures the process from the inside: CPU time from the process clock, thread times and memory
 * from Linux's /proc. Each of the mark methods has Take store a snapshot in its own Mark, and Line
 * works out the shares from the differences between marks and from the values at the time of the
 * call. The marks therefore have to be set in the order of the run, and Line comes last.
 */
#include "Headless_Cost.h"

#include <dirent.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "peers/Peer_Thread.h"

namespace {

// A file that cannot be read gives an empty string, which strtod turns into 0. A thread that ends
// while the list is being read thus adds nothing.
std::string First_Line(const std::string& path) {
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

// The name the process's own threads carry (the Java VM names its threads).
std::string Own_Thread_Name() {
    // Read once and kept, so a later change of the process's name is not noticed.
    static const std::string name = First_Line("/proc/self/comm");
    return name;
}

// The key has to include its colon. The file gives kB, so 53248 becomes 52.0 MiB; a missing key
// gives 0.
double Status_MiB(const char* key) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
    return 0;
}

}  // namespace

double Headless_Cost::Process_Cpu_Ms() {
    timespec ts{};
    // This clock also includes threads that have already ended, while Threads_Cpu_Ms sees only the
    // living ones.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Each living thread by its name (the Java VM names its threads, the peers
// theirs; the game's carry the process's): its run time from the scheduler's
// statistics (nanoseconds, first field).
Headless_Cost::Threads Headless_Cost::Threads_Cpu_Ms() {
    Threads t;
    DIR* d = opendir("/proc/self/task");
    if (!d) return t;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        const std::string name = First_Line(task + "/comm");
        // Threads with the process's name are in neither sum; their time shows only in the process
        // total.
        if (name == Own_Thread_Name()) continue;
        const double ms = std::strtod(First_Line(task + "/schedstat").c_str(), nullptr) / 1e6;
        (name == peers::PEER_THREAD_NAME ? t.servers : t.java) += ms;
    }
    closedir(d);
    return t;
}

double Headless_Cost::Rss_MiB() { return Status_MiB("VmRSS:"); }
double Headless_Cost::Peak_Rss_MiB() { return Status_MiB("VmHWM:"); }

void Headless_Cost::Take(Mark& m) {
    if (m.set) return;
    m.set = true;
    m.cpu = Process_Cpu_Ms();
    m.threads = Threads_Cpu_Ms();
    m.rss = Rss_MiB();
}

void Headless_Cost::Launched() { Take(m_Launch); }
void Headless_Cost::Java_Started() { Take(m_Java); }
void Headless_Cost::Surface_Created() { Take(m_Surface); }
void Headless_Cost::Splash_Over() { Take(m_Splash); }
void Headless_Cost::Lobby_Reached() { Take(m_Lobby); }

std::string Headless_Cost::Line() const {
    const double cpu = Process_Cpu_Ms();
    const Threads threads = Threads_Cpu_Ms();
    // The start on the calling thread; the VM's threads count on their own.
    const double start = m_Java.set ? (m_Java.cpu - m_Launch.cpu) - (m_Java.threads.java - m_Launch.threads.java) : 0;
    char line[512];
    int n = std::snprintf(line, sizeof line,
                          "cost: cpu %.0f ms, of it the Java VM %.0f ms (start %.0f on the calling thread, its threads %.0f) "
                          "and the loopback servers %.0f ms; peak memory %.1f MiB, of it the Java VM's start %.1f MiB",
                          cpu, start + threads.java, start, threads.java, threads.servers, Peak_Rss_MiB(),
                          m_Java.set ? m_Java.rss - m_Launch.rss : 0.0);
    // snprintf returns the length it wanted to write, which can exceed the buffer. Only a first
    // part that fitted leaves a valid place and size for the second.
    if (m_Lobby.set && m_Splash.set && m_Surface.set && n > 0 && static_cast<size_t>(n) < sizeof line) {
        // From the VM's start to the lobby, without the splash screen's frames.
        auto span = [this](double Mark::*cpu) { return (m_Surface.*cpu - m_Java.*cpu) + (m_Lobby.*cpu - m_Splash.*cpu); };
        const double startUp = span(&Mark::cpu);
        // The same two stretches for the threads, written out because span takes only direct
        // fields of Mark.
        const double others = (m_Surface.threads.java - m_Java.threads.java) + (m_Lobby.threads.java - m_Splash.threads.java) +
                              (m_Surface.threads.servers - m_Java.threads.servers) +
                              (m_Lobby.threads.servers - m_Splash.threads.servers);
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n),
                      "; start-up cpu %.1f ms to the lobby, %.1f ms without the Java VM's and the servers' threads", startUp,
                      startUp - others);
    }
    return line;
}
