#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_logWatcher;
std::function<void(const std::string&)> g_packetWatcher;

std::string vformat(const char* fmt, va_list ap) {
    char small[512];
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&big[0], big.size(), fmt, ap);
    big.resize(static_cast<size_t>(n));
    return big;
}

char levelLetter(LogLevel l) {
    switch (l) {
        case LogLevel::Verbose: return 'V';
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warn: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}
}  // namespace

void logPrint(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string msg = vformat(fmt, ap);
    va_end(ap);
    while (!msg.empty() && msg.back() == '\n') msg.pop_back();
    std::string line = std::string(1, levelLetter(level)) + " " + (tag ? tag : "") + ": " + msg;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (g_logWatcher) g_logWatcher(line);
}

void printPacketLine(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string msg = vformat(fmt, ap);
    va_end(ap);
    std::lock_guard<std::mutex> lock(g_mutex);
    std::fputs(msg.c_str(), stdout);
    std::fflush(stdout);
    if (g_packetWatcher) g_packetWatcher(msg);
}

void setLogWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logWatcher = std::move(watcher);
}

void setPacketLineWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_packetWatcher = std::move(watcher);
}

}  // namespace engine
