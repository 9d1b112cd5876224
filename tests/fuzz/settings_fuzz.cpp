// The settings file names the servers ("key=value" lines): whatever it holds,
// every key and value read from it is trimmed, on one line and free of
// control bytes; refused lines are counted, never stored.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> out;
    if (Settings::Parse(std::string(reinterpret_cast<const char*>(data), size), out) < 0) __builtin_trap();
    for (const auto& [k, v] : out) {
        if (k.empty()) __builtin_trap();
        for (const std::string* s : {&k, &v}) {
            for (unsigned char c : *s)
                if (c < 0x20 || c == 0x7F) __builtin_trap();
            if (!s->empty() && (s->front() == ' ' || s->back() == ' ' || s->front() == '\t' || s->back() == '\t')) __builtin_trap();
        }
        if (k[0] == '#') __builtin_trap();
    }
    return 0;
}
