// The sled on its frame: steering through the buttons, the rows and layouts
// by fever stage, items and ice blocks meeting the rider, the blinking, the
// booster, bonus time and the end of the game, on the fake clock.
#include "Scene_Game_07.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_04_05_fixture.h"
#include "engine/Array.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

using game_test::Plays;

// Seconds of fake-clock time. It has to stay above 2.5, because the debris check first waits 2.5 s
// and then the remaining kArrive - 2.5.
constexpr float kArrive = 3.f;  // an object has reached and passed the rider

// With the spawner unscheduled, a test moves the game on by calling bgGameLoop itself, one call
// standing for one beat. That same call counts down the blinking and the booster, so neither runs
// out by the clock alone while the rows are stopped.
class Game07Test : public game_test::Game_Fixture<Scene_Game_07> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        g_Info.Set_Last_Game_ID(Scene_Game_07::GAME_ID);
        // The first value, 10, is what a hit scores on combo 0. The last, 500, is the booster
        // chance: a draw of 500 arms the booster and 501 does not. Tests that need another row
        // change it before Start.
        m_Rows[7] = MG_PARAM{7, {10, 0, 0, 0, 500}};
    }
    // The spawner stands still from the start: only the objects a test makes
    // come down.
    void Before_Opening() override { Stop_Rows(); }
    Scene_Game_07* G() const { return m_pGame; }
    engine::Sprite* Rider() const { return G()->Get_Rider(); }
    engine::Node* Child(int tag) const { return G()->Get_Play_Layer()->getChildByTag(tag); }
    // Lanes run from -1 to 1, so their centres lie at 90, 240 and 390.
    float Lane_X(int lane) const { return 240.f + 150.f * lane; }
    void Stop_Rows() { G()->unschedule(&Scene_Game_07::bgGameLoop); }
    // Counts the nodes whose tag matches and whose visibility equals the flag, so passing false
    // counts the hidden ones rather than ignoring visibility.
    int Count(engine::Array* list, int tag, bool visible) const {
        int n = 0;
        for (engine::Ref* r : *list) {
            auto* node = static_cast<engine::Node*>(r);
            n += node->getTag() == tag && node->isVisible() == visible;
        }
        return n;
    }
    // A fresh combo of 3 that no frame lets run out.
    void Hold_Combo() {
        // Without the long combo time a wait of several seconds could drop the combo by itself,
        // and a lost combo would no longer prove a miss.
        UI()->m_Combo = 3;
        UI()->m_fCombo_Time = 1000.f;
    }
};

