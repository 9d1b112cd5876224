/*
 * Eases both ends of an action by joining two power curves at the middle.
 */
#include "engine/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWith<EaseInOut>([&](EaseInOut* e) { return e->initWithAction(action, rate); });
}

float EaseInOut::ease(float t) const {
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, m_rate);
    return 1.f - 0.5f * std::pow(2.f - t, m_rate);
}

}  // namespace engine
