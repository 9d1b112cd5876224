// The swimmer game on its frame: touches that kick the hero up against
// gravity, star columns and fish waves from the spawners with scripted draws,
// the miss protocol and the blink, the magnet and its rings, big fish that
// follow and dash, bonus time, and the end, on the fake clock.
#include "Scene_Game_14.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MG14_Fish.h"
#include "MG14_Star.h"
#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "game_04_05_fixture.h"

namespace {

using game_test::Plays;
using G = Scene_Game_14;

const int kBase = 100;
const float kH = 800.f;
const float kFloor = 0.15f * kH;
const float kKick = 0.005f * kH;
const float kGravity = 0.00017f * kH;

// Draws of one star call: no big fish, a column from row k, the magnet on the
// star given (-1: none).
std::vector<long> Column(int k, int magnet = -1) {
    std::vector<long> d = {9999, k};
    for (int i = 0; i < 3; ++i) {
        d.push_back(0);                       // drawn, not used
        d.push_back(i == magnet ? 0 : 9999);  // the magnet draw
    }
    for (int i = 3; i < 7; ++i) d.push_back(0);
    return d;
}

// Draws of one fish call: a small fish in each lane given (stage 0), none
// medium, and n big fish with their lanes and sides.
std::vector<long> Wave(const std::vector<int>& smallLanes, const std::vector<long>& big = {}) {
    std::vector<long> d;
    for (int i = 0; i < 4; ++i) {
        d.push_back(std::count(smallLanes.begin(), smallLanes.end(), i) ? 0 : 9999);
        d.push_back(0);  // 5.0 s across
    }
    for (int i = 0; i < 4; ++i) {
        d.push_back(9999);
        d.push_back(0);
    }
    d.push_back(0);  // drawn, not used
    d.push_back(static_cast<long>(big.size() / 2));
    d.insert(d.end(), big.begin(), big.end());
    return d;
}

// Draws of one fish call: no small fish, a medium draw a with time draw b in
// one lane only, no big fish.
std::vector<long> Medium_Wave(int lane, long a, long b) {
    std::vector<long> d(18, 0);  // pairs of (a, b) draws: small fish, medium fish; then two for the big fish
    for (int i = 0; i < 4; ++i) {
        d[2 * i] = 9999;
        d[8 + 2 * i] = i == lane ? a : 9999;
        d[9 + 2 * i] = i == lane ? b : 0;
    }
    return d;
}

class Game14Test : public game_test::Game_Fixture<Scene_Game_14> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 50);  // magnet chance out of 10001
    }
    void TearDown() override {
        QV_Random_Script({});
        Game_Fixture::TearDown();
    }
    // The spawners run only when a test calls them, with the draws it gives.
    void Before_Opening() override {
        if (m_bOwn_Timers) return;
        m_pGame->unschedule(&G::MG14_FishSet);
        m_pGame->unschedule(&G::MG14_StarSet);
        m_pGame->unschedule(&G::MG14_BonusStarSet);
    }
    void Play() {
        Start();
        for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[G::GAME_ID][s] = 1000;
        m_Kit.seconds(2.f);  // the first column has drifted off; the hero rests on the floor
        ASSERT_FLOAT_EQ(Hero_Y(), kFloor);
        if (!m_bOwn_Timers) {
            ASSERT_EQ(m_pGame->m_pStars->count(), 0u);
        }
        engine::SoundEngine::instance().reset();
        UI()->m_Combo = 0;
        m_Score = UI()->Get_Score();
        m_Hits = UI()->m_Fever_Count;
    }
    void Stars(const std::vector<long>& draws) {
        QV_Random_Script(draws);
        m_pGame->MG14_StarSet();
    }
    void Fish(const std::vector<long>& draws) {
        QV_Random_Script(draws);
        m_pGame->MG14_FishSet();
    }
    float Hero_Y() const { return m_pGame->Get_Hero()->getPositionY(); }
    void Touch() {
        m_Kit.touchDown(240.f, 400.f);
        m_Kit.touchUp(240.f, 400.f);
    }
    MG14_Fish* Fish_At(std::size_t i) const { return m_pGame->m_pFish->at<MG14_Fish>(i); }
    int Gained() const { return UI()->Get_Score() - m_Score; }
    int Hits() const { return UI()->m_Fever_Count - m_Hits; }

    bool m_bOwn_Timers = false;
    int m_Score = 0;
    int m_Hits = 0;
};