// Presses go through real taps on the button nodes, so the touch handling is covered together with
// the lane arithmetic. A press at an edge still plays the move sound although the lane stays the
// same; only a touch beside the buttons is silent.
TEST_F(Game07Test, ButtonsMoveTheRiderOneLaneAndTheEdgesHoldHim) {
    enum { LEFT, RIGHT, BESIDE };
    struct Case {
        const char* what;
        int from, press, to;
        int sounds;
    };
    const Case cases[] = {
        {"left from the centre", 0, LEFT, -1, 1},
        {"right from the centre", 0, RIGHT, 1, 1},
        {"left at the left edge", -1, LEFT, -1, 1},
        {"right at the right edge", 1, RIGHT, 1, 1},
        {"right from the left", -1, RIGHT, 0, 1},
        {"a touch beside both buttons", 1, BESIDE, 1, 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lane number and the rider's place are set together, since the press starts from the
        // number while the checks look at the sprite too.
        G()->m_Lane = c.from;
        G()->qvMove(c.from);
        m_Kit.frames(5);
        // Cleared after the rider has been put in place, so that only sounds from the press itself
        // are counted.
        engine::SoundEngine::instance().reset();
        if (c.press == BESIDE) {
            m_Kit.tap(240, 100);
        } else {
            Tap(Child(c.press == LEFT ? Scene_Game_07::TAG_LEFT : Scene_Game_07::TAG_RIGHT));
        }
        m_Kit.frames(6);
        EXPECT_EQ(G()->m_Lane, c.to);
        EXPECT_FLOAT_EQ(Rider()->getPositionX(), Lane_X(c.to));
        // One side picture serves both outer lanes. It starts at 163 in the texture, the centre
        // picture at 0, and the left lane shows the side picture with a negative x scale.
        EXPECT_EQ(Rider()->getScaleX() < 0.f, c.to == -1) << "mirrored in the left lane only";
        EXPECT_EQ(Rider()->getTextureRect().origin.x, 163.f * std::abs(c.to));
        EXPECT_EQ(Plays("SOUND_snowmove.wav"), c.sounds);
    }
}

// The scene is made by hand because the test needs the ready banner, and it leaves the spawner
// running: nothing here stops the rows or calls bgGameLoop, yet new ones are expected later.
TEST_F(Game07Test, OutsidePlayTouchesDoNothingAndRowsPassTheRiderInTheOffer) {
    m_pGame = Scene_Game_07::create();
    ASSERT_NE(m_pGame, nullptr);
    m_Kit.runInScene(m_pGame);
    m_Kit.frames(3);
    Tap(Child(Scene_Game_07::TAG_RIGHT));  // still the ready banner
    m_Kit.frames(3);
    EXPECT_EQ(G()->m_Lane, 0);
    // Lets the opening run out. The assertion after it matters, because the refusals below prove
    // something only if the game had really reached play.
    m_Kit.seconds(3.7f);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);

    // Both states are forced straight into the UI. A left press from the centre would give lane -1
    // and one sound if it were taken.
    for (int state : {Scene_Game_UI::STATE_TIME_ADD, Scene_Game_UI::STATE_FINISHED}) {
        SCOPED_TRACE(state);
        UI()->m_Game_State = state;
        engine::SoundEngine::instance().reset();
        Tap(Child(Scene_Game_07::TAG_LEFT));
        m_Kit.frames(3);
        EXPECT_EQ(G()->m_Lane, 0);
        EXPECT_EQ(Plays("SOUND_snowmove.wav"), 0);
    }
    // The offer: rows keep coming and nothing meets the rider.
    UI()->m_Game_State = Scene_Game_UI::STATE_TIME_ADD;
    // Keeps the offer from running out during the waits below.
    UI()->m_fTime_Add_Wait = 1000.f;
    Hold_Combo();
    // Ice and an item are both sent down the rider's own lane. If they met him, the item would
    // raise the score and the combo, and the ice would clear the combo and start the blinking.
    const int score = UI()->Get_Score();
    G()->createBGObj(Scene_Game_07::LAY_ICE, 0, false);
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
    // Read after the two objects are made, so the growth checked next can come only from the
    // running spawner.
    const int before = static_cast<int>(G()->Get_Bonus_Objects()->count());
    m_Kit.seconds(0.5f);
    EXPECT_GT(static_cast<int>(G()->Get_Bonus_Objects()->count()), before) << "rows still come";
    m_Kit.seconds(kArrive);
    EXPECT_EQ(UI()->Get_Score(), score);
    EXPECT_EQ(UI()->m_Combo, 3);
    EXPECT_FALSE(G()->m_bBlinking);
    EXPECT_EQ(Plays("SOUND_crash_lock.wav"), 0);
    UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
}

