/*
 * Runs callbacks once a frame or at intervals, in two phases that each walk an array of slots in
 * registration order. An owner index points at the same entries, so one owner's schedules are
 * found without a scan. Unscheduling only marks a slot dead: purge() frees the callbacks once no
 * phase is running, and compact() later drops the slots and keeps their entries for reuse. This
 * lets a callback schedule or unschedule, itself included, while a phase runs.
 */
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

void Scheduler::invokeFunction(const Call& call, float dt) {
    Entry* e = nullptr;
    std::memcpy(&e, call.data, sizeof e);
    // Counts nested calls of the same function. A replacement moves in only when the outermost one
    // returns, because assigning fn earlier would destroy the function being executed.
    ++e->firing;
    e->fn(dt);
    if (--e->firing == 0 && e->hasNext) {
        e->hasNext = false;
        e->fn = std::move(e->next);
        e->next = nullptr;
    }
}

// Stores the entry's address in the call's bytes. The entry lives on the heap behind the slot's
// unique_ptr, so the address holds while slots move.
Scheduler::Call Scheduler::functionCall(Entry* e) {
    Call c;
    c.invoke = &invokeFunction;
    std::memcpy(c.data, &e, sizeof e);
    return c;
}

void Scheduler::setFunction(Entry* e, Callback fn) {
    if (e->firing) {
        e->next = std::move(fn);
        e->hasNext = true;
    } else {
        e->fn = std::move(fn);
    }
    // Set in both cases, because the slot may have held a member call before.
    e->at().call = functionCall(e);
}

void Scheduler::setCall(Entry* e, const Call& call) {
    // A function it ran goes (once it has returned, if it is running).
    if (e->fn || e->hasNext) setFunction(e, nullptr);
    // Has to come last: setFunction() points the slot at the function runner, and the member call
    // must replace that.
    e->at().call = call;
}

Scheduler::Entry* Scheduler::add(Phase& phase, const void* owner, Ref* keepAlive, float interval, bool paused) {
    std::unique_ptr<Entry> e;
    if (m_spare.empty()) {
        e = std::make_unique<Entry>();
    } else {
        // Its key keeps its buffer for the next one.
        e = std::move(m_spare.back());
        m_spare.pop_back();
        e->key.clear();
        e->hasNext = false;
        e->firing = 0;
    }
    e->phase = &phase;
    e->slot = phase.slots.size();
    e->owner = owner;
    // One counter serves both phases, so purge() can sort entries from either by registration.
    e->sequence = ++m_sequence;
    Slot slot;
    slot.keepAlive = keepAlive;
    slot.interval = interval;
    slot.paused = paused;
    slot.entry = std::move(e);
    phase.slots.push_back(std::move(slot));
    return phase.slots.back().entry.get();
}

void Scheduler::scheduleUpdate(const void* owner, Ref* keepAlive, Callback fn, bool paused) {
    Owner& o = m_owners[owner];
    // An owner has at most one update. Scheduling again swaps the callback but keeps its place in
    // the order and its paused flag.
    if (!o.update) o.update = add(m_updates, owner, keepAlive, 0.f, paused);
    setFunction(o.update, std::move(fn));
}

void Scheduler::scheduleUpdate(const void* owner, Ref* keepAlive, const Call& call, bool paused) {
    Owner& o = m_owners[owner];
    if (!o.update) o.update = add(m_updates, owner, keepAlive, 0.f, paused);
    setCall(o.update, call);
}

void Scheduler::unscheduleUpdate(const void* owner) {
    auto it = m_owners.find(owner);
    if (it == m_owners.end() || !it->second.update) return;
    Entry* e = it->second.update;
    // The index lets go before purge(), whose freed callbacks may schedule for the same owner
    // again and change the map.
    it->second.update = nullptr;
    if (it->second.timers.empty()) m_owners.erase(it);
    kill(e);
    purge();
}

// A timer found by its key keeps its place and paused flag, while its time restarts at zero;
// keepAlive and paused count only for a new one.
Scheduler::Entry* Scheduler::timerOf(const void* owner, Ref* keepAlive, const std::string& key, float interval,
                                     bool paused) {
    Owner& o = m_owners[owner];
    Entry* found = nullptr;
    for (Entry* e : o.timers)
        if (e->key == key) {
            found = e;
            break;
        }
    if (found) {
        // Re-armed with the new interval.
        found->at().accumulated = 0.f;
    } else {
        found = add(m_timers, owner, keepAlive, interval, paused);
        found->key = key;
        o.timers.push_back(found);
    }
    found->at().interval = interval;
    return found;
}

