#pragma once
// Per-frame and interval schedules, by owner. An interval schedule fires at most
// once a frame, when its accumulated time reaches the interval, and gets that time.
// Schedules run in registration order; each owner's are also indexed, so that
// pausing, resuming or dropping an owner (a node entering or leaving) touches
// only its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update phase, in registration order. keepAlive (may be null) is
    // retained while its callback runs.
    void scheduleUpdate(const void* owner, Ref* keepAlive, Callback fn, bool paused);
    void unscheduleUpdate(const void* owner);
    // Timer phase. Re-scheduling a key re-arms it with the new interval.
    void schedule(const void* owner, Ref* keepAlive, const std::string& key, Callback fn, float interval, bool paused);
    void unschedule(const void* owner, const std::string& key);
    bool isScheduled(const void* owner, const std::string& key) const;
    bool isUpdateScheduled(const void* owner) const;
    void unscheduleAll(const void* owner);
    void unscheduleEverything();

    void pauseTarget(const void* owner);
    void resumeTarget(const void* owner);
    bool isTargetPaused(const void* owner) const;

    // The two phases of a frame.
    void runUpdates(float dt);
    void runTimers(float dt);

private:
    struct Entry;
    // What a frame reads of every schedule, kept together so that the phase
    // walks one array; the rest stays in the entry.
    struct Slot {
        std::unique_ptr<Entry> entry;
        float interval = 0.f;
        float accumulated = 0.f;
        bool paused = false;
        bool dead = false;
    };
    struct Phase {
        std::vector<Slot> slots;  // registration order; dead ones until compacted
        std::size_t dead = 0;
    };
    struct Entry {
        Phase* phase = nullptr;
        std::size_t slot = 0;  // index in phase->slots
        const void* owner = nullptr;
        Ref* keepAlive = nullptr;
        std::string key;
        Callback fn;
        // A callback replaced while it runs takes effect when it returns.
        Callback next;
        bool hasNext = false;
        int firing = 0;
        std::uint64_t sequence = 0;
        Slot& at() const { return phase->slots[slot]; }
    };
    // One owner's live schedules, timers in registration order.
    struct Owner {
        Entry* update = nullptr;
        std::vector<Entry*> timers;
    };

    Entry* add(Phase& phase, const void* owner, Ref* keepAlive, Callback fn, float interval, bool paused);
    static void replace(Entry* e, Callback fn);
    void kill(Entry* e);
    void run(Phase& phase, float dt, bool timers);
    // Frees the callbacks of dead schedules and compacts the lists; not while running.
    void purge();
    static void compact(Phase& phase);

    Phase m_updates;
    Phase m_timers;
    std::unordered_map<const void*, Owner> m_owners;
    std::vector<Entry*> m_killed;  // dead schedules whose callbacks are not yet freed
    std::uint64_t m_sequence = 0;
    int m_running = 0;
};

}  // namespace engine