// Scripted draws fix the layout. In stages 0 and 1 the first draw picks the lane for ice and the
// second the lane for the item, drawn again while it equals the first; then comes the booster
// draw. Draws 1, 1, 2, 500 put ice at index 1, reject the second 1, put the item at index 2 and
// arm the booster, since 500 is not above the chance.
TEST_F(Game07Test, LayoutsByStageAndTheBoosterDraw) {
    const int I = Scene_Game_07::LAY_ICE, T = Scene_Game_07::LAY_ITEM, N = Scene_Game_07::LAY_NONE;
    struct Case {
        const char* what;
        int stage;
        // In the stage 2 case the trailing 0 would be low enough to arm the booster if it were
        // read as a booster draw, so the unarmed result shows that no such draw is made.
        std::vector<long> draws;
        int layout[3];
        bool armed;
    };
    const Case cases[] = {
        {"stage 0: a drawn again for b, booster at the chance", 0, {1, 1, 2, 500}, {N, I, T}, true},
        {"stage 1: booster draw above the chance", 1, {0, 2, 501}, {I, N, T}, false},
        {"stage 2: one item, two blocks, no booster draw", 2, {1, 0}, {I, T, I}, false},
        {"bonus time lays nothing", 3, {0, 0, 0}, {N, N, N}, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first, or the booster armed by the stage 0 case would still be set in the cases
        // that expect none.
        G()->m_bBooster_Armed = false;
        QV_Random_Script(c.draws);
        G()->resetWaveLayout(c.stage);
        // An empty script drops what a case left unread, such as the zeros of the bonus case, so
        // that later draws do not pick them up.
        QV_Random_Script({});
        // The layout is indexed from 0 while lanes are numbered from -1, hence i - 1 in the
        // message.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(G()->m_Layout[i], c.layout[i]) << "lane " << i - 1;
        EXPECT_EQ(G()->m_bBooster_Armed, c.armed);
    }
}

// A wave has two phases: rows that repeat the layout, then rows with a single item. Stage 2 lays 4
// layout rows of two blocks and one item, then 4 single items, which makes 8 blocks and 4 + 4 = 8
// items. Stage 0 gives 1 block and 1 + 6 = 7 items.
TEST_F(Game07Test, RowsLayEachLayoutThenSingleItemsByStage) {
    struct Case {
        int stage;
        int obstacle_rows, item_rows;
        int ice, items;  // ordinary objects made over both phases
    };
    const Case cases[] = {{0, 1, 6, 1, 7}, {1, 2, 5, 2, 7}, {2, 4, 4, 8, 8}, {3, 0, 5, 0, 5}};
    // No draw from 0 upwards can be at or below -1. A booster carries its own tag and would be
    // missing from the item count.
    m_Rows[7].m_Value[4] = -1;  // no booster items among them
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The state of a wave's start is set by hand, bonus mode included, because the rows below
        // are made without a frame in between that could bring it in line with the stage.
        UI()->m_Fever_Stage = c.stage;
        G()->m_bBonus_Mode = c.stage == 3;
        G()->m_Row_Counter = 0;
        G()->m_bItem_Phase = false;
        G()->resetWaveLayout(c.stage);
        engine::Array* objects = G()->Get_Objects();
        engine::Array* bonus = G()->Get_Bonus_Objects();
        // Ordinary objects and bonus items are made side by side in both modes, and the mode
        // decides which kind is visible. Counting the expected visibility therefore checks the
        // number and the hiding at once.
        const bool shown = c.stage != 3;
        // Counts are taken before the rows and subtracted afterwards, so only objects made by this
        // case matter.
        const int ice0 = Count(objects, Scene_Game_07::TAG_ICE, shown);
        const int item0 = Count(objects, Scene_Game_07::TAG_ITEM, shown);
        const int bonus0 = Count(bonus, Scene_Game_07::TAG_BONUS, !shown);
        for (int i = 0; i < c.obstacle_rows; ++i) G()->bgGameLoop(0.15f);
        // In stage 3 there are no layout rows, so the flag is still down here and the five item
        // rows that follow complete the wave.
        EXPECT_EQ(G()->m_bItem_Phase, c.stage != 3) << "the item phase follows the layout rows";
        for (int i = 0; i < c.item_rows; ++i) G()->bgGameLoop(0.15f);
        EXPECT_FALSE(G()->m_bItem_Phase) << "a new layout follows the item rows";
        const int rows = c.obstacle_rows + c.item_rows;
        EXPECT_EQ(Count(objects, Scene_Game_07::TAG_ICE, shown) - ice0, c.ice);
        EXPECT_EQ(Count(objects, Scene_Game_07::TAG_ITEM, shown) - item0, c.items);
        // Stage 0 makes 7 rows and so 21 hidden bonus items; stage 3 makes 5 rows and 15 visible
        // ones.
        EXPECT_EQ(Count(bonus, Scene_Game_07::TAG_BONUS, !shown) - bonus0, 3 * rows)
            << "three bonus items a row, shown in bonus time only";
        m_Kit.seconds(kArrive);  // all of them gone by
    }
    UI()->m_Fever_Stage = 0;
}

