// The platform jumper on its frame: tilt wrapping, the jump cycle with its
// landings and star takes, scrolls and the platforms each stage makes, the
// spring launch, misses and the end, on the fake clock.
#include "Scene_Game_11.h"

#include <gtest/gtest.h>

#include "MG11_FlatForm.h"
#include "MG11_Star.h"
#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "game_04_05_fixture.h"

namespace {

using game_test::Plays;

const int kBase = 100;
const float W = 480.f;
const float H = 800.f;

class Game11Test : public game_test::Game_Fixture<Scene_Game_11> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 50);  // spring chance out of 10000
    }
    // The spring draw runs only when a test calls it.
    void Before_Opening() override {
        if (!m_bOwn_Timers) m_pGame->unschedule(&Scene_Game_11::updateCheckSpring);
    }
    // A game in READY whose start platforms carry stars only where stars[k] is set
    // (three slots per platform, lowest platform first).
    void Ready(const std::vector<long>& stars = std::vector<long>(15, 0)) {
        QV_Random_Script(stars);
        m_pGame = Scene_Game_11::create();
        ASSERT_NE(m_pGame, nullptr);
        Before_Opening();
        m_Kit.runInScene(m_pGame);
    }
    void Play_From(float heroX, const std::vector<long>& stars = std::vector<long>(15, 0)) {
        Ready(stars);
        m_pGame->Get_Hero()->setPositionX(heroX);
        m_Kit.seconds(3.7f);
        ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    // Frames until cond holds, at most maxSeconds; whether it held.
    template <class Cond>
    bool Until(Cond cond, float maxSeconds) {
        return game_test_fixture::Seconds_Until(m_Kit, cond, maxSeconds);
    }
    // The hero and his foot box at once (the box follows him at the end of each frame).
    void Put_Hero(float x, float y) {
        Hero()->setPosition(x, y);
        m_pGame->Get_Foot()->setPosition(x, y + 0.005f * H);
    }
    // A still hero at (x, y) in bonus time, his boxes on him, nothing pending.
    void Still_Magnet_Hero(float x, float y) {
        Hero()->stopAllActions();
        m_pGame->stopAllActions();
        m_pGame->m_bLanding_Test = false;
        m_pGame->m_bLanded_Once = true;
        UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
        Put_Hero(x, y);
        m_Kit.frame();
    }
    // A star of the game's own picture and size standing at (x, y).
    MG11_Star* Star_At(float x, float y) {
        MG11_Star* star = MG11_Star::createStar();
        star->initWithTexture(m_pGame->m_pTex_Star, engine::Rect(0, 0, 62, 62));
        star->setAnchorPoint(engine::Point(0.5f, 0));
        star->setScale(0.5f);
        star->setPosition(x, y);
        m_pGame->Get_Play_Layer()->addChild(star, 2);
        m_pGame->m_pStars->addObject(star);
        return star;
    }
    MG11_FlatForm* P(int i) const { return m_pGame->Platform(i); }
    int Platforms() const { return static_cast<int>(m_pGame->m_pPlatforms->count()); }
    engine::Sprite* Hero() const { return m_pGame->Get_Hero(); }

    bool m_bOwn_Timers = false;
};