void Scheduler::schedule(const void* owner, Ref* keepAlive, const std::string& key, Callback fn, float interval,
                         bool paused) {
    setFunction(timerOf(owner, keepAlive, key, interval, paused), std::move(fn));
}

void Scheduler::schedule(const void* owner, Ref* keepAlive, const std::string& key, const Call& call, float interval,
                         bool paused) {
    setCall(timerOf(owner, keepAlive, key, interval, paused), call);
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
    // Inside a callback or a purge the slots must stay put, so they remain marked dead for a later
    // compact().
    if (!m_running && !m_purging) {
        compact(m_updates, true);
        compact(m_timers, true);
    }
}

// Call it once per live entry, or the phase's dead count drifts. Slot and entry stay, since a
// running phase may be using them.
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
    // The update answers for the owner if there is one, otherwise the first registered timer does.
    return !it->second.timers.empty() && it->second.timers.front()->at().paused;
}

void Scheduler::runUpdates(float dt) { run(m_updates, dt, false); }

void Scheduler::runTimers(float dt) { run(m_timers, dt, true); }

void Scheduler::run(Phase& phase, float dt, bool timers) {
    if (!m_running && !m_purging) compact(phase, false);
    ++m_running;
    // Entries added during the phase wait for the next frame. Slots are read by
    // index (a callback may add some and move the array); the call is taken
    // from its slot before it runs, and a function stays where it is stored.
    const std::size_t n = phase.slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = phase.slots[i];
        if (s.dead || s.paused) continue;
        float arg = dt;
        if (timers && s.interval > 0.f) {
            s.accumulated += dt;
            // With an interval of 0.5 and dt = 0.2, the sums are 0.2, 0.4 and 0.6: the third frame
            // fires with 0.6 and the count restarts at 0, so the extra 0.1 is not carried over.
            if (s.accumulated + kIntervalTolerance < s.interval) continue;
            arg = s.accumulated;
            s.accumulated = 0.f;
        }
        const Call call = s.call;
        Ref* keep = s.keepAlive;
        // Keeps the object alive if its callback drops the last other reference. The local pointer
        // is needed for the release, as s may dangle by then.
        if (keep) keep->retain();
        call.invoke(call, arg);
        if (keep) keep->release();
    }
    --m_running;
    purge();
}

void Scheduler::purge() {
    if (m_running || m_purging || m_killed.empty()) return;
    // Callbacks of dead schedules are freed in registration order, each from a
    // whole list: what they held may schedule or unschedule (those wait for
    // the next round here).
    m_purging = true;
    while (!m_killed.empty()) {
        m_freeing.swap(m_killed);
        std::sort(m_freeing.begin(), m_freeing.end(),
                  [](const Entry* l, const Entry* r) { return l->sequence < r->sequence; });
        for (Entry* e : m_freeing) {
            // Both functions are destroyed at the end of each turn, after the entry's fields are
            // reset. What they held may unschedule more: the nested purge() returns at once, and
            // the outer loop picks up the new kills.
            Callback fn = std::move(e->fn);
            Callback next = std::move(e->next);
            e->fn = nullptr;
            e->next = nullptr;
            e->hasNext = false;
        }
        m_freeing.clear();
    }
    m_purging = false;
}

// Without always, 4 dead of 10 slots are left alone and 5 start a pass. Live slots slide down in
// order, which keeps the registration order.
void Scheduler::compact(Phase& phase, bool always) {
    // Dead slots go once they are half the list, at most once a frame (a screen
    // leaving drops thousands at once): each costs O(1) on average.
    if (phase.dead == 0 || (!always && phase.dead * 2 < phase.slots.size())) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < phase.slots.size(); ++i) {
        if (phase.slots[i].dead) {
            m_spare.push_back(std::move(phase.slots[i].entry));
            continue;
        }
        if (kept != i) phase.slots[kept] = std::move(phase.slots[i]);
        // The index must follow the slot, or at() would reach another schedule's slot.
        phase.slots[kept].entry->slot = kept;
        ++kept;
    }
    phase.slots.resize(kept);
    phase.dead = 0;
}

}  // namespace engine
