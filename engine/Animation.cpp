/*
 * Builds a list of frames and derives the playing time from it. Every way of adding a frame ends
 * in addSpriteFrame, which takes one reference per entry; the destructor gives each back.
 */
#include "engine/Animation.h"

#include "engine/Array.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit) {
    std::vector<SpriteFrame*> list;
    // Entries that are not sprite frames are skipped, which also shortens the duration.
    if (frames)
        for (Ref* r : *frames)
            if (auto* f = dynamic_cast<SpriteFrame*>(r)) list.push_back(f);
    return createWithSpriteFrames(list, delayPerUnit);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Keeps null out of m_frames, so the destructor can release each entry unchecked.
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addSpriteFrameWithFileName(const std::string& pictureName, const Rect& rect) {
    addSpriteFrame(SpriteFrame::create(pictureName, rect));
}

// 4 frames at 0.25 s last 1 s; without frames it is 0.
float Animation::getDuration() const { return static_cast<float>(m_frames.size()) * m_delay; }

}  // namespace engine
