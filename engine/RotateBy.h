/*
 * Declares a relative turn: init sets the delta, each start records the angle to begin from, and
 * update() combines both with the progress.
 */
#pragma once
// Turns by an angle (degrees, clockwise).
#include "engine/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "RotateBy"; }

private:
    float m_delta = 0.f;
    float m_start = 0.f;
};

}  // namespace engine
