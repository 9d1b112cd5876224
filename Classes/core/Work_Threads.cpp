/*
 * Pairs a count of working threads with the turn queue. Whichever way a thread's life ends, by
 * finishing or by failing to start, its ticket is ended and the count lowered, once for each
 * Begin.
 */
#include "Work_Threads.h"

#include <atomic>

#include "engine/WorkTurns.h"

namespace {
std::atomic<int> g_Running{0};
}

std::uint64_t Work_Thread_Begin() {
    g_Running.fetch_add(1, std::memory_order_acq_rel);
    return engine::WorkTurns::instance().take();
}

void Work_Thread_Turn(std::uint64_t ticket) { engine::WorkTurns::instance().begin(ticket); }

void Work_Thread_End() {
    g_Running.fetch_sub(1, std::memory_order_acq_rel);
    engine::WorkTurns& turns = engine::WorkTurns::instance();
    // No ticket is passed in: the turn ended is the current one.
    turns.end(turns.current());
}

void Work_Thread_Not_Started(std::uint64_t ticket) {
    g_Running.fetch_sub(1, std::memory_order_acq_rel);
    engine::WorkTurns::instance().end(ticket);
}

int Work_Threads_Running() { return g_Running.load(std::memory_order_acquire); }