TEST_F(Game14Test, ATouchKicksTheHeroUpAtOneSpeedAndGravityPullsHimDownBetweenFloorAndCeiling) {
    m_pGame = G::create();
    ASSERT_NE(m_pGame, nullptr);
    Before_Opening();
    m_Kit.runInScene(m_pGame);
    Touch();  // before play: nothing
    m_Kit.frames(30);
    EXPECT_FLOAT_EQ(Hero_Y(), kH / 1.4f);
    EXPECT_FALSE(m_pGame->m_bTouching);
    m_Kit.seconds(3.7f);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);

    const struct {
        const char* name;
        float from;
        float rise;
        int taps;  // one at the start of each of the first frames
        int frames;
        float to;
    } cases[] = {
        {"one kick", 400.f, 0.f, 1, 1, 400.f + kKick - kGravity},
        {"a kick then gravity", 400.f, 0.f, 1, 10, 400.f + 10 * kKick - 55 * kGravity},
        {"rapid taps do not add up", 400.f, 0.f, 3, 3, 400.f + 3 * (kKick - kGravity)},
        {"held on the floor", 200.f, 0.f, 0, 60, kFloor},
        {"a kick from the floor after a long rest", kFloor, -8.f, 1, 1, kFloor + kKick - kGravity},
        {"held under the ceiling", 620.f, 0.f, 1, 5, 0.78f * kH},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        m_pGame->Get_Hero()->setPositionY(k.from);
        m_pGame->m_fRise = k.rise;
        for (int f = 0; f < k.frames; ++f) {
            if (f < k.taps) Touch();
            m_Kit.frame();
        }
        EXPECT_NEAR(Hero_Y(), k.to, 0.01f);
    }
    m_Kit.touchDown(240.f, 400.f);
    EXPECT_TRUE(m_pGame->m_bTouching);
    m_Kit.touchUp(240.f, 400.f);
    EXPECT_FALSE(m_pGame->m_bTouching);
}