TEST_F(Game11Test, TiltWrapsTheHeroFromOneEdgeToTheOtherAndHeFacesHisWay) {
    Ready();
    ASSERT_FLOAT_EQ(Hero()->getPositionX(), W);
    const struct {
        double tilt;
        int frames;
        float x;
        bool flip;
    } cases[] = {
        {0.5, 1, 0.f, false},     // past the right edge: the left edge
        {0.5, 2, 30.f, true},     // 0.5 g x 30 a frame, facing right
        {-0.5, 1, 15.f, false},
        {-0.5, 1, 0.f, false},
        {-0.5, 1, W, true},       // past the left edge: the right edge, which is "further right"
        {-0.5, 1, W - 15.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        m_Kit.tilt(c.tilt, 0.0);
        m_Kit.frames(c.frames);
        EXPECT_FLOAT_EQ(Hero()->getPositionX(), c.x);
        EXPECT_EQ(Hero()->isFlipX(), c.flip);
    }
    EXPECT_FALSE(Hero()->isVisible());  // READY: hidden, no jump
}

TEST_F(Game11Test, HeroBouncesUntilHisFirstLandingTakesStarsWithHisFeetAndTheWorldScrolls) {
    std::vector<long> stars(15, 0);
    stars[4] = 9999;  // the centre slot of the second platform
    Play_From(0.125f * W, stars);
    ASSERT_TRUE(Hero()->isVisible());
    ASSERT_EQ(m_pGame->m_pStars->count(), 1u);
    ASSERT_TRUE(Until([this] { return m_pGame->m_bLanded_Once; }, 3.f));
    EXPECT_FLOAT_EQ(Hero()->getPositionY(), 0.14f * H - 0.012f * H);
    EXPECT_EQ(UI()->Get_Score(), 0);

    // Steered over the second platform during the next jump: the star at its
    // top is taken on the way down, then he lands there and the world scrolls.
    m_Kit.seconds(0.1f);
    m_Kit.tilt(1.0, 0.0);
    m_Kit.frames(4);
    m_Kit.tilt(0.0, 0.0);
    ASSERT_FLOAT_EQ(Hero()->getPositionX(), 0.375f * W);
    ASSERT_TRUE(Until([this] { return UI()->Get_Score() > 0; }, 2.f));
    EXPECT_EQ(UI()->Get_Score(), kBase);
    EXPECT_EQ(m_pGame->m_pStars->count(), 0u);
    ASSERT_TRUE(Until([this] { return m_pGame->m_fScroll_Offset > 0.f; }, 2.f));
    EXPECT_FLOAT_EQ(m_pGame->m_fScroll_Offset, 0.14f * H);
    m_Kit.seconds(0.1f);
    EXPECT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS);
    EXPECT_FLOAT_EQ(P(4)->getPositionY(), 0.84f * H);
    EXPECT_FLOAT_EQ(P(0)->getPositionY(), 0.28f * H);
    m_Kit.seconds(0.5f);
    EXPECT_FALSE(m_pGame->m_bScroll_Running);
    EXPECT_TRUE(m_pGame->m_bDead_Point);
    EXPECT_FLOAT_EQ(m_pGame->Get_Play_Layer()->getPositionY(), -0.14f * H);
}

TEST_F(Game11Test, NewPlatformsFollowTheStageAndTheirRoleInTheScroll) {
    const struct {
        const char* name;
        int stage;
        bool pending;
        bool twice;               // hero above entry 3: two platforms
        std::vector<long> draws;  // leg, columns, directions and star slots in the order made
        int added_platforms;      // right after the call
        std::vector<bool> gone;   // of the new platforms
        std::vector<bool> moving;
        int added_stars;
        int added_springs;
    } cases[] = {
        {"stage 0 pair, second column drawn again", 0, false, true, {0, 2, 0, 0, 0, 2, 2, 1, 9999, 0, 0}, 2,
         {false, false}, {false, false}, 2, 0},
        {"stage 2 pair: moving then gap", 2, false, true, {1, 0, 0, 0, 0, 0, 3}, 2, {false, true}, {true, false}, 1, 0},
        {"stage 1 single with a pending spring", 1, true, false, {0, 1, 9999, 9999, 9999, 9999}, 1, {false}, {true}, 0,
         1},
        {"stage 3 pair: wide then wide gap", 3, false, true, {0, 1, 2}, 2, {false, true}, {false, false}, 12, 0},
        {"stage 0 pair with a pending spring", 0, true, true, {0, 0, 9999, 9999, 9999, 3, 9999, 0, 0}, 2,
         {false, false}, {false, false}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        UI()->m_Fever_Stage = c.stage;
        m_pGame->m_bSpring_Pending = c.pending;
        Hero()->setPositionY((c.twice ? P(3) : P(2))->getPositionY() + 1.f);
        const float y4 = P(4)->getPositionY();
        const size_t stars = m_pGame->m_pStars->count();
        QV_Random_Script(c.draws);
        m_pGame->MG11_ScrollingScene();
        ASSERT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS + c.added_platforms);
        for (int k = 0; k < c.added_platforms; ++k) {
            MG11_FlatForm* p = P(Scene_Game_11::LIST_LEVELS + k);
            EXPECT_FLOAT_EQ(p->getPositionY(), y4 + (k + 1) * 0.14f * H) << k;
            EXPECT_EQ(p->m_bGone, c.gone[k]) << k;
            EXPECT_EQ(p->isVisible(), !c.gone[k]) << k;
            EXPECT_EQ(p->numberOfRunningActions() > 0, c.moving[k]) << k;
        }
        if (c.added_platforms == 2 && c.stage != 3) {
            EXPECT_NE(P(5)->getPositionX(), P(6)->getPositionX());
        }
        EXPECT_EQ(m_pGame->m_pStars->count(), stars + c.added_stars);
        EXPECT_EQ(static_cast<int>(m_pGame->m_pSprings->count()), c.added_springs);
        EXPECT_FALSE(m_pGame->m_bSpring_Pending);
        EXPECT_TRUE(m_pGame->m_bScroll_Running);
        m_pGame->MG11_ScrollingScene();  // a scroll under way: nothing more
        EXPECT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS + c.added_platforms);
        m_Kit.seconds(0.25f);
        EXPECT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS);
    }
}

