#pragma once
// Base of the easings: drives an inner action with eased time. Every easing
// ends exactly on its endpoints (t = 0 gives 0 and t = 1 gives 1).
#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    // The curve for 0 < t < 1.
    virtual float ease(float t) const { return t; }
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
