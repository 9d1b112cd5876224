// The window game on its frame: windows opened by scripted draws, shots at
// monsters, the sister and locks, the bomb of stage 1, the boss board of
// bonus time and the end, on the fake clock.
#include "Scene_Game_05.h"

#include <gtest/gtest.h>

#include <set>

#include "Monster.h"
#include "Window.h"
#include "engine/Array.h"
#include "game_04_05_fixture.h"

namespace {

const int kBase = 100;

class Game05Test : public game_test::Game_Fixture<Scene_Game_05> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 0);  // bomb rate
    }
    // Every monster of kind 0; the window timer off, so windows open only by Open().
    void Start_Quiet() { Start(std::vector<long>(9, 0)); }
    void Before_Opening() override { m_pGame->unschedule(&Scene_Game_05::updateWindow_Open); }

    Window* W(int i) const { return m_pGame->Get_Window(i); }
    Monster* M(int i) const { return m_pGame->Get_Monster(i); }
    engine::Node* Tagged(int tag) const { return m_pGame->Get_Play_Layer()->getChildByTag(tag); }
    // One opening tick whose draws open exactly these windows at once, then the 0.12 s animation.
    void Open(const std::set<int>& windows) {
        std::vector<long> draws;
        for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
            draws.push_back(windows.count(i) ? 9999 : 0);
            if (windows.count(i)) draws.push_back(0);  // no delay
        }
        QV_Random_Script(draws);
        m_pGame->updateWindow_Open(0.18f);
        m_Kit.seconds(0.15f);
        for (int i : windows) EXPECT_EQ(W(i)->m_Open_State, 1) << i;
    }
    // Sets what stands behind a window.
    void Kind(int i, int kind) { M(i)->m_Kind = kind; }
    void Tap_Background() { m_Kit.tapAtGL(engine::Point(240, 60)); }
    int Score() const { return UI()->Get_Score(); }
};

TEST_F(Game05Test, TapsThatHitNothingCostNothing) {
    m_pGame = Scene_Game_05::create();
    Before_Opening();
    m_Kit.runInScene(m_pGame);
    m_Kit.seconds(1.f);  // READY is up
    Tap(W(4));
    EXPECT_EQ(game_test::Plays("SOUND_gun.wav"), 0);
    m_Kit.seconds(2.7f);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);

    UI()->m_Shield_Count = 1;
    Open({0});
    Tap(W(0));
    ASSERT_EQ(UI()->m_Combo, 1);
    const int score = Score();
    Tap(W(4));          // closed, not locked
    Tap_Background();   // between and below the windows
    EXPECT_EQ(game_test::Plays("SOUND_gun.wav"), 3);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(UI()->m_Combo, 1);
    EXPECT_EQ(UI()->m_Shield_Count, 1);
    EXPECT_EQ(game_test::Plays("SOUND_miss.wav"), 0);
}

TEST_F(Game05Test, AWindowOpensOnADrawAboveItsStagesThresholdAndNoneInBonusTime) {
    Start_Quiet();
    struct Case {
        int stage;
        long threshold;  // of the draw modulo 10000
    } cases[] = {{0, 5900}, {1, 3900}, {2, 1700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        UI()->m_Fever_Stage = c.stage;
        const long t = c.threshold;
        // One draw per window (and a delay draw after each that opens).
        const long draw[Scene_Game_05::WINDOW_COUNT] = {t, t + 1, 10000 + t, 10000 + t + 1, t - 1, 9999, 0, t + 1, t};
        const std::set<int> opens = {1, 3, 5, 7};
        std::vector<long> draws;
        for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
            draws.push_back(draw[i]);
            if (opens.count(i)) draws.push_back(0);
        }
        draws.push_back(12345);
        QV_Random_Script(draws);
        m_pGame->updateWindow_Open(0.18f);
        EXPECT_EQ(QV_lrand48(), 12345) << "one draw per window and one per opening";
        for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
            EXPECT_EQ(W(i)->m_bOpening, opens.count(i) == 1) << i;
            W(i)->stopAllActions();
            W(i)->m_bOpening = false;
        }
    }
    UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
    QV_Random_Script({12345});
    m_pGame->updateWindow_Open(0.18f);
    EXPECT_EQ(QV_lrand48(), 12345);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) EXPECT_FALSE(W(i)->m_bOpening) << i;
}

