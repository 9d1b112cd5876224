// Mini-game 2 on its frame: which side is right for each bin and kind, the
// miss shake and the bomb's sorts that lock the buttons, bonus time and the
// end of the game, with scripted draws on the fake clock.
#include "Scene_Game_02.h"

#include <vector>

#include "Game_02_Target_Info.h"
#include "engine/Sprite.h"
#include "game_02_03_fixture.h"

namespace {

using games_test::Game_Fixture;

class Game02Test : public Game_Fixture {
protected:
    // Points per hit and the bomb rate of game 2's row; then the draws of
    // init after the bomb plan: four bin swaps and nine kinds.
    void Row(int points, int bombRate) {
        g_Info.m_pMG_PARAM[2].m_Value[0] = points;
        g_Info.m_pMG_PARAM[2].m_Value[4] = bombRate;
    }
    Scene_Game_02* Start_With(const std::vector<long>& draws) {
        QV_Random_Script(draws);
        m_pGame = Start<Scene_Game_02>();
        return m_pGame;
    }
    void Tap(bool left) { m_Kit.tap(left ? 72.f : 408.f, 800.f - 0.165f * 800.f); }
    Game_02_Target_Info* Front() const { return m_pGame->m_Target_List.m_pFirst; }
    Game_02_Target_Info* At(int place) const {
        Game_02_Target_Info* t = Front();
        for (int i = 0; t && i < place; ++i) t = t->m_pNext;
        return t;
    }
    int Bomb_Place() const {
        int i = 0;
        for (Game_02_Target_Info* t = Front(); t; t = t->m_pNext, ++i)
            if (t->m_pBomb) return i;
        return -1;
    }
    // One right sort by touch, whatever the front is.
    void Sort_Right() { Tap(m_pGame->Is_Right_Side(true)); }
    bool Bin_Shows_Bonus(int i) const {
        return m_pGame->m_pBin[i].m_pSprite->getTextureRect() == engine::Rect(0, 256, 109, 128);
    }

    Scene_Game_02* m_pGame = nullptr;
};

std::vector<long> Draws(std::vector<long> bomb, std::vector<long> swaps, long kind = 0) {
    std::vector<long> d = bomb;
    d.insert(d.end(), swaps.begin(), swaps.end());
    d.insert(d.end(), 9, kind);
    return d;
}

TEST_F(Game02Test, EachKindIsRightOnTheSideOfItsBinHiddenOrNot) {
    Row(10, 0);
    // Swaps 2, 3, 2, 3 stand the kinds 2, 3, 0, 1 in bins 0-3: left takes 2
    // (shown) and 0 (hidden till stage 1), right 3 (shown) and 1 (hidden till stage 2).
    ASSERT_NE(Start_With(Draws({}, {2, 3, 2, 3})), nullptr);
    ASSERT_EQ(m_pGame->m_pBin[0].m_Kind, 2);
    ASSERT_EQ(m_pGame->m_pBin[3].m_Kind, 1);
    ASSERT_FALSE(m_pGame->m_pBin[2].m_pSprite->isVisible());

    struct Case {
        int kind;
        bool left;
        bool right;
    } cases[] = {
        {2, true, true},  {0, true, true},  {3, false, true}, {1, false, true},
        {2, false, false}, {1, true, false}, {4, true, true},  {4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.left ? " left" : " right"));
        Front()->m_Kind = c.kind;
        const int score = m_pUI->Get_Score(), made = m_pGame->m_Target_Count, combo = m_pUI->m_Combo;
        Tap(c.left);
        EXPECT_EQ(m_pUI->Get_Score() > score, c.right);
        EXPECT_EQ(m_pGame->m_Target_Count, made + (c.right ? 1 : 0));
        EXPECT_EQ(m_pGame->m_bMiss, !c.right);
        EXPECT_EQ(m_pUI->m_Combo, c.right ? combo + 1 : 0);
        EXPECT_EQ(m_pGame->m_Target_List.m_Count, 9);
        m_Kit.seconds(0.6f);
        EXPECT_FALSE(m_pGame->m_bMiss);
    }
    EXPECT_EQ(Played("SOUND_UI_base_touch.wav"), 8);
}

