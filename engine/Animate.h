#pragma once
// Plays an animation on a sprite: frame k from k × delay, the last one stays;
// frame 0 shows on the first step. Restarts cleanly on every new target.
#include "engine/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return m_animation; }
    // Index of the frame shown last (-1 before the first step).
    int getCurrentFrameIndex() const { return m_shownIndex; }
    const char* kind() const override { return "Animate"; }

private:
    Animation* m_animation = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    int m_shownIndex = -1;
};

}  // namespace engine
