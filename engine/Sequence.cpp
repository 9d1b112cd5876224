/*
 * Plays actions back to back as one interval as long as their sum. Init retains the parts and
 * notes each start time; update() converts progress to elapsed time and moves m_current forward,
 * starting, finishing and stopping parts on the way. A new start returns to the first part.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list rest;
    va_start(rest, first);
    const std::vector<FiniteTimeAction*> list = Action_List(first, rest);
    va_end(rest);
    return createWith<Sequence>([&](Sequence* s) { return s->initWithActions(list); });
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWith<Sequence>([&](Sequence* s) { return s->initWithActions(actions.begin(), actions.size()); });
}

Sequence* Sequence::createWithArray(Array* actions) {
    const std::vector<FiniteTimeAction*> list = Action_List(actions);
    return createWith<Sequence>([&](Sequence* s) { return s->initWithActions(list); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create({one, two}); }

Sequence::~Sequence() {
    for (Part& p : m_parts) p.action->release();
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    for (Part& p : m_parts) p.action->release();
    // Nulls are left out of the count, so the storage has one place per real action.
    const std::size_t n = static_cast<std::size_t>(std::count_if(
        actions, actions + count, [](const FiniteTimeAction* a) { return a != nullptr; }));
    m_parts.reset(n);
    double t = 0.0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) continue;
        a->retain();
        m_parts[k].action = a;
        m_parts[k].start = t;
        ++k;
        t += a->getDuration();
    }
    ActionInterval::initWithDuration(static_cast<float>(t));
    return true;
}

std::vector<FiniteTimeAction*> Sequence::actions() const {
    std::vector<FiniteTimeAction*> out;
    for (const Part& p : m_parts) out.push_back(p.action);
    return out;
}

// No part starts here; the first update() starts the first one.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only a started part needs stopping. If its own callback led here, update() leaves through
    // the runId() check and does not stop it a second time.
    if (m_current < m_parts.size() && m_currentStarted) m_parts[m_current].action->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = m_target;
    if (!target) return;
    const unsigned run = runId();
    // At the end the remaining parts finish whatever the clock says, because the float total may
    // round to less than the double sum of the lengths.
    const bool atEnd = t >= 1.f;
    const double now = static_cast<double>(t) * m_duration;
    // Lengths 1, 0 and 2 start at 0, 1 and 1. A jump to t = 0.5 gives now = 1.5: the first part
    // finishes, the instant one runs whole, and the third gets (1.5 - 1) / 2 = 0.25.
    while (m_current < m_parts.size()) {
        const Part& part = m_parts[m_current];
        FiniteTimeAction* a = part.action;
        const double start = part.start;
        const double length = a->getDuration();
        if (!m_currentStarted) {
            if (!atEnd && now + kEndTolerance < start) break;
            a->startWithTarget(target);
            m_currentStarted = true;
        }
        if (atEnd || now + kEndTolerance >= start + length) {
            // Final update of this part, then the next parts get what is left of the step.
            a->update(1.f);
            if (runId() != run) return;  // stopped from inside a callback: nothing more runs
            a->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        const double local = length > 0.0 ? (now - start) / length : 1.0;
        a->update(static_cast<float>(std::min(1.0, std::max(0.0, local))));
        break;
    }
}

}  // namespace engine
