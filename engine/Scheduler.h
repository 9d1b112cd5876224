#pragma once
// Per-frame and interval schedules, by owner. An interval schedule fires at most
// once a frame, when its accumulated time reaches the interval, and gets that time.
// Schedules run in registration order; each owner's are also indexed, so that
// pausing, resuming or dropping an owner (a node entering or leaving) touches
// only its own.
#include <cstdint>
#include <cstring>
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

    // A call of an object's member function, held in place (no allocation).
    struct Call {
        void (*invoke)(const Call& call, float dt) = nullptr;
        alignas(void*) unsigned char data[3 * sizeof(void*)] = {};

        template <class T>
        static Call member(T* object, void (T::*method)(float)) {
            static_assert(sizeof object + sizeof method <= sizeof(Call::data), "a member call fits in place");
            Call c;
            c.invoke = &invokeMember<T>;
            std::memcpy(c.data, &object, sizeof object);
            std::memcpy(c.data + sizeof object, &method, sizeof method);
            return c;
        }

    private:
        template <class T>
        static void invokeMember(const Call& c, float dt) {
            T* object = nullptr;
            void (T::*method)(float) = nullptr;
            std::memcpy(&object, c.data, sizeof object);
            std::memcpy(&method, c.data + sizeof object, sizeof method);
            (object->*method)(dt);
        }
    };

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update phase, in registration order. keepAlive (may be null) is
    // retained while its callback runs.
    void scheduleUpdate(const void* owner, Ref* keepAlive, Callback fn, bool paused);
    void scheduleUpdate(const void* owner, Ref* keepAlive, const Call& call, bool paused);
    void unscheduleUpdate(const void* owner);
    // Timer phase. Re-scheduling a key re-arms it with the new interval.
    void schedule(const void* owner, Ref* keepAlive, const std::string& key, Callback fn, float interval, bool paused);
    void schedule(const void* owner, Ref* keepAlive, const std::string& key, const Call& call, float interval,
                  bool paused);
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
        Call call;
        Ref* keepAlive = nullptr;
        float interval = 0.f;
        float accumulated = 0.f;
        bool paused = false;
        bool dead = false;
        std::unique_ptr<Entry> entry;
    };
    struct Phase {
        std::vector<Slot> slots;  // registration order; dead ones until compacted
        std::size_t dead = 0;
    };
    struct Entry {
        Phase* phase = nullptr;
        std::size_t slot = 0;  // index in phase->slots
        const void* owner = nullptr;
        std::string key;
        // A function callback (the slot's call runs it). One replaced while it
        // runs takes effect when it returns.
        Callback fn;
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

    static void invokeFunction(const Call& call, float dt);
    static Call functionCall(Entry* e);
    Entry* add(Phase& phase, const void* owner, Ref* keepAlive, float interval, bool paused);
    // Sets what the entry calls: a function (fn) or a member call.
    static void setFunction(Entry* e, Callback fn);
    static void setCall(Entry* e, const Call& call);
    // The owner's timer of that key, made if new, armed with the interval.
    Entry* timerOf(const void* owner, Ref* keepAlive, const std::string& key, float interval, bool paused);
    void kill(Entry* e);
    void run(Phase& phase, float dt, bool timers);
    // Frees the callbacks of dead schedules; not while running.
    void purge();
    // Drops dead slots (all of them when always); not while running.
    void compact(Phase& phase, bool always);

    Phase m_updates;
    Phase m_timers;
    std::unordered_map<const void*, Owner> m_owners;
    std::vector<Entry*> m_killed;  // dead schedules whose callbacks are not yet freed
    std::vector<Entry*> m_freeing;  // the ones purge() frees now
    std::vector<std::unique_ptr<Entry>> m_spare;  // compacted entries, reused
    std::uint64_t m_sequence = 0;
    int m_running = 0;
    bool m_purging = false;
};

}  // namespace engine
