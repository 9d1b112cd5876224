#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {

namespace {

// Summed float frames land within this of an interval.
constexpr float kIntervalTolerance = 1e-6f;

}  // namespace

void Scheduler::scheduleUpdate(const void* owner, Ref* keepAlive, Callback fn, bool paused) {
    for (Entry& e : m_updates)
        if (!e.dead && e.owner == owner) {
            e.fn = std::move(fn);
            return;
        }
    Entry e;
    e.owner = owner;
    e.keepAlive = keepAlive;
    e.fn = std::move(fn);
    e.paused = paused;
    m_updates.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(const void* owner) {
    for (Entry& e : m_updates)
        if (e.owner == owner) e.dead = true;
    if (!m_running) purge(m_updates);
}

void Scheduler::schedule(const void* owner, Ref* keepAlive, const std::string& key, Callback fn, float interval,
                         bool paused) {
    for (Entry& e : m_timers)
        if (!e.dead && e.owner == owner && e.key == key) {
            e.fn = std::move(fn);
            e.interval = interval;
            e.accumulated = 0.f;
            return;
        }
    Entry e;
    e.owner = owner;
    e.keepAlive = keepAlive;
    e.key = key;
    e.fn = std::move(fn);
    e.interval = interval;
    e.paused = paused;
    m_timers.push_back(std::move(e));
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    for (Entry& e : m_timers)
        if (e.owner == owner && e.key == key) e.dead = true;
    if (!m_running) purge(m_timers);
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Entry& e) { return !e.dead && e.owner == owner && e.key == key; });
}

bool Scheduler::isUpdateScheduled(const void* owner) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&](const Entry& e) { return !e.dead && e.owner == owner; });
}

void Scheduler::unscheduleAll(const void* owner) {
    for (auto* list : {&m_updates, &m_timers})
        for (Entry& e : *list)
            if (e.owner == owner) e.dead = true;
    if (!m_running) {
        purge(m_updates);
        purge(m_timers);
    }
}

void Scheduler::unscheduleEverything() {
    for (auto* list : {&m_updates, &m_timers})
        for (Entry& e : *list) e.dead = true;
    if (!m_running) {
        purge(m_updates);
        purge(m_timers);
    }
}

void Scheduler::pauseTarget(const void* owner) {
    for (auto* list : {&m_updates, &m_timers})
        for (Entry& e : *list)
            if (e.owner == owner) e.paused = true;
}

void Scheduler::resumeTarget(const void* owner) {
    for (auto* list : {&m_updates, &m_timers})
        for (Entry& e : *list)
            if (e.owner == owner) e.paused = false;
}

bool Scheduler::isTargetPaused(const void* owner) const {
    for (const auto* list : {&m_updates, &m_timers})
        for (const Entry& e : *list)
            if (!e.dead && e.owner == owner) return e.paused;
    return false;
}

void Scheduler::runUpdates(float dt) { run(m_updates, dt, false); }

void Scheduler::runTimers(float dt) { run(m_timers, dt, true); }

void Scheduler::run(std::vector<Entry>& list, float dt, bool timers) {
    ++m_running;
    // Entries added during the phase wait for the next frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (list[i].dead || list[i].paused) continue;
        float arg = dt;
        if (timers && list[i].interval > 0.f) {
            list[i].accumulated += dt;
            if (list[i].accumulated + kIntervalTolerance < list[i].interval) continue;
            arg = list[i].accumulated;
            list[i].accumulated = 0.f;
        }
        // Copies: the callback may schedule (reallocating the list) or unschedule itself.
        Ref* keep = list[i].keepAlive;
        Callback fn = list[i].fn;
        if (keep) keep->retain();
        fn(arg);
        if (keep) keep->release();
    }
    if (--m_running == 0) {
        purge(m_updates);
        purge(m_timers);
    }
}

void Scheduler::purge(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.dead; }), list.end());
}

}  // namespace engine
