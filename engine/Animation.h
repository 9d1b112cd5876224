#pragma once
// Frames with one delay per frame: frame k shows from k × delay.
#include <string>
#include <vector>

#include "engine/Rect.h"
#include "engine/Ref.h"

namespace engine {

class Array;
class SpriteFrame;
class Texture;

class Animation : public Ref {
public:
    static Animation* create();
    // An array of SpriteFrame.
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0.f);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f);
    ~Animation() override;
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithTexture(Texture* texture, const Rect& rect);
    void addSpriteFrameWithFileName(const std::string& pictureName, const Rect& rect);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    void setDelayPerUnit(float delay) { m_delay = delay; }
    float getDelayPerUnit() const { return m_delay; }
    // frames × delay.
    float getDuration() const;
    // Shows the frame the sprite had before, once the animation ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

private:
    std::vector<SpriteFrame*> m_frames;
    float m_delay = 0.f;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
