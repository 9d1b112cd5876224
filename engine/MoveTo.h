#pragma once
// Moves to a position (the delta is taken when it starts; stacks like MoveBy).
#include "engine/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "MoveTo"; }

private:
    Point m_endPosition;
};

}  // namespace engine
