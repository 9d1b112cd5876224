// The cost of the request procedure over loopback, against the bare socket
// work it wraps, and the CPU a waiting request burns. Both run at the log
// level of a normal run (warnings and errors); the packet lines go to
// standard output as in every run.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Server_Info.h"
#include "Net_Thread.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "peers/Game_Server_Peer.h"

using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

const std::string& Reply_Bytes() {
    static const std::string r = Peer_Frame(11).u8(0).i32(42).text("bob").raw(std::string(200, 'x')).Bytes();
    return r;
}

struct Loopback {
    peers::Game_Server_Peer peer{600.0};
    int port = 0;
    Loopback() {
        port = peer.Listen();
        peer.On_Any([](const peers::Peer_Request&) { return Peer_Reply::Answer(Reply_Bytes()); });
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = port;
        Set_GAME_SERVER_INFO(&s, 1);
    }
};

Loopback& Shared() {
    static Loopback l;
    return l;
}

using Clock_Point = std::chrono::steady_clock::time_point;

double Us(Clock_Point from, Clock_Point to) { return std::chrono::duration<double, std::micro>(to - from).count(); }

struct Job {
    std::promise<int> done;
    int choco = 0;
    Clock_Point began, ended;  // on the request thread
};

int Send_Once(Job* job) {
    Net_Request req(11, "PT_CS_GAME_START");
    req << static_cast<unsigned char>(3) << 77 << "nick";
    int choco = 0;
    char name[16];
    req.On_Reply([&](Net_Reply& r) { r >> choco >> name; }).Commit([&](const Net_Reply&) { job->choco = choco; });
    return req.Run();
}

void* do_Socket_Bench(void* arg) {
    auto* job = static_cast<Job*>(arg);
    job->began = std::chrono::steady_clock::now();
    const int outcome = Send_Once(job);
    Net_Thread_End(nullptr, outcome, 11, true);
    job->ended = std::chrono::steady_clock::now();
    job->done.set_value(outcome);
    return nullptr;
}

double Cpu_Us() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

struct Cost {
    double us = 0;     // wall time
    double cpu = 0;    // CPU of the whole process
    double start = 0;  // from Net_Start until the request thread runs
    double wake = 0;   // from the request's end until the waiting caller runs again
    void Add(const Cost& o) {
        us += o.us;
        cpu += o.cpu;
        start += o.start;
        wake += o.wake;
    }
};

// The whole procedure: its own thread, connect, send, wait, parse, until the
// waiting caller runs again. The GL thread of the game never waits so (it
// takes the result at its next frame): the wake of the caller is also
// counted apart.
Cost Procedure_Once() {
    Cost c;
    const double cpu0 = Cpu_Us();
    const auto t0 = std::chrono::steady_clock::now();
    Job job;
    auto f = job.done.get_future();
    Net_Start(nullptr, &do_Socket_Bench, &job);
    if (f.get() != 0 || job.choco != 42) std::abort();
    const auto t1 = std::chrono::steady_clock::now();
    c.us = Us(t0, t1);
    c.cpu = Cpu_Us() - cpu0;
    c.start = Us(t0, job.began);
    c.wake = Us(job.ended, t1);
    return c;
}

// The same request run on the calling thread: the procedure without its
// thread hand-over.
Cost On_Caller_Once() {
    Cost c;
    const double cpu0 = Cpu_Us();
    const auto t0 = std::chrono::steady_clock::now();
    Job job;
    if (Send_Once(&job) != 0 || job.choco != 42) std::abort();
    c.us = Us(t0, std::chrono::steady_clock::now());
    c.cpu = Cpu_Us() - cpu0;
    return c;
}

// The same bytes over a plain blocking socket on the calling thread.
Cost Bare_Once(int port, const std::string& request) {
    Cost c;
    const double cpu0 = Cpu_Us();
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) std::abort();
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[8192];
    size_t got = 0;
    while (got < Reply_Bytes().size()) {
        const ssize_t n = ::recv(fd, buf + got, sizeof buf - got, 0);
        if (n <= 0) std::abort();
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    c.us = Us(t0, std::chrono::steady_clock::now());
    c.cpu = Cpu_Us() - cpu0;
    return c;
}

