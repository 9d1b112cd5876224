/*
 * Turns a head text and a frame kind into a sprite tree: the picture is the root, the frame and
 * the glow are its children. createHead builds the tree, copyHead rebuilds it on another sprite,
 * and updateHead exchanges the picture alone. Each text passes through Head_Number, and one it
 * refuses ends as the empty photo. The children are found again by tag, TAG_FRAME for the frame
 * and the kind itself for the glow.
 */
#include "RankInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Sheet_Loop.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

const char* const kEmptyPhoto = "Icon_Photo(110x110).png";
const engine::Rect kHeadRect(0, 0, 110, 110);
// Centres the 126 x 126 glow on the 110 x 110 head: (126 - 110) / 2 = 8 on each side.
const engine::Point kFrameOffset(-8, -8);

}  // namespace

int RankInfo::Head_Number(const char* head) {
    if (head == nullptr || head[0] == '\0') return 0;
    // Only "1" to "16" as the profile writes them: the text names a picture file.
    const size_t len = strnlen(head, 3);
    bool digits = len <= 2 && head[0] != '0';
    for (size_t i = 0; digits && i < len; ++i) digits = head[i] >= '0' && head[i] <= '9';
    const int n = digits ? atoi(head) : 0;
    if (n < HEAD_MIN || n > HEAD_MAX) {
        // Logs the length, counted up to 128, and not the text.
        QV_LOGW("RankInfo", "head picture refused (%zu bytes), empty photo shown", strnlen(head, 128));
        return 0;
    }
    return n;
}

int RankInfo::Head_Picture(const char* head, char* out, int size) {
    const int n = Head_Number(head);
    if (n == 0) {
        snprintf(out, size, "%s", kEmptyPhoto);
    } else {
        snprintf(out, size, "tx_t%d.png", n);
    }
    return n;
}

engine::Sprite* RankInfo::createHead(const char* head, int kind) {
    char picture[64];
    Head_Picture(head, picture, sizeof picture);
    engine::Sprite* sprite = engine::Sprite::create(picture, kHeadRect);
    sprite->setTag(TAG_HEAD);
    // Kind 0 is a bare head without a warning. Kind 2 loads tx_bg2.png and adds a glow; kind 1
    // gets its frame only.
    if (kind < 0) {
        QV_LOGW("RankInfo", "frame kind %d refused", kind);
    } else if (kind != 0) {
        char frameName[32];
        snprintf(frameName, sizeof frameName, "tx_bg%d.png", kind);
        engine::Sprite* frame = engine::Sprite::create(frameName);
        frame->setAnchorPoint(engine::Point(0, 0));
        frame->setPosition(kFrameOffset);
        sprite->addChild(frame, 0, TAG_FRAME);
        createHeadEffect(sprite, kind);
    }
    return sprite;
}

engine::Sprite* RankInfo::createDefaultHead(const char* head) { return createHead(head, 0); }

void RankInfo::createHeadEffect(engine::Sprite* sprite, int kind) {
    if (sprite == nullptr || (kind != 2 && kind != 3)) return;
    const char* sheet = kind == 2 ? "txk_G1.png" : "txk_G.png";
    engine::Sprite* glow = engine::Sprite::create(sheet, engine::Rect(0, 0, 126, 126));
    // Adds the glow's colours to what lies beneath, so black parts of the sheet change nothing.
    glow->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
    glow->setAnchorPoint(engine::Point(0, 0));
    glow->setPosition(kFrameOffset);
    // The kind doubles as the tag, which is how copyHead learns which glow to make.
    sprite->addChild(glow, 0, kind);
    glow->runAction(Make_Sheet_Loop(sheet, 126, 126, 3, 4, 0.05f, 3.1f));
}

void RankInfo::copyHead(engine::Sprite* target, engine::Sprite* source) {
    // Copying a sprite onto itself would remove its children before they could be read.
    if (target == nullptr || source == nullptr || target == source) return;
    target->setTexture(source->getTexture());
    target->setTextureRect(source->getTextureRect());
    target->setTag(source->getTag());
    // Clears the frame and glow of the head shown before, which would otherwise stay under the new
    // ones.
    target->removeAllChildren();
    if (auto* frame = dynamic_cast<engine::Sprite*>(source->getChildByTag(TAG_FRAME))) {
        engine::Sprite* copy = engine::Sprite::createWithTexture(frame->getTexture(), frame->getTextureRect());
        copy->setAnchorPoint(frame->getAnchorPoint());
        copy->setPosition(frame->getPosition());
        target->addChild(copy, 0, TAG_FRAME);
    }
    // The glow is made anew instead of copied, so that the target runs an animation of its own.
    if (source->getChildByTag(3) != nullptr) {
        createHeadEffect(target, 3);
    } else if (source->getChildByTag(2) != nullptr) {
        createHeadEffect(target, 2);
    }
}

void RankInfo::updateHead(engine::Sprite* sprite, const char* head, int unused) {
    (void)unused;
    if (sprite == nullptr) return;
    // The caller may pass the head itself or a frame that holds the head as a child; the tag tells
    // which.
    const bool isFrame = sprite->getTag() == TAG_FRAME;
    engine::Sprite* picture = sprite;
    if (isFrame) {
        picture = dynamic_cast<engine::Sprite*>(sprite->getChildByTag(TAG_HEAD));
        if (picture == nullptr) {
            QV_LOGW("RankInfo", "updateHead: frame without a head");
            return;
        }
    }
    char name[64];
    // The empty photo is cut to the head's cell, while a numbered picture is taken whole.
    if (Head_Picture(head, name, sizeof name) == 0) {
        picture->initWithFile(name, kHeadRect);
    } else {
        picture->initWithFile(name);
    }
    if (isFrame) {
        picture->setAnchorPoint(engine::Point(0, 0));
        // Here the frame is the parent, so the head sits 8 inside its corner, the reverse of
        // kFrameOffset.
        picture->setPosition(engine::Point(8, 8));
    }
}