TEST_F(Game02Test, ButtonsRestDuringTheMissShakeAndTheFrontLooksMissedMeanwhile) {
    Row(10, 0);
    ASSERT_NE(Start_With(Draws({}, {0, 1, 2, 3})), nullptr);  // all kind 0, bin 0 on the left
    Game_02_Target_Info* front = Front();
    const engine::Rect normal = front->m_pBody->getTextureRect();
    Tap(false);
    ASSERT_TRUE(m_pGame->m_bMiss);
    EXPECT_EQ(front->m_pBody->getTextureRect(), Game_02_Target_list::Body_Rect(0, true));
    m_Kit.seconds(0.2f);
    Tap(true);  // right, but the shake is still running
    EXPECT_EQ(m_pGame->m_Target_Count, 9);
    EXPECT_EQ(Front(), front);
    m_Kit.seconds(0.3f);  // nine moves of 0.05 s are over
    EXPECT_FALSE(m_pGame->m_bMiss);
    EXPECT_EQ(front->m_pBody->getTextureRect(), normal);
    EXPECT_EQ(front->m_pMarker->getPositionX(), 240.f);
    Tap(true);
    EXPECT_EQ(m_pGame->m_Target_Count, 10);
}

TEST_F(Game02Test, FirstPlannedBombSitsFourthToEighthFromTheFront) {
    struct Case {
        int rate;
        std::vector<long> bomb;  // the plan's draws
        int place;               // of the bomb in the first column, -1 none
    } cases[] = {
        {5, {1, 0, 0}, 3},
        {5, {0, 4, 4}, 7},
        {5, {2}, -1},  // 2 % 5 is not below 2: no bomb, no further draw
        {1, {0, 2, 0}, 5},
        {0, {}, -1},  // no rate in the pack: never a bomb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " place " << c.place);
        Row(10, c.rate);
        ASSERT_NE(Start_With(Draws(c.bomb, {0, 1, 2, 3})), nullptr);
        EXPECT_EQ(Bomb_Place(), c.place);
        EXPECT_EQ(m_pGame->m_Bomb_Target[2], -1);
        // All nine kinds were scripted 0: the plan took exactly its draws.
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(At(i)->m_Kind, 0);
        }
        if (c.place >= 0) {
            EXPECT_EQ(m_pGame->m_Bomb_Target[1], static_cast<int>(c.bomb[2] % 5) + 18);
        }
        Settle();
    }
}

TEST_F(Game02Test, BombSortsEightByParityAlwaysScoringWhileTheButtonsRest) {
    Row(10, 1);
    // Bomb on target 3; swaps 1, 1, 3, 3 stand kinds 1, 0, 3, 2 in bins 0-3,
    // so kind 1 belongs on the left although it is odd.
    ASSERT_NE(Start_With(Draws({0, 0, 4}, {1, 1, 3, 3})), nullptr);
    ASSERT_EQ(Bomb_Place(), 3);
    ASSERT_EQ(m_pGame->m_pBin[0].m_Kind, 1);
    for (int i = 0; i < 3; ++i) Tap(true);
    ASSERT_EQ(m_pUI->m_Combo, 3);

    Tap(true);  // sends the bomb target left
    EXPECT_EQ(m_pGame->m_Auto_Count, 8);
    EXPECT_EQ(Played("SOUND_item_auto.wav"), 1);
    Game_02_Target_Info* next = Front();
    ASSERT_EQ(next->m_Kind, 1);
    engine::RefPtr<engine::Sprite> body(next->m_pBody);
    Tap(true);
    Tap(false);
    EXPECT_EQ(m_pGame->m_Target_Count, 13);  // the buttons did nothing
    m_Kit.seconds(0.2f);
    EXPECT_GT(body->getPositionX(), 240.f);  // odd kind: out to the right, against its bin
    m_Kit.seconds(0.5f);
    EXPECT_EQ(m_pGame->m_Auto_Count, 0);
    EXPECT_EQ(m_pGame->m_Target_Count, 9 + 12);
    EXPECT_EQ(m_pUI->m_Combo, 12);  // twelve hits, no miss
    EXPECT_EQ(m_pUI->m_Fever_Count, 12);
    EXPECT_EQ(Trend_Requests(), 1);
}

