#pragma once
// An easing with a rate (power of the curve).
#include "engine/ActionEase.h"

namespace engine {

class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    float m_rate = 2.f;
};

}  // namespace engine
