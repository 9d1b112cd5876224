/*
 * Plain pair of extents; equality compares both floats exactly, with no tolerance, so a rounding
 * difference makes two sizes unequal.
 */
#pragma once
// Width and height in points.

namespace engine {

struct Size {
    float width = 0.f;
    float height = 0.f;

    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
};

}  // namespace engine