TEST_F(Game02Test, FeverStagesOpenTheThirdAndFourthBinsAndBringTheirKinds) {
    Row(10, 0);
    ASSERT_NE(Start_With(Draws({}, {1, 1, 3, 3})), nullptr);  // kinds 1, 0, 3, 2
    struct Case {
        int stage;
        int shown;  // bins shown
        long draw;  // picks the bin of the next target
    } cases[] = {{1, 3, 2}, {2, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        for (int i = 0; i < 40 && m_pUI->m_Fever_Count < m_pUI->m_Fever_Stage_Max[2][c.stage - 1] - 1; ++i)
            Sort_Right();
        ASSERT_EQ(m_pUI->m_Fever_Stage, c.stage - 1);
        // The hit that raises the stage brings in a target of the old stage.
        QV_Random_Script({c.draw});
        Sort_Right();
        ASSERT_EQ(m_pUI->m_Fever_Stage, c.stage);
        EXPECT_EQ(m_pGame->m_Target_List.m_pLast->m_Kind, m_pGame->m_pBin[c.draw % (c.shown - 1)].m_Kind);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m_pGame->m_pBin[i].m_pSprite->isVisible(), i < c.shown) << "bin " << i;
        QV_Random_Script({c.draw});  // made in the new stage: the new bin's kind comes in
        Sort_Right();
        EXPECT_EQ(m_pGame->m_Target_List.m_pLast->m_Kind, m_pGame->m_pBin[c.draw].m_Kind);
    }
    EXPECT_FALSE(m_pGame->m_bMiss);
}

TEST_F(Game02Test, BonusTimeTakesEitherSideThenNormalTargetsKeepTheirOwnSide) {
    Row(10, 0);
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);  // the random box starts the game in bonus time
    ASSERT_NE(Start_With(Draws({}, {1, 1, 2, 3})), nullptr);  // kinds 1, 0, 2, 3
    ASSERT_EQ(m_pUI->m_Fever_Stage, 3);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(At(i)->m_Kind, 4);
    }
    EXPECT_TRUE(Bin_Shows_Bonus(0) && Bin_Shows_Bonus(1));
    EXPECT_FALSE(m_pGame->m_pBin[2].m_pSprite->isVisible() || m_pGame->m_pBin[3].m_pSprite->isVisible());
    EXPECT_EQ(m_pUI->m_fBonus_Target, 11.f);  // 20 less the nine converted

    for (int i = 0; i < 11; ++i) Tap(i % 2 == 0);
    EXPECT_EQ(m_pUI->m_Combo, 11);
    EXPECT_EQ(m_pUI->m_Fever_Count, 0);
    EXPECT_EQ(m_pGame->m_Target_List.m_pLast->m_Kind, 4);
    QV_Random_Script({1});  // the next target takes bin 1's kind
    Tap(true);
    EXPECT_EQ(m_pGame->m_Target_List.m_pLast->m_Kind, 0);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 3);
    EXPECT_TRUE(Bin_Shows_Bonus(1));

    for (int i = 0; i < 8; ++i) Tap(i % 2 == 0);  // the twentieth new target ends bonus time
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
    EXPECT_FALSE(Bin_Shows_Bonus(0) || Bin_Shows_Bonus(1));
    EXPECT_EQ(m_pGame->m_Target_Count, 1);
    ASSERT_EQ(Front()->m_Kind, 0);  // made in bonus time, still bin 1's only
    m_Kit.seconds(0.3f);
    Tap(true);
    EXPECT_TRUE(m_pGame->m_bMiss);
    m_Kit.seconds(0.6f);
    Tap(false);
    EXPECT_FALSE(m_pGame->m_bMiss);

    // Later targets always stand behind earlier ones.
    for (Game_02_Target_Info* t = Front(); t && t->m_pNext; t = t->m_pNext)
        EXPECT_GT(t->m_pBody->getZOrder(), t->m_pNext->m_pBody->getZOrder());
}

TEST_F(Game02Test, WithoutItsParameterRowTheGameStillRunsAndHitsScoreNothing) {
    g_Info.m_MG_PARAM_Count = 2;  // rows 0 and 1 only
    ASSERT_NE(Start_With({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}), nullptr);
    EXPECT_EQ(Bomb_Place(), -1);
    Tap(true);
    EXPECT_EQ(m_pGame->m_Target_Count, 10);
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    EXPECT_EQ(m_pUI->m_Combo, 1);
}

TEST_F(Game02Test, TheClockRunningOutEndsTheGameAtTheTipScreen) {
    Row(10, 0);
    ASSERT_NE(Start_With(Draws({}, {0, 1, 2, 3})), nullptr);
    Tap(true);
    const int score = m_pUI->Get_Score();
    Settle();
    Run_Out_Clock();
    m_pUI = nullptr;
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 2);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), score);
    EXPECT_EQ(g_Tip_Type, 200);
}

}  // namespace
