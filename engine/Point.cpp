/*
 * Compares points within a tolerance applied to each axis separately, and measures vector length.
 */
#include "engine/Point.h"

#include <cmath>

namespace engine {

bool Point::fuzzyEquals(const Point& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
}

float Point::length() const { return std::sqrt(x * x + y * y); }

}  // namespace engine
