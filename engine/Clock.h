#pragma once
// The one clock service of the system, in microseconds. Tests install a fake
// clock that only step() advances; the host uses real time.
#include <atomic>
#include <cstdint>

namespace engine {

// Tells every ClockWatch that the installed clock's time changed other than
// by passing (a fake clock stepped or set, another clock installed).
void clockMoved();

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
    void step(double seconds) {
        m_now.fetch_add(static_cast<uint64_t>(seconds * 1e6 + 0.5), std::memory_order_acq_rel);
        clockMoved();
    }
    void stepMicros(uint64_t us) {
        m_now.fetch_add(us, std::memory_order_acq_rel);
        clockMoved();
    }
    void set(uint64_t micros) {
        m_now.store(micros, std::memory_order_release);
        clockMoved();
    }

private:
    std::atomic<uint64_t> m_now;
};

// The installed clock (a RealClock until a test installs another).
Clock& clock();
// Installs a clock; null restores the real one. The caller keeps ownership.
void setClock(Clock* c);

// A thread that sleeps in poll until a time of the installed clock (a
// request waiting for its reply) polls a watch's descriptor beside its own:
// it turns readable whenever clockMoved() is called while the watch lives, so
// the sleeper measures the time again. Real time needs no watching: the
// sleeper's own timeout follows it. Each thread has one descriptor, made at
// its first watch; a change that an earlier watch of the thread did not
// drain wakes the next one once, which only makes it measure again.
class ClockWatch {
public:
    ClockWatch();
    ~ClockWatch();
    ClockWatch(const ClockWatch&) = delete;
    ClockWatch& operator=(const ClockWatch&) = delete;
    // The descriptor to poll for reading; -1 when none could be made.
    int fd() const { return m_fd; }
    // Empties it once it was readable.
    void drain();

private:
    int m_fd;
};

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
