/*
 * Maps rectangles through a 2D affine transform, chains two transforms into one, and undoes one
 * where that is possible.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Transform::apply(const Rect& r) const {
    // All four corners count, since a rotation can make any of them the extreme: a quarter turn (a
    // 0, b 1, c -1, d 0) takes a 4 x 2 box at the origin to x -2..0, y 0..4.
    const Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Transform Transform::concat(const Transform& o) const {
    Transform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The other's offset goes through this matrix first: scale 2 with tx 10 after a shift of 3
    // gives 2 * 3 + 10 = 16.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

std::optional<Transform> Transform::inverse() const {
    const float det = a * d - b * c;
    // NaN fails the comparison, so it needs the isfinite test.
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return std::nullopt;
    Transform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // With a 2, d 1 and tx 10, det is 2 and the new tx is -5: x 14 goes back to 7 - 5 = 2.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

}  // namespace engine
