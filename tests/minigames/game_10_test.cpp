// The sky-fall game on its frame: tilt steering, stars, birds and the magnet
// rising from spawner ticks with scripted draws, the bonus stream and the end,
// on the fake clock.
#include "Scene_Game_10.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "game_04_05_fixture.h"

namespace {

using game_test::Plays;

const int kBase = 100;
const char* const kStarSound = "SOUND_get_honey.wav";

class Game10Test : public game_test::Game_Fixture<Scene_Game_10> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 50);  // magnet chance out of 10000
    }
    // The spawner runs only when a test ticks it, with the draws it gives.
    void Before_Opening() override {
        if (!m_bOwn_Spawner) m_pGame->unschedule(&Scene_Game_10::gameLoop);
    }
    void Tick(const std::vector<long>& draws) {
        QV_Random_Script(draws);
        m_pGame->gameLoop(0.2f);
    }
    // Stage-0 ticks: a star in the column (no magnet), or none; stage-1 ticks: a bird in the column, or nothing.
    void Star_At(int column) { Tick({column, 0, 9999}); }
    void Quiet_0() { Tick({0, 99}); }
    void Bird_At(int column) { Tick({0, 99, 0, column}); }
    void Quiet_1() { Tick({0, 99, 99}); }

    float Hero_X() const { return m_pGame->Get_Hero()->getPositionX(); }
    engine::Node* Newest() const { return static_cast<engine::Node*>(m_pGame->m_pObjects->lastObject()); }

    bool m_bOwn_Spawner = false;
};

TEST_F(Game10Test, TiltSteersInEveryStateInsideTheBandButNothingIsCaughtBeforePlay) {
    m_pGame = Scene_Game_10::create();
    ASSERT_NE(m_pGame, nullptr);
    Before_Opening();
    m_Kit.runInScene(m_pGame);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_READY);

    const struct {
        double tilt;
        int frames;
        float x;
        float lean;
    } cases[] = {
        {0.5, 1, 255.f, 45.f},   // 0.5 g x 30 per frame, leaning 3 degrees per step
        {-0.2, 2, 243.f, -18.f},
        {-1.0, 20, 48.f, -90.f},  // held at 0.1 W
        {1.0, 40, 432.f, 90.f},   // held at 0.9 W
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        m_Kit.tilt(c.tilt, 0.0);
        m_Kit.frames(c.frames);
        EXPECT_FLOAT_EQ(Hero_X(), c.x);
        EXPECT_FLOAT_EQ(m_pGame->Get_Hero()->getRotation(), c.lean);
    }

    // A star straight at the hero during READY rises through him untaken.
    m_Kit.tilt(0.0, 0.0);
    m_pGame->Get_Hero()->setPositionX(m_pGame->Column_X(3));
    Star_At(3);
    m_Kit.seconds(3.1f);
    EXPECT_EQ(Plays(kStarSound), 0);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 0u);
}

TEST_F(Game10Test, StarScoresAndBirdStunsOrCostsTheShieldOnly) {
    Start();
    EXPECT_FLOAT_EQ(m_pGame->Column_X(3), Hero_X());
    Star_At(3);
    m_Kit.seconds(1.9f);
    EXPECT_EQ(UI()->Get_Score(), 0);  // still below the catch square
    m_Kit.seconds(0.2f);
    EXPECT_EQ(UI()->Get_Score(), kBase);
    EXPECT_EQ(Plays(kStarSound), 1);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 0u);

    UI()->m_Fever_Stage = 1;
    const struct {
        int shields;
        bool stunned;
        int shield_sounds;
        int miss_sounds;
    } cases[] = {{1, false, 1, 0}, {0, true, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shields);
        UI()->m_Shield_Count = c.shields;
        Bird_At(3);
        ASSERT_EQ(Newest()->getTag(), Scene_Game_10::TAG_BIRD);
        m_Kit.seconds(2.1f);
        EXPECT_EQ(m_pGame->m_bStunned, c.stunned);
        EXPECT_EQ(UI()->m_Shield_Count, 0);
        EXPECT_EQ(Plays("SOUND_Item_shild.wav"), c.shield_sounds);
        EXPECT_EQ(Plays("SOUND_miss.wav"), c.miss_sounds);
        EXPECT_EQ(m_pGame->m_pObjects->count(), 0u);
    }
    EXPECT_EQ(Plays("SOUND_west_hit.wav"), 2);

    // Stunned: the hero spins and blinks, and a star passes through him.
    const float turn = m_pGame->Get_Hero()->getRotation();
    m_Kit.frame();
    EXPECT_FLOAT_EQ(m_pGame->Get_Hero()->getRotation(), turn + 15.f);
    Tick({3, 0, 9999, 99});  // a stage-1 star in column 3, stun tick 1
    EXPECT_FALSE(m_pGame->Get_Hero()->isVisible());
    m_Kit.seconds(2.9f);  // past him and out of reach
    EXPECT_EQ(Plays(kStarSound), 1);
    for (int t = 2; t <= 5; ++t) Quiet_1();
    EXPECT_TRUE(m_pGame->m_bStunned);
    Quiet_1();  // the sixth tick ends the stun
    EXPECT_FALSE(m_pGame->m_bStunned);
    EXPECT_TRUE(m_pGame->Get_Hero()->isVisible());
    Tick({3, 0, 9999, 99});
    m_Kit.seconds(2.1f);
    EXPECT_EQ(Plays(kStarSound), 2);
}