// A shield takes the place of the miss: it is used up, the combo stays and no blinking starts, but
// the crash still sounds. Ice in another lane leaves the shield unspent.
TEST_F(Game07Test, WhatMeetsTheRiderScoresOrMisses) {
    struct Case {
        const char* what;
        int kind, lane;
        bool shield;
        int combo_before;
        int gain;
        bool blinks;
        int combo_after, shields_after, crashes;
    };
    const int I = Scene_Game_07::LAY_ICE, T = Scene_Game_07::LAY_ITEM;
    const Case cases[] = {
        // On combo 0 a hit gains the plain points.
        {"item in his lane", T, 0, false, 0, 10, false, 1, 0, 0},
        {"item in another lane", T, 1, false, 3, 0, false, 3, 0, 0},
        {"ice in his lane", I, 0, false, 3, 0, true, 0, 0, 1},
        {"ice in his lane with a shield", I, 0, true, 3, 0, false, 3, 0, 1},
        {"ice in another lane", I, -1, true, 3, 0, false, 3, 1, 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int score = UI()->Get_Score();
        // Called for its long combo time. It also sets the combo to 3, so the case's own value has
        // to be written after it.
        Hold_Combo();
        UI()->m_Combo = c.combo_before;
        UI()->m_Shield_Count = c.shield ? 1 : 0;
        engine::SoundEngine::instance().reset();
        G()->createBGObj(c.kind, c.lane, false);
        // The five pieces of debris remove themselves soon after the hit, so they are looked for
        // here and not at the end of the full wait.
        m_Kit.seconds(2.5f);  // it has just met him
        if (c.blinks) {
            EXPECT_EQ(engine::TestKit::findAllByPicture(G(), "MG_08_Eff_04(64x64).png").size(), 5u);
        }
        m_Kit.seconds(kArrive - 2.5f);
        EXPECT_EQ(UI()->Get_Score() - score, c.gain);
        EXPECT_EQ(G()->m_bBlinking, c.blinks);
        EXPECT_EQ(UI()->m_Combo, c.combo_after);
        EXPECT_EQ(UI()->m_Shield_Count, c.shields_after);
        EXPECT_EQ(Plays("SOUND_crash_lock.wav"), c.crashes);
        EXPECT_EQ(G()->Get_Objects()->count(), 0u) << "every object leaves its list";
        // Blinking is counted in beats and the spawner is stopped, so it must be ended by hand or
        // the next object would pass through the rider.
        if (c.blinks) G()->processQVMissEnd();
    }
    EXPECT_TRUE(engine::TestKit::findAllByPicture(G(), "MG_08_Eff_04(64x64).png").empty()) << "debris removes itself";
}

// The ice starts the blinking, and the item 0.1 s behind it in the same lane reaches the rider
// while he cannot be met. An unchanged score of 0 proves that it went through.
TEST_F(Game07Test, ABlinkingRiderMeetsNothingForFiveTicks) {
    Start();
    G()->createBGObj(Scene_Game_07::LAY_ICE, 0, false);
    m_Kit.seconds(0.1f);
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);  // comes while he blinks
    m_Kit.seconds(kArrive);
    ASSERT_TRUE(G()->m_bBlinking);
    EXPECT_EQ(UI()->Get_Score(), 0) << "the item passed him";
    EXPECT_EQ(Rider()->getTextureRect().origin.x, 2 * 163.f) << "the hit picture";
    // The rider is hidden on odd beats and shown on even ones. The fifth would hide him again, but
    // it ends the blinking and leaves him visible.
    for (int tick = 1; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        G()->bgGameLoop(0.15f);
        EXPECT_EQ(G()->m_bBlinking, tick < 5);
        EXPECT_EQ(Rider()->isVisible(), tick % 2 == 0 || tick == 5);
    }
    EXPECT_EQ(Rider()->getTextureRect().origin.x, 0.f);
}

