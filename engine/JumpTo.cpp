/*
 * Reuses the hops of JumpBy for a fixed destination, passing an empty delta at init and working
 * out the real one at start.
 */
#include "engine/JumpTo.h"

#include "engine/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    return createWith<JumpTo>([&](JumpTo* a) { return a->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Point& position, float height, int jumps) {
    JumpBy::initWithDuration(duration, Point(), height, jumps);
    m_endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Taken anew on each start, so it fits wherever the node stands then.
    m_delta = m_endPosition - target->getPosition();
}

}  // namespace engine
