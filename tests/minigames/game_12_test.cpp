// The gunner game on its frame: tilt panning the sky, volleys held by a
// finger and their hits on the boss, the heat lock, the nuke item, the
// bosses of the fever stages, the bonus-time launcher and the end, on the
// fake clock.
#include "Scene_Game_12.h"

#include <gtest/gtest.h>

#include <utility>

#include "LabelAtlas_Ex.h"
#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "game_04_05_fixture.h"

namespace {

using game_test::Plays;

// Points of one hit before stage and combo are applied; SetUp writes them into the game's
// parameter row. A hit with combo c scores 100 + 10 c, doubled at stage 1.
const int kBase = 100;

// With both timers stopped, time on the fake clock moves flights and animations but fires no shot
// and draws no nuke. A test places the boss, calls gunLoop or monsterLoop itself and then lets the
// clock run, so each shot is accounted for.
class Game12Test : public game_test::Game_Fixture<Scene_Game_12> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 50);  // nuke chance out of 10000
    }
    // The gun and the nuke draw run only when a test calls them.
    void Before_Opening() override {
        // The flag has to be set before Start, as the last test does; once the timers are
        // unscheduled, setting it brings nothing back.
        if (m_bOwn_Timers) return;
        m_pGame->unschedule(&Scene_Game_12::gunLoop);
        m_pGame->unschedule(&Scene_Game_12::monsterLoop);
    }
    engine::Sprite* Boss() const { return m_pGame->Get_Boss(); }
    engine::Node* Tagged(int tag) const { return m_pGame->Get_Play_Layer()->getChildByTag(tag); }
    // The boss stops and sits under the crosshair (or far from it).
    void Aim(bool onTarget = true) {
        ASSERT_NE(Boss(), nullptr);
        // A boss still moving would leave the aimed spot while the volley is in flight.
        Boss()->stopAllActions();
        const engine::Point w = m_pGame->Get_World()->getPosition();
        const engine::Point aim(240.f, 360.f);
        // The boss is placed in the panned world's coordinates while the crosshair is fixed on the
        // screen, hence the subtraction. With the world at (240, 400) the boss goes to (0, -40).
        // The 400 points of the miss are far more than the largest half height of the hit box,
        // 112.
        Boss()->setPosition(onTarget ? aim - w : aim - w + engine::Point(0, 400));
    }
    // The boss stops where a volley lands d from its centre.
    void Aim_At(const engine::Point& d) {
        ASSERT_NE(Boss(), nullptr);
        Boss()->stopAllActions();
        // Subtracting d moves the boss the opposite way: for d = (209, 0) it sits 209 left of the
        // crosshair, so the volley lands 209 right of its centre.
        Boss()->setPosition(engine::Point(240.f, 360.f) - m_pGame->Get_World()->getPosition() - d);
    }
    // One shot of the gun timer and the flight of its volley.
    void Volley(float flight = 0.12f) {
        // The finger must be down and the gun ready, or this call fires nothing and only the time
        // passes. The default flight is enough for bullets; the launcher's missiles need about
        // 0.55 s.
        m_pGame->gunLoop(0.1f);
        m_Kit.seconds(flight);
    }
    void Hold() { m_Kit.touchDown(60.f, 740.f); }  // low on the left, far from the item
    void Lift() { m_Kit.touchUp(60.f, 740.f); }
    engine::Rect Gauge_Cell() const { return static_cast<engine::Sprite*>(Tagged(Scene_Game_12::TAG_HEAT))->getTextureRect(); }

    bool m_bOwn_Timers = false;
};