TEST_F(Game10Test, MagnetPullsStarsAboveTheLineFromAnyColumnIgnoresBirdsAndLastsFifteenTicks) {
    Start();
    Tick({3, 0, 50});  // a draw at the chance gives the magnet
    ASSERT_EQ(Newest()->getTag(), Scene_Game_10::TAG_MAGNET_STAR);
    m_Kit.seconds(2.1f);
    ASSERT_TRUE(m_pGame->m_bMagnet);
    EXPECT_EQ(UI()->Get_Score(), 0);  // not a star
    EXPECT_NE(m_pGame->Get_Hero()->getChildByTag(Scene_Game_10::TAG_MARKER), nullptr);
    EXPECT_EQ(Plays("SOUND_item_auto.wav"), 1);
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    Star_At(0);  // magnet tick 1, far from the hero
    m_Kit.seconds(1.3f);
    EXPECT_EQ(Plays(kStarSound), 0);  // still below 0.4 H
    m_Kit.seconds(0.1f);
    EXPECT_EQ(Plays(kStarSound), 1);
    EXPECT_EQ(UI()->Get_Score(), kBase);

    UI()->m_Fever_Stage = 1;
    Bird_At(3);  // tick 2
    m_Kit.seconds(2.1f);
    EXPECT_FALSE(m_pGame->m_bStunned);
    EXPECT_EQ(Plays("SOUND_miss.wav"), 0);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 1u);  // passes by

    for (int t = 3; t < 15; ++t) Quiet_1();
    EXPECT_TRUE(m_pGame->m_bMagnet);
    Quiet_1();
    EXPECT_FALSE(m_pGame->m_bMagnet);
    EXPECT_EQ(m_pGame->Get_Hero()->getChildByTag(Scene_Game_10::TAG_MARKER), nullptr);
}

TEST_F(Game10Test, MagnetComesOnlyWithOrdinaryStarsAtOrBelowTheChance) {
    Start();
    const struct {
        int stage;
        std::vector<long> draws;
        int tag;
    } cases[] = {
        {0, {3, 0, 51}, Scene_Game_10::TAG_STAR},
        {0, {3, 0, 0}, Scene_Game_10::TAG_MAGNET_STAR},
        {1, {3, 0, 50, 99}, Scene_Game_10::TAG_MAGNET_STAR},
        {2, {3, 0, 99}, Scene_Game_10::TAG_STAR},  // stage 2 draws no magnet: the 0 brings a bird
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        UI()->m_Fever_Stage = c.stage;
        const size_t before = m_pGame->m_pObjects->count();
        Tick(c.draws);
        EXPECT_EQ(m_pGame->m_pObjects->at<engine::Node>(before)->getTag(), c.tag);
        EXPECT_EQ(static_cast<engine::Node*>(m_pGame->m_pBonus_Stars->lastObject())->getTag(),
                  Scene_Game_10::TAG_BONUS_STAR);
    }
}

