#include "engine/EaseBounceOut.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createWith<EaseBounceOut>([&](EaseBounceOut* e) { return e->initWithAction(action); });
}

float EaseBounceOut::ease(float t) const {
    // Four parabolic arcs, each lower than the one before, touching 1 between them.
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace engine
