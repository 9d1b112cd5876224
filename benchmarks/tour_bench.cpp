// What the headless run costs the machine: the whole tour, and the start-up
// alone, each run as its own process (one Java VM per process) against its
// loopback servers. The process's CPU time and peak memory come from the
// kernel (wait4); the Java VM's and the loopback servers' shares and the
// start-up's CPU without the splash screen's frames from the run's own cost
// line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Child {
    bool ok = false;
    double cpu_ms = 0;    // user + system, every thread
    double peak_mib = 0;  // largest resident set
    std::string cost;     // the run's cost line
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

Child Run(const std::vector<std::string>& args) {
    Child c;
    int out[2];
    if (pipe(out) != 0) return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(QV_HEADLESS_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, QV_HEADLESS_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[65536];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (rc != 0) return c;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return c;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    c.cpu_ms = Ms(ru.ru_utime) + Ms(ru.ru_stime);
    c.peak_mib = static_cast<double>(ru.ru_maxrss) / 1024.0;
    const size_t at = text.rfind("headless: cost: ");
    if (at != std::string::npos) c.cost = text.substr(at, text.find('\n', at) - at);
    return c;
}

// The number after a phrase of the cost line (0 when absent).
double After(const std::string& line, const std::string& phrase) {
    const size_t at = line.find(phrase);
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + phrase.size(), nullptr);
}

void Report(benchmark::State& state, const Child& c) {
    const double vmCpu = After(c.cost, "of it the Java VM ");
    const double serversCpu = After(c.cost, "and the loopback servers ");
    const double vmMemory = After(c.cost, "of it the Java VM's start ");
    state.counters["cpu_ms"] = c.cpu_ms;
    state.counters["cpu_without_jvm_ms"] = c.cpu_ms - vmCpu;
    state.counters["cpu_without_jvm_and_servers_ms"] = c.cpu_ms - vmCpu - serversCpu;
    state.counters["peak_rss_mib"] = c.peak_mib;
    state.counters["peak_rss_without_jvm_mib"] = c.peak_mib - vmMemory;
}

// The README's main command: every game that stands, on the fake clock.
void BM_Whole_Tour(benchmark::State& state) {
    for (auto _ : state) {
        const Child c = Run({});
        if (!c.ok) {
            state.SkipWithError("the tour failed");
            return;
        }
        Report(state, c);
    }
}
BENCHMARK(BM_Whole_Tour)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Launch to the lobby; the start-up's CPU leaves out the Java VM's start and
// the frames of the splash screen, and then also the VM's and the loopback
// servers' threads.
void BM_Start_Up(benchmark::State& state) {
    double startUp = 0, withoutVm = 0;
    for (auto _ : state) {
        const Child c = Run({"--to-lobby"});
        if (!c.ok) {
            state.SkipWithError("the start-up failed");
            return;
        }
        Report(state, c);
        startUp += After(c.cost, "start-up cpu ");
        withoutVm += After(c.cost, "ms to the lobby, ");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["start_up_cpu_ms"] = startUp / n;
    state.counters["start_up_cpu_without_jvm_and_servers_ms"] = withoutVm / n;
}
BENCHMARK(BM_Start_Up)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