TEST_F(Game11Test, TheSecondPlatformOfAPairTakesTheOppositeFirstLeg) {
    const struct {
        const char* name;
        int stage;
        bool toggle;     // stage 2: the pair starts with a gap, whose draw still gives the direction
        long direction;  // the first platform's draw: at most 5000 sends its first leg right
        bool first_right;
    } cases[] = {
        {"stage 1, the first to the right", 1, false, 0, true},
        {"stage 1, the first to the left", 1, false, 9999, false},
        {"stage 2, a gap drawn to the right", 2, true, 5000, true},
        {"stage 2, a gap drawn to the left", 2, true, 5001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        UI()->m_Fever_Stage = c.stage;
        m_pGame->m_bStage2_Toggle = c.toggle;
        Hero()->setPositionY(P(3)->getPositionY() + 1.f);
        // Leg 3 s, columns 1 and 2, the direction, then the star slots (none: the centre star).
        if (c.stage == 1) {
            QV_Random_Script({0, 1, c.direction, 0, 0, 0, 2, 0, 0, 0});
        } else {
            QV_Random_Script({0, 1, c.direction, 2, 0, 0, 0});
        }
        m_pGame->MG11_ScrollingScene();
        ASSERT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS + 2);
        MG11_FlatForm* first = P(5);
        MG11_FlatForm* second = P(6);
        EXPECT_EQ(first->m_bGone, c.toggle);
        const float x1 = first->getPositionX();
        const float x2 = second->getPositionX();
        m_Kit.seconds(0.5f);
        if (!c.toggle) {
            EXPECT_EQ(first->getPositionX() > x1, c.first_right);
        }
        EXPECT_NE(second->getPositionX(), x2);
        EXPECT_EQ(second->getPositionX() > x2, !c.first_right);
    }
}

