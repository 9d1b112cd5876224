/*
 * Takes the jewel, treasure and egg reward boxes through their life: On sets the reward and starts
 * the growing, a tap starts the shaking, the box opens by itself, and OK shrinks it away. Time
 * comes from a fake clock that kit moves on, so each stage is met at a chosen moment. The tests
 * read the boxes' public members and the list of sounds played, where a missing entry shows that a
 * tap was ignored. The last test repeats the way to OK on several screen sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Card_Table_Fixture.h"
#include "Menu_Ex.h"
#include "Util_Effect_Egg_Box.h"
#include "Util_Effect_Jewel_Box.h"
#include "Util_Effect_Tresure_Box.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

using engine::Rect;

class RewardBoxTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared and destroyed in reverse, so the fake clock
    // is in place before kit and outlives it.
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    // Six cards, so the indices 0 to 5 are valid and 6 is the first one outside the table.
    Card_Table_Fixture cards{{{0, {1, 0, 0, 0, 0, 0}},
                              {1, {1, 0, 0, 0, 0, 0}},
                              {2, {1, 0, 0, 0, 0, 0}},
                              {3, {1, 0, 0, 0, 0, 0}},
                              {0, {1, 0, 0, 0, 0, 0}},
                              {1, {1, 0, 0, 0, 0, 0}}}};
    engine::Layer* owner = nullptr;

    void SetUp() override {
        // The sound engine is one instance shared by all tests. It is reset before and after each,
        // so no recorded call carries over into the next.
        engine::SoundEngine::instance().reset();
        owner = engine::Layer::create();
        kit.runInScene(owner);
    }
    void TearDown() override { engine::SoundEngine::instance().reset(); }

    // As the owners do: allocate, init, add at the top; the owner's child from then on.
    template <class Box>
    Box* Make() {
        Box* box = new Box();
        EXPECT_TRUE(box->init());
        owner->addChild(box, 99999999);
        // Gives up the reference that came with new. This has to follow addChild, which leaves the
        // owner holding the box; the returned pointer is good only until the owner removes it.
        box->release();
        return box;
    }
    // A fixed spot away from the OK button: it opens a waiting box and does nothing to an opened
    // one.
    void Tap() { kit.tap(240, 100); }
    // A tap where the node is on the screen now.
    void Tap_Where(engine::Node* node) { kit.tapAtGL(node->getParent()->convertToWorldSpace(node->getPosition())); }
    // File names in the order they were played, since the last reset or clearCalls.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& c : engine::SoundEngine::instance().calls()) out.push_back(c.file);
        return out;
    }
};

TEST_F(RewardBoxTest, ChestRewardPictureAndText) {
    auto* box = Make<Util_Effect_Jewel_Box>();
    const struct {
        // A doubled reward is shown as half the value times two, in whole numbers: 999 gives 499 x
        // 2.
        int type, value, doubled;
        std::string picture;  // "": no reward picture
        // The jewel sheet has a 168 wide cell for each size of reward: below 20 jewels the cell at
        // 0, from 20 to 49 the one at 168, from 50 on the one at 336.
        Rect cell;
        const char* text;
    } cases[] = {
        {1, 1000, 0, "UI_Egg_Item(168x236).png", Rect(0, 0, 168, 236), "번깨머니 1000 획득!!"},
        {1, 1000, 1, "UI_Egg_Item(168x236).png", Rect(0, 0, 168, 236), "번깨머니 500 x 2 획득!!"},
        {1, 999, 1, "UI_Egg_Item(168x236).png", Rect(0, 0, 168, 236), "번깨머니 499 x 2 획득!!"},
        {2, 19, 0, "UI_Tbox_Item(168x236).png", Rect(0, 0, 168, 236), "보석 19개 획득!!"},
        {2, 20, 0, "UI_Tbox_Item(168x236).png", Rect(168, 0, 168, 236), "보석 20개 획득!!"},
        {2, 49, 0, "UI_Tbox_Item(168x236).png", Rect(168, 0, 168, 236), "보석 49개 획득!!"},
        {2, 50, 0, "UI_Tbox_Item(168x236).png", Rect(336, 0, 168, 236), "보석 50개 획득!!"},
        {3, 2, 0, Card_Table_Fixture::Picture(2), Rect(0, 0, 168, 236), "캐릭터카드 획득!!"},
        {4, 5, 0, Card_Table_Fixture::Picture(5), Rect(0, 0, 168, 236), "강화카드 획득!!"},
        {5, 0, 0, Card_Table_Fixture::Picture(0), Rect(0, 0, 168, 236), "번개가면 카드 획득!!"},
        // A card index outside the table shows no picture; an unknown type keeps the last text.
        {3, 6, 0, "", Rect(), "캐릭터카드 획득!!"},
        {7, 5, 0, "", Rect(), "캐릭터카드 획득!!"},
    };
    // One box serves all rows, so each On also has to replace what the row before left. The order
    // matters for the last row: the text it expects is the one set by the row above it.
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " value " + std::to_string(c.value));
        box->On(c.type, c.value, c.doubled);
        EXPECT_EQ(box->m_Reward_Type, c.type);
        EXPECT_EQ(box->m_Reward_Value, c.value);
        EXPECT_EQ(std::string(box->m_pReward_Label->getString()), c.text);
        if (c.picture.empty()) {
            EXPECT_EQ(box->m_pReward_Sprite, nullptr);
        } else {
            ASSERT_NE(box->m_pReward_Sprite, nullptr);
            EXPECT_EQ(box->m_pReward_Sprite->getPictureName(), c.picture);
            EXPECT_EQ(box->m_pReward_Sprite->getTextureRect(), c.cell);
        }
        // One reward picture at a time.
        EXPECT_LE(engine::TestKit::findAllByPicture(box, "UI_Tbox_Item(168x236).png").size(), 1u);
    }
}

TEST_F(RewardBoxTest, TapOpensOnlyOnceTheBoxHasGrownAndOkHidesIt) {
    const std::vector<std::function<Util_Effect_Jewel_Box*()>> makers = {
        [this] { return Make<Util_Effect_Jewel_Box>(); }, [this] { return Make<Util_Effect_Tresure_Box>(); }};
    // Both kinds of box go through the same steps, handled through the jewel box's type.
    for (const auto& make : makers) {
        Util_Effect_Jewel_Box* box = make();
        EXPECT_FALSE(box->m_pBox_Layer->isVisible());
        box->On(2, 30, 0);
        EXPECT_TRUE(box->m_pDim->isVisible());
        EXPECT_EQ(box->m_pBox_Layer->getScale(), 0.f);
        kit.frame(0.05f);
        Tap();  // still scaling in
        kit.seconds(0.2f);
        // 0.25 s after On the box has finished growing and still waits. Together with the empty
        // sound list this shows that the tap at 0.05 s was dropped, not kept for later.
        EXPECT_EQ(box->m_State, Util_Effect_Box::STATE_WAITING);
        EXPECT_FALSE(box->m_pReward_Label->isVisible());
        EXPECT_TRUE(Sounds().empty());

        Tap();
        Tap();  // input is off while the box shakes
        // A single entry for two taps: the second one did not start the opening again.
        EXPECT_EQ(Sounds(), std::vector<std::string>{"SOUND_boxopen.wav"});
        // The two waits close in on the length of the shaking: not open after 0.95 s, open after
        // 1.05 s.
        kit.seconds(0.95f);
        EXPECT_NE(box->m_State, Util_Effect_Box::STATE_OPENED);
        kit.seconds(0.1f);
        EXPECT_EQ(box->m_State, Util_Effect_Box::STATE_OPENED);
        EXPECT_TRUE(box->m_pReward_Label->isVisible());
        EXPECT_TRUE(box->m_pReward_Sprite->isVisible());
        EXPECT_TRUE(box->m_pMenu->isVisible());
        EXPECT_TRUE(box->m_pFlash[0]->isVisible() && box->m_pFlash[1]->isVisible());
        EXPECT_FALSE(box->m_pBox_Sprite->isVisible());
        Tap();  // opened: a tap does nothing
        // The flash belongs to the opening itself; the tap on the opened box added no third entry.
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"SOUND_boxopen.wav", "SOUND_flash.wav"}));

        // OK takes no second touch from the first frame of the closing.
        engine::Node* ok = box->m_pMenu->getChildren()[0];
        Tap_Where(ok);
        kit.seconds(0.07f);  // the press has run: the box shrinks
        // These two must hold before going on: only while the scale is between 0 and 1 does the
        // next tap fall into the closing.
        ASSERT_GT(box->m_pBox_Layer->getScale(), 0.f);
        ASSERT_LT(box->m_pBox_Layer->getScale(), 1.f);
        // The place is worked out afresh, so the tap meets the button where it is at this moment
        // of the closing.
        Tap_Where(ok);
        kit.seconds(0.15f);
        // One click sound for two taps on OK.
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"SOUND_boxopen.wav", "SOUND_flash.wav", "SOUND_UI_Click.wav"}));
        EXPECT_FALSE(box->m_pDim->isVisible());
        EXPECT_FALSE(box->m_pBox_Layer->isVisible());

        // A later reward starts over with a closed, opaque box.
        box->On(1, 10, 0);
        EXPECT_TRUE(box->m_pBox_Sprite->isVisible());
        EXPECT_EQ(box->m_pBox_Sprite->getOpacity(), 255);
        EXPECT_EQ(box->m_State, Util_Effect_Box::STATE_SCALING_IN);
        // The next kind of box expects an empty sound list and an owner without other boxes, so
        // both are cleared here.
        engine::SoundEngine::instance().clearCalls();
        owner->removeChild(box, true);
    }
}

TEST_F(RewardBoxTest, EggListsTheRewardsAndShowsTheFirstCard) {
    auto* egg = Make<Util_Effect_Egg_Box>();
    const int types[] = {1, 2, 3, 4};
    const int values[] = {300, 10, 5, 1};
    // The count limits what is read: with 3, the fourth entry (type 4, value 1) stays out of the
    // text. The picture comes from the first card, type 3 with value 5.
    egg->On("T", 3, types, values);
    EXPECT_EQ(std::string(egg->m_pReward_Label->getString()), "恭喜您获得T：\n300闪电币, 10宝石, 新卡牌");
    ASSERT_NE(egg->m_pReward_Sprite, nullptr);
    EXPECT_EQ(egg->m_pReward_Sprite->getPictureName(), Card_Table_Fixture::Picture(5));
    EXPECT_EQ(egg->m_pBox_Sprite->getPictureName(), "UI_Egg(175x252).png");

    // Only Money and jewels: the chest picture at 0.7 of the design scale.
    egg->On("", 2, types, values);
    EXPECT_EQ(std::string(egg->m_pReward_Label->getString()), "恭喜您获得：\n300闪电币, 10宝石");
    EXPECT_EQ(egg->m_pReward_Sprite->getPictureName(), "UI_Tbox(175x252).png");
    EXPECT_FLOAT_EQ(egg->m_pReward_Sprite->getScaleX(), 0.7f);

    // Unknown types are left out of the list; an intensify card gives the picture.
    const int odd[] = {9, 4};
    const int oddValues[] = {1, 3};
    // Types and values stay paired by index when one is skipped: type 9 is dropped with its 1, and
    // type 4 keeps its 3, which picks the picture.
    egg->On("X", 2, odd, oddValues);
    EXPECT_EQ(std::string(egg->m_pReward_Label->getString()), "恭喜您获得X：\n强化卡牌");
    EXPECT_EQ(egg->m_pReward_Sprite->getPictureName(), Card_Table_Fixture::Picture(3));

    kit.seconds(0.25f);
    Tap();
    kit.seconds(1.1f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SOUND_eggopen.wav", "SOUND_flash.wav"}));
}

// The menu is scaled by the design factors: its OK must still land at
// (0.5, 0.2) of the real screen (at 0.5 H - 0.3 H x factor it left tall screens).
TEST(RewardBoxScreenTest, OkSitsAtItsScreenPlaceOnEveryScreen) {
    const engine::Size screens[] = {{480, 800}, {720, 1280}, {1080, 1920}};
    // Clock, kit and owner are made anew for each size, because kit gets the screen size when it
    // is built. That is why this test does not use the fixture.
    for (const engine::Size& win : screens) {
        SCOPED_TRACE(std::to_string(win.width) + "x" + std::to_string(win.height));
        engine::ScopedFakeClock clock;
        engine::TestKit kit(win.width, win.height);
        engine::Layer* owner = engine::Layer::create();
        kit.runInScene(owner);
        auto* box = new Util_Effect_Jewel_Box();
        ASSERT_TRUE(box->init());
        owner->addChild(box, 99999999);
        box->release();
        box->On(1, 10, 0);
        kit.seconds(0.25f);
        kit.tap(win.width * 0.5f, win.height * 0.5f);
        kit.seconds(1.1f);
        ASSERT_EQ(box->m_State, Util_Effect_Box::STATE_OPENED);

        engine::Node* ok = box->m_pMenu->getChildren()[0];
        // The button's position is in the menu's own space; the conversion brings in the menu's
        // place and scale. On 1080 x 1920 the result has to be (540, 384).
        const engine::Point at = box->m_pMenu->convertToWorldSpace(ok->getPosition());
        EXPECT_NEAR(at.x, win.width * 0.5f, 0.01f);
        EXPECT_NEAR(at.y, win.height * 0.2f, 0.01f);
        // The button's scale and the menu's multiply, and the product has to be the width factor
        // alone: 720 / 480 = 1.5.
        EXPECT_NEAR(ok->getScaleX() * box->m_pMenu->getScaleX(), win.width / 480.f, 1e-5f);

        // The same point as above counted from the top: 1920 - 384 = 1536, which is 0.8 of the
        // height.
        kit.tap(win.width * 0.5f, win.height * 0.8f);  // view space: y down
        kit.seconds(0.2f);
        EXPECT_FALSE(box->m_pBox_Layer->isVisible());
        owner->removeChild(box, true);
    }
}

}  // namespace
