/*
 * Moves a node along a delta by setting start + delta * t at each step, after shifting the start
 * by any movement made elsewhere.
 */
#include "engine/MoveBy.h"

#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createWith<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since our last step (other actions, setPosition) is kept.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    // With delta 10 from 0, t = 0.5 sets 5. If something then moves the node to 8, the start
    // becomes 3 and t = 1 gives 13.
    const Point p = m_startPosition + m_delta * t;
    m_target->setPosition(p);
    m_previousPosition = p;
}

}  // namespace engine
