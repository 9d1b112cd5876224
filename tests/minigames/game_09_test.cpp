// The brawler on its frame: swings that land, empty swings, monsters reaching
// the hero, the goblin's two blows, the side sequences, the rush in its three
// variants, bonus time with slash waves, the time-extension blink and the end
// of the game, on the fake clock.
#include "Scene_Game_09.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MG10_Monster.h"
#include "game_04_05_fixture.h"
#include "engine/Array.h"
#include "engine/DigitLabel.h"
#include "engine/Sprite.h"

namespace {

using game_test::Plays;
using G9 = Scene_Game_09;
using M = MG10_Monster;

// This wait belongs to the 3 s walk that Fire() asks for: at 2.35 s the monster is close enough to
// be struck but has not touched the hero, which happens by 3.05 s. Change one figure and the other
// has to follow.
constexpr float kTo_Reach = 2.35f;  // a fire monster from an edge is then in a swing's reach

// Fixture for tests that stage each fight by hand: monsters come from Fire() or Spawn_Monster(),
// blows from Press(), and time from m_Kit, so an outcome depends on how many frames a test runs
// between the two.
class Game09Test : public game_test::Game_Fixture<Scene_Game_09> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        g_Info.Set_Last_Game_ID(G9::GAME_ID);
        // The 10 is what one knock-out scores with no combo, and the exact scores below rest on
        // it: 10 for a lone blow, 13 for a blow on a combo of 3.
        m_Rows[9] = MG_PARAM{9, {10, 0, 0, 0, 10000}};
    }
    // Only the monsters a test makes come.
    void Before_Opening() override {
        // Only the timers are taken off. The spawners can still be called directly, as the
        // side-sequence test does.
        G()->unschedule(&G9::createFireMonster);
        G()->unschedule(&G9::createMonkeyMonster);
        G()->unschedule(&G9::createGoblinMonster);
    }
    G9* G() const { return m_pGame; }
    engine::Sprite* Hero() const { return G()->Get_Hero(); }
    void Press(int pad) { Tap(G()->Get_Node(pad)); }
    // The hero's picture is recognised by the corner of his texture rectangle, on a grid of 256 x
    // 188 cells. Cell(0, 0) is his ordinary stance, Cell(0, 1) = (0, 188) the daze after an empty
    // swing and Cell(3, 1) = (768, 188) the hurt picture.
    engine::Point Hero_Cell() const { return Hero()->getTextureRect().origin; }
    static engine::Point Cell(int column, int row) { return engine::Point(256.f * column, 188.f * row); }
    M* Fire(int side) { return G()->Spawn_Monster(M::KIND_FIRE, side, 3.f); }
    // With 1000 s on its clock the combo cannot run out during a wait, so a change from 3 must
    // come from a blow or a miss.
    void Hold_Combo() {
        UI()->m_Combo = 3;
        UI()->m_fCombo_Time = 1000.f;
    }
    // Lets a loop play several games in one test. The empty scene takes the old game's place and
    // gets two frames before Start() makes the next, and the sound record is cleared so that
    // Plays() counts for the current case alone.
    void Restart() {
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        engine::SoundEngine::instance().reset();
        Start();
    }
};