// An armed booster replaces the next item laid and clears the flag. Once taken, it lets the rider
// collect from all three lanes and break ice without a miss, for a number of beats.
TEST_F(Game07Test, TheBoosterSweepsAllLanesBreaksIceAndSendsOneTrendEvent) {
    Start();
    G()->m_bBooster_Armed = true;
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
    ASSERT_EQ(G()->Get_Objects()->count(), 1u);
    engine::Node* booster = static_cast<engine::Node*>(G()->Get_Objects()->lastObject());
    EXPECT_EQ(booster->getTag(), Scene_Game_07::TAG_BOOSTER);
    EXPECT_FALSE(G()->m_bBooster_Armed);
    // Laid in the same lane right after the booster, it shows that the flag was used up, and later
    // it gives the 10 points that prove the booster itself scores nothing.
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
    EXPECT_EQ(static_cast<engine::Node*>(G()->Get_Objects()->lastObject())->getTag(), Scene_Game_07::TAG_ITEM)
        << "one booster per arming";
    m_Kit.seconds(kArrive);
    ASSERT_TRUE(G()->m_bBooster_On);
    EXPECT_EQ(Plays("SOUND_booster.wav"), 1);
    EXPECT_NE(Child(Scene_Game_07::TAG_FLAME), nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(Child(Scene_Game_07::TAG_WIND))->getTextureRect().origin.y, 240.f);
    EXPECT_EQ(UI()->Get_Score(), 10) << "the item beside it scores, the booster does not";
    // The request is counted only after things have settled, not straight after the pickup.
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    // The second wave puts ice in the rider's lane and an item on either side. Two items take the
    // combo from 3 to 5, while the spare shield would reveal a hidden miss by dropping to 0.
    Hold_Combo();
    UI()->m_Shield_Count = 1;
    const int score = UI()->Get_Score();
    engine::SoundEngine::instance().reset();
    G()->createBGObj(Scene_Game_07::LAY_ICE, 0, false);
    G()->createBGObj(Scene_Game_07::LAY_ITEM, -1, false);
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 1, false);
    m_Kit.seconds(kArrive);
    EXPECT_EQ(Plays("SOUND_crash_lock.wav"), 1);
    EXPECT_FALSE(G()->m_bBlinking);
    EXPECT_EQ(UI()->m_Shield_Count, 1) << "no miss at all";
    EXPECT_EQ(UI()->m_Combo, 5);
    // At least 20 points must come from the two items. The bound is open upwards because a running
    // combo can add more.
    EXPECT_GT(UI()->Get_Score(), score + 20 - 1);
    EXPECT_EQ(G()->Get_Objects()->count(), 0u);

    // These are the first beats since the pickup, so the booster is still on until this loop runs,
    // and 15 of them are enough to end it.
    for (int tick = 1; tick <= 15; ++tick) G()->bgGameLoop(0.15f);
    EXPECT_FALSE(G()->m_bBooster_On);
    EXPECT_EQ(Child(Scene_Game_07::TAG_FLAME), nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(Child(Scene_Game_07::TAG_WIND))->getTextureRect().origin.y, 0.f);
    // The layer's position is checked one frame later, once the shaking has had a frame in which
    // to stop.
    m_Kit.frame();
    EXPECT_EQ(G()->Get_Play_Layer()->getPosition(), engine::Point(0, 0)) << "the shaking stops";
}

