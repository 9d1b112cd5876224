#pragma once
// Eased time: t^rate on each half, mirrored.
#include "engine/EaseRateAction.h"

namespace engine {

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    const char* kind() const override { return "EaseInOut"; }

protected:
    float ease(float t) const override;
};

}  // namespace engine
