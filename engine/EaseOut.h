/*
 * Bends an action's time so that rates above 1 start fast, undoing EaseIn of the same nonzero
 * rate.
 */
#pragma once
// Eased time: t^(1/rate).
#include "engine/EaseRateAction.h"

namespace engine {

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    const char* kind() const override { return "EaseOut"; }

protected:
    float ease(float t) const override;
};

}  // namespace engine
