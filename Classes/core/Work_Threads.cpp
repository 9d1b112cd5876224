#include "Work_Threads.h"

#include <atomic>

namespace {
std::atomic<int> g_Running{0};
}

void Work_Thread_Begin() { g_Running.fetch_add(1, std::memory_order_acq_rel); }

void Work_Thread_End() { g_Running.fetch_sub(1, std::memory_order_acq_rel); }

int Work_Threads_Running() { return g_Running.load(std::memory_order_acquire); }
