/*
 * Supplies the float pair used for positions and offsets, with arithmetic that treats both axes
 * alike. Only += and -= change the left operand; the other operators return new values.
 */
#pragma once
// 2D point / vector in points.

namespace engine {

struct Point {
    float x = 0.f;
    float y = 0.f;

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison; a NaN coordinate makes a point unequal even to itself.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    bool equals(const Point& o) const { return *this == o; }
    // Equal within tolerance, for values that went through float arithmetic.
    bool fuzzyEquals(const Point& o, float tolerance) const;
    float length() const;
    // From (1, 2) to (4, 6) the difference is (3, 4), so the distance is 5.
    float distance(const Point& o) const { return (*this - o).length(); }
};

}  // namespace engine