TEST_F(Game14Test, AColumnOfThreeDriftsInAndTheStarsItTouchesScoreOneAFrame) {
    Play();
    Stars(Column(0));
    ASSERT_EQ(m_pGame->m_pStars->count(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto* s = m_pGame->m_pStars->at<MG14_Star>(i);
        EXPECT_EQ(s->getPosition(), engine::Point(480.f, kFloor + 0.09f * kH * i));
        EXPECT_EQ(s->m_Kind, MG14_Star::KIND_STAR);
    }
    m_Kit.frames(47);
    EXPECT_EQ(Hits(), 0);
    EXPECT_NEAR(m_pGame->m_pStars->at<MG14_Star>(0)->getPositionX(), 480.f - 47 * 0.012f * 480.f, 0.01f);
    m_Kit.frame();  // the lowest star meets the hero
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(Gained(), kBase);
    m_Kit.frame();  // the second grazes his head, the next frame
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(m_pGame->m_pStars->count(), 1u);
    m_Kit.frames(40);  // the third passes above him and leaves the screen
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(m_pGame->m_pStars->count(), 0u);
}

TEST_F(Game14Test, AFishHitIsAMissThatAShieldTakesAndTheBlinkKeepsTheHeroUntouchable) {
    const struct {
        const char* name;
        int shields;
        int misses, shield_sounds;
        bool hurt_frame;
        int state_at_blink_end;
    } cases[] = {
        {"no shield", 0, 1, 0, true, Scene_Game_UI::STATE_PLAYING},
        {"a shield", 1, 0, 1, false, Scene_Game_UI::STATE_PLAYING},
        {"the blink ends during the offer", 0, 1, 0, true, Scene_Game_UI::STATE_TIME_ADD},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play();
        UI()->m_Shield_Count = k.shields;
        Fish(Wave({0}));
        Fish(Wave({0}));  // a second one right behind the first
        ASSERT_EQ(m_pGame->m_pFish->count(), 2u);
        MG14_Fish* first = Fish_At(0);
        MG14_Fish* second = Fish_At(1);
        m_Kit.seconds(2.8f);
        EXPECT_FALSE(m_pGame->m_bHurt);
        UI()->m_Combo = 4;  // a running combo
        UI()->m_fCombo_Time = 1.5f;
        m_Kit.seconds(0.1f);
        ASSERT_TRUE(m_pGame->m_bHurt);
        EXPECT_EQ(Plays("SOUND_miss.wav"), k.misses);
        EXPECT_EQ(Plays("SOUND_Item_shild.wav"), k.shield_sounds);
        EXPECT_EQ(UI()->m_Combo, k.shields ? 4 : 0);
        EXPECT_EQ(first->m_Kind, MG14_Fish::KIND_HIT);
        EXPECT_EQ(second->m_Kind, MG14_Fish::KIND_CROSSING);  // the blink spares the hero
        EXPECT_EQ(m_pGame->Get_Hero()->getTextureRect().origin.x == 792.f, k.hurt_frame);
        EXPECT_EQ(m_pGame->Get_Hero()->getActionByTag(G::ACTION_SWIM), nullptr);
        const float y = first->getPositionY();
        m_Kit.seconds(0.3f);
        EXPECT_GT(first->getPositionY(), y);  // knocked up and away
        UI()->m_Game_State = k.state_at_blink_end;
        m_Kit.seconds(0.5f);
        EXPECT_FALSE(m_pGame->m_bHurt);
        UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
        EXPECT_LT(m_pGame->Get_Hero()->getTextureRect().origin.x, 792.f);  // swimming again
        EXPECT_NE(m_pGame->Get_Hero()->getActionByTag(G::ACTION_SWIM), nullptr);
        EXPECT_EQ(m_pGame->Get_Hero()->getOpacity(), 255);
        EXPECT_EQ(Plays("SOUND_miss.wav"), k.misses);
        EXPECT_EQ(UI()->m_Shield_Count, 0);
        EXPECT_EQ(Hits(), 0);
        m_Kit.seconds(5.f);  // both are off the screen, and gone
        EXPECT_EQ(m_pGame->m_pFish->count(), 0u);

        // Unhurt, the next fish counts again.
        Fish(Wave({0}));
        m_Kit.seconds(3.f);
        EXPECT_TRUE(m_pGame->m_bHurt);
        Expect_Game_End(G::GAME_ID);
    }
}

TEST_F(Game14Test, TheMagnetPullsNearStarsInForDoubleAndItsRingsSwitchItOffUnlessItIsTakenAgain) {
    Play();
    Stars(Column(0, 0));  // the lowest star is the magnet
    EXPECT_EQ(m_pGame->m_pStars->at<MG14_Star>(0)->m_Kind, MG14_Star::KIND_MAGNET);
    m_Kit.frames(48);
    ASSERT_TRUE(m_pGame->m_bMagnet);
    EXPECT_EQ(Plays("SOUND_item_auto.wav"), 1);
    EXPECT_EQ(Hits(), 1);  // the second star touches him the same frame
    m_Kit.seconds(0.3f);   // the third, near enough, is pulled in
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(m_pGame->m_pStars->count(), 0u);
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    // A column higher up: only its lowest star is inside the magnet's box.
    UI()->m_Combo = 0;
    m_Score = UI()->Get_Score();
    Stars(Column(3));
    m_Kit.seconds(0.7f);
    EXPECT_EQ(Gained(), 2 * kBase);
    EXPECT_EQ(m_pGame->m_pStars->count(), 2u);

    // Fifteen rings end about 3.6 s after the take; a second take starts the count again.
    m_Kit.seconds(1.f);
    EXPECT_TRUE(m_pGame->m_bMagnet);
    EXPECT_GT(m_pGame->m_Ring_Count, 0);
    Stars(Column(0, 0));
    m_Kit.frames(48);
    EXPECT_EQ(m_pGame->m_Ring_Count, 0);
    m_Kit.seconds(3.f);
    EXPECT_TRUE(m_pGame->m_bMagnet);
    m_Kit.seconds(1.f);
    EXPECT_FALSE(m_pGame->m_bMagnet);
    m_Kit.seconds(1.f);
    EXPECT_EQ(m_pGame->m_pRings->count(), 0u);
    Settle();
    EXPECT_EQ(Trend_Requests(), 2);
}

TEST_F(Game14Test, BonusTimeSendsTheFishAndMagnetsAwayAndStreamsBonusStarsThatCountAsTargets) {
    Play();
    Fish(Wave({1, 2}));
    Stars(Column(3, 1));
    UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
    UI()->m_fBonus_Target = UI()->m_fBonus_Select = 50.f;
    m_Kit.frame();
    EXPECT_EQ(m_pGame->m_pFish->count(), 0u);
    ASSERT_EQ(m_pGame->m_pStars->count(), 2u);  // the magnet went, the stars stay
    for (engine::Ref* r : m_pGame->m_pStars->objects()) EXPECT_EQ(static_cast<MG14_Star*>(r)->m_Kind, 0);
    m_Kit.frames(30);  // they have passed high above the hero
    m_Score = UI()->Get_Score();

    Stars(Column(0));  // no ordinary stars in bonus time
    Fish(Wave({0}));   // nor fish
    EXPECT_EQ(m_pGame->m_pFish->count(), 0u);
    const std::size_t before = m_pGame->m_pStars->count();
    QV_Random_Script({0, 0, 0, 0, 0, 0});
    m_pGame->MG14_BonusStarSet();
    ASSERT_EQ(m_pGame->m_pStars->count(), before + 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_pGame->m_pStars->at<MG14_Star>(before + i)->getPosition(),
                  engine::Point(480.f, kFloor + 0.09f * kH * i));
    }
    m_Kit.frames(24);  // twice the drift: here in half the frames
    EXPECT_EQ(UI()->m_fBonus_Target, 49.f);
    EXPECT_EQ(UI()->m_fBonus_Select, 49.f);
    EXPECT_EQ(Gained(), 4 * kBase);  // bonus time's rate
    m_Kit.frame();
    EXPECT_EQ(UI()->m_fBonus_Target, 48.f);

    UI()->m_Fever_Stage = 0;
    m_Kit.frame();
    EXPECT_FALSE(m_pGame->m_bBonus_Cleared);
}