TEST_F(Game10Test, BonusStreamSwingsAcrossTheColumns) {
    Start();
    const struct {
        int tick;
        int first;
    } cases[] = {{0, 2}, {1, 2}, {5, 4}, {11, 2}, {13, 1}, {16, 0}, {21, 2}, {26, 4}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        for (; n <= c.tick; ++n) {
            m_Kit.seconds(0.2f);
            Quiet_0();
        }
        const auto& stars = m_pGame->m_pBonus_Stars->objects();
        ASSERT_GE(stars.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const auto* s = static_cast<engine::Node*>(stars[stars.size() - 3 + k]);
            EXPECT_FLOAT_EQ(s->getPositionX(), m_pGame->Column_X(c.first + k));
            EXPECT_FALSE(s->isVisible());
        }
    }
}

TEST_F(Game10Test, BonusTimeCatchesOnlyTheStreamAndEndsBackInOrdinaryPlay) {
    Start();
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[Scene_Game_10::GAME_ID][s] = 1;
    Star_At(3);  // the stream (hidden) and an ordinary star (shown)
    for (int s = 0; s < 3; ++s) UI()->Set_Score(0, 0.f, 0.f, 0.1f);
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    ASSERT_TRUE(m_pGame->m_bBonus_Mode);
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[Scene_Game_10::GAME_ID][s] = 100;
    EXPECT_FALSE(m_pGame->m_pObjects->at<engine::Node>(0)->isVisible());
    for (engine::Ref* r : m_pGame->m_pBonus_Stars->objects()) EXPECT_TRUE(static_cast<engine::Node*>(r)->isVisible());
    const float targets = UI()->m_fBonus_Target;

    // The stream's middle star is taken; the hidden star beside it is not.
    m_Kit.seconds(2.1f);
    EXPECT_EQ(Plays(kStarSound), 1);
    EXPECT_EQ(UI()->m_fBonus_Target, targets - 1.f);
    EXPECT_EQ(UI()->m_fBonus_Select, targets - 1.f);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 1u);
    m_Kit.seconds(1.f);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 0u);

    // The last target ends bonus time; an ordinary star rising hidden beside
    // it shows again and is taken at once.
    UI()->m_fBonus_Target = UI()->m_fBonus_Select = 1.f;
    Star_At(3);
    EXPECT_FALSE(m_pGame->m_pObjects->at<engine::Node>(0)->isVisible());
    m_Kit.seconds(2.1f);
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    EXPECT_FALSE(m_pGame->m_bBonus_Mode);
    EXPECT_EQ(Plays(kStarSound), 3);
    EXPECT_EQ(m_pGame->m_pObjects->count(), 0u);
    for (engine::Ref* r : m_pGame->m_pBonus_Stars->objects()) EXPECT_FALSE(static_cast<engine::Node*>(r)->isVisible());
}

TEST_F(Game10Test, WithoutItsParameterRowStarsScoreNothingAndNoMagnetComes) {
    g_Info.m_MG_PARAM_Count = Scene_Game_10::GAME_ID;  // the table ends before row 10
    Start();
    Tick({3, 0, 0});
    EXPECT_EQ(Newest()->getTag(), Scene_Game_10::TAG_STAR);
    m_Kit.seconds(2.1f);
    EXPECT_EQ(Plays(kStarSound), 1);
    EXPECT_EQ(UI()->Get_Score(), 0);
}

TEST_F(Game10Test, RisersLeaveTheScreenAndTheGameEndsForTheTipScreen) {
    m_bOwn_Spawner = true;
    Start();
    UI()->Set_Time(40.f);
    size_t most = 0;
    for (int s = 0; s < 20; ++s) {
        m_Kit.tilt(s % 2 ? 0.6 : -0.6, 0.0);
        m_Kit.seconds(1.f);
        most = std::max(most, m_pGame->m_pObjects->count() + m_pGame->m_pBonus_Stars->count());
    }
    // 15 ticks rise at once: three stream stars and at most two others each.
    EXPECT_LE(most, 15u * 5u);
    EXPECT_GT(Plays(kStarSound), 0);
    Expect_Game_End(Scene_Game_10::GAME_ID);
}

}  // namespace
