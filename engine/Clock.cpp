#include "engine/Clock.h"

#include <chrono>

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

void setClock(Clock* c) { g_clock.store(c ? c : &g_realClock, std::memory_order_release); }

TimeOfDay timeOfDay() {
    uint64_t us = clock().nowMicros();
    return TimeOfDay{static_cast<int64_t>(us / 1'000'000ull), static_cast<int64_t>(us % 1'000'000ull)};
}

}  // namespace engine
