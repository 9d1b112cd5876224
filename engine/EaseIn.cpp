/*
 * Eases time with a power: at rate 2, t = 0.5 gives 0.25, a slow start.
 */
#include "engine/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWith<EaseIn>([&](EaseIn* e) { return e->initWithAction(action, rate); });
}

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

}  // namespace engine
