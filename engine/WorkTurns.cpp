/*
 * Hands a single turn around among threads. take registers a piece, its thread blocks in begin,
 * and settle on the frame loop makes one ticket at a time the holder, then sleeps until that piece
 * ends or parks. All shared state is under m_mutex, and m_changed serves both sides, so each
 * waiter checks its own condition again after a wakeup.
 */
#include "engine/WorkTurns.h"

#include <poll.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/Clock.h"

namespace engine {

namespace {
// The ticket of the piece the calling thread runs (0: none).
thread_local WorkTurns::Ticket t_current = 0;
}  // namespace

WorkTurns& WorkTurns::instance() {
    // Never destroyed: threads may still end their pieces while the process exits.
    static WorkTurns* turns = new WorkTurns();
    return *turns;
}

void WorkTurns::setOn(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_on = on;
    if (!on) {
        // Every piece goes on by itself from here: none holds or waits for a turn.
        m_pieces.clear();
        // m_next keeps counting, so a ticket from before the switch matches no piece taken after
        // turns come on again.
        m_ready.clear();
        m_holder = 0;
    }
    m_changed.notify_all();
}

bool WorkTurns::isOn() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_on;
}

WorkTurns::Ticket WorkTurns::take(std::uint64_t atMicros) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_on) return 0;
    // Counts from 1, as 0 means no ticket. A ticket queued here must reach end or park, even if
    // its thread fails to start, or settle waits for it while turns stay on.
    const Ticket ticket = ++m_next;
    Piece& piece = m_pieces[ticket];
    if (atMicros == 0) {
        m_ready.push_back(ticket);
    } else {
        piece.state = State::Parked;
        piece.until = atMicros;
        piece.parkOrder = ++m_parkOrder;
    }
    return ticket;
}

bool WorkTurns::awaitTurn(std::unique_lock<std::mutex>& lock, Ticket ticket) {
    // A missing piece also ends the wait: turns may have gone off and on again before this thread
    // woke, which cleared the map.
    m_changed.wait(lock, [&] {
        const auto it = m_pieces.find(ticket);
        return !m_on || m_holder == ticket || it == m_pieces.end() || it->second.state == State::Loose;
    });
    return m_on && m_holder == ticket;
}

bool WorkTurns::begin(Ticket ticket) {
    if (ticket == 0) return false;
    // Set before the wait, so current() names the piece even when begin returns false; end clears
    // it.
    t_current = ticket;
    std::unique_lock<std::mutex> lock(m_mutex);
    return awaitTurn(lock, ticket);
}

void WorkTurns::end(Ticket ticket) {
    if (ticket == 0) return;
    // end may be called from another thread, whose own current ticket must stay.
    if (t_current == ticket) t_current = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pieces.erase(ticket);
    m_ready.erase(std::remove(m_ready.begin(), m_ready.end(), ticket), m_ready.end());
    if (m_holder == ticket) m_holder = 0;
    m_changed.notify_all();
}

WorkTurns::Ticket WorkTurns::current() { return t_current; }

bool WorkTurns::holding() const {
    if (t_current == 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_on && m_holder == t_current;
}

bool WorkTurns::park(std::uint64_t untilMicros, int fd, short events, int quietPort) {
    const Ticket ticket = t_current;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto it = m_pieces.find(ticket);
    // Only the holder can park. A piece let go by wake gets false at once here.
    if (!m_on || ticket == 0 || m_holder != ticket || it == m_pieces.end()) return false;
    Piece& piece = it->second;
    piece.state = State::Parked;
    piece.until = untilMicros;
    piece.parkOrder = ++m_parkOrder;
    piece.fd = fd;
    piece.events = events;
    piece.quietPort = quietPort;
    // Giving up the turn is what releases settle; the lock is held until the wait in awaitTurn, so
    // no wakeup is lost.
    m_holder = 0;
    m_changed.notify_all();
    return awaitTurn(lock, ticket);
}

void WorkTurns::wake(Ticket ticket) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_pieces.find(ticket);
    // A running piece keeps its turn and is not marked. A Loose one never gets a turn again, since
    // settle queues parked pieces only.
    if (it == m_pieces.end() || it->second.state == State::Running) return;
    it->second.state = State::Loose;
    m_ready.erase(std::remove(m_ready.begin(), m_ready.end(), ticket), m_ready.end());
    m_changed.notify_all();
}

bool WorkTurns::due(const Piece& piece) const {
    if (clock().nowMicros() >= piece.until) return true;
    if (piece.quietPort > 0 && m_quiet.count(piece.quietPort) == 0) return true;
    if (piece.fd < 0) return false;
    // A timeout of 0 only looks, as m_mutex is held. poll also reports errors and hang-ups that
    // were not asked for, and these end the wait too.
    pollfd p{piece.fd, piece.events, 0};
    return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

void WorkTurns::settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_on) {
        // Parked pieces whose wait is over queue up, the earliest time first;
        // the time does not move while the turns go round.
        std::vector<std::tuple<std::uint64_t, std::uint64_t, Ticket>> woken;
        for (const auto& kv : m_pieces)
            if (kv.second.state == State::Parked && due(kv.second)) woken.emplace_back(kv.second.until, kv.second.parkOrder, kv.first);
        // By time, then by order of parking: (500, 7) goes before (500, 9), and both before (800,
        // 3). A piece woken early by its fd still sorts by its time limit. Tickets already in
        // m_ready stay ahead.
        std::sort(woken.begin(), woken.end());
        for (const auto& w : woken) {
            m_pieces[std::get<2>(w)].state = State::Ready;
            m_ready.push_back(std::get<2>(w));
        }
        if (m_ready.empty()) return;
        const Ticket ticket = m_ready.front();
        m_ready.pop_front();
        m_pieces[ticket].state = State::Running;
        m_holder = ticket;
        m_changed.notify_all();
        // The wait frees the lock so that the piece can run. Parked pieces are then examined
        // again, as its work may have ended their wait, and pieces it started run in this same
        // settle.
        m_changed.wait(lock, [&] { return !m_on || m_holder != ticket; });
    }
}

void WorkTurns::setQuiet(int port, bool quiet) {
    if (port <= 0) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (quiet) {
            m_quiet.insert(port);
        } else {
            m_quiet.erase(port);
        }
    }
    // A piece waiting for that connection's bytes measures again and sees the mark.
    clockMoved();
}

bool WorkTurns::isQuiet(int port) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quiet.count(port) != 0;
}

}  // namespace engine
