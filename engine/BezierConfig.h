#pragma once
#include "engine/Point.h"

namespace engine {

// Cubic curve from the node's start: two control points and the end, absolute.
struct BezierConfig {
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

}  // namespace engine
