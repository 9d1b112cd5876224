/*
 * Eases time with the inverse power: at rate 2, t = 0.25 gives 0.5.
 */
#include "engine/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWith<EaseOut>([&](EaseOut* e) { return e->initWithAction(action, rate); });
}

// Rate 0 jumps to the end, which avoids dividing by zero.
float EaseOut::ease(float t) const { return m_rate == 0.f ? 1.f : std::pow(t, 1.f / m_rate); }

}  // namespace engine
