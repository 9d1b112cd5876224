/*
 * Scales a node linearly on both axes, from the values it has at start to fixed end values. Each
 * axis has its own start and end, so an unevenly scaled node reaches its goal on both at the same
 * time.
 */
#include "engine/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWith<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at init, so the action picks up whatever scale earlier actions
    // left.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Exact end values at t = 1, not start + (end - start).
    m_target->setScaleX(t >= 1.f ? m_endX : m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(t >= 1.f ? m_endY : m_startY + (m_endY - m_startY) * t);
}

}  // namespace engine
