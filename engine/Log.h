#pragma once
// Stand-in of the Android log: "level tag: message" lines on standard error.
// Packet lines of the request procedure go to standard output instead.
// A line below every reader's level is never formatted: the macros test the
// level before they evaluate their arguments.
#include <atomic>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose, Debug, Info, Warn, Error, Silent };

void logPrint(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// One whole line on standard output, flushed at once.
void printPacketLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The lowest level written to standard error (Warn by default). It holds until
// changed, through the static destructors at exit too.
void setLogLevel(LogLevel level);
LogLevel logLevel();
// "verbose", "debug", "info", "warning" ("warn"), "error", "silent", any case;
// false for any other text, leaving `out` as it was.
bool parseLogLevel(const std::string& text, LogLevel& out);

// Tests may watch every log line ("D tag: message") from `min` up, and every
// packet line; a null watcher removes it.
void setLogWatcher(std::function<void(const std::string&)> watcher, LogLevel min = LogLevel::Verbose);
void setPacketLineWatcher(std::function<void(const std::string&)> watcher);

namespace detail {
// The lowest level that anyone reads: standard error or the watcher.
extern std::atomic<int> g_logThreshold;
}
inline bool logEnabled(LogLevel level) {
    return static_cast<int>(level) >= detail::g_logThreshold.load(std::memory_order_relaxed);
}

}  // namespace engine

#define QV_LOG_AT(level, tag, ...) \
    do { \
        if (::engine::logEnabled(level)) ::engine::logPrint(level, tag, __VA_ARGS__); \
    } while (0)
#define QV_LOGV(tag, ...) QV_LOG_AT(::engine::LogLevel::Verbose, tag, __VA_ARGS__)
#define QV_LOGD(tag, ...) QV_LOG_AT(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define QV_LOGI(tag, ...) QV_LOG_AT(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define QV_LOGW(tag, ...) QV_LOG_AT(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define QV_LOGE(tag, ...) QV_LOG_AT(::engine::LogLevel::Error, tag, __VA_ARGS__)
