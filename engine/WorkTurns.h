#pragma once
// Background work in turns, so that a host stepping a fake clock gets the same
// run every time. While turns are on, each piece of background work (a request
// thread's exchange, an HTTP transfer, a tick of a timer) runs only while the
// frame loop waits in settle(), one piece at a time, in the order the pieces
// were started, and keeps its turn until it ends or parks: waits for what only
// the clock decides (a timer's next tick, the reply limit of a peer that sends
// nothing). What a piece changes, posts or prints then lands on the same frame
// and in the same order from run to run, whatever the machine's load.
//
// Off (the default: the host on real time, the tests) nothing waits for a turn
// and every call here returns at once.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace engine {

class WorkTurns {
public:
    using Ticket = std::uint64_t;  // 0: none (turns were off)

    static WorkTurns& instance();

    // The frame loop's switch. Off lets every waiting piece go on at once.
    void setOn(bool on);
    bool isOn() const;

    // A new piece of work, taken where it is started: on the GL thread, or by
    // a piece that holds its turn, so that the order of the tickets is the
    // same from run to run. It may run in the next settle(), or, with
    // atMicros, once the installed clock reads that time. 0 while off.
    Ticket take(std::uint64_t atMicros = 0);
    // The piece's thread, first: waits for the ticket's turn. False when it
    // returns without it (turns off, or woken by wake()).
    bool begin(Ticket ticket);
    // The piece is done and its turn goes to the next one; also for a ticket
    // whose thread never ran. A ticket of 0 does nothing.
    void end(Ticket ticket);
    // The calling thread holds its piece's turn.
    bool holding() const;
    // The ticket of the piece the calling thread runs (from begin to end; 0: none).
    static Ticket current();

    // The piece holding its turn gives it back until the installed clock reads
    // untilMicros, or fd (when >= 0) shows one of events, or the quiet mark of
    // quietPort (when > 0) ends; returns once it holds its turn again (true),
    // or without it (false) when turns went off or wake() was called.
    bool park(std::uint64_t untilMicros, int fd = -1, short events = 0, int quietPort = 0);
    // Lets the piece of ticket return from begin or park without its turn:
    // its owner stops it, and it must end without touching shared state.
    void wake(Ticket ticket);

    // The frame loop, between frames: gives the turns out, in order, until
    // every piece has ended or is parked on what has not come yet.
    void settle();

    // A peer of this process that will send nothing more on the connection
    // from the local TCP port marks it quiet while it holds it: a piece
    // waiting for its bytes parks until its limit runs out on the clock.
    void setQuiet(int port, bool quiet);
    bool isQuiet(int port) const;

private:
    WorkTurns() = default;

    enum class State { Ready, Running, Parked, Loose };
    struct Piece {
        State state = State::Ready;
        std::uint64_t until = 0;
        std::uint64_t parkOrder = 0;
        int fd = -1;
        short events = 0;
        int quietPort = 0;
    };
    // Under m_mutex: a parked piece whose wait is over.
    bool due(const Piece& piece) const;
    // Under the lock: waits until the piece holds its turn or is let go.
    bool awaitTurn(std::unique_lock<std::mutex>& lock, Ticket ticket);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_on = false;
    Ticket m_next = 0;
    Ticket m_holder = 0;
    std::uint64_t m_parkOrder = 0;
    std::map<Ticket, Piece> m_pieces;
    std::deque<Ticket> m_ready;
    std::set<int> m_quiet;
};

// RAII: turns on for the lifetime of a test, off again at its end.
class ScopedWorkTurns {
public:
    ScopedWorkTurns() { WorkTurns::instance().setOn(true); }
    ~ScopedWorkTurns() { WorkTurns::instance().setOn(false); }
    ScopedWorkTurns(const ScopedWorkTurns&) = delete;
    ScopedWorkTurns& operator=(const ScopedWorkTurns&) = delete;
    WorkTurns* operator->() { return &WorkTurns::instance(); }
};

}  // namespace engine
