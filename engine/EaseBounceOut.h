#pragma once
// Eased time: falls to the end and bounces, settling on it.
#include "engine/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    const char* kind() const override { return "EaseBounceOut"; }

protected:
    float ease(float t) const override;
};

}  // namespace engine
