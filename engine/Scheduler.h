#pragma once
// Per-frame and interval schedules, by owner. An interval schedule fires at most
// once a frame, when its accumulated time reaches the interval, and gets that time.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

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
    struct Entry {
        const void* owner = nullptr;
        Ref* keepAlive = nullptr;
        std::string key;
        Callback fn;
        float interval = 0.f;
        float accumulated = 0.f;
        bool paused = false;
        bool dead = false;
    };
    void run(std::vector<Entry>& list, float dt, bool timers);
    static void purge(std::vector<Entry>& list);

    std::vector<Entry> m_updates;
    std::vector<Entry> m_timers;
    int m_running = 0;
};

}  // namespace engine
