/*
 * Eases time along an exponential curve that stays low for long and rises steeply at the end.
 */
#include "engine/EaseExponentialIn.h"

#include <cmath>

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createWith<EaseExponentialIn>([&](EaseExponentialIn* e) { return e->initWithAction(action); });
}

// At t = 0.5 this is 2^-5, about 0.031; at t = 0 it is still about 0.001.
float EaseExponentialIn::ease(float t) const { return std::pow(2.f, 10.f * (t - 1.f)); }

}  // namespace engine
