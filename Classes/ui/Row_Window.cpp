/*
 * Finds which rows of a scrolled list to place, from the scroll position alone.
 */
#include "Row_Window.h"

#include <cmath>

void Row_Window::Rows_At(float top, float pitch, float h, int count, int& first, int& last) {
    first = 0, last = -1;
    if (count <= 0 || !(pitch > 0.f)) return;
    // With top 700, pitch 100 and h 800, lo is -3 and hi is 9, so 20 rows give 0 to 9.
    const float lo = std::floor((top - h) / pitch) - 2.f, hi = std::ceil(top / pitch) + 2.f;
    if (hi < 0.f || lo >= static_cast<float>(count)) return;
    first = lo < 0.f ? 0 : static_cast<int>(lo);
    last = hi >= static_cast<float>(count) ? count - 1 : static_cast<int>(hi);
}
