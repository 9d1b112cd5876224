#include "engine/Clock.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

uint64_t RealClock::nowMicros() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

namespace {
RealClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};
}  // namespace

Clock& clock() { return *g_clock.load(std::memory_order_acquire); }

void setClock(Clock* c) {
    g_clock.store(c ? c : &g_realClock, std::memory_order_release);
    clockMoved();
}

namespace {

// The descriptors of the watches that live now. Never destroyed: threads
// may end their watches while the process exits.
std::mutex& watchMutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::vector<int>& watchFds() {
    static auto* w = new std::vector<int>();
    return *w;
}

int threadWatchFd() {
    struct Fd {
        int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        ~Fd() {
            if (fd >= 0) ::close(fd);
        }
    };
    thread_local Fd f;
    return f.fd;
}

}  // namespace

void clockMoved() {
    // Under the lock that a new watch takes before its owner reads the time:
    // either the watch is seen here, or its owner reads the new time.
    const uint64_t one = 1;
    std::lock_guard<std::mutex> lock(watchMutex());
    for (int fd : watchFds()) {
        // A full counter is readable already.
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
}

ClockWatch::ClockWatch() : m_fd(threadWatchFd()) {
    if (m_fd < 0) return;
    std::lock_guard<std::mutex> lock(watchMutex());
    watchFds().push_back(m_fd);
}

ClockWatch::~ClockWatch() {
    if (m_fd < 0) return;
    std::lock_guard<std::mutex> lock(watchMutex());
    auto& fds = watchFds();
    const auto it = std::find(fds.begin(), fds.end(), m_fd);
    if (it != fds.end()) fds.erase(it);
}

void ClockWatch::drain() {
    uint64_t n;
    if (m_fd < 0) return;
    [[maybe_unused]] const ssize_t r = ::read(m_fd, &n, sizeof n);
}

TimeOfDay timeOfDay() {
    uint64_t us = clock().nowMicros();
    return TimeOfDay{static_cast<int64_t>(us / 1'000'000ull), static_cast<int64_t>(us % 1'000'000ull)};
}

}  // namespace engine
