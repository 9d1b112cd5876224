#pragma once
// Turns the platform's finger events (id and view position) into Touch objects
// and hands them to the director's touch dispatcher. The platform glue uses
// instance(); the test kit keeps its own.
#include <cstddef>
#include <vector>

namespace engine {

class Touch;

class TouchTracker {
public:
    // More fingers than any phone reports; further ones are refused with a log line.
    static constexpr int kMaxTouches = 10;

    static TouchTracker& instance();
    TouchTracker() = default;
    ~TouchTracker();
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    // A began for an id still down restarts that finger.
    void begin(int id, float viewX, float viewY);
    // Several fingers at once; unknown ids are skipped, n is clamped to kMaxTouches.
    void move(const int* ids, const float* xs, const float* ys, int n);
    void end(int id, float viewX, float viewY);
    void cancel(const int* ids, const float* xs, const float* ys, int n);
    // One finger, where it last was.
    void cancel(int id);
    // Cancels every finger still down (the app going to the background).
    void cancelAll();
    std::size_t activeCount() const { return m_touches.size(); }

private:
    Touch* find(int id) const;
    // The known fingers among the first n (clamped) ids, moved to their new positions.
    std::vector<Touch*> place(const int* ids, const float* xs, const float* ys, int n);
    void drop(Touch* t);

    std::vector<Touch*> m_touches;
};

}  // namespace engine
