/*
 * Plays one inner action several times inside a single interval, whose length is the inner
 * duration times the count. update() turns progress into elapsed time, finishes the rounds that
 * time has passed, then gives the current round its share. The inner action is retained from init
 * until destruction.
 */
#include "engine/Repeat.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWith<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    m_times = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (m_completed < m_times && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = m_target;
    if (!target) return;
    const unsigned run = runId();
    const double round = m_inner->getDuration();
    const double now = static_cast<double>(t) * m_duration;
    while (m_completed < m_times) {
        // With 3 rounds of 2 s, t = 0.75 gives now = 4.5: the rounds ending at 2 and 4 finish in
        // this call, and the third gets (4.5 - 4) / 2 = 0.25.
        const bool ends = t >= 1.f || round <= 0.0 || now + kEndTolerance >= (m_completed + 1) * round;
        if (!ends) {
            const double local = (now - m_completed * round) / round;
            m_inner->update(static_cast<float>(std::min(1.0, std::max(0.0, local))));
            return;
        }
        m_inner->update(1.f);
        if (runId() != run) return;  // stopped from inside a callback
        m_inner->stop();
        ++m_completed;
        // The next round starts with the overshoot of this one.
        if (m_completed < m_times) m_inner->startWithTarget(target);
    }
}

}  // namespace engine