// A hit takes the combo from 3 to 4. A swing that hits nothing drops it to 0 and dazes the hero,
// unless a shield is there: then the shield is spent, the combo stays 3 and input stays open.
TEST_F(Game09Test, SwingsKnockOutWhatIsInReachAndAnEmptySwingIsAMiss) {
    enum { NONE = -1 };
    struct Case {
        const char* what;
        int monster_side, pad;
        bool shield;
        bool knocked_out;
        int combo_after, miss_voices;
        bool dazed;
    };
    const Case cases[] = {
        {"right swing at a monster on the right", M::SIDE_RIGHT, G9::TAG_RIGHT_PAD, false, true, 4, 0, false},
        {"left swing at a monster on the left", M::SIDE_LEFT, G9::TAG_LEFT_PAD, false, true, 4, 0, false},
        {"left swing, the monster on the right", M::SIDE_RIGHT, G9::TAG_LEFT_PAD, false, false, 0, 0, true},
        {"right swing at nothing", NONE, G9::TAG_RIGHT_PAD, false, false, 0, 1, true},
        {"right swing at nothing with a shield", NONE, G9::TAG_RIGHT_PAD, true, false, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        M* m = c.monster_side == NONE ? nullptr : Fire(c.monster_side);
        if (m) {
            // The test holds its own reference, so m_HP can still be read if the game drops the
            // beaten monster from its list. Each retain needs its release.
            m->retain();
        }
        m_Kit.seconds(kTo_Reach);
        Hold_Combo();
        UI()->m_Shield_Count = c.shield ? 1 : 0;
        Press(c.pad);
        // Eight frames are about 0.13 s: enough for the swing to be judged, yet short of the 0.3 s
        // input lock, so the daze can still be seen. The 0.35 s further down then carries the
        // clock past that lock.
        m_Kit.frames(8);
        if (m) {
            EXPECT_EQ(m->m_HP == 0, c.knocked_out);
            EXPECT_EQ(G()->m_Knock_Outs, c.knocked_out ? 1 : 0);
            m->release();
        }
        EXPECT_EQ(UI()->Get_Score(), c.knocked_out ? 13 : 0) << "the points raised by the combo of 3";
        EXPECT_EQ(UI()->m_Combo, c.combo_after);
        EXPECT_EQ(UI()->m_Shield_Count, 0);
        EXPECT_EQ(Plays("SOUND_GX_miss.wav"), c.miss_voices);
        EXPECT_EQ(Hero_Cell() == Cell(0, 1), c.dazed);
        EXPECT_EQ(G()->isTouchEnabled(), !c.dazed) << "an empty swing costs 0.3 s of input";
        m_Kit.seconds(0.35f);
        EXPECT_TRUE(G()->isTouchEnabled());
        EXPECT_EQ(Hero_Cell(), Cell(0, 0));
        EXPECT_EQ(Hero()->isFlipX(), c.pad == G9::TAG_RIGHT_PAD) << "facing the way he swung";
    }
}

TEST_F(Game09Test, AnyTouchArmsTheMissAgainAndTheLeftPadCutsARightStrike) {
    Start();
    M* m = Fire(M::SIDE_RIGHT);
    m->retain();
    m_Kit.seconds(kTo_Reach);
    Press(G9::TAG_RIGHT_PAD);
    m_Kit.frames(5);  // 0.083 s: the right strike is on
    ASSERT_TRUE(G()->m_bRight_Swing_On);
    ASSERT_EQ(m->m_HP, 0);
    EXPECT_FALSE(G()->m_bSwing_Missed);
    // The right blow has already landed and cleared m_bSwing_Missed, but this touch sets the flag
    // again although it is on neither pad.
    m_Kit.tap(240, 400);  // beside the pads: the swing is judged empty after all
    EXPECT_TRUE(G()->m_bSwing_Missed);
    // Switching sides ends the right strike at once. The flag is still set at that moment, so the
    // combo is lost even though the monster was knocked out.
    Press(G9::TAG_LEFT_PAD);
    EXPECT_FALSE(G()->m_bRight_Swing_On);
    m_Kit.frames(10);
    EXPECT_EQ(UI()->m_Combo, 0) << "a miss after the blow";
    m->release();
}

// The goblin walks for 4 s, so it is in reach after 3 s. It goes from 2 to 1 on the first blow and
// is stunned while it flies back, and only a blow after that brings it to 0 and counts as a
// knock-out.
TEST_F(Game09Test, AGoblinTakesTwoBlowsAndCannotBeStruckWhileThrownBack) {
    Start();
    M* g = G()->Spawn_Monster(M::KIND_GOBLIN, M::SIDE_RIGHT, 4.f);
    g->retain();
    m_Kit.seconds(3.f);
    Press(G9::TAG_RIGHT_PAD);
    m_Kit.frames(8);
    EXPECT_EQ(g->m_HP, 1);
    EXPECT_TRUE(g->m_bStunned);
    EXPECT_EQ(UI()->Get_Score(), 0) << "the first blow scores nothing";
    EXPECT_EQ(G()->m_Knock_Outs, 0);
    EXPECT_EQ(Plays("SOUND_hit_dokebi.wav"), 1);
    EXPECT_EQ(Plays("SOUND_miss.wav"), 0) << "nor is it a miss";
    Press(G9::TAG_RIGHT_PAD);  // still flying back: this swing hits nothing
    m_Kit.frames(8);
    EXPECT_EQ(g->m_HP, 1);
    EXPECT_EQ(Plays("SOUND_miss.wav"), 1);
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(G()->isTouchEnabled());
    for (int f = 0; f < 120 && g->m_bStunned; ++f) m_Kit.frame();
    EXPECT_FALSE(g->m_bStunned) << "walks again";
    // It comes back towards the hero: strike while it is in reach.
    for (int f = 0; f < 200 && g->m_HP > 0; ++f) {
        if (f % 12 == 0 && !G()->m_bRight_Swing_On) Press(G9::TAG_RIGHT_PAD);
        m_Kit.frame();
    }
    EXPECT_EQ(g->m_HP, 0);
    EXPECT_GE(UI()->Get_Score(), 10);
    EXPECT_EQ(G()->m_Knock_Outs, 1);
    g->release();
}

// Two monsters arrive together from opposite sides. The first contact costs the shield, or the
// combo if there is none, and makes the hero invulnerable. Without that the second contact would
// find the shield gone and break the combo of 3.
TEST_F(Game09Test, AMonsterReachingTheHeroIsAMissThenHeBlinksUnhittable) {
    for (bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield" : "no shield");
        Restart();
        Hold_Combo();
        UI()->m_Shield_Count = shield ? 1 : 0;
        M* first = Fire(M::SIDE_RIGHT);
        Fire(M::SIDE_LEFT);  // arrives at the same time
        first->retain();
        m_Kit.seconds(3.05f);
        EXPECT_TRUE(G()->m_bInvulnerable);
        EXPECT_EQ(UI()->m_Combo, shield ? 3 : 0);
        EXPECT_EQ(UI()->m_Shield_Count, 0) << "one miss for both";
        EXPECT_EQ(Hero_Cell() == Cell(3, 1), !shield) << "the hurt picture";
        EXPECT_EQ(first->m_HP, 1) << "it walks on";
        m_Kit.seconds(0.8f);
        EXPECT_FALSE(G()->m_bInvulnerable);
        first->release();
    }
}

TEST_F(Game09Test, AMonsterReachesTheHeroWhenItsBoxMeetsHisBodyOfAFourteenthOfTheWidth) {
    // The body spans 223.2 to 256.8; a monster one point short of it on
    // either side, then one point into it.
    const struct {
        int side;
        float edge;  // the monster's near edge
        bool crash;
    } cases[] = {
        {M::SIDE_RIGHT, 257.8f, false}, {M::SIDE_RIGHT, 255.8f, true},
        {M::SIDE_LEFT, 222.2f, false},  {M::SIDE_LEFT, 224.2f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        Restart();
        M* m = Fire(c.side);
        // The walk is stopped so that the single frame below tests exactly the position set here.
        m->stopAllActions();
        const float half = 0.5f * m->boundingBox().size.width;
        // The position is the middle of the box, so half the width is added or taken away to put
        // the near edge at c.edge. On the right, an edge at 255.8 lies one point inside the body's
        // limit of 256.8 and counts as contact, while 257.8 does not.
        m->setPositionX(c.side == M::SIDE_RIGHT ? c.edge + half : c.edge - half);
        m_Kit.frame();
        EXPECT_EQ(G()->m_bInvulnerable, c.crash);
        EXPECT_EQ(Plays("SOUND_miss.wav"), c.crash ? 1 : 0);
    }
}

TEST_F(Game09Test, SideSequencesWrapAndTheFireSpawnerReadsOnEveryTick) {
    Start();
    for (int i = 0; i < G9::SEQUENCE_LENGTH; ++i) G()->m_Side_Sequence[0][i] = i % 2;
    // The last entry is made left and the first right, so that two reads across the end give
    // different sides. The first call reads the last entry and wraps the position to 0, and the
    // second reads entry 0 and leaves the position at 1.
    G()->m_Side_Sequence[0][G9::SEQUENCE_LENGTH - 1] = M::SIDE_LEFT;
    G()->m_Side_Sequence[0][0] = M::SIDE_RIGHT;
    G()->m_Sequence_Pos[0] = G9::SEQUENCE_LENGTH - 1;
    G()->createFireMonster(0.6f);
    G()->createFireMonster(0.6f);
    ASSERT_EQ(G()->Get_Monsters()->count(), 2u);
    EXPECT_EQ(G()->Get_Monsters()->at<M>(0)->m_Side, M::SIDE_LEFT);
    EXPECT_EQ(G()->Get_Monsters()->at<M>(1)->m_Side, M::SIDE_RIGHT) << "past the end: the start";
    EXPECT_EQ(G()->m_Sequence_Pos[0], 1);
    // A position outside the sequence is treated as the start: entry 0 is read and 1 is left
    // behind.
    G()->m_Sequence_Pos[0] = 100000;  // never valid
    G()->createFireMonster(0.6f);
    EXPECT_EQ(G()->m_Sequence_Pos[0], 1);

    // Outside play the fire position still moves from 1 to 2, while the list stays at the three
    // monsters already made. The monkey position does not move at all.
    UI()->m_Game_State = Scene_Game_UI::STATE_READY;
    G()->createFireMonster(0.6f);
    G()->createMonkeyMonster(1.f);
    EXPECT_EQ(G()->m_Sequence_Pos[0], 2) << "the fire spawner reads even when it makes nothing";
    EXPECT_EQ(G()->m_Sequence_Pos[1], 0) << "the monkey spawner reads only in play";
    EXPECT_EQ(G()->Get_Monsters()->count(), 3u);
    UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
}

TEST_F(Game09Test, AMonsterThatWalksOffAgainLeavesTheStreet) {
    Start();
    // The monkey has to pass through the hero to leave on the far side, and the shields absorb
    // that contact.
    UI()->m_Shield_Count = 5;
    M* m = G()->Spawn_Monster(M::KIND_MONKEY, M::SIDE_LEFT, 2.f);
    // The shadow is a separate node, found by the monster's ID plus 100. The tag is worked out now
    // because the monster is not retained and may be gone after its walk.
    const int shadowTag = m->m_ID + 100;
    ASSERT_NE(G()->Get_Node(shadowTag), nullptr);
    m_Kit.seconds(3.1f);
    EXPECT_EQ(G()->Get_Monsters()->count(), 0u);
    EXPECT_EQ(G()->Get_Node(shadowTag), nullptr);
}

TEST_F(Game09Test, TheRushIsOfferedAfterTenKnockOutsAtMostFourTimes) {
    Start();
    G()->UpdateRushCheck(1.f);
    EXPECT_FALSE(G()->m_bRush_Offered) << "fewer than ten knock-outs";
    G()->m_Knock_Outs = 10;
    // Nothing in this loop takes up the offer, yet m_Rush_Offers ends at 4 after six calls: checks
    // made while an offer stands are counted too, up to the limit.
    for (int i = 0; i < 6; ++i) G()->UpdateRushCheck(1.f);
    EXPECT_TRUE(G()->m_bRush_Offered);
    EXPECT_EQ(G()->m_Rush_Offers, 4);
    EXPECT_TRUE(G()->Get_Node(G9::TAG_RUSH_ITEM)->isVisible());
    // The flag is set by hand to stand for a strike under way. The centre pad must then leave the
    // offer in place.
    G()->m_bRight_Swing_On = true;
    Press(G9::TAG_CENTRE_PAD);
    EXPECT_TRUE(G()->m_bRush_Offered) << "not during a strike";
    G()->m_bRight_Swing_On = false;
    UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
    m_Kit.frame();
    EXPECT_FALSE(G()->m_bRush_Offered) << "bonus time withdraws it";
    EXPECT_EQ(G()->m_Knock_Outs, 0);
    EXPECT_FALSE(G()->Get_Node(G9::TAG_RUSH_ITEM)->isVisible());
    UI()->m_Fever_Stage = 0;
}

// The rush freezes what is on the screen when the pad is pressed, then sweeps it away. The near
// monster is beaten and the one beyond the edge keeps walking, so the knock-out count goes from 12
// to 0 and then to 1.
TEST_F(Game09Test, TheRushFreezesAndClearsTheScreenInEachVariant) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Restart();
        M* near = Fire(M::SIDE_RIGHT);
        m_Kit.seconds(2.f);  // at 0.89 W, on the screen
        M* beyond = Fire(M::SIDE_LEFT);  // still beyond the left edge
        near->retain();
        beyond->retain();
        G()->m_bRush_Offered = true;
        G()->m_Knock_Outs = 12;
        Hold_Combo();
        const int trends = Trend_Requests();
        // The variant is drawn when the pad is pressed, so the script holds just that draw and is
        // emptied straight afterwards, leaving later draws alone.
        QV_Random_Script({variant});
        Press(G9::TAG_CENTRE_PAD);
        QV_Random_Script({});
        EXPECT_EQ(G()->m_Rush_Variant, variant);
        EXPECT_FALSE(G()->m_bRush_Offered);
        EXPECT_FALSE(G()->isTouchEnabled());
        EXPECT_EQ(near->numberOfRunningActions(), 0u) << "frozen";
        EXPECT_GT(beyond->numberOfRunningActions(), 0u) << "not on the screen: not frozen";
        m_Kit.seconds(0.35f);
        EXPECT_TRUE(G()->m_bRush_Running);
        for (int f = 0; f < 120 && G()->m_bRush_Running; ++f) m_Kit.frame();
        EXPECT_FALSE(G()->m_bRush_Running);
        EXPECT_TRUE(G()->isTouchEnabled());
        EXPECT_EQ(near->m_HP, 0) << "swept";
        EXPECT_EQ(G()->m_Knock_Outs, 1) << "counted from 0 again";
        EXPECT_GT(UI()->Get_Score(), 0);
        EXPECT_EQ(UI()->m_Combo, 4) << "no miss during the rush";
        EXPECT_FLOAT_EQ(Hero()->getPositionX(), 240.f);
        EXPECT_FLOAT_EQ(Hero()->getPositionY(), 304.f);
        EXPECT_FLOAT_EQ(G()->getScale(), 1.f) << "zoomed back";
        Settle();
        EXPECT_EQ(Trend_Requests() - trends, 1);
        near->release();
        beyond->release();
    }
}

