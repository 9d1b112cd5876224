#pragma once
// Turns from the current angle to an angle, never normalised: 0 -> 3600 spins ten times.
#include "engine/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "RotateTo"; }

private:
    float m_end = 0.f;
    float m_start = 0.f;
};

}  // namespace engine
