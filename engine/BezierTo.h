#pragma once
// Cubic Bézier from the start position through absolute control points to the
// end; stacks like MoveBy.
#include "engine/ActionInterval.h"
#include "engine/BezierConfig.h"

namespace engine {

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "BezierTo"; }

private:
    BezierConfig m_toConfig;
    BezierConfig m_relative;
    Point m_startPosition;
    Point m_previousPosition;
};

}  // namespace engine
