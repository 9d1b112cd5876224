/*
 * Creates an interval action that only lets its duration pass.
 */
#include "engine/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createWith<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}

}  // namespace engine
