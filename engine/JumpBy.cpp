/*
 * Moves a node along a straight delta with parabolic hops added to y, computing each position from
 * the start point and the progress t.
 */
#include "engine/JumpBy.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    return createWith<JumpBy>([&](JumpBy* a) { return a->initWithDuration(duration, delta, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_jumps = jumps < 1 ? 1 : jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // With height 100 and 2 jumps, t = 0.25 gives frac 0.5 and a full 100 of lift; t = 0.5 gives
    // 0, a landing.
    const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const float y = m_height * 4.f * frac * (1.f - frac) + m_delta.y * t;
    const float x = m_delta.x * t;
    // Shifts the start by whatever others moved the node since the last update.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    const Point p = m_startPosition + Point(x, y);
    m_target->setPosition(p);
    m_previousPosition = p;
}

}  // namespace engine
