/*
 * Runs the loopback world without a client and blocks the calling thread until SIGINT, SIGTERM or
 * the deadline. Headless_Serve blocks both signals and then calls Serve, which starts the servers,
 * writes and prints their settings file, and hands the wait to Wait_For_Signal. The world is a
 * local of Serve, so its life ends with that call on success and failure alike, and the old signal
 * mask comes back after it.
 */
#include "Headless_Serve.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "peers/Login_Files.h"
#include "peers/Loopback_World.h"

namespace {

// A serving process ends by itself after this long, whoever forgot it.
constexpr int kServe_Seconds = 3600;
// The servers outlive the serving by this margin, then stop by themselves too.
constexpr double kServers_Margin_Seconds = 60.0;

// The signal that came before the deadline, or 0.
int Wait_For_Signal(const sigset_t& signals) {
    // The steady clock keeps the hour the same length when the wall clock is set. The time left is
    // worked out again on each pass, so an interrupted wait goes on with the remainder instead of
    // starting the hour anew.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kServe_Seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        // The nanosecond field must stay below one second, hence the split: 3599500 ms left
        // becomes 3599 s and 500000000 ns.
        const timespec wait{static_cast<time_t>(left.count() / 1000), static_cast<long>(left.count() % 1000) * 1000000L};
        const int sig = sigtimedwait(&signals, nullptr, &wait);
        if (sig > 0) return sig;
        // EAGAIN means the wait timed out and EINTR that a handler for some other signal ran. Both
        // go round again and let the deadline test decide; another error ends the wait rather than
        // spin on it.
        if (errno != EINTR && errno != EAGAIN) return 0;
    }
}

int Serve(const Headless_Run::Options& options, const sigset_t& signals) {
    peers::Loopback_World world;
    peers::Loopback_World::Data data = peers::Loopback_World::Data::Sample;
    peers::Loopback_World::Data_Named(options.world, data);
    world.Use_Data(data);
    peers::Loopback_World::Options o;
    o.data_dir = options.data_dir;
    o.profile = options.profile;
    // 3600 + 60 gives the servers 3660 s, so they still stand when the wait gives up at 3600 s and
    // the closing line asks them for their counts.
    o.seconds = kServe_Seconds + kServers_Margin_Seconds;
    std::string error;
    if (!world.Start(o, error)) {
        std::fprintf(stderr, "qv_headless: %s\n", error.c_str());
        return 1;
    }
    // Beside the servers' files: it names their ports, and goes with them.
    const std::string path = world.Directory() + "/qv.settings";
    const std::string text = "# The loopback servers of qv_headless --serve-only (process " + std::to_string(getpid()) +
                             "), removed when it ends. QV_FILES_ROOT is the client's files directory.\n" +
                             world.Settings_Text();
    if (!peers::Login_Files::Write_File(path, text)) {
        std::fprintf(stderr, "qv_headless: the settings file %s could not be written\n", path.c_str());
        return 1;
    }
    std::printf("headless: loopback servers (%s data): %s\n", options.world.c_str(), world.Describe().c_str());
    std::printf("headless: settings file: %s\n", path.c_str());
    for (const auto& kv : world.Settings()) std::printf("headless:   %s=%s\n", kv.first.c_str(), kv.second.c_str());
    std::printf("headless: to play against them, in another terminal:\n"
                "headless:   QV_SETTINGS_FILE=%s bash scripts/run-headless.sh --servers settings\n"
                "headless: serving until Ctrl-C or SIGTERM (at most %d minutes)\n",
                path.c_str(), kServe_Seconds / 60);
    // The thread blocks next. Into a pipe or a file stdout is buffered, and without the flush a
    // reader would not see the settings path until serving ended.
    std::fflush(stdout);

    const int sig = Wait_For_Signal(signals);
    std::printf("headless: serving ended (%s) after %zu game server and %zu HTTP requests; removing %s\n",
                sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "its hour ran out", world.Servers().Requests().size(),
                world.Web().Request_Count() + world.Share().Request_Count() + world.Files().Request_Count(),
                world.Directory().c_str());
    std::fflush(stdout);
    return sig > 0 ? 128 + sig : 0;
}

}  // namespace

int Headless_Serve(const Headless_Run::Options& options) {
    // The signals wait for the main thread's sigtimedwait: blocked before the
    // servers' threads start, which inherit the mask.
    sigset_t signals, old;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, &old);
    // The world is gone by the time this returns, with the signals still blocked: a second Ctrl-C
    // during the clean-up stays pending until the mask is restored below and cannot cut it short.
    const int code = Serve(options, signals);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return code;
}
