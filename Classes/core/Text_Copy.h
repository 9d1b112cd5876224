#pragma once
// Bounded copies of texts that arrive from outside (Java entry points, web
// replies) into fixed char buffers.
#include <cstddef>

// Copies src into dst of `capacity` bytes: at most capacity - 1 bytes, cut
// back to a UTF-8 character boundary, always terminated (when capacity > 0).
// A null src gives "". Returns the bytes copied.
int Copy_Text(char* dst, int capacity, const char* src);

// True when src (null counts as "") fits into `capacity` bytes with its zero byte.
bool Text_Fits(const char* src, int capacity);

template <int N>
int Copy_Text(char (&dst)[N], const char* src) {
    return Copy_Text(dst, N, src);
}

template <int N>
bool Text_Fits(const char (&)[N], const char* src) {
    return Text_Fits(src, N);
}
