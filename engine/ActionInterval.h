#pragma once
// An action spread over its duration. Each step adds dt (the first one too) and
// calls update with elapsed / duration clamped to [0, 1]; within a microsecond of
// the end counts as the end, so summed float frames land exactly.
#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kEndTolerance = 1e-6;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return m_elapsed; }
    // Time past the end (what a repeat carries into its next round).
    double overshoot() const;
    // Normalised time for an elapsed time.
    float progressAt(double elapsed) const;

protected:
    double m_elapsed = 0.0;
    bool m_stepped = false;
};

}  // namespace engine
