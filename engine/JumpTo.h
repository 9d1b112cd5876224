#pragma once
// Jumps to a position (the delta is taken when it starts).
#include "engine/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    bool initWithDuration(float duration, const Point& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "JumpTo"; }

private:
    Point m_endPosition;
};

}  // namespace engine