// The scene is built by hand instead of through Start, so it stays in the READY state, where
// panning must already work but a touch must not count as a held trigger.
TEST_F(Game12Test, TiltPansTheSkyWithinItsBandInEveryStateAndATouchBeforePlayHoldsNothing) {
    m_pGame = Scene_Game_12::create();
    ASSERT_NE(m_pGame, nullptr);
    Before_Opening();
    m_Kit.runInScene(m_pGame);
    engine::Sprite* world = m_pGame->Get_World();
    ASSERT_EQ(world->getPosition(), engine::Point(240, 400));

    // The rows build on each other, each starting where the last one ended: 240 - 7 = 233, then
    // two frames of 7 give 247 and 414, then one capped step of 10 gives 237 and 424. Vertical
    // tilt is measured from -0.5, so -0.4 moves up. The long rows run more frames than the way to
    // the edge needs, so they end on the clamp.
    const struct {
        double x, y;
        int frames;
        engine::Point at;
    } cases[] = {
        {0.1, -0.5, 1, {233, 400}},   // 0.1 g x 70 left, nothing up
        {-0.1, -0.4, 2, {247, 414}},  // right and up by 7 a frame
        {1.0, 2.0, 1, {237, 424}},    // each step held at 10
        {1.0, 2.0, 60, {-96, 480}},   // the band: -0.2 W .. 1.2 W, 0.4 H .. 0.6 H
        {-1.0, -3.0, 80, {576, 320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        m_Kit.tilt(c.x, c.y);
        m_Kit.frames(c.frames);
        EXPECT_FLOAT_EQ(world->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(world->getPositionY(), c.at.y);
    }
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_READY);
    Hold();
    EXPECT_FALSE(m_pGame->m_bFinger_Down);
    Lift();
}

TEST_F(Game12Test, EachVolleyInsideTheBossScoresOneHitAndItsLookChangesAtAThirdAndTwoThirds) {
    Start();
    Hold();
    ASSERT_TRUE(m_pGame->m_bFinger_Down);
    ASSERT_EQ(m_pGame->m_fBoss_HP, 30.f);
    // The loop ends at 21 because the thirtieth hit would finish the stage and bring another boss.
    for (int k = 1; k <= 21; ++k) {
        SCOPED_TRACE(k);
        Aim();
        Volley();
        EXPECT_EQ(m_pGame->m_fBoss_HP, 30.f - k);  // two bullets, one tested
        EXPECT_EQ(UI()->m_Fever_Count, k);
        // The look changes strictly below two thirds and one third of 30: ten hits leave 20 and
        // the first look, the eleventh leaves 19 and the second, the twenty-first leaves 9 and the
        // third.
        const int look = k >= 21 ? 2 : k >= 11 ? 1 : 0;
        EXPECT_EQ(m_pGame->m_Boss_Look, look);
        EXPECT_EQ(Boss()->getTextureRect().origin.x, 302.f * look);
        EXPECT_EQ(Plays("SOUND_Bomb_Blow.wav"), (k >= 11) + (k >= 21));
    }
    // The sound belongs to the volley and not to its two bullets.
    EXPECT_EQ(Plays("SOUND_laser.wav"), 21);

    // A volley that lands beside the boss scores nothing and costs nothing.
    const int score = UI()->Get_Score();
    Aim(false);
    Volley();
    EXPECT_EQ(m_pGame->m_fBoss_HP, 9.f);
    EXPECT_EQ(UI()->Get_Score(), score);
    EXPECT_EQ(UI()->m_Fever_Count, 21);
    EXPECT_EQ(Plays("SOUND_miss.wav"), 0);
}

// Both bosses together take 16 volleys under one hold, below the 36 that lock the gun. Further
// cases must stay under that number or lift the finger in between.
TEST_F(Game12Test, TheHitBoxIsThreeHundredByOneHundredSixtyDesignPointsTimesTheBossScaleAroundItsCentre) {
    Start();
    Hold();
    for (const auto& boss : {std::pair<int, float>{0, 1.4f}, {2, 0.6f}}) {
        SCOPED_TRACE(boss.first);
        UI()->m_Fever_Stage = boss.first;
        m_pGame->Fever_Stage_Change(boss.first, false);
        // Half extents: 210 by 112 at scale 1.4 and 90 by 48 at scale 0.6. The cases probe one
        // point inside and one outside each edge, so the edge itself is left open.
        const float w = 150.f * boss.second, h = 80.f * boss.second;
        const struct {
            float dx, dy;
            bool hit;
        } cases[] = {
            {w - 1.f, 0.f, true},  {w + 1.f, 0.f, false}, {1.f - w, 0.f, true},  {-1.f - w, 0.f, false},
            {0.f, h - 1.f, true},  {0.f, h + 1.f, false}, {0.f, 1.f - h, true},  {0.f, -1.f - h, false},
        };
        for (const auto& c : cases) {
            // Read afresh for every case, since earlier hits have already lowered it.
            const float hp = m_pGame->m_fBoss_HP;
            Aim_At(engine::Point(c.dx, c.dy));
            Volley();
            EXPECT_EQ(m_pGame->m_fBoss_HP, c.hit ? hp - 1.f : hp) << c.dx << " " << c.dy;
        }
    }
}

TEST_F(Game12Test, ThirtySixShotsLockTheGunUntilTheFingerIsLifted) {
    Start();
    Hold();
    const struct {
        int shots;
        engine::Point cell;
        bool ready;
    } cases[] = {{1, {0, 0}, true}, {18, {0, 384}, true}, {35, {0, 768}, true}, {36, {128, 768}, false},
                 {40, {128, 768}, false}};
    // Shots add up over the rows: the second row fires 17 more, not 18.
    int shots = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        for (; shots < c.shots; ++shots) {
            // Aimed to miss, because 30 hits would raise the stage and replace the boss halfway
            // through the count.
            Aim(false);
            Volley();
        }
        EXPECT_EQ(m_pGame->m_Heat, std::min(c.shots, 36));
        EXPECT_EQ(Gauge_Cell().origin, c.cell);
        EXPECT_EQ(m_pGame->m_bGun_Ready, c.ready);
    }
    // Of the 40 calls the last four came while the gun was locked, so they made no sound and added
    // no heat.
    EXPECT_EQ(Plays("SOUND_laser.wav"), 36);
    Lift();
    EXPECT_TRUE(m_pGame->m_bGun_Ready);
    EXPECT_EQ(m_pGame->m_Heat, 0);
    Volley();  // no finger: no shot, the gauge empties
    EXPECT_EQ(Gauge_Cell().origin, engine::Point(0, 0));
    Hold();
    Volley();
    EXPECT_EQ(Plays("SOUND_laser.wav"), 37);
}

TEST_F(Game12Test, NukeComesOnlyInStagesOneAndTwoAndScoresTenHitsWithoutHurtingTheBoss) {
    Start();
    engine::Node* nuke = Tagged(Scene_Game_12::TAG_NUKE);
    // Nothing hides the item between rows, so the rows that expect it hidden must come first. A
    // draw wins up to and including the chance of 50. Draw 0 in stages 0 and 3 shows that the
    // stage alone forbids the item there.
    const struct {
        int stage;
        long draw;
        bool shown;
    } cases[] = {{0, 0, false}, {3, 0, false}, {1, 51, false}, {2, 50, true}, {1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        UI()->m_Fever_Stage = c.stage;
        QV_Random_Script({c.draw});
        m_pGame->monsterLoop(0.5f);
        EXPECT_EQ(nuke->isVisible(), c.shown);
    }
    // The last row leaves stage 1 set and the item visible, which the taps below depend on.
    ASSERT_EQ(UI()->m_Fever_Stage, 1);

    Hold();  // outside the item: only the trigger
    Lift();
    EXPECT_TRUE(nuke->isVisible());
    EXPECT_EQ(Plays("SOUND_throw.wav"), 0);

    Tap(nuke);
    EXPECT_FALSE(nuke->isVisible());
    EXPECT_EQ(Plays("SOUND_throw.wav"), 1);
    Tap(nuke);  // hidden now
    EXPECT_EQ(Plays("SOUND_throw.wav"), 1);
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    // The bomb lands within this second. Its ten hits feed the fever count, while the boss keeps
    // its full 30.
    m_Kit.seconds(1.f);
    EXPECT_EQ(UI()->m_Fever_Count, 10);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 30.f);
    EXPECT_TRUE(m_pGame->m_bShaking);
    m_Kit.frames(31);
    EXPECT_FALSE(m_pGame->m_bShaking);
    EXPECT_EQ(m_pGame->Get_Play_Layer()->getPosition(), engine::Point(0, 0));
}

// The throw happens in play and the landing after time is over, so the score must be read for the
// result and the missions only after the late points are in.
TEST_F(Game12Test, ANukeLandingAfterTimeIsOverCountsInTheResultAndTheMissionsOfTheEnd) {
    Start();
    // Ending with exactly the score shown at FINISH (0), or with the final one:
    // ten hits at stage 1 with combos 0-9, 2 x (100 + 10 c) each.
    Exact_End_Missions(Scene_Game_12::GAME_ID, {0, 2900});
    UI()->m_Fever_Stage = 1;
    QV_Random_Script({0});
    m_pGame->monsterLoop(0.5f);
    Tap(Tagged(Scene_Game_12::TAG_NUKE));
    ASSERT_EQ(Plays("SOUND_throw.wav"), 1);
    Scene_Game_UI* ui = Time_Over_Holding_Frame();
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(UI()->Get_Score(), 0);
    EXPECT_TRUE(Reported().empty());

    m_Kit.seconds(1.1f);  // the bomb lands during the FINISH banner
    EXPECT_EQ(UI()->Get_Score(), 2900);
    EXPECT_STREQ(UI()->m_pScore_Label->getString(), "2,900");
    Settle();
    m_Kit.seconds(2.f);
    ASSERT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 2900);
    EXPECT_EQ(Reported(), std::vector<int>{101});
    EXPECT_EQ(Trend_Requests(), 1);
    // The test holds the frame until here so that its score and label can still be read after
    // FINISH; this gives that hold back.
    ui->release();
    m_pGame = nullptr;
}

