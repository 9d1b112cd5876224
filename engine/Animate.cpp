/*
 * Turns an interval's progress into a frame index and gives the sprite a frame only when that
 * index changes. startWithTarget prepares each run: it takes the duration from the animation
 * again, forgets the index shown and, if the animation asks for it, holds the sprite's current
 * frame, which stop puts back. With a target that is no sprite, update and stop change no frame.
 */
#include "engine/Animate.h"

#include <cmath>

#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createWith<Animate>([&](Animate* a) { return a->initWithAnimation(animation); });
}

Animate::~Animate() {
    if (m_originalFrame) m_originalFrame->release();
    if (m_animation) m_animation->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    m_animation = animation;
    ActionInterval::initWithDuration(animation->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    // Frames may have been added since creation.
    setDuration(m_animation->getDuration());
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame even when that is frame 0.
    m_shownIndex = -1;
    if (m_originalFrame) {
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = sprite->displayFrame();
        m_originalFrame->retain();
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (sprite && m_originalFrame && m_animation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    const int last = static_cast<int>(frames.size()) - 1;
    const float delay = m_animation->getDelayPerUnit();
    // Stays the last frame at t = 1 and when there is no delay to divide by.
    int index = last;
    if (delay > 0.f && t < 1.f) {
        // Frame k from k × delay; the tolerance keeps summed float frames on the boundary.
        const double at = static_cast<double>(t) * m_duration / delay;
        // With 4 frames of 0.25 s, t = 0.5 gives 0.5 × 1 / 0.25 = 2, so frame 2; a rounded 1.99999
        // still gives 2.
        index = static_cast<int>(std::floor(at + 1e-4));
        if (index > last) index = last;
        if (index < 0) index = 0;
    }
    if (index != m_shownIndex) {
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
        m_shownIndex = index;
    }
}

}  // namespace engine