TEST_F(Game11Test, SpringLaunchesASuperJumpUpAColumnOfStarsAndScrollsThreeLevels) {
    Play_From(0.125f * W);
    ASSERT_TRUE(Until([this] { return m_pGame->m_bLanded_Once; }, 3.f));
    QV_Random_Script({0});
    m_pGame->updateCheckSpring(2.f);
    ASSERT_TRUE(m_pGame->m_bSpring_Pending);

    // The spring goes on the next single platform; the hero stands on it.
    Hero()->stopAllActions();
    m_pGame->stopAllActions();
    m_pGame->m_bScroll_Running = false;
    Hero()->setPositionY(P(2)->getPositionY() + 1.f);
    QV_Random_Script({0, 2, 0, 0, 0});
    m_pGame->MG11_ScrollingScene();
    ASSERT_EQ(m_pGame->m_pSprings->count(), 1u);
    m_Kit.seconds(0.8f);
    ASSERT_EQ(Platforms(), Scene_Game_11::LIST_LEVELS);
    engine::Node* spring = m_pGame->m_pSprings->at<engine::Node>(0);
    const float stars = static_cast<float>(m_pGame->m_pStars->count());
    // Coming down on the spring, above the platform's top, in the landing window.
    Put_Hero(spring->getPositionX(), spring->getPositionY() + 0.04f * H);
    m_pGame->m_bLanding_Test = true;
    const float top = P(4)->getPositionY();
    QV_Random_Script({1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    m_Kit.frame();

    EXPECT_TRUE(m_pGame->m_bSuper_Jump);
    EXPECT_FALSE(m_pGame->m_bLanding_Test);
    EXPECT_EQ(m_pGame->m_pSprings->count(), 0u);
    EXPECT_EQ(Plays("SOUND_spring.wav"), 1);
    EXPECT_GE(static_cast<float>(m_pGame->m_pStars->count()), stars + 10.f - 3.f);  // some may be taken at once
    const int n = Platforms();
    EXPECT_EQ(n, 7);
    EXPECT_FLOAT_EQ(P(n - 1)->getPositionY(), top + 0.42f * H);
    EXPECT_FLOAT_EQ(P(n - 1)->getPositionX(), P(n - 2)->getPositionX());  // the top two share a column
    EXPECT_FLOAT_EQ(P(n - 3)->getPositionX(), 0.375f * W);
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    m_Kit.seconds(1.f);
    EXPECT_FALSE(m_pGame->m_bSuper_Jump);
    EXPECT_EQ(m_pGame->m_Spring_Scroll_Count, 0);
    EXPECT_GT(UI()->Get_Score(), 0);  // stars of the column collected on the way up
    EXPECT_GE(m_pGame->m_fScroll_Offset, 0.56f * H);
}

TEST_F(Game11Test, AFallBelowTheLowestPlatformCostsTheShieldOrTheComboAndTheMissFaceStaysForTheBlink) {
    const struct {
        const char* name;
        int shields;
        bool armed;   // falling after a jump with the dead point armed: the near line counts
        float depth;  // of H below the lowest platform
        int shields_left, shield_sounds, miss_sounds, combo;
    } cases[] = {
        {"far, shield", 1, false, 0.6f, 0, 1, 0, 5},
        {"far, no shield", 0, false, 0.6f, 0, 0, 1, 0},
        {"near and far in one frame, one shield", 1, true, 0.6f, 0, 1, 1, 0},
        {"near only, armed", 0, true, 0.3f, 0, 0, 1, 0},
        {"near line unarmed", 1, false, 0.3f, 1, 0, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SoundEngine::instance().reset();
        Play_From(0.125f * W);
        ASSERT_TRUE(Until([this] { return m_pGame->m_bLanded_Once; }, 3.f));
        UI()->m_Shield_Count = c.shields;
        UI()->m_Combo = 5;
        UI()->m_fCombo_Time = 10.f;
        m_pGame->m_bFalling_Test = m_pGame->m_bDead_Point = c.armed;
        const size_t actions = Hero()->numberOfRunningActions();
        Put_Hero(Hero()->getPositionX(), P(0)->getPositionY() - c.depth * H);  // past what one frame of a rise makes up
        m_Kit.frame();
        EXPECT_EQ(UI()->m_Shield_Count, c.shields_left);
        EXPECT_EQ(UI()->m_Combo, c.combo);
        EXPECT_EQ(Plays("SOUND_Item_shild.wav"), c.shield_sounds);
        EXPECT_EQ(Plays("SOUND_miss.wav"), c.miss_sounds);
        EXPECT_EQ(Plays("SOUND_tosk_miss.wav"), c.miss_sounds);
        if (c.shield_sounds + c.miss_sounds == 0) {
            EXPECT_FALSE(m_pGame->m_bUndead);
            continue;
        }
        EXPECT_FLOAT_EQ(Hero()->getPositionX(), P(0)->getPositionX());
        const bool face = c.miss_sounds > 0;
        EXPECT_EQ(m_pGame->m_bUndead, face);
        EXPECT_EQ(Hero()->getTextureRect().origin.x, face ? 84.f : 0.f);
        if (!face) {
            EXPECT_GT(Hero()->numberOfRunningActions(), actions);  // keeps his jump and blinks
            continue;
        }
        // Undead, he faces where he faced while the tilt moves him.
        const bool flip = Hero()->isFlipX();
        m_Kit.tilt(flip ? -0.1 : 0.1, 0.0);
        m_Kit.frame();
        m_Kit.tilt(0.0, 0.0);
        EXPECT_EQ(Hero()->isFlipX(), flip);
        // Five blinks of 0.14 s, then the next jump with his own face.
        m_Kit.seconds(0.6f);
        EXPECT_TRUE(m_pGame->m_bUndead);
        m_Kit.seconds(0.2f);
        EXPECT_FALSE(m_pGame->m_bUndead);
        EXPECT_EQ(Hero()->getTextureRect().origin.x, 0.f);
        EXPECT_GT(Hero()->numberOfRunningActions(), 0u);  // jumping again
    }
}

TEST_F(Game11Test, ALandingCutsTheBlinkOfAShieldedMissAndLeavesTheHeroFullyShown) {
    // Moments of a jump, in seconds after its start, at which a near miss
    // comes: he blinks for 0.7 s, and the landings that come within it cut it.
    const float moments[] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.f, 1.05f};
    for (float moment : moments) {
        SCOPED_TRACE(moment);
        Play_From(0.125f * W);
        ASSERT_TRUE(Until([this] { return m_pGame->m_bLanded_Once; }, 3.f));  // a jump starts at the landing
        m_Kit.seconds(moment);
        UI()->m_Shield_Count = 1;
        m_pGame->m_bFalling_Test = m_pGame->m_bDead_Point = true;
        Put_Hero(Hero()->getPositionX(), P(0)->getPositionY() - 0.3f * H);
        m_Kit.frame();
        ASSERT_EQ(UI()->m_Shield_Count, 0);
        ASSERT_FLOAT_EQ(Hero()->getPositionY(), P(0)->getPositionY());
        // Every jump starts at a landing or at the blink's end, fully shown.
        int jumps = Plays("SOUND_tosk_jmp.wav");
        for (float t = 0.f; t < 6.f; t += engine::TestKit::kFrame) {
            m_Kit.frame();
            if (Plays("SOUND_tosk_jmp.wav") == jumps) continue;
            jumps = Plays("SOUND_tosk_jmp.wav");
            EXPECT_EQ(static_cast<int>(Hero()->getOpacity()), 255) << t << " s after the miss";
            if (Hero()->getOpacity() != 255) break;
        }
        EXPECT_EQ(static_cast<int>(Hero()->getOpacity()), 255);
        EXPECT_FALSE(m_pGame->m_bUndead);
        EXPECT_EQ(Hero()->getTextureRect().origin.x, 0.f);
    }
}

TEST_F(Game11Test, TheMagnetPullsInTheStarsThatMeetItsBoxOfTwoThirdsOfTheWidthAndAFifthOfTheHeight) {
    Play_From(0.5f * W);
    Still_Magnet_Hero(0.5f * W, 0.5f * H);
    // The box spans 160 each side and 80 up and down; a star's box is 31 x 31
    // standing on its point.
    const struct {
        float dx, dy;
        bool pulled;
    } cases[] = {
        {174.f, 0.f, true}, {177.f, 0.f, false}, {-174.f, 0.f, true}, {-177.f, 0.f, false},
        {0.f, 78.f, true},  {0.f, 82.f, false},  {0.f, -109.f, true}, {0.f, -113.f, false},
    };
    std::vector<MG11_Star*> stars;
    for (const auto& c : cases) stars.push_back(Star_At(0.5f * W + c.dx, 0.5f * H + c.dy));
    m_Kit.frame();
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(stars[i]->m_bAttracted, cases[i].pulled) << cases[i].dx << " " << cases[i].dy;
    }
}

TEST_F(Game11Test, AStarTheMagnetPullsInAfterTimeIsOverCountsInTheResultAndTheMissionsOfTheEnd) {
    Play_From(0.5f * W);
    Still_Magnet_Hero(0.5f * W, 0.5f * H);
    Exact_End_Missions(Scene_Game_11::GAME_ID, {0, 400});  // at FINISH, or 100 x the bonus-time rate 4
    Star_At(0.5f * W + 100.f, 0.5f * H);
    m_Kit.frame();
    Scene_Game_UI* ui = Time_Over_Holding_Frame();
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(UI()->Get_Score(), 0);
    m_Kit.seconds(0.4f);  // its 0.3 s flight ends in the FINISH banner
    EXPECT_EQ(UI()->Get_Score(), 400);
    EXPECT_EQ(m_pGame->m_pStars->count(), 0u);
    Settle();
    m_Kit.seconds(2.5f);
    ASSERT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 400);
    EXPECT_EQ(Reported(), std::vector<int>{101});
    ui->release();
    m_pGame = nullptr;
}

