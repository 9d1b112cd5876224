#pragma once
// Moves by a delta in `jumps` parabolic hops of a height; stacks like MoveBy.
#include "engine/ActionInterval.h"
#include "engine/Point.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);
    bool initWithDuration(float duration, const Point& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "JumpBy"; }

protected:
    Point m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    Point m_startPosition;
    Point m_previousPosition;
};

}  // namespace engine
