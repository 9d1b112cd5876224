#pragma once
// Stand-in of the Android log: "level tag: message" lines on standard error.
// Packet lines of the request procedure go to standard output instead.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose, Debug, Info, Warn, Error };

void logPrint(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// One whole line on standard output, flushed at once.
void printPacketLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests may watch every log line ("D tag: message") and packet line; null removes the watcher.
void setLogWatcher(std::function<void(const std::string&)> watcher);
void setPacketLineWatcher(std::function<void(const std::string&)> watcher);

}  // namespace engine

#define QV_LOGD(tag, ...) ::engine::logPrint(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define QV_LOGI(tag, ...) ::engine::logPrint(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define QV_LOGW(tag, ...) ::engine::logPrint(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define QV_LOGE(tag, ...) ::engine::logPrint(::engine::LogLevel::Error, tag, __VA_ARGS__)
