/*
 * Builds heads with RankInfo's create, copy and update calls and reads back the picture name,
 * texture rect, tag and children of the sprites. Each head hangs in the fixture's layer while it
 * is checked. Tags tie the parts together: the frame is found under TAG_FRAME, the glow under the
 * number of its kind. The glow test also moves time forward through kit, since the sheet cell on
 * show depends on the time since the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "RankInfo.h"
#include "Ui_Fixture.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Sprite;

std::string Picture(engine::Node* node) {
    auto* s = dynamic_cast<Sprite*>(node);
    return s == nullptr ? std::string("<none>") : s->getPictureName();
}

class RankInfoTest : public Ui_Fixture {
protected:
    // Returns the same pointer, so a head can be created and attached in one expression.
    Sprite* Add(Sprite* s) {
        layer->addChild(s);
        return s;
    }
};

struct HeadCase {
    const char* head;
    int kind;
    const char* picture;
    const char* frame;  // "<none>" when no frame
    const char* glow;   // "<none>" when no glow
};

TEST_F(RankInfoTest, CreateHeadPicksPictureFrameAndGlow) {
    const HeadCase cases[] = {
        {"", 0, "Icon_Photo(110x110).png", "<none>", "<none>"},
        {"5", 1, "tx_t5.png", "tx_bg1.png", "<none>"},
        {"5", 3, "tx_t5.png", "tx_bg3.png", "txk_G.png"},
        {"16", 2, "tx_t16.png", "tx_bg2.png", "txk_G1.png"},
        {"1", 4, "tx_t1.png", "tx_bg4.png", "<none>"},
        // Head texts from the server that are not a preset head show the empty photo.
        {"17", 1, "Icon_Photo(110x110).png", "tx_bg1.png", "<none>"},
        {"0", 0, "Icon_Photo(110x110).png", "<none>", "<none>"},
        {"05", 0, "Icon_Photo(110x110).png", "<none>", "<none>"},
        {"../../x", 0, "Icon_Photo(110x110).png", "<none>", "<none>"},
        {"http://pic.example/a.png", 2, "Icon_Photo(110x110).png", "tx_bg2.png", "txk_G1.png"},
        {"3", -1, "tx_t3.png", "<none>", "<none>"},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(std::string(c.head) + " kind " + std::to_string(c.kind));
        // Heads of earlier rows stay in the layer; the checks read only this row's head and its
        // own children.
        Sprite* head = Add(RankInfo::createHead(c.head, c.kind));
        EXPECT_EQ(head->getPictureName(), c.picture);
        EXPECT_EQ(head->getTextureRect(), Rect(0, 0, 110, 110));
        EXPECT_EQ(head->getTag(), RankInfo::TAG_HEAD);
        EXPECT_EQ(Picture(head->getChildByTag(RankInfo::TAG_FRAME)), c.frame);
        engine::Node* glow = head->getChildByTag(c.kind);
        // Only kinds 2 and 3 have a glow to look up. For the others null goes in, so whatever
        // child happens to carry the tag 0, 1, 4 or -1 has no say in the result.
        EXPECT_EQ(Picture(c.kind == 2 || c.kind == 3 ? glow : nullptr), c.glow);
        // Counting the children catches extras that the tag lookups would miss: kind 3 expects 1 +
        // 1 = 2, kind 4 expects 1, kind -1 expects 0.
        const size_t expected = (c.kind > 0 ? 1u : 0u) + (c.kind == 2 || c.kind == 3 ? 1u : 0u);
        EXPECT_EQ(head->getChildrenCount(), expected);
    }
}

TEST_F(RankInfoTest, FrameAndGlowSitAroundTheHeadAndGlowIsAdditive) {
    Sprite* head = Add(RankInfo::createHead("7", 3));
    auto* frame = static_cast<Sprite*>(head->getChildByTag(RankInfo::TAG_FRAME));
    auto* glow = static_cast<Sprite*>(head->getChildByTag(3));
    for (Sprite* s : {frame, glow}) {
        EXPECT_EQ(s->getAnchorPoint(), Point(0, 0));
        // With the anchor at the corner, -8 lets a picture stand out by 8 on each side of the 110
        // wide head: 110 + 2 x 8 = 126, the cell size of the kind 2 glow.
        EXPECT_EQ(s->getPosition(), Point(-8, -8));
    }
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(glow->getBlendFunc(), (engine::BlendFunc{engine::BLEND_ONE, engine::BLEND_ONE}));
}

TEST_F(RankInfoTest, GlowReadsTheSheetRowByRowThenPauses) {
    Sprite* head = Add(RankInfo::createHead("2", 2));
    auto* glow = static_cast<Sprite*>(head->getChildByTag(2));
    // (time after start, cell shown): 0.05 s per cell, 3 columns, then 3.1 s on the last cell.
    const struct {
        float t;
        Rect cell;
    } steps[] = {
        {0.01f, Rect(0, 0, 126, 126)},    {0.06f, Rect(126, 0, 126, 126)}, {0.16f, Rect(0, 126, 126, 126)},
        {0.59f, Rect(252, 378, 126, 126)}, {3.0f, Rect(252, 378, 126, 126)}, {3.72f, Rect(0, 0, 126, 126)},
    };
    float now = 0;
    // The sample times lie off the cell changes. At 0.16 s cell 3 shows, which is column 0 of row
    // 1, so (0, 126); at 0.59 s it is cell 11, column 2 of row 3, so (252, 378). Twelve cells take
    // 0.6 s and the pause 3.1 s, so 3.72 s is back in the first cell.
    for (const auto& s : steps) {
        // The table holds times since the start, while kit takes a duration, hence the difference
        // to the step before.
        kit.seconds(s.t - now, 0.01f);
        now = s.t;
        EXPECT_EQ(glow->getTextureRect(), s.cell) << "at " << s.t;
    }
}

TEST_F(RankInfoTest, CopyHeadTakesPictureFrameAndGlowAndDropsOldChildren) {
    Sprite* source = Add(RankInfo::createHead("9", 3));
    Sprite* target = Add(RankInfo::createDefaultHead(""));
    // The child with tag 42 and the tag 5 are leftovers that the copy has to clear away and
    // overwrite.
    target->addChild(Sprite::create("Old_Child.png"), 0, 42);
    target->setTag(5);

    RankInfo::copyHead(target, source);

    EXPECT_EQ(target->getPictureName(), "tx_t9.png");
    EXPECT_EQ(target->getTextureRect(), source->getTextureRect());
    EXPECT_EQ(target->getTag(), RankInfo::TAG_HEAD);
    EXPECT_EQ(target->getChildByTag(42), nullptr);
    auto* frame = dynamic_cast<Sprite*>(target->getChildByTag(RankInfo::TAG_FRAME));
    ASSERT_NE(frame, nullptr);
    // The copy needs a frame node of its own; the source keeps its frame.
    EXPECT_NE(frame, source->getChildByTag(RankInfo::TAG_FRAME));
    EXPECT_EQ(frame->getPictureName(), "tx_bg3.png");
    EXPECT_EQ(frame->getPosition(), Point(-8, -8));
    EXPECT_EQ(Picture(target->getChildByTag(3)), "txk_G.png");
    EXPECT_EQ(target->getChildrenCount(), 2u);
    // The copy's glow runs on its own.
    EXPECT_EQ(engine::TestKit::runningActions(target->getChildByTag(3)).size(), 1u);

    // Copying a plain head back removes frame and glow.
    RankInfo::copyHead(target, Add(RankInfo::createDefaultHead("4")));
    EXPECT_EQ(target->getPictureName(), "tx_t4.png");
    EXPECT_EQ(target->getChildrenCount(), 0u);
}

TEST_F(RankInfoTest, UpdateHeadChangesThePictureOrTheHeadInsideAFrame) {
    Sprite* plain = Add(RankInfo::createDefaultHead("3"));
    plain->setPosition(40, 50);
    // The update works on the sprite in place, so the position set just before has to survive it.
    RankInfo::updateHead(plain, "12", -1);
    EXPECT_EQ(plain->getPictureName(), "tx_t12.png");
    EXPECT_EQ(plain->getPosition(), Point(40, 50));
    RankInfo::updateHead(plain, "", -1);
    EXPECT_EQ(plain->getPictureName(), "Icon_Photo(110x110).png");
    EXPECT_EQ(plain->getTextureRect(), Rect(0, 0, 110, 110));

    // A frame that holds its head as a child: only the child changes.
    Sprite* frame = Add(Sprite::create("tx_bg1.png"));
    frame->setTag(RankInfo::TAG_FRAME);
    Sprite* inner = RankInfo::createDefaultHead("1");
    frame->addChild(inner);
    RankInfo::updateHead(frame, "6", -1);
    EXPECT_EQ(frame->getPictureName(), "tx_bg1.png");
    EXPECT_EQ(inner->getPictureName(), "tx_t6.png");
    // The test never places the inner head, so this position comes from RankInfo. It mirrors the
    // -8 of a frame hung on a head: here the head is the child and sits 8 inside the frame.
    EXPECT_EQ(inner->getPosition(), Point(8, 8));
    EXPECT_EQ(inner->getAnchorPoint(), Point(0, 0));
    // A refused head text falls back to the empty photo.
    RankInfo::updateHead(frame, "99", -1);
    EXPECT_EQ(inner->getPictureName(), "Icon_Photo(110x110).png");
}

}  // namespace
