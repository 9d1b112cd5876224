#pragma once
// Eased time: 2^(10 (t - 1)), pinned to the endpoints.
#include "engine/ActionEase.h"

namespace engine {

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    const char* kind() const override { return "EaseExponentialIn"; }

protected:
    float ease(float t) const override;
};

}  // namespace engine
