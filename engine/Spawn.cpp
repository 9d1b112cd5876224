/*
 * Runs several actions side by side on one target by turning the group's progress into each part's
 * own progress. The create functions gather their arguments into a list, from which
 * initWithActions keeps the non-null entries, holding a reference to each. startWithTarget clears
 * the finished flags, update feeds the parts and stops each at its own end, and stop ends those
 * still running. A start has to come before updates, since update returns at once without a
 * target.
 */
#include "engine/Spawn.h"

#include <algorithm>
#include <cstdarg>
#include <memory>

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list rest;
    va_start(rest, first);
    const std::vector<FiniteTimeAction*> list = Action_List(first, rest);
    va_end(rest);
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(list); });
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(actions.begin(), actions.size()); });
}

Spawn* Spawn::createWithArray(Array* actions) {
    const std::vector<FiniteTimeAction*> list = Action_List(actions);
    return createWith<Spawn>([&](Spawn* s) { return s->initWithActions(list); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create({one, two}); }

Spawn::~Spawn() {
    for (Part& p : m_parts) p.action->release();
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    for (Part& p : m_parts) p.action->release();
    // Null entries are left out of the count because the storage is sized once: {a, null, b} gives
    // two parts, filled through k while i walks all three.
    const std::size_t n = static_cast<std::size_t>(std::count_if(
        actions, actions + count, [](const FiniteTimeAction* a) { return a != nullptr; }));
    m_parts.reset(n);
    m_started = false;
    float longest = 0.f;
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) continue;
        a->retain();
        m_parts[k++].action = a;
        longest = std::max(longest, a->getDuration());
    }
    ActionInterval::initWithDuration(longest);
    return true;
}

std::vector<FiniteTimeAction*> Spawn::actions() const {
    std::vector<FiniteTimeAction*> out;
    for (const Part& p : m_parts) out.push_back(p.action);
    return out;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_started = true;
    // Every flag is cleared before the first part starts, so a restarted spawn replays parts that
    // finished in the previous run.
    for (Part& p : m_parts) p.finished = false;
    for (Part& p : m_parts) p.action->startWithTarget(target);
}

void Spawn::stop() {
    // Parts of a spawn never started have nothing to stop.
    if (m_started)
        for (Part& p : m_parts)
            if (!p.finished) {
                // Set before the call, so a nested stop from the part's own callback does not stop
                // it twice.
                p.finished = true;
                p.action->stop();
            }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!m_target) return;
    // Remembered so that a run change made by a part's callback is noticed before the loop goes
    // on.
    const unsigned run = runId();
    const double now = static_cast<double>(t) * m_duration;
    for (Part& p : m_parts) {
        if (p.finished) continue;
        const double length = p.action->getDuration();
        // With parts of 1 s and 2 s, t = 0.5 gives now = 1: the first part gets 1 and ends, the
        // second gets 0.5. At t = 1 all remaining parts end, whatever rounding did to now. A
        // zero-length part ends on its first update at now >= 0, so it is not divided by.
        const bool ends = t >= 1.f || now + kEndTolerance >= length;
        const float local = ends ? 1.f : static_cast<float>(std::min(1.0, now / length));
        p.action->update(local);
        if (runId() != run) return;  // stopped from inside a callback
        if (ends) {
            p.finished = true;
            p.action->stop();
        }
    }
}

}  // namespace engine
