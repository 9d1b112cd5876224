#include "engine/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWith<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target) return;
    const unsigned run = runId();
    m_inner->step(dt);
    // A huge dt over a short round would loop for long: rounds past this many are dropped.
    for (int rounds = 0; runId() == run && m_inner->isDone() && rounds < 10000; ++rounds) {
        const double over = m_inner->overshoot();
        m_inner->stop();
        m_inner->startWithTarget(target);
        // A zero-length round runs once per step.
        if (m_inner->getDuration() <= 0.f) return;
        m_inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
