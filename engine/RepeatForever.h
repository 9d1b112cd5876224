#pragma once
// Restarts an action for ever, carrying the overshoot. A zero-length inner action
// runs once per step.
#include "engine/ActionInterval.h"

namespace engine {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    const char* kind() const override { return "RepeatForever"; }
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
