/*
 * Moves the rotation in a straight line from the angle read at start to a fixed end angle. From t
 * = 1 on the end value is set directly, so no rounding error remains.
 */
#include "engine/RotateTo.h"

#include "engine/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    return createWith<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, angle); });
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    m_end = angle;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(t >= 1.f ? m_end : m_start + (m_end - m_start) * t);
}

}  // namespace engine
