/*
 * Serves random draws from a scripted queue first and from lrand48 once that is empty, with one
 * mutex over both.
 */
#include "Random_Draw.h"

#include <cstdlib>
#include <deque>
#include <mutex>

namespace {
std::mutex g_Random_Mutex;
std::deque<long> g_Random_Script;
}  // namespace

long QV_lrand48() {
    std::lock_guard<std::mutex> lock(g_Random_Mutex);
    if (!g_Random_Script.empty()) {
        const long v = g_Random_Script.front();
        g_Random_Script.pop_front();
        return v;
    }
    return lrand48();
}

void QV_srand48(long seed) {
    std::lock_guard<std::mutex> lock(g_Random_Mutex);
    // Leftover scripted values would otherwise come out ahead of the newly seeded sequence.
    g_Random_Script.clear();
    srand48(seed);
}

void QV_Random_Script(const std::vector<long>& values) {
    std::lock_guard<std::mutex> lock(g_Random_Mutex);
    g_Random_Script.assign(values.begin(), values.end());
}
