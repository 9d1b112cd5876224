/*
 * Drives the card pack overlay through the engine's test kit on a fake clock, so that steps of a
 * hundredth of a second can be checked exactly. The fixture hangs the overlay under a running
 * owner scene, and its helpers open a pack, tap it and press the result buttons. Timeline() then
 * records when visible changes and sounds first happen, and Expect_At() compares them with the
 * planned times. The order matters: Open() has to come before the tap, because the pack is built
 * one frame after the request and the sound log is cleared there. The remaining tests cover
 * closing, leaving, bad input and requests from another thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Card_Table_Fixture.h"
#include "GAME_INFO_CHAR.h"
#include "GL_Handover.h"
#include "Menu_Ex.h"
#include "Scene_Base.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Util_Effect_Card.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// Stands in for the screen that opened the pack. It only records that Self_Clean() was called,
// which is how the tests see that leaving the overlay told its owner.
class Owner : public Scene_Base {
public:
    static Owner* create() { return engine::createObject<Owner>(); }
    void Self_Clean() override { cleaned = true; }
    bool cleaned = false;
};

class EffectCardTest : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    // Six definitions with ids 0 to 5, a grade first and then six ability values. One ability is
    // set in each, at the place that equals the id, so 0 to 5 are the valid ids in these tests.
    Card_Table_Fixture cards{{{0, {10, 0, 0, 0, 0, 0}},
                              {1, {0, 5, 0, 0, 0, 0}},
                              {2, {0, 0, 3, 0, 0, 0}},
                              {3, {0, 0, 0, 1, 0, 0}},
                              {0, {0, 0, 0, 0, 2, 0}},
                              {1, {0, 0, 0, 0, 0, 3}}}};
    Owner* owner = nullptr;
    Scene_Util_Effect_Card* effect = nullptr;

    void SetUp() override {
        // The sound engine is one shared instance, so it is reset before and after a test; calls
        // left from another test would shift the sound numbers.
        engine::SoundEngine::instance().reset();
        owner = Owner::create();
        kit.runInScene(owner);
        effect = Scene_Util_Effect_Card::create();
        ASSERT_NE(effect, nullptr);
        // The owner's scene is already running when the overlay joins it, and the owner holds it
        // as a child, so the overlay goes when the owner does.
        owner->addChild(effect, 99999999);
    }
    void TearDown() override { engine::SoundEngine::instance().reset(); }

    void Open(int kind, std::vector<int> ids) {
        effect->Effect(owner, 1, kind, ids.data(), static_cast<int>(ids.size()));
        kit.frame();  // the pack is built on the next frame
        // Clearing the log here makes the first sound after the tap number 0, which the expected
        // names in the timeline tests count from.
        engine::SoundEngine::instance().clearCalls();
    }
    void Tap() { kit.tap(240, 700); }
    // The result buttons, in their menu's order.
    enum Button { INFO, CLOSE, CARD_BAG };
    // A result button pressed where it stands, and its release run.
    void Press(Button b) {
        engine::Node* item = effect->m_pMenu->getChildren().at(b);
        // The item's position is relative to its parent, so the parent converts it to world space
        // before the tap. This keeps the press on the button if the layout moves.
        kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        // The button's action waits for its shrink after the release, so time has to pass before a
        // test can check the result.
        kit.seconds(0.1f);
    }
    // The pack opened by a tap and its buttons come.
    void Open_Pack() {
        Tap();
        // Three seconds cover the longest opening here: with five cards the buttons come at about
        // 2.71 s.
        kit.seconds(3.0f);
        ASSERT_TRUE(effect->m_pMenu->isVisible());
    }

    // Steps 10 ms frames from the tap and notes when each thing first happens.
    std::map<std::string, float> Timeline(float seconds) {
        std::map<std::string, float> first;
        // emplace() keeps an existing entry, so a thing that stays visible for many frames keeps
        // the time of its first one.
        auto note = [&first](const std::string& what, float t) { first.emplace(what, t); };
        size_t soundsSeen = 0;
        for (float t = 0; t < seconds; t += 0.01f) {
            kit.frame(0.01f);
            // The frame has already run, so its end is the time noted: something done on the tap
            // itself appears at 0.01, not at 0.
            const float now = t + 0.01f;
            if (effect->m_pPack_Tap->isVisible()) note("strip", now);
            for (int i = 0; i < 5; ++i) {
                if (effect->m_pCard_View[i].Has_Card()) note("card " + std::to_string(i), now);
            }
            if (effect->m_pMenu->isVisible()) note("buttons", now);
            const auto calls = engine::SoundEngine::instance().calls();
            // soundsSeen lives outside the frame loop, so a call is noted once. The number in the
            // name is the place among all sounds, not among those of one file, and it tells
            // repeated sounds apart.
            for (; soundsSeen < calls.size(); ++soundsSeen) {
                const std::string name = calls[soundsSeen].file + " #" + std::to_string(soundsSeen);
                note(name, now);
            }
        }
        return first;
    }
};

void Expect_At(const std::map<std::string, float>& timeline, const std::string& what, float t) {
    auto it = timeline.find(what);
    // The lookup is asserted first because the iterator is read next; a missing event fails with
    // its name instead of reading past the map.
    ASSERT_NE(it, timeline.end()) << what << " never happened";
    // The tolerance is one and a half frames, which absorbs the rounding of the summed float time
    // but not a delay of two frames.
    EXPECT_NEAR(it->second, t, 0.015f) << what;
}

TEST_F(EffectCardTest, OneCardTimeline) {
    Open(0, {4});
    // The tap comes before Timeline(), so time 0 in the map is the tap.
    Tap();
    const auto line = Timeline(2.5f);
    Expect_At(line, "strip", 0.81f);  // eight lid frames of 0.1 s and a 0.01 s fade
    // The card lands 0.6 s after the strip appears, and the buttons follow 0.4 s after the card. A
    // single card has no move sound, so its result sound is number 1.
    Expect_At(line, "card 0", 1.41f);
    Expect_At(line, "SOUND_cardpack_open.wav #0", 0.01f);  // played on the tap
    Expect_At(line, "SOUND_card_result.wav #1", 1.41f);
    Expect_At(line, "buttons", 1.81f);
    EXPECT_EQ(line.count("card 1"), 0u);
    EXPECT_EQ(effect->m_pCard_View[0].m_pChar_Sprite->getPictureName(), Card_Table_Fixture::Picture(4));
    EXPECT_TRUE(effect->m_pMenu->isEnabled());
}

TEST_F(EffectCardTest, FiveCardsLandOneAfterAnotherAndButtonsComeLast) {
    Open(3, {0, 1, 2, 3, 5});
    Tap();
    const auto line = Timeline(3.2f);
    Expect_At(line, "strip", 0.81f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // After the opening sound, number 0, a card makes two sounds: move, then result 0.1 s
        // later. Card 4 therefore moves with number 9 at 2.21 s and lands with number 10 at 2.31
        // s.
        Expect_At(line, "SOUND_card_move.wav #" + std::to_string(2 * i + 1), 1.41f + 0.2f * i);
        Expect_At(line, "card " + std::to_string(i), 1.51f + 0.2f * i);
        Expect_At(line, "SOUND_card_result.wav #" + std::to_string(2 * i + 2), 1.51f + 0.2f * i);
    }
    // The last card lands at 2.31 s, and the buttons keep the same 0.4 s distance as with one
    // card.
    Expect_At(line, "buttons", 2.71f);
    const engine::Size win = engine::Director::instance().getWinSize();
    const engine::Point slot4(0.82f * win.width, 0.49f * win.height);
    EXPECT_TRUE(effect->m_pCard_View[4].m_pChar_Sprite->getPosition().fuzzyEquals(slot4, 0.01f));
    EXPECT_EQ(effect->m_pCard_View[4].m_pChar_Sprite->getPictureName(), Card_Table_Fixture::Picture(5));
    EXPECT_FALSE(effect->m_pIn_Card->isVisible());
}

TEST_F(EffectCardTest, EffectWhileOpeningIsIgnoredAndInfoTurnsCardsBothWays) {
    Open(1, {0, 1, 2, 3, 4});
    EXPECT_FALSE(effect->m_pMenu->isEnabled());
    Tap();
    kit.seconds(0.5f);
    int other[1] = {5};
    // This comes half a second into the opening, before the strip shows. If it were taken, the
    // kind would become 2 and only one view would hold a card.
    effect->Effect(owner, 1, 2, other, 1);
    kit.seconds(2.5f);
    EXPECT_EQ(effect->m_Pack_Kind, 1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(effect->m_pCard_View[i].Has_Card()) << i;

    Press(INFO);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(effect->m_pCard_View[i].m_bEvert) << i;
    Press(INFO);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(effect->m_pCard_View[i].m_bEvert) << i;

    // Close also empties the card views, so the next pack can hold fewer cards without showing old
    // ones.
    Press(CLOSE);
    EXPECT_FALSE(effect->Get_Visible());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(effect->m_pCard_View[i].Has_Card()) << i;

    // A new pack of another kind after Close: premium package and lid, and it opens again.
    Open(2, {5});
    EXPECT_TRUE(effect->Get_Visible());
    EXPECT_EQ(effect->m_pPackage->getTextureRect(), engine::Rect(0, 252, 175, 252));
    EXPECT_EQ(effect->m_pPack_Lid->getPictureName(), "Eff_PackUpPrem(225x78).png");
    Tap();
    const auto line = Timeline(2.0f);
    Expect_At(line, "buttons", 1.81f);
    EXPECT_EQ(effect->m_pPack_Tap->getOpacity(), 0);  // faded out again, after being shown opaque
}

TEST_F(EffectCardTest, BackKeyDuringTheOpeningLeavesForTheCardBag) {
    Open(0, {1});
    Tap();
    kit.seconds(0.3f);
    // The opening sound is dropped from the log, so an empty log below can only mean that the key
    // itself played nothing.
    engine::SoundEngine::instance().clearCalls();
    kit.backKey();
    // The flag is read before the next frame, because the owner is released in that frame.
    EXPECT_TRUE(owner->cleaned);
    EXPECT_TRUE(engine::SoundEngine::instance().calls().empty());  // no click for the key
    kit.frame();  // the owner's scene is released here
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Scene_CHAR_Buy*>(running->getChildren()[0]), nullptr);
}

TEST_F(EffectCardTest, CardBagButtonCleansTheOwnerFirst) {
    Open(0, {1});
    Open_Pack();
    engine::SoundEngine::instance().clearCalls();
    // The owner's scene goes in the frame the press runs; the test still reads it.
    engine::RefPtr<Owner> kept(owner);
    Press(CARD_BAG);
    EXPECT_TRUE(owner->cleaned);
    ASSERT_EQ(engine::SoundEngine::instance().calls().size(), 1u);
    EXPECT_EQ(engine::SoundEngine::instance().calls()[0].file, "SOUND_UI_Click.wav");
    // The overlay belongs to the owner's scene, so from here on the test looks only at the new
    // running scene.
    EXPECT_NE(dynamic_cast<Scene_CHAR_Buy*>(engine::Director::instance().getRunningScene()->getChildren()[0]),
              nullptr);
}

TEST_F(EffectCardTest, BadKindsAndIdsFromTheServer) {
    int ids[5] = {1, 2, 3, 4, 5};
    // Kinds 0 to 5 are used by these tests, so 6 and -1 lie just outside them. A refused request
    // also must not block the valid one further down.
    effect->Effect(owner, 1, 6, ids, 1);
    effect->Effect(owner, 1, -1, ids, 1);
    EXPECT_FALSE(effect->Get_Visible());

    // A card id outside the table leaves its place empty; the others land.
    int mixed[5] = {0, 99, -3, 2, 1};
    effect->Effect(owner, 1, 5, mixed, 5);
    kit.frame();
    Tap();
    kit.seconds(3.0f);
    const bool expected[5] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(effect->m_pCard_View[i].Has_Card(), expected[i]) << i;
    EXPECT_TRUE(effect->m_pMenu->isVisible());
}

TEST_F(EffectCardTest, EffectFromAReplyThreadRunsOnTheNextFrame) {
    GL_Thread_Here();
    int ids[1] = {3};
    std::thread reply([this, &ids] { effect->Effect(owner, 1, 4, ids, 1); });
    // The call has fully returned once the thread is joined, yet nothing is shown: the work waits
    // for a frame on the test's thread.
    reply.join();
    EXPECT_FALSE(effect->Get_Visible());
    kit.frame();
    EXPECT_TRUE(effect->Get_Visible());
    EXPECT_EQ(effect->m_Card_ID[0], 3);

    // Once the overlay is gone the posted step is dropped.
    Open_Pack();
    // An open overlay ignores a new request, so it is closed first and the late one is not turned
    // away for that reason.
    Press(CLOSE);
    ASSERT_FALSE(effect->Get_Visible());
    std::thread late([this, &ids] { effect->Effect(owner, 1, 4, ids, 1); });
    late.join();
    owner->removeChild(effect, true);
    effect = nullptr;
    // The frame runs with the request still pending and its target removed. There is no value to
    // check; the test passes if the step does not touch the removed overlay.
    kit.frame();
}

}  // namespace
