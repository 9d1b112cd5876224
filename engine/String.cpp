/*
 * Builds String objects from plain or printf-style text and reads numbers back out of them.
 */
#include "engine/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

String* String::create(const std::string& text) { return createObject<String>(text); }

String* String::createWithFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
    // the writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // "%d-%d" with 3 and 12 measures 4; the buffer takes 5 for the terminator, and 4 are kept.
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        text.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return create(text);
}

int String::intValue() const { return static_cast<int>(std::strtol(m_string.c_str(), nullptr, 10)); }

float String::floatValue() const { return std::strtof(m_string.c_str(), nullptr); }

}  // namespace engine
