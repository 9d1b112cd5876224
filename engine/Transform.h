#pragma once
// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include <optional>

#include "engine/Point.h"
#include "engine/Rect.h"

namespace engine {

struct Transform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static Transform identity() { return Transform(); }
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this after other: (this * other)(p) = this(other(p)).
    Transform concat(const Transform& other) const;
    // None when the transform is singular: a node scaled to 0 on either axis
    // has no inside, so no point maps back into it.
    std::optional<Transform> inverse() const;
};

}  // namespace engine
