/*
 * Tests a rectangle against points and other rectangles, with edges included.
 */
#include "engine/Rect.h"

namespace engine {

bool Rect::containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Apart means one ends before the other starts on some axis, so x ranges 0..10 and 10..20
    // still meet.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
}

}  // namespace engine
