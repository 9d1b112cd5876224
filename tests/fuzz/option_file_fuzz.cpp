// Arbitrary bytes taken as "Option.txt": the switches read are 0 or 1, and a
// file refused leaves them as they were.
#include <cstddef>
#include <cstdint>

#include "Option_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int sound = 7, music = 7;
    if (Option_File_Parse(data, size, sound, music)) {
        if ((sound != 0 && sound != 1) || (music != 0 && music != 1) || size < 8) __builtin_trap();
    } else if (sound != 7 || music != 7) {
        __builtin_trap();
    }
    return 0;
}
