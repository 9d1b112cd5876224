/*
 * Moves a node along a cubic curve held as offsets from its start position. Each update adds the
 * curve's offset at t to that start, after shifting the start by any movement the node got from
 * elsewhere.
 */
#include "engine/BezierTo.h"

#include "engine/Node.h"

namespace engine {

namespace {

// Weighs the four points so that t = 0 gives a and t = 1 gives d; at t = 0.5 the weights are 1/8,
// 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWith<BezierTo>([&](BezierTo* a) { return a->initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    m_toConfig = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
    m_relative.controlPoint1 = m_toConfig.controlPoint1 - m_startPosition;
    m_relative.controlPoint2 = m_toConfig.controlPoint2 - m_startPosition;
    m_relative.endPosition = m_toConfig.endPosition - m_startPosition;
}

void BezierTo::update(float t) {
    if (!m_target) return;
    const Point d(bezierAt(0.f, m_relative.controlPoint1.x, m_relative.controlPoint2.x, m_relative.endPosition.x, t),
                  bezierAt(0.f, m_relative.controlPoint1.y, m_relative.controlPoint2.y, m_relative.endPosition.y, t));
    // If the last update left x at 10 and the node is now at 13, the start moves by 3 and the rest
    // of the curve with it.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    const Point p = m_startPosition + d;
    m_target->setPosition(p);
    m_previousPosition = p;
}

}  // namespace engine
