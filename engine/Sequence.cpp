#include "engine/Sequence.h"

#include <algorithm>
#include <cstdarg>

#include "engine/Array.h"

namespace engine {

namespace {

template <class T>
T* makeWith(const std::vector<FiniteTimeAction*>& actions) {
    return createWith<T>([&](T* a) { return a->initWithActions(actions); });
}

}  // namespace

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    std::vector<FiniteTimeAction*> list;
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) list.push_back(a);
    va_end(args);
    return makeWith<Sequence>(list);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return makeWith<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithArray(Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (actions)
        for (Ref* r : *actions)
            if (auto* a = dynamic_cast<FiniteTimeAction*>(r)) list.push_back(a);
    return makeWith<Sequence>(list);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create({one, two}); }

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double t = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        m_actions.push_back(a);
        m_starts.push_back(t);
        t += a->getDuration();
    }
    ActionInterval::initWithDuration(static_cast<float>(t));
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = m_target;
    if (!target) return;
    const unsigned run = runId();
    const bool atEnd = t >= 1.f;
    const double now = static_cast<double>(t) * m_duration;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* a = m_actions[m_current];
        const double start = m_starts[m_current];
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
