/*
 * Raises the target's opacity in step with the action's progress.
 */
#include "engine/FadeIn.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createWith<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration); });
}

void FadeIn::update(float t) {
    // Rounded, not cut: t = 0.5 gives 127.5 and so 128.
    if (m_target) m_target->setOpacity(static_cast<uint8_t>(std::lround(255.f * t)));
}

}  // namespace engine
