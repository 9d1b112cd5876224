/*
 * Lowers the target's opacity as the action progresses: t = 0.25 gives 191.25, rounded to 191.
 */
#include "engine/FadeOut.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createWith<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration); });
}

void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(static_cast<uint8_t>(std::lround(255.f * (1.f - t))));
}

}  // namespace engine
