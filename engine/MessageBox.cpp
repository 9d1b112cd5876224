/*
 * Logs each message box and appends it to one process-wide list, guarded by a mutex for use from
 * several threads.
 */
#include "engine/MessageBox.h"

#include "engine/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<MessageBox::Shown> g_shown;
}  // namespace

void MessageBox::show(const char* message, const char* title) {
    Shown box{message ? message : "", title ? title : ""};
    // Logged before the lock is taken, so the list is not held during output.
    QV_LOGI("engine", "message box [%s]: %s", box.title.c_str(), box.message.c_str());
    std::lock_guard<std::mutex> lock(g_mutex);
    g_shown.push_back(std::move(box));
}

std::vector<MessageBox::Shown> MessageBox::shown() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_shown;
}

void MessageBox::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_shown.clear();
}

}  // namespace engine
