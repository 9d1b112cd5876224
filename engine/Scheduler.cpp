#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {

namespace {

// Summed float frames land within this of an interval.
constexpr float kIntervalTolerance = 1e-6f;

}  // namespace

Scheduler::~Scheduler() {
    // Callbacks go before the lists, so that whatever they hold finds a whole scheduler.
    unscheduleEverything();
}

Scheduler::Entry* Scheduler::add(Phase& phase, const void* owner, Ref* keepAlive, Callback fn, float interval,
                                 bool paused) {
    auto e = std::make_unique<Entry>();
    e->phase = &phase;
    e->slot = phase.slots.size();
    e->owner = owner;
    e->keepAlive = keepAlive;
    e->fn = std::move(fn);
    e->sequence = ++m_sequence;
    Slot slot;
    slot.entry = std::move(e);
    slot.interval = interval;
    slot.paused = paused;
    phase.slots.push_back(std::move(slot));
    return phase.slots.back().entry.get();
}

void Scheduler::replace(Entry* e, Callback fn) {
    if (e->firing) {
        e->next = std::move(fn);
        e->hasNext = true;
    } else {
        e->fn = std::move(fn);
    }
}

void Scheduler::scheduleUpdate(const void* owner, Ref* keepAlive, Callback fn, bool paused) {
    Owner& o = m_owners[owner];
    if (o.update) {
        replace(o.update, std::move(fn));
        return;
    }
    o.update = add(m_updates, owner, keepAlive, std::move(fn), 0.f, paused);
}

void Scheduler::unscheduleUpdate(const void* owner) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end() || !it->second.update) return;
    Entry* e = it->second.update;
    it->second.update = nullptr;
    if (it->second.timers.empty()) m_owners.erase(it);
    kill(e);
    purge();
}

void Scheduler::schedule(const void* owner, Ref* keepAlive, const std::string& key, Callback fn, float interval,
                         bool paused) {
    Owner& o = m_owners[owner];
    for (Entry* e : o.timers)
        if (e->key == key) {
            replace(e, std::move(fn));
            e->at().interval = interval;
            e->at().accumulated = 0.f;
            return;
        }
    Entry* e = add(m_timers, owner, keepAlive, std::move(fn), interval, paused);
    e->key = key;
    o.timers.push_back(e);
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return;
    std::vector<Entry*>& timers = it->second.timers;
    auto t = std::find_if(timers.begin(), timers.end(), [&](const Entry* e) { return e->key == key; });
    if (t == timers.end()) return;
    Entry* e = *t;
    timers.erase(t);
    if (timers.empty() && !it->second.update) m_owners.erase(it);
    kill(e);
    purge();
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return false;
    const std::vector<Entry*>& timers = it->second.timers;
    return std::any_of(timers.begin(), timers.end(), [&](const Entry* e) { return e->key == key; });
}

bool Scheduler::isUpdateScheduled(const void* owner) const {
    auto it = m_owners.find(owner);
    return it != m_owners.end() && it->second.update;
}

void Scheduler::unscheduleAll(const void* owner) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return;
    Owner o = std::move(it->second);
    m_owners.erase(it);
    if (o.update) kill(o.update);
    for (Entry* e : o.timers) kill(e);
    purge();
}

void Scheduler::unscheduleEverything() {
    for (Phase* phase : {&m_updates, &m_timers})
        for (const Slot& s : phase->slots)
            if (!s.dead) kill(s.entry.get());
    m_owners.clear();
    purge();
}

void Scheduler::kill(Entry* e) {
    e->at().dead = true;
    ++e->phase->dead;
    m_killed.push_back(e);
}

void Scheduler::pauseTarget(const void* owner) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return;
    if (it->second.update) it->second.update->at().paused = true;
    for (Entry* e : it->second.timers) e->at().paused = true;
}

void Scheduler::resumeTarget(const void* owner) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return;
    if (it->second.update) it->second.update->at().paused = false;
    for (Entry* e : it->second.timers) e->at().paused = false;
}

bool Scheduler::isTargetPaused(const void* owner) const {
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) return false;
    if (it->second.update) return it->second.update->at().paused;
    return !it->second.timers.empty() && it->second.timers.front()->at().paused;
}

void Scheduler::runUpdates(float dt) { run(m_updates, dt, false); }

void Scheduler::runTimers(float dt) { run(m_timers, dt, true); }

void Scheduler::run(Phase& phase, float dt, bool timers) {
    ++m_running;
    // Entries added during the phase wait for the next frame. Slots are read by
    // index (a callback may add some); entries never move, so a callback is
    // called where it is stored.
    const std::size_t n = phase.slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = phase.slots[i];
        if (s.dead || s.paused) continue;
        float arg = dt;
        if (timers && s.interval > 0.f) {
            s.accumulated += dt;
            if (s.accumulated + kIntervalTolerance < s.interval) continue;
            arg = s.accumulated;
            s.accumulated = 0.f;
        }
        Entry* e = s.entry.get();
        Ref* keep = e->keepAlive;
        if (keep) keep->retain();
        ++e->firing;
        e->fn(arg);
        if (--e->firing == 0 && e->hasNext) {
            e->hasNext = false;
            e->fn = std::move(e->next);
            e->next = nullptr;
        }
        if (keep) keep->release();
    }
    --m_running;
    purge();
}

void Scheduler::purge() {
    if (m_running || m_killed.empty()) return;
    // Callbacks of dead schedules are freed in registration order once the lists
    // are whole again: what they held may schedule or unschedule.
    std::vector<Entry*> killed;
    killed.swap(m_killed);
    std::sort(killed.begin(), killed.end(), [](const Entry* l, const Entry* r) { return l->sequence < r->sequence; });
    std::vector<Callback> callbacks;
    callbacks.reserve(killed.size());
    for (Entry* e : killed) {
        callbacks.push_back(std::move(e->fn));
        e->fn = nullptr;
        if (e->hasNext) callbacks.push_back(std::move(e->next));
        e->next = nullptr;
        e->hasNext = false;
    }
    compact(m_updates);
    compact(m_timers);
}

void Scheduler::compact(Phase& phase) {
    // Dead slots go once they are half the list: each costs O(1) on average.
    if (phase.dead == 0 || phase.dead * 2 < phase.slots.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < phase.slots.size(); ++i) {
        if (phase.slots[i].dead) continue;
        if (kept != i) phase.slots[kept] = std::move(phase.slots[i]);
        phase.slots[kept].entry->slot = kept;
        ++kept;
    }
    phase.slots.resize(kept);
    phase.dead = 0;
}

}  // namespace engine
