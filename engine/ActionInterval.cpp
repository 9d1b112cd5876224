/*
 * Sums frame times and turns them into progress for update.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_stepped = false;
}

void ActionInterval::step(float dt) {
    m_stepped = true;
    // A negative dt counts as zero, so time never runs back.
    m_elapsed += std::max(0.f, dt);
    update(progressAt(m_elapsed));
}

// m_stepped keeps a zero-length action from being done before its first step.
bool ActionInterval::isDone() const { return m_stepped && m_elapsed + kEndTolerance >= m_duration; }

double ActionInterval::overshoot() const { return std::max(0.0, m_elapsed - m_duration); }

float ActionInterval::progressAt(double elapsed) const {
    // Duration 2: elapsed 1 gives 0.5, 1.9999995 already gives 1. Zero duration never reaches the
    // division.
    if (m_duration <= 0.f || elapsed + kEndTolerance >= m_duration) return 1.f;
    return static_cast<float>(std::min(1.0, std::max(0.0, elapsed / m_duration)));
}

}  // namespace engine
