// The cost of the request procedure over loopback, against the bare socket
// work it wraps, and the CPU a waiting request burns.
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
#include <string>
#include <thread>

#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Server_Info.h"
#include "Net_Thread.h"
#include "engine/Clock.h"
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

struct Job {
    std::promise<int> done;
    int choco = 0;
};

void* do_Socket_Bench(void* arg) {
    auto* job = static_cast<Job*>(arg);
    Net_Request req(11, "PT_CS_GAME_START");
    req << static_cast<unsigned char>(3) << 77 << "nick";
    int choco = 0;
    char name[16];
    req.On_Reply([&](Net_Reply& r) { r >> choco >> name; }).Commit([&](const Net_Reply&) { job->choco = choco; });
    const int outcome = req.Run();
    Net_Thread_End(nullptr, outcome, 11, true);
    job->done.set_value(outcome);
    return nullptr;
}

// The whole procedure: its own thread, connect, send, wait, parse.
double Procedure_Once() {
    const auto t0 = std::chrono::steady_clock::now();
    Job job;
    auto f = job.done.get_future();
    Net_Start(nullptr, &do_Socket_Bench, &job);
    if (f.get() != 0 || job.choco != 42) std::abort();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The same bytes over a plain blocking socket on the calling thread.
double Bare_Once(int port, const std::string& request) {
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
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

double Cpu_Us() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Wall time of each, and the CPU of the whole process for each (the peer's
// threads answer both alike; the difference is the procedure's own).
void BM_Request_Against_Bare_Socket(benchmark::State& state) {
    Loopback& l = Shared();
    const std::string request = Peer_Frame(11).u16(2184).u8(3).i32(77).text("nick").Bytes();
    double procedure = 0, bare = 0, procedureCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        double c = Cpu_Us();
        procedure += Procedure_Once();
        procedureCpu += Cpu_Us() - c;
        c = Cpu_Us();
        bare += Bare_Once(l.port, request);
        bareCpu += Cpu_Us() - c;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["procedure_us"] = procedure / n;
    state.counters["bare_us"] = bare / n;
    state.counters["ratio"] = bare > 0 ? procedure / bare : 0;
    state.counters["procedure_cpu_us"] = procedureCpu / n;
    state.counters["bare_cpu_us"] = bareCpu / n;
}
BENCHMARK(BM_Request_Against_Bare_Socket)->UseRealTime()->Unit(benchmark::kMicrosecond);

double Cpu_Ms(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Process_Cpu_Ms() { return Cpu_Ms(CLOCK_PROCESS_CPUTIME_ID); }

// A request waiting on a silent server must sleep in poll, not spin.
void BM_Waiting_Request_Cpu(benchmark::State& state) {
    for (auto _ : state) {
        peers::Game_Server_Peer peer(60.0);
        const int port = peer.Listen();
        peer.On_Any([](const peers::Peer_Request&) { return Peer_Reply::Silent(); });
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = port;
        Set_GAME_SERVER_INFO(&s, 1);
        // The fake clock keeps the response limit away while real time passes.
        engine::ScopedFakeClock clock;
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
        while (f.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) clock->step(5.0);
        request.join();
        if (f.get() != 5) std::abort();
    }
}
BENCHMARK(BM_Waiting_Request_Cpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
