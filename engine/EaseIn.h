/*
 * Bends an action's time so that rates above 1 start slowly; rate 1 leaves it unchanged.
 */
#pragma once
// Eased time: t^rate.
#include "engine/EaseRateAction.h"

namespace engine {

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    const char* kind() const override { return "EaseIn"; }

protected:
    float ease(float t) const override;
};

}  // namespace engine
