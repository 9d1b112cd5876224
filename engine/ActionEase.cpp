/*
 * Runs an inner interval action along a curve: start and stop are passed on, and update bends the
 * time first.
 */
#include "engine/ActionEase.h"

namespace engine {

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // Our own reference, given back in the destructor.
    action->retain();
    m_inner = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action gets its time only through update, not step.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Pinned endpoints: formulas like 2^(10(t-1)) miss them by a little.
    m_inner->update(t <= 0.f ? 0.f : t >= 1.f ? 1.f : ease(t));
}

}  // namespace engine