TEST_F(Game07Test, HitsBringBonusTimeWhoseRowsCountEveryTargetUntilTheFrameEndsIt) {
    Start();
    // With a maximum of 1 in stages 0, 1 and 2, a single hit is enough to go up a stage, so three
    // items lead from stage 0 to bonus time.
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[7][s] = 1;
    for (int hit = 0; hit < 3; ++hit) {
        G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
        m_Kit.seconds(kArrive);
    }
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    EXPECT_TRUE(G()->m_bBonus_Mode);

    // The rows run on the schedule again, because bonus time ends by taking items and needs a
    // steady supply of them.
    G()->schedule(&Scene_Game_07::bgGameLoop, 0.15f);
    float taken = 0.f;
    float left = UI()->m_fBonus_Select;
    // The limit of 1200 frames makes the test fail, not hang, if bonus time does not end.
    for (int f = 0; f < 60 * 20 && UI()->m_Fever_Stage == Scene_Game_UI::BONUS_STAGE; ++f) {
        m_Kit.frame();
        // Adds up the drop in remaining targets frame by frame. The steps cancel out to the first
        // reading minus the last.
        taken += left - UI()->m_fBonus_Select;
        left = UI()->m_fBonus_Select;
        // On the frame that ends bonus time the ordinary items become visible again, so the check
        // that they are hidden must not run any more.
        if (UI()->m_Fever_Stage != Scene_Game_UI::BONUS_STAGE) break;
        ASSERT_EQ(Count(G()->Get_Objects(), Scene_Game_07::TAG_ITEM, true), 0) << "ordinary objects stay hidden";
        ASSERT_FALSE(G()->m_bBlinking);
    }
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    // One target for each bonus item taken; the item whose hit brought bonus
    // time was met in stage 3 and counted the first.
    EXPECT_FLOAT_EQ(taken, 39.f);
    EXPECT_FALSE(G()->m_bBonus_Mode);
    EXPECT_EQ(Count(G()->Get_Bonus_Objects(), Scene_Game_07::TAG_BONUS, true), 0);
    EXPECT_GT(Count(G()->Get_Objects(), Scene_Game_07::TAG_ITEM, true), 0) << "the ordinary items show again";
}

TEST_F(Game07Test, WithoutItsRowTheGamePlaysForNoPointsAndNoBooster) {
    // A count equal to the game's id leaves the row at that index just past the end, so the game
    // finds no values of its own.
    g_Info.m_MG_PARAM_Count = Scene_Game_07::GAME_ID;
    Start();
    // Ice at index 0, the item at index 1, then a booster draw of 0, which the usual chance of 500
    // would accept.
    QV_Random_Script({0, 1, 0});
    G()->resetWaveLayout(0);
    EXPECT_FALSE(G()->m_bBooster_Armed) << "not even a draw of 0";
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
    m_Kit.seconds(kArrive);
    EXPECT_EQ(UI()->Get_Score(), 0);
    EXPECT_EQ(UI()->m_Combo, 1) << "still a hit";
}

TEST_F(Game07Test, TheGameEndsAndHandsItsScoreToTheTipScreen) {
    Start();
    G()->createBGObj(Scene_Game_07::LAY_ITEM, 0, false);
    m_Kit.seconds(kArrive);
    ASSERT_EQ(UI()->Get_Score(), 10);
    // SetUp stored this game's own id. With 0 in its place, the id can be this game's again only
    // if the ending puts it there.
    g_Info.Set_Last_Game_ID(0);
    Expect_Game_End(Scene_Game_07::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 10);
}

}  // namespace