TEST_F(Game12Test, EveryStageBringsItsBossAndBonusTimeALauncherOfOneHitPerTrio) {
    Start();
    Hold();
    for (int k = 0; k < 30; ++k) {
        Aim();
        Volley();
    }
    ASSERT_EQ(UI()->m_Fever_Stage, 1);
    EXPECT_EQ(Plays("SOUND_Bigboom.wav"), 1);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 40.f);
    EXPECT_FLOAT_EQ(Boss()->getScaleX(), 1.f);

    // Lowers the hits needed in stages 1 and 2 to one, so a single volley finishes each.
    for (int s = 1; s < 3; ++s) UI()->m_Fever_Stage_Max[Scene_Game_12::GAME_ID][s] = 1;
    Aim();
    Volley();
    EXPECT_EQ(m_pGame->m_fBoss_HP, 50.f);
    EXPECT_FLOAT_EQ(Boss()->getScaleX(), 0.6f);
    Aim();
    Volley();
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 40.f);
    EXPECT_FLOAT_EQ(Boss()->getScaleX(), 0.4f);
    for (int tag : {Scene_Game_12::TAG_CROSSHAIR, Scene_Game_12::TAG_HEAT, Scene_Game_12::TAG_NUKE})
        EXPECT_FALSE(Tagged(tag)->isVisible()) << tag;

    // The launcher comes in for 0.6 s; no shot meanwhile.
    ASSERT_TRUE(m_pGame->m_bGun_Changing);
    // The shot is tried at the start of the change; the 0.5 s here and the 0.15 s below then pass
    // the 0.6 s mark.
    Volley(0.5f);
    EXPECT_EQ(Plays("SOUND_missile.wav"), 0);
    m_Kit.seconds(0.15f);
    EXPECT_FALSE(m_pGame->m_bGun_Changing);
    EXPECT_EQ(static_cast<engine::Sprite*>(Tagged(Scene_Game_12::TAG_GUN))->getPictureName(),
              "MG_13_Gun_02(206x167).png");

    const float targets = UI()->m_fBonus_Target;
    Aim();
    // Fired without Volley, so the trio can be counted before any time passes and the missiles are
    // gone.
    m_pGame->gunLoop(0.1f);
    ASSERT_EQ(m_pGame->m_pMissiles->count(), 3u);
    EXPECT_EQ(m_pGame->m_pMissiles->at<engine::Node>(1)->getTag(), Scene_Game_12::TAG_MISSILE);
    m_Kit.seconds(0.55f);
    EXPECT_EQ(m_pGame->m_pMissiles->count(), 0u);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 39.f);
    EXPECT_EQ(UI()->m_fBonus_Target, targets - 1.f);
    EXPECT_EQ(UI()->m_fBonus_Select, targets - 1.f);
    // The launcher adds no heat, and nothing is left of the 32 laser volleys fired earlier under
    // the same hold.
    EXPECT_EQ(m_pGame->m_Heat, 0);

    // The last target ends bonus time: the stage-0 boss and the ordinary gun at once.
    UI()->m_fBonus_Target = UI()->m_fBonus_Select = 1.f;
    Aim();
    Volley(0.55f);
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 30.f);
    EXPECT_TRUE(Tagged(Scene_Game_12::TAG_CROSSHAIR)->isVisible());
    EXPECT_TRUE(Tagged(Scene_Game_12::TAG_HEAT)->isVisible());
    EXPECT_EQ(static_cast<engine::Sprite*>(Tagged(Scene_Game_12::TAG_GUN))->getPictureName(),
              "MG_13_Gun(512x220).png");
    Aim();
    Volley();
    // Thirty volleys for stage 0, one each for stages 1 and 2, and this one. It fires without a
    // wait, unlike the change to the launcher.
    EXPECT_EQ(Plays("SOUND_laser.wav"), 33);
    EXPECT_EQ(m_pGame->m_fBoss_HP, 29.f);
}

