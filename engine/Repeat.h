#pragma once
// Runs an action n times; the overshoot of one round is carried into the next.
#include "engine/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const char* kind() const override { return "Repeat"; }
    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned getTimes() const { return m_times; }
    // Rounds completed so far.
    unsigned getCompleted() const { return m_completed; }

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

}  // namespace engine