TEST_F(Game11Test, WithoutItsParameterRowStarsScoreNothingAndNoSpringComes) {
    g_Info.m_MG_PARAM_Count = Scene_Game_11::GAME_ID;
    std::vector<long> stars(15, 0);
    stars[1] = 9999;  // the centre of the lowest platform
    Play_From(0.125f * W, stars);
    ASSERT_TRUE(Until([this] { return m_pGame->m_pStars->count() == 0u; }, 3.f));
    EXPECT_EQ(UI()->Get_Score(), 0);
    QV_Random_Script({0});
    m_pGame->updateCheckSpring(2.f);
    EXPECT_FALSE(m_pGame->m_bSpring_Pending);
}

TEST_F(Game11Test, TiltedPlayKeepsItsListsBoundedAndTheGameEndsForTheTipScreen) {
    m_bOwn_Timers = true;
    Play_From(0.125f * W);
    for (int s = 0; s < 16; ++s) {
        m_Kit.tilt((s % 4) < 2 ? 0.2 : -0.2, 0.0);
        m_Kit.seconds(1.f);
        EXPECT_LE(Platforms(), 8);
        EXPECT_LE(m_pGame->m_pStars->count(), 40u);
        EXPECT_LE(m_pGame->m_pRings->count(), 10u);
    }
    Expect_Game_End(Scene_Game_11::GAME_ID);
}

}  // namespace