TEST_F(Game09Test, BonusTimeKnocksAwayTheStreetThenWavesTakeTheFourteenTargets) {
    Start();
    int thresholds[3];
    for (int s = 0; s < 3; ++s) {
        thresholds[s] = UI()->m_Fever_Stage_Max[9][s];
        // With each threshold at 1 every blow raises the stage by one, so three knock-outs reach
        // bonus time.
        UI()->m_Fever_Stage_Max[9][s] = 1;
    }
    M* before = nullptr;
    for (int hit = 0; hit < 3; ++hit) {
        M* m = Fire(M::SIDE_RIGHT);
        if (hit == 2) {
            // It stands on the left, out of the way of the third right swing, so it is bonus time
            // and not the blow that removes it.
            before = Fire(M::SIDE_LEFT);  // on the street when bonus time comes
            before->retain();
        }
        m_Kit.seconds(kTo_Reach);
        Press(G9::TAG_RIGHT_PAD);
        m_Kit.frames(8);
        ASSERT_EQ(m->m_HP, 0);
    }
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    // The real thresholds return before the long run. Left at 1, three more blows after bonus time
    // would start it again.
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[9][s] = thresholds[s];
    m_Kit.frame();
    EXPECT_TRUE(G()->m_bBonus_Set_Up);
    EXPECT_EQ(before->m_HP, 0) << "knocked away without score";
    EXPECT_TRUE(G()->m_pBonus_Counter->isVisible());
    EXPECT_EQ(static_cast<engine::Sprite*>(G()->Get_Node(G9::TAG_LEFT_PAD))->getTextureRect().origin.x, 254.f);
    before->release();

    const int side = G()->m_Bonus_Side;
    const int pad = side == M::SIDE_RIGHT ? G9::TAG_RIGHT_PAD : G9::TAG_LEFT_PAD;
    engine::SoundEngine::instance().reset();
    // The lowest value is recorded frame by frame because the counter is refilled to BONUS_TARGETS
    // when bonus time ends, so a reading afterwards would never show 0.
    int lowest = G9::BONUS_TARGETS;
    for (int f = 0; f < 60 * 30 && UI()->m_Fever_Stage == Scene_Game_UI::BONUS_STAGE; ++f) {
        // A pad is pressed every 6 frames, first the one on the bonus side, then the other: frames
        // 0 and 12 use pad, frame 6 its opposite. Subtracting pad from the sum of both tags gives
        // that opposite.
        if (f % 6 == 0) Press(f % 12 == 0 ? pad : G9::TAG_LEFT_PAD + G9::TAG_RIGHT_PAD - pad);
        m_Kit.frame();
        lowest = std::min(lowest, G()->m_Bonus_Targets_Left);
        for (engine::Ref* r : *G()->Get_Monsters()) {
            auto* m = static_cast<M*>(r);
            // Beaten monsters of other kinds can still be in the list while they fly off, so only
            // those with m_HP above 0 have to be monkeys.
            ASSERT_TRUE(m->m_HP <= 0 || m->m_Kind == M::KIND_MONKEY) << "bonus time brings monkeys only";
        }
    }
    ASSERT_EQ(UI()->m_Fever_Stage, 0);
    EXPECT_EQ(lowest, 0) << "the counter went down to 0";
    EXPECT_EQ(Plays("SOUND_miss.wav"), 0) << "empty swings are no misses in bonus time";
    m_Kit.frame();  // the first frame after bonus time
    EXPECT_FALSE(G()->isTouchEnabled()) << "0.2 s without input after bonus time";
    m_Kit.seconds(0.25f);
    EXPECT_TRUE(G()->isTouchEnabled());
    EXPECT_FALSE(G()->m_bBonus_Set_Up);
    EXPECT_FALSE(G()->m_pBonus_Counter->isVisible());
    EXPECT_EQ(G()->m_Bonus_Targets_Left, G9::BONUS_TARGETS);
}

