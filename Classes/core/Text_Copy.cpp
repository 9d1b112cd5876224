#include "Text_Copy.h"

#include <cstring>

#include "WM_Packet.h"

int Copy_Text(char* dst, int capacity, const char* src) {
    if (!dst || capacity <= 0) return 0;
    if (!src) src = "";
    // The packet's text reader already does the bounded, boundary-safe cut.
    WM_Read_Text(src, src + std::strlen(src) + 1, dst, capacity);
    return static_cast<int>(std::strlen(dst));
}

bool Text_Fits(const char* src, int capacity) {
    if (capacity <= 0) return false;
    return (src ? std::strlen(src) : 0) < static_cast<size_t>(capacity);
}
