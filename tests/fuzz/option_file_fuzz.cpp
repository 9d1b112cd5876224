// Arbitrary bytes taken as "Option.txt": each switch the bytes hold whole is
// read as it stands, and a switch beyond their end keeps its value.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Option_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int sound = 7, music = 7;
    const bool both = Option_File_Parse(data, size, sound, music);
    if (both != (size >= 8)) __builtin_trap();
    int wire[2] = {7, 7};
    if (size >= 4) std::memcpy(wire, data, size < 8 ? 4 : 8);
    if (sound != wire[0] || music != wire[1]) __builtin_trap();
    return 0;
}
