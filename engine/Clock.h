#pragma once
// The one clock service of the system, in microseconds. Tests install a fake
// clock that only step() advances; the host uses real time.
#include <atomic>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t nowMicros() const = 0;
};

class RealClock : public Clock {
public:
    uint64_t nowMicros() const override;
};

class FakeClock : public Clock {
public:
    // Starts well above 0 so that code treating 0 as "unset" is exercised honestly.
    explicit FakeClock(uint64_t startMicros = 1'700'000'000ull * 1'000'000ull) : m_now(startMicros) {}
    uint64_t nowMicros() const override { return m_now.load(std::memory_order_acquire); }
    void step(double seconds) { m_now.fetch_add(static_cast<uint64_t>(seconds * 1e6 + 0.5), std::memory_order_acq_rel); }
    void stepMicros(uint64_t us) { m_now.fetch_add(us, std::memory_order_acq_rel); }
    void set(uint64_t micros) { m_now.store(micros, std::memory_order_release); }

private:
    std::atomic<uint64_t> m_now;
};

// The installed clock (a RealClock until a test installs another).
Clock& clock();
// Installs a clock; null restores the real one. The caller keeps ownership.
void setClock(Clock* c);

// gettimeofday() on the installed clock.
struct TimeOfDay {
    int64_t sec;
    int64_t usec;
};
TimeOfDay timeOfDay();

// RAII: installs a fake clock for the lifetime of a test.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(uint64_t startMicros = 1'700'000'000ull * 1'000'000ull) : m_clock(startMicros) { setClock(&m_clock); }
    ~ScopedFakeClock() { setClock(nullptr); }
    FakeClock& operator*() { return m_clock; }
    FakeClock* operator->() { return &m_clock; }

private:
    FakeClock m_clock;
};

}  // namespace engine