TEST_F(Game05Test, MonsterShotScoresItsKindOnceAndClosesTheWindow) {
    Start_Quiet();
    const struct {
        int kind;
        int points;
    } cases[] = {{0, kBase}, {1, kBase + 2}, {2, kBase + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_Kit.seconds(1.6f);  // the combo lapses: the gain is the plain points
        Kind(0, c.kind);
        Open({0});
        const int score = Score();
        Tap(W(0));
        EXPECT_EQ(Score(), score + c.points);
        EXPECT_EQ(M(0)->m_HP, 0);
        Tap(W(0));  // still closing: nothing more
        EXPECT_EQ(Score(), score + c.points);
        m_Kit.seconds(0.15f);
        EXPECT_EQ(W(0)->m_Open_State, 0);
        EXPECT_FALSE(W(0)->m_bOpening);
        EXPECT_EQ(M(0)->m_HP, 1);  // a fresh monster stands behind it
    }
}

TEST_F(Game05Test, SisterShotUsesAShieldOrLocksHerWindowForThreeShots) {
    Start_Quiet();
    UI()->m_Shield_Count = 1;
    Open({0, 1});
    Tap(W(0));  // combo 1
    const struct {
        int window;
        int shields_after;
        int combo_after;
        bool locked;
    } cases[] = {{1, 0, 1, false}, {2, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Kind(c.window, Monster::KIND_SISTER);
        Open({c.window});
        const int score = Score();
        Tap(W(c.window));
        EXPECT_EQ(UI()->m_Shield_Count, c.shields_after);
        EXPECT_EQ(UI()->m_Combo, c.combo_after);
        EXPECT_EQ(Score(), score);
        m_Kit.seconds(0.15f);
        EXPECT_EQ(W(c.window)->m_Open_State, 0);
        EXPECT_EQ(W(c.window)->m_bLock, c.locked);
        EXPECT_EQ(Tagged(Scene_Game_05::TAG_LOCK + c.window) != nullptr, c.locked);
    }

    // The lock: strength 6, 2 per shot, broken at the third; no draw opens it meanwhile.
    Window* locked = W(2);
    EXPECT_EQ(locked->m_Lock_HP, 6);
    for (int hp : {4, 2}) {
        QV_Random_Script({0, 0, 9999, 0, 0, 0, 0, 0, 0});
        m_pGame->updateWindow_Open(0.18f);
        EXPECT_FALSE(locked->m_bOpening);
        Tap(locked);
        EXPECT_EQ(locked->m_Lock_HP, hp);
        EXPECT_TRUE(locked->m_bLock);
        ASSERT_NE(Tagged(Scene_Game_05::TAG_LOCK_GAUGE_BAR + 2), nullptr);
    }
    Tap(locked);
    EXPECT_EQ(locked->m_Lock_HP, 0);
    EXPECT_FALSE(locked->m_bLock);
    for (int tag : {Scene_Game_05::TAG_LOCK_GAUGE_BACK, Scene_Game_05::TAG_LOCK_GAUGE_BAR, Scene_Game_05::TAG_LOCK})
        EXPECT_EQ(Tagged(tag + 2), nullptr) << tag;
    EXPECT_EQ(m_pGame->m_pLock_Piece_Array->count(), 6u);
    m_Kit.seconds(2.6f);
    EXPECT_EQ(m_pGame->m_pLock_Piece_Array->count(), 0u);
    Open({2});  // back in the draws
}

TEST_F(Game05Test, NewMonsterKindAndBombFollowTheStage) {
    Start_Quiet();
    const struct {
        const char* name;
        int stage;
        std::vector<long> draws;  // kind, keep, [kind again], bomb
        int rate;
        bool other_bomb;
        int kind;
        bool bomb;
    } cases[] = {
        {"stage 0 makes every monster kind 0", 0, {2, 0, 0}, 10000, false, 0, false},
        {"stage 1 turns kind 2 into 1, bomb at rate 0 and draw 0", 1, {2, 0, 0}, 0, false, 1, true},
        {"bomb draw above the rate", 1, {0, 0, 1}, 0, false, 0, false},
        {"never a second bomb", 1, {0, 0, 0}, 10000, true, 0, false},
        {"sister kept above 2000, never with a bomb", 1, {3, 2001, 0}, 10000, false, Monster::KIND_SISTER, false},
        {"sister redrawn at 2000", 2, {3, 2000, 2, 0}, 10000, false, 2, false},
        {"no bomb in stage 2", 2, {1, 0, 0}, 10000, false, 1, false},
        {"no bomb in stage 3", 3, {0, 0, 0}, 10000, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UI()->m_Fever_Stage = 1;
        m_pGame->m_Bomb_Rate = 10000;
        if (c.other_bomb) {
            QV_Random_Script({0, 0, 0});
            m_pGame->ChangingMonster(W(1));
            ASSERT_TRUE(M(1)->m_bBomb);
        }
        UI()->m_Fever_Stage = c.stage;
        m_pGame->m_Bomb_Rate = c.rate;
        QV_Random_Script(c.draws);
        m_pGame->ChangingMonster(W(0));
        EXPECT_EQ(M(0)->m_Kind, c.kind);
        EXPECT_EQ(M(0)->m_HP, 1);
        EXPECT_EQ(M(0)->m_bBomb, c.bomb);
        EXPECT_EQ(m_pGame->m_Bomb_Num, (c.bomb || c.other_bomb) ? 1 : 0);
        EXPECT_EQ(engine::TestKit::findAllByPicture(m_pGame, "MG_02_Item_01(64x70).png").size(),
                  static_cast<size_t>(m_pGame->m_Bomb_Num));

        // A new monster behind a bomb carrier takes the bomb off the board.
        UI()->m_Fever_Stage = 0;
        for (int i : {0, 1}) {
            QV_Random_Script({0, 0, 0});
            m_pGame->ChangingMonster(W(i));
        }
        EXPECT_EQ(m_pGame->m_Bomb_Num, 0);
        EXPECT_TRUE(engine::TestKit::findAllByPicture(m_pGame, "MG_02_Item_01(64x70).png").empty());
    }
}

TEST_F(Game05Test, BombScoresEveryOpenMonsterSparesTheSisterAndResetsTheBoard) {
    Start_Quiet();
    UI()->m_Fever_Stage = 1;
    UI()->m_Shield_Count = 1;
    // Window 8 locked, bomb on window 0, kinds 1 and 2 behind windows 1 and 2, the sister behind 3.
    W(8)->m_bLock = true;
    m_pGame->CloseSet(W(8));
    QV_Random_Script({0, 0, 0});
    m_pGame->ChangingMonster(W(0));
    ASSERT_TRUE(M(0)->m_bBomb);
    Kind(1, 1);
    Kind(2, 2);
    Kind(3, Monster::KIND_SISTER);
    Open({0, 1, 2, 3, 4});
    Tap(W(4));  // its window is still closing when the bomb goes off: scored once only

    Tap(W(0));
    // Scored from window 8 down: kind 2 (+5), kind 1 (+3), kind 0, at the stage-1 rate with the combo growing.
    const float rate = UI()->m_fFever_Rate[1];
    int expected = 0, combo = 0;
    for (int points : {kBase, kBase + 5, kBase + 3, kBase}) {
        const int bonus = static_cast<int>(static_cast<float>(points) * (static_cast<float>(combo) * 0.1f));
        expected += static_cast<int>(static_cast<float>(points + bonus) * rate);
        ++combo;
    }
    EXPECT_EQ(Score(), expected);
    EXPECT_EQ(UI()->m_Combo, 4);  // the sister was no miss
    EXPECT_EQ(UI()->m_Shield_Count, 1);
    EXPECT_EQ(game_test::Plays("SOUND_Lumvie.wav"), 0);
    EXPECT_EQ(m_pGame->m_Bomb_Num, 0);
    EXPECT_TRUE(engine::TestKit::findAllByPicture(m_pGame, "MG_02_Item_01(64x70).png").empty());
    m_Kit.seconds(0.5f);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(W(i)->m_Open_State, 0);
        EXPECT_FALSE(W(i)->m_bOpening);
        EXPECT_EQ(M(i)->m_HP, 1);
        EXPECT_FALSE(M(i)->m_bBomb);
    }
    EXPECT_TRUE(W(8)->m_bLock);
    EXPECT_NE(Tagged(Scene_Game_05::TAG_LOCK + 8), nullptr);
    Settle();
    EXPECT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    EXPECT_EQ(Trend_Requests(), 1);
}

TEST_F(Game05Test, BonusTimeBreaksLocksAndPutsUpANinePieceBossOfTwoShotsEach) {
    Start_Quiet();
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[Scene_Game_05::GAME_ID][s] = 1;
    Kind(4, Monster::KIND_SISTER);
    Open({4});
    Tap(W(4));  // no shield: locked
    m_Kit.seconds(0.15f);
    ASSERT_TRUE(W(4)->m_bLock);
    // A bomb left on the board from stage 1 does not ride on a boss piece.
    UI()->m_Fever_Stage = 1;
    QV_Random_Script({0, 0, 0});
    m_pGame->ChangingMonster(W(6));
    UI()->m_Fever_Stage = 0;
    ASSERT_TRUE(M(6)->m_bBomb);
    Open({0, 1, 2});
    for (int i : {0, 1, 2}) Tap(W(i));  // stages 1, 2, then bonus time
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    const int thresholds[3] = {20, 30, 30};
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[Scene_Game_05::GAME_ID][s] = thresholds[s];
    m_Kit.frame();

    EXPECT_TRUE(m_pGame->m_bBonus_Set);
    EXPECT_FALSE(W(4)->m_bLock);
    EXPECT_EQ(Tagged(Scene_Game_05::TAG_LOCK + 4), nullptr);
    EXPECT_EQ(m_pGame->m_pLock_Piece_Array->count(), 6u);
    EXPECT_EQ(m_pGame->m_Bomb_Num, 0);
    EXPECT_TRUE(engine::TestKit::findAllByPicture(m_pGame, "MG_02_Item_01(64x70).png").empty());
    m_Kit.seconds(0.15f);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(M(i)->m_bBomb);
        EXPECT_EQ(W(i)->m_Open_State, 1);
        EXPECT_EQ(M(i)->m_HP, 2);
        EXPECT_NE(Tagged(Scene_Game_05::TAG_BOSS_GAUGE_BAR + i), nullptr);
    }
    // Windows do not open by draws on the boss board.
    QV_Random_Script(std::vector<long>(9, 9999));
    m_pGame->updateWindow_Open(0.18f);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) EXPECT_FALSE(W(i)->m_bOpening);

    const int combo = UI()->m_Combo;
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
        for (int shot = 0; shot < 2; ++shot) {
            const int score = Score();
            Tap(W(i));
            EXPECT_GE(Score(), score + kBase + 6);  // every shot scores, the ninth piece's last too
        }
        if (i < 8) {
            EXPECT_EQ(M(i)->m_HP, 0);  // the ninth ends the board at once
        }
        EXPECT_EQ(Tagged(Scene_Game_05::TAG_BOSS_GAUGE_BAR + i), nullptr);
        Tap(W(i));  // a defeated piece scores no more
    }
    EXPECT_EQ(UI()->m_Combo, combo + 18);
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    EXPECT_FALSE(m_pGame->m_bBonus_Set);
    EXPECT_EQ(m_pGame->m_Boss_Kill_Count, 0);
    m_Kit.seconds(0.15f);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(W(i)->m_Open_State, 0);
        EXPECT_EQ(M(i)->m_HP, 1);
        EXPECT_NE(M(i)->m_Kind, 2);
    }
    Open({5});  // normal play again
}

TEST_F(Game05Test, BoxStartInBonusTimeBuildsTheBossBoardAtOnceAndTheGameEnds) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);
    Start_Quiet();
    EXPECT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    EXPECT_TRUE(m_pGame->m_bBonus_Set);
    for (int i = 0; i < Scene_Game_05::WINDOW_COUNT; ++i) EXPECT_EQ(M(i)->m_HP, 2) << i;
    Expect_Game_End(Scene_Game_05::GAME_ID);
}

}  // namespace