TEST_F(Game14Test, AMediumFishComesInStagesOneAndTwoOnADrawBelowThreeThousandWithItsOwnCrossingTime) {
    const struct {
        int stage;
        bool armed;
        int lane;
        long a, b;
        float time;  // 0: no fish
    } cases[] = {
        {1, false, 1, 2999, 1, 3.5f}, {2, false, 2, 0, 2, 3.1f},   {1, false, 3, 0, 4, 3.f},
        {2, false, 0, 0, 0, 5.f},     {1, false, 1, 3000, 1, 0.f}, {0, false, 1, 0, 1, 0.f},
        {3, false, 1, 0, 1, 0.f},     {2, true, 1, 0, 1, 0.f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << k.stage << " armed " << k.armed << " a " << k.a);
        Play();
        UI()->m_Fever_Stage = k.stage;
        m_pGame->m_bBig_Armed = k.armed;
        Fish(Medium_Wave(k.lane, k.a, k.b));
        if (k.time == 0.f) {
            EXPECT_EQ(m_pGame->m_pFish->count(), 0u);
            continue;
        }
        ASSERT_EQ(m_pGame->m_pFish->count(), 1u);
        MG14_Fish* f = Fish_At(0);
        EXPECT_EQ(f->getPictureName(), "MG_15_Fish_02(133x84).png");
        EXPECT_EQ(f->getTextureRect().size, engine::Size(133, 84));
        EXPECT_FLOAT_EQ(f->getScaleX(), 0.9f);
        EXPECT_EQ(f->m_Kind, MG14_Fish::KIND_CROSSING);
        EXPECT_FLOAT_EQ(f->getPositionX(), 720.f);
        EXPECT_NEAR(f->getPositionY(), (0.13f + 0.2f * k.lane) * kH, 0.01f);
        m_Kit.seconds(0.5f * k.time);  // half of its 2 W
        EXPECT_NEAR(f->getPositionX(), 240.f, 1.f);
    }
}

