#pragma once
// Zero-length action: its effect happens once, on its first step.
#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Performs the effect once per start.
    void update(float t) override;
    bool isDone() const override { return m_fired; }

protected:
    virtual void execute() {}
    bool m_fired = false;
};

}  // namespace engine
