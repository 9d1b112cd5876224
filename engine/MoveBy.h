#pragma once
// Moves by a delta. Position actions stack: each step adds only its own change,
// so concurrent moves and direct setPosition calls combine.
#include "engine/ActionInterval.h"
#include "engine/Point.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDuration(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "MoveBy"; }

protected:
    Point m_delta;
    Point m_startPosition;
    Point m_previousPosition;
};

}  // namespace engine