TEST_F(Game14Test, BigFishStopInFrontOfTheHeroFollowHisHeightForFiftyFiveStepsAndDash) {
    const struct {
        const char* name;
        long lane, side;
        float start, end;
    } cases[] = {
        {"from above him", 2, 0, 0.49f * kH, 0.49f * kH - 55 * 0.004f * kH},
        {"from below the window, never seen", 5, 1, -kH, -kH + 55 * 0.004f * kH},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play();
        UI()->m_Fever_Stage = 2;
        m_pGame->m_bBig_Armed = true;
        Fish(Wave({0}, {k.lane, k.side}));  // small fish come in stage 0 only; armed, no medium ones
        ASSERT_EQ(m_pGame->m_pFish->count(), 1u);
        EXPECT_FALSE(m_pGame->m_bBig_Armed);
        MG14_Fish* big = Fish_At(0);
        EXPECT_EQ(big->m_Kind, MG14_Fish::KIND_BIG);
        EXPECT_EQ(big->getPosition(), engine::Point(720.f, k.start));
        m_Kit.seconds(1.27f);
        EXPECT_TRUE(big->m_bFollowing);
        EXPECT_NEAR(big->getPositionX(), 720.f - 80.f - 240.f, 0.01f);
        m_Kit.frames(56);
        EXPECT_EQ(big->m_Follow_Steps, G::FOLLOW_STEPS);
        EXPECT_FALSE(big->m_bFollowing);
        EXPECT_NEAR(big->getPositionY(), k.end, 0.05f);
        EXPECT_NE(engine::TestKit::findByPicture(m_pGame->Get_Play_Layer(), "MG_15_Ef_01(54x66).png"), nullptr);
        m_Kit.seconds(2.2f);  // the dash ends off the screen
        EXPECT_EQ(m_pGame->m_pFish->count(), 0u);
        EXPECT_EQ(engine::TestKit::findByPicture(m_pGame->Get_Play_Layer(), "MG_15_Ef_01(54x66).png"), nullptr);
        EXPECT_FALSE(m_pGame->m_bHurt);
        Expect_Game_End(G::GAME_ID);
    }
}

TEST_F(Game14Test, WithoutItsParameterRowStarsScoreNothingAndNoMagnetComes) {
    g_Info.m_MG_PARAM_Count = G::GAME_ID;  // the table ends before row 14
    Play();
    Stars(Column(0, 0));
    EXPECT_EQ(m_pGame->m_pStars->at<MG14_Star>(0)->m_Kind, MG14_Star::KIND_STAR);
    m_Kit.frames(50);
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(Gained(), 0);
    EXPECT_FALSE(m_pGame->m_bMagnet);
}

TEST_F(Game14Test, WhatLeavesTheScreenIsFreedAndTheGameEndsForTheTipScreenWithItsScore) {
    m_bOwn_Timers = true;
    Play();
    Scene_Game_UI* ui = UI();
    ui->retain();  // to read the final score after the game has gone
    UI()->Set_Time(40.f);
    std::size_t stars = 0, fish = 0;
    for (int s = 0; s < 30; ++s) {
        UI()->m_Fever_Stage = s / 10;  // ten seconds in each of stages 0-2
        for (int f = 0; f < 60; ++f) {
            if (f % 20 == 0) Touch();
            m_Kit.frame();
            stars = std::max(stars, m_pGame->m_pStars->count());
            fish = std::max(fish, m_pGame->m_pFish->count());
        }
    }
    // Four columns at most cross the screen at once; fish live for their crossing.
    EXPECT_LE(stars, 15u);
    EXPECT_LE(fish, 12u);
    EXPECT_GT(UI()->Get_Score(), 0);
    Expect_Game_End(G::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), ui->Get_Score());
    ui->release();
}

}  // namespace
