/*
 * Formats log and packet lines and hands each to a file descriptor and, if set, to a watcher. One
 * mutex guards the output level, the watcher level and both watchers; it also keeps lines from
 * different threads apart. A separate atomic threshold mirrors the two levels, so a line nobody
 * reads is dropped without the lock. Formatting is done before the lock is taken.
 */
#include "engine/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace detail {
// Matches the initial levels below: the lower of Warn and Silent is Warn. Later values come from
// updateThreshold.
std::atomic<int> g_logThreshold{static_cast<int>(LogLevel::Warn)};
}

namespace {
std::mutex g_mutex;
// Warnings and errors until a program chooses: what a program prints before
// it has read its options, or after its last line at exit, is no more than that.
LogLevel g_outputLevel = LogLevel::Warn;
LogLevel g_watcherLevel = LogLevel::Silent;
std::function<void(const std::string&)> g_logWatcher;
std::function<void(const std::string&)> g_packetWatcher;

// Called with g_mutex held.
void updateThreshold() {
    // The lower level wins, so a line passes if either reader wants it: output at Warn (3) and
    // watcher at Debug (1) give 1.
    detail::g_logThreshold.store(std::min(static_cast<int>(g_outputLevel), static_cast<int>(g_watcherLevel)),
                                 std::memory_order_relaxed);
}

// Appends the formatted text to `out`.
void vappend(std::string& out, const char* fmt, va_list ap) {
    char small[512];
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets a copy and `ap` stays fresh for a
    // second pass.
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // A result of 512 does not fit: the terminator needs a byte too, so 511 characters is the
    // longest short text.
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    const size_t at = out.size();
    // One byte more than the text, for the terminator vsnprintf writes; the last resize cuts it
    // off again.
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<size_t>(n) + 1, fmt, ap);
    out.resize(at + static_cast<size_t>(n));
}

// The whole buffer in as few write calls as the descriptor takes: a line is
// never interleaved with another process's output through a stdio buffer.
void writeAll(int fd, const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again. Other errors drop the rest.
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

char levelLetter(LogLevel l) {
    switch (l) {
        case LogLevel::Verbose: return 'V';
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warn: return 'W';
        case LogLevel::Error: return 'E';
        case LogLevel::Silent: break;
    }
    return '?';
}
}  // namespace

void logPrint(LogLevel level, const char* tag, const char* fmt, ...) {
    // Silent is the highest level and would pass the threshold test, so it is refused by name.
    if (!logEnabled(level) || level == LogLevel::Silent) return;
    std::string line;
    line.reserve(128);
    line += levelLetter(level);
    line += ' ';
    line += tag ? tag : "";
    line += ": ";
    va_list ap;
    va_start(ap, fmt);
    vappend(line, fmt, ap);
    va_end(ap);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line += '\n';
    std::lock_guard<std::mutex> lock(g_mutex);
    // The threshold only says that some reader wants the line, so each reader's own level is
    // tested here.
    if (level >= g_outputLevel) writeAll(STDERR_FILENO, line);
    if (g_logWatcher && level >= g_watcherLevel) {
        // The watcher gets the line without its newline. It runs with g_mutex held, so it must not
        // log or set levels itself.
        line.pop_back();
        g_logWatcher(line);
    }
}

void printPacketLine(const char* fmt, ...) {
    std::string msg;
    va_list ap;
    va_start(ap, fmt);
    vappend(msg, fmt, ap);
    va_end(ap);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Standard output may hold the tour's own lines in its stdio buffer.
    std::fflush(stdout);
    writeAll(STDOUT_FILENO, msg);
    if (g_packetWatcher) g_packetWatcher(msg);
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_outputLevel = level;
    updateThreshold();
}

LogLevel logLevel() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_outputLevel;
}

bool parseLogLevel(const std::string& text, LogLevel& out) {
    std::string t;
    // The cast matters because tolower is undefined for negative char values.
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* name;
        LogLevel level;
    } kNames[] = {{"verbose", LogLevel::Verbose}, {"debug", LogLevel::Debug},  {"info", LogLevel::Info},
                  {"warning", LogLevel::Warn},    {"warn", LogLevel::Warn},    {"error", LogLevel::Error},
                  {"silent", LogLevel::Silent}};
    for (const auto& n : kNames)
        if (t == n.name) {
            out = n.level;
            return true;
        }
    return false;
}

void setLogWatcher(std::function<void(const std::string&)> watcher, LogLevel min) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logWatcher = std::move(watcher);
    // Without a watcher its level goes back to Silent, so the threshold depends on the output
    // level alone.
    g_watcherLevel = g_logWatcher ? min : LogLevel::Silent;
    updateThreshold();
}

void setPacketLineWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_packetWatcher = std::move(watcher);
}

}  // namespace engine
