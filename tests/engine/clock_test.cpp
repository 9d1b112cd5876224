/*
 * Checks that a ClockWatch makes its descriptor readable whenever the fake clock changes, and that
 * each thread has a descriptor of its own. Readable looks without waiting and leaves the signal in
 * place, so a test must call drain before it can see the next change.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <thread>

#include "engine/Clock.h"

namespace {

bool Readable(const engine::ClockWatch& w) {
    pollfd p{w.fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(ClockWatch, WakesOnEveryChangeOfTheTimeWhileItLives) {
    engine::ScopedFakeClock clock;
    {
        engine::ClockWatch watch;
        ASSERT_GE(watch.fd(), 0);
        EXPECT_FALSE(Readable(watch));
        using Change = void (*)(engine::FakeClock&);
        const Change changes[] = {
            [](engine::FakeClock& c) { c.step(0.5); },
            [](engine::FakeClock& c) { c.stepMicros(1); },
            [](engine::FakeClock& c) { c.set(5'000'000); },
            [](engine::FakeClock& c) { engine::setClock(&c); },  // installing a clock
        };
        for (Change change : changes) {
            change(*clock);
            EXPECT_TRUE(Readable(watch));
            watch.drain();
            EXPECT_FALSE(Readable(watch));
        }
    }
    // No watch lives at this point. The next one reuses the thread's descriptor, so a signal left
    // by this step would wake it wrongly.
    clock->step(1.0);
    engine::ClockWatch later;  // the thread's same descriptor
    EXPECT_FALSE(Readable(later)) << "a step while no watch lived";
}

TEST(ClockWatch, EachThreadWatchesWithItsOwnDescriptor) {
    engine::ScopedFakeClock clock;
    engine::ClockWatch here;
    bool otherWoken = false;
    int otherFd = -1;
    std::thread other([&] {
        engine::ClockWatch there;
        otherFd = there.fd();
        // Steps while both watches live, so this thread's watch and the outer one must each get a
        // signal.
        clock->step(1.0);
        otherWoken = Readable(there);
    });
    other.join();
    EXPECT_NE(otherFd, here.fd());
    EXPECT_TRUE(otherWoken);
    EXPECT_TRUE(Readable(here));  // one step wakes every live watch
    here.drain();
}

}  // namespace
