/*
 * Checks how pieces of work on separate threads run one at a time against a fake clock that the
 * tests step by hand. A test takes tickets, starts a thread per ticket that waits in begin, and
 * calls settle, which lets the due pieces run until they end or park. The names noted in m_Done
 * show the order; the vector has no lock because the turns, or a join, order the access to it.
 * Switching the turns off releases a piece that still waits.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/WorkTurns.h"

namespace {

using engine::WorkTurns;

// Pieces of work on threads of their own; what they did, read by the test
// only after a settle (the turns order it) or after the threads ended.
class Work_Turns : public ::testing::Test {
protected:
    void TearDown() override {
        // Has to come first: a piece still waiting for its turn would not return, and the join
        // would hang.
        m_Turns->setOn(false);
        for (std::thread& t : m_Threads) t.join();
    }
    // A piece that notes its name in its turn, then does `more` in it.
    void Start(WorkTurns::Ticket ticket, const std::string& name, std::function<void()> more = {}) {
        m_Threads.emplace_back([this, ticket, name, more] {
            WorkTurns& turns = WorkTurns::instance();
            // begin gives false when the ticket was woken or the turns are off. The name is then
            // left out, but the work and end still run.
            if (turns.begin(ticket)) m_Done.push_back(name);
            if (more) more();
            turns.end(ticket);
        });
    }
    void Note(const std::string& what) { m_Done.push_back(what); }
    uint64_t Now() const { return engine::clock().nowMicros(); }

    engine::ScopedFakeClock m_Clock;
    engine::ScopedWorkTurns m_Turns;
    std::vector<std::thread> m_Threads;
    std::vector<std::string> m_Done;
};

TEST_F(Work_Turns, EachPieceRunsInSettleOneAfterTheOtherInTheOrderItWasTaken) {
    const WorkTurns::Ticket a = m_Turns->take(), b = m_Turns->take(), c = m_Turns->take();
    // Started in the other order: the tickets decide.
    Start(c, "c");
    Start(b, "b");
    Start(a, "a", [this] {
        // A piece that starts another one: it runs in the same settle, after those before it.
        Start(m_Turns->take(), "d");
    });
    // The threads may be running by now, yet none gets past begin before a settle.
    EXPECT_TRUE(m_Done.empty());
    m_Turns->settle();
    EXPECT_EQ(m_Done, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Work_Turns, AParkedPieceRunsAgainInTheSettleThatReachesItsTime) {
    const uint64_t start = Now();
    Start(m_Turns->take(), "late", [this, start] {
        if (m_Turns->park(start + 1'000'000)) Note("late again");
    });
    Start(m_Turns->take(), "early", [this, start] {
        if (m_Turns->park(start + 500'000)) Note("early again");
    });
    m_Turns->settle();
    EXPECT_EQ(m_Done, (std::vector<std::string>{"late", "early"}));
    // One microsecond short of 500,000, so neither piece is due and the count stays at 2; the step
    // of 1 below reaches it. The same pair of steps then tests 999,999 against 1,000,000.
    m_Clock->stepMicros(499'999);
    m_Turns->settle();
    EXPECT_EQ(m_Done.size(), 2u);
    m_Clock->stepMicros(1);
    m_Turns->settle();
    EXPECT_EQ(m_Done.back(), "early again");
    m_Clock->stepMicros(499'999);
    m_Turns->settle();
    EXPECT_EQ(m_Done.size(), 3u);
    m_Clock->stepMicros(1);
    m_Turns->settle();
    EXPECT_EQ(m_Done.back(), "late again");
}

TEST_F(Work_Turns, PiecesDueInOneSettleRunTheEarliestTimeFirst) {
    const uint64_t start = Now();
    for (int i = 3; i >= 1; --i)
        Start(m_Turns->take(), "p" + std::to_string(i), [this, start, i] {
            if (m_Turns->park(start + static_cast<uint64_t>(i) * 100'000)) Note("due " + std::to_string(i));
        });
    // A timer's first time, given at the start.
    Start(m_Turns->take(start + 150'000), "timer");
    // p3, p2 and p1 run in ticket order and park until 300,000, 200,000 and 100,000; the timer,
    // due at 150,000, does not begin yet. After the step all four are due, and now the time
    // decides, not the ticket.
    m_Turns->settle();
    m_Clock->step(1.0);
    m_Turns->settle();
    EXPECT_EQ(m_Done, (std::vector<std::string>{"p3", "p2", "p1", "due 1", "timer", "due 2", "due 3"}));
}

TEST_F(Work_Turns, APieceParkedOnAQuietConnectionRunsWhenItsPeerSpeaksOrLeaves) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const int port = 40123;
    m_Turns->setQuiet(port, true);
    Start(m_Turns->take(), "sent", [this, fds, port] {
        // The clock is stepped far less than this, so neither wake below comes from the time
        // limit.
        const uint64_t limit = Now() + 30'000'000;
        for (int wakes = 0; wakes < 2 && m_Turns->park(limit, fds[0], POLLIN, port); ++wakes) {
            char c = 0;
            pollfd p{fds[0], POLLIN, 0};
            // The zero timeout only looks, so the piece does not block in its turn when it was
            // woken without a byte.
            const bool byte = ::poll(&p, 1, 0) == 1 && ::read(fds[0], &c, 1) == 1;
            Note(byte ? std::string("byte ") + c : "no longer quiet");
        }
    });
    m_Turns->settle();
    m_Clock->step(1.0);
    m_Turns->settle();
    EXPECT_EQ(m_Done, std::vector<std::string>{"sent"});
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    m_Turns->settle();
    EXPECT_EQ(m_Done.back(), "byte x");
    m_Turns->setQuiet(port, false);
    EXPECT_FALSE(m_Turns->isQuiet(port));
    m_Turns->settle();
    EXPECT_EQ(m_Done.back(), "no longer quiet");
    // Let go, should it still wait, before its descriptors close.
    m_Turns->setOn(false);
    for (std::thread& t : m_Threads) t.join();
    // Emptied so that TearDown does not join the same threads a second time, which would throw.
    m_Threads.clear();
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(Work_Turns, OffOrWokenAPieceGoesOnWithoutItsTurn) {
    const WorkTurns::Ticket parked = m_Turns->take(Now() + 1'000'000);
    const WorkTurns::Ticket waiting = m_Turns->take();
    Start(parked, "parked got a turn", [this] { Note(m_Turns->holding() ? "holding" : "not holding"); });
    m_Turns->wake(parked);
    // Without a turn, only this join orders the piece's note before the test reads m_Done.
    m_Threads.back().join();
    m_Threads.pop_back();
    EXPECT_EQ(m_Done, std::vector<std::string>{"not holding"});

    Start(waiting, "waiting got a turn", [this] { Note("went on"); });
    m_Turns->setOn(false);
    m_Threads.back().join();
    m_Threads.pop_back();
    EXPECT_EQ(m_Done.back(), "went on");
    EXPECT_EQ(m_Done.size(), 2u);
    // Off: no ticket, nothing waits.
    EXPECT_EQ(m_Turns->take(), 0u);
    EXPECT_FALSE(m_Turns->begin(0));
    m_Turns->settle();
}

}  // namespace