// The procedure and the bare socket in turn: wall time of each and the CPU
// of the whole process for each (the peer's threads answer both alike; the
// difference is the procedure's own). Range 0 runs the procedure as the game
// does, on a request thread; range 1 runs the same request on the calling
// thread, so the two show what the hand-over to the thread costs: the wake
// of the sleeping request thread (thread_start_us) and that of the waiting
// caller (caller_wake_us); thread_end_ratio leaves the latter out.
void BM_Request_Against_Bare_Socket(benchmark::State& state) {
    Loopback& l = Shared();
    const std::string request = Peer_Frame(11).u16(2184).u8(3).i32(77).text("nick").Bytes();
    const bool onCaller = state.range(0) != 0;
    Cost procedure, bare;
    for (auto _ : state) {
        procedure.Add(onCaller ? On_Caller_Once() : Procedure_Once());
        bare.Add(Bare_Once(l.port, request));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["procedure_us"] = procedure.us / n;
    state.counters["bare_us"] = bare.us / n;
    state.counters["ratio"] = bare.us > 0 ? procedure.us / bare.us : 0;
    state.counters["procedure_cpu_us"] = procedure.cpu / n;
    state.counters["bare_cpu_us"] = bare.cpu / n;
    if (!onCaller) {
        state.counters["thread_start_us"] = procedure.start / n;
        state.counters["caller_wake_us"] = procedure.wake / n;
        state.counters["thread_end_ratio"] = bare.us > 0 ? (procedure.us - procedure.wake) / bare.us : 0;
    }
}
BENCHMARK(BM_Request_Against_Bare_Socket)->Arg(0)->Arg(1)->ArgName("on_caller")->UseRealTime()->Unit(benchmark::kMicrosecond);

double Cpu_Ms(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Process_Cpu_Ms() { return Cpu_Ms(CLOCK_PROCESS_CPUTIME_ID); }

// A request waiting on a silent server must sleep in poll, not spin: on the
// fake clock of the tests (range 0), which only its steps move, and on real
// time (range 1), where the 30 s limit is far off after 2 s.
void BM_Waiting_Request_Cpu(benchmark::State& state) {
    const bool fake = state.range(0) == 0;
    for (auto _ : state) {
        peers::Game_Server_Peer peer(60.0);
        const int port = peer.Listen();
        peer.On_Any([](const peers::Peer_Request&) { return Peer_Reply::Silent(); });
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = port;
        Set_GAME_SERVER_INFO(&s, 1);
        std::unique_ptr<engine::ScopedFakeClock> clock;
        if (fake) clock = std::make_unique<engine::ScopedFakeClock>();
        std::promise<int> outcome;
        auto f = outcome.get_future();
        std::thread request([&outcome] {
            Net_Request req(11, "PT_CS_GAME_START");
            outcome.set_value(req.Run());
        });
        clockid_t thread_clock;
        pthread_getcpuclockid(request.native_handle(), &thread_clock);
        peer.Wait_For_Requests(1, 5.0);
        const double cpu0 = Process_Cpu_Ms();
        const double thread0 = Cpu_Ms(thread_clock);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // The process figure includes the peer's own threads in this process.
        state.counters["process_cpu_ms_per_2s_wait"] = Process_Cpu_Ms() - cpu0;
        state.counters["request_thread_cpu_ms_per_2s_wait"] = Cpu_Ms(thread_clock) - thread0;
        if (fake) {
            // Steps past the limit end it: outcome 5.
            while (f.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) (*clock)->step(5.0);
        } else {
            // The server going away ends it at once: outcome 5 as well.
            peer.Stop();
        }
        request.join();
        if (f.get() != 5) std::abort();
    }
}
BENCHMARK(BM_Waiting_Request_Cpu)->Arg(0)->Arg(1)->ArgName("real_clock")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
