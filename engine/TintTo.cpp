/*
 * Fades a node's colour by blending each channel between the colour read when the action starts
 * and the requested one.
 */
#include "engine/TintTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t) {
    // The difference is taken in float so that it can be negative: 200 to 100 at t = 0.25 gives
    // 175.
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createWith<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, r, g, b); });
}

bool TintTo::initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b) {
    ActionInterval::initWithDuration(duration);
    m_to = Color3B(r, g, b);
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (m_target) m_target->setColor(Color3B(mix(m_from.r, m_to.r, t), mix(m_from.g, m_to.g, t), mix(m_from.b, m_to.b, t)));
}

}  // namespace engine