TEST_F(Game09Test, TheTimeExtensionOfferMakesTheHeroBlinkUntouchable) {
    Start();
    UI()->m_Game_State = Scene_Game_UI::STATE_TIME_ADD;
    // The long wait keeps the offer from lapsing, so only the change of state below ends it.
    UI()->m_fTime_Add_Wait = 1000.f;
    m_Kit.frame();
    EXPECT_TRUE(G()->m_bOffer_Blinking);
    EXPECT_TRUE(G()->m_bInvulnerable);
    EXPECT_NE(Hero()->getActionByTag(G9::ACT_OFFER_BLINK), nullptr);
    // Back in play the offer's blink action goes on the next frame, but the protection outlasts it
    // and ends within the 0.75 s that follow.
    UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
    m_Kit.frame();
    EXPECT_FALSE(G()->m_bOffer_Blinking);
    EXPECT_EQ(Hero()->getActionByTag(G9::ACT_OFFER_BLINK), nullptr);
    EXPECT_TRUE(G()->m_bInvulnerable) << "five more blinks";
    m_Kit.seconds(0.75f);
    EXPECT_FALSE(G()->m_bInvulnerable);
}

TEST_F(Game09Test, WithoutItsRowNoRushAndNoPoints) {
    // The count stops just before this game's row. Ten knock-outs and a draw of 0 then bring no
    // rush, and a blow still beats the monster but is worth nothing.
    g_Info.m_MG_PARAM_Count = G9::GAME_ID;
    Start();
    G()->m_Knock_Outs = 10;
    QV_Random_Script({0});
    G()->UpdateRushCheck(1.f);
    QV_Random_Script({});
    EXPECT_FALSE(G()->m_bRush_Offered);
    M* m = Fire(M::SIDE_RIGHT);
    m->retain();
    m_Kit.seconds(kTo_Reach);
    Press(G9::TAG_RIGHT_PAD);
    m_Kit.frames(8);
    EXPECT_EQ(m->m_HP, 0);
    EXPECT_EQ(UI()->Get_Score(), 0);
    m->release();
}

TEST_F(Game09Test, TheGameEndsAndHandsItsScoreToTheTipScreen) {
    Start();
    M* m = Fire(M::SIDE_LEFT);
    m_Kit.seconds(kTo_Reach);
    Press(G9::TAG_LEFT_PAD);
    m_Kit.frames(8);
    ASSERT_EQ(m->m_HP, 0);
    ASSERT_EQ(UI()->Get_Score(), 10);
    // SetUp() already stored this game's ID here. Clearing it keeps that old value from passing
    // for one written when the game ends.
    g_Info.Set_Last_Game_ID(0);
    Expect_Game_End(G9::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 10);
}

}  // namespace
