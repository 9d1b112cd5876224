#pragma once
// An action with a known length.
#include "engine/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d < 0.f ? 0.f : d; }

protected:
    float m_duration = 0.f;
};

}  // namespace engine
