/*
 * Holds one process-wide callback behind a mutex, with an atomic flag beside it.
 */
#include "Net_Observer.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_Installed{false};
std::mutex g_Mutex;
std::function<void(const Net_Event&)> g_Observer;

}  // namespace

void Set_Net_Observer(std::function<void(const Net_Event&)> observer) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Observer = std::move(observer);
    g_Installed.store(static_cast<bool>(g_Observer), std::memory_order_release);
}

void Notify_Net(const Net_Event& event) {
    if (!g_Installed.load(std::memory_order_acquire)) return;
    // The observer runs under this lock, which is not recursive: it must not call Set_Net_Observer
    // or Notify_Net.
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (g_Observer) g_Observer(event);
}