TEST_F(Game12Test, WithoutItsParameterRowHitsScoreNothingAndNoNukeComes) {
    // Rows count from 0, so a table of GAME_ID rows ends just before this game's own. The boss
    // still loses health, as damage does not come from the row.
    g_Info.m_MG_PARAM_Count = Scene_Game_12::GAME_ID;
    Start();
    Hold();
    Aim();
    Volley();
    EXPECT_EQ(m_pGame->m_fBoss_HP, 29.f);
    EXPECT_EQ(UI()->Get_Score(), 0);
    UI()->m_Fever_Stage = 1;
    // Draw 0 would win with any chance at all, so a hidden item means there is none.
    QV_Random_Script({0});
    m_pGame->monsterLoop(0.5f);
    EXPECT_FALSE(Tagged(Scene_Game_12::TAG_NUKE)->isVisible());
}

TEST_F(Game12Test, HeldFireAndTiltForAWhileThenTheGameEndsForTheTipScreen) {
    m_bOwn_Timers = true;
    Start();
    Hold();
    // Four seconds of play with the tilt changing sides every half second, while the game's own
    // timers fire and draw.
    for (int s = 0; s < 8; ++s) {
        m_Kit.tilt(s % 2 ? 0.3 : -0.3, -0.2);
        m_Kit.seconds(0.5f);
        EXPECT_LE(m_pGame->m_pMissiles->count(), Scene_Game_12::OBJECT_CAP);
    }
    EXPECT_GT(Plays("SOUND_laser.wav"), 30);
    Lift();
    Expect_Game_End(Scene_Game_12::GAME_ID);
}

}  // namespace
