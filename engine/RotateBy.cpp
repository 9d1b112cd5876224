/*
 * Adds a fixed angle to the rotation the node had at the start, spread linearly over the duration.
 * Each start reads the rotation again, so a second run continues from there.
 */
#include "engine/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createWith<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, deltaAngle); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    m_delta = deltaAngle;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

}  // namespace engine
