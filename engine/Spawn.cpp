#include "engine/Spawn.h"

#include <algorithm>
#include <cstdarg>

#include "engine/Array.h"

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    std::vector<FiniteTimeAction*> list;
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) list.push_back(a);
    va_end(args);
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(list); });
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> list(actions);
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(list); });
}

Spawn* Spawn::createWithArray(Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (actions)
        for (Ref* r : *actions)
            if (auto* a = dynamic_cast<FiniteTimeAction*>(r)) list.push_back(a);
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(list); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create({one, two}); }

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        m_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    ActionInterval::initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!m_target) return;
    const unsigned run = runId();
    const double now = static_cast<double>(t) * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        const double length = m_actions[i]->getDuration();
        const bool ends = t >= 1.f || now + kEndTolerance >= length;
        const float local = ends ? 1.f : static_cast<float>(std::min(1.0, now / length));
        m_actions[i]->update(local);
        if (runId() != run) return;  // stopped from inside a callback
        if (ends) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    }
}

}  // namespace engine
