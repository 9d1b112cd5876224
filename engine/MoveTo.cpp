/*
 * Reuses MoveBy's stepping by turning a fixed end position into a delta on start.
 */
#include "engine/MoveTo.h"

#include "engine/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createWith<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    // The delta is unknown until there is a target, so it is zero for now.
    MoveBy::initWithDuration(duration, Point());
    m_endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_endPosition - target->getPosition();
}

}  // namespace engine
