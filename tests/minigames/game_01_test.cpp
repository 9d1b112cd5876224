// Mini-game 1 on its frame: selecting, pairs and misses, the input locks of
// the pop-in, the miss shake and the bomb, the bomb's clearing order, boards
// of each stage through bonus time, and the end of the game; scripted draws
// on the fake clock.
#include "Scene_Game_01.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "game_02_03_fixture.h"

namespace {

using games_test::Game_Fixture;

// Filled cells of stage-0 layout 0, in cell order.
const int kLayout0[12] = {5, 6, 7, 9, 12, 14, 15, 17, 20, 22, 23, 24};

class Game01Test : public Game_Fixture {
protected:
    // Layout 0, six pairs of kind 0, twelve swaps; a bomb draw and the
    // bomb's place when the row asks for bombs.
    Scene_Game_01* Start_Layout0(int points, int bombRate, int bombPlace = -1) {
        g_Info.m_pMG_PARAM[1].m_Value[0] = points;
        g_Info.m_pMG_PARAM[1].m_Value[4] = bombRate;
        std::vector<long> draws(1 + 6 + 12, 0);
        if (bombRate > 0) {
            draws.push_back(bombPlace >= 0 ? 0 : 1);
            if (bombPlace >= 0) draws.push_back(bombPlace);
        }
        QV_Random_Script(draws);
        m_pGame = Start<Scene_Game_01>();
        return m_pGame;
    }
    // Kinds of the filled cells of layout 0, in cell order.
    void Kinds(const std::vector<int>& kinds) {
        for (std::size_t n = 0; n < kinds.size(); ++n) m_pGame->m_pBlock[kLayout0[n]].m_Kind = kinds[n];
    }
    // A point on the block's face, inside the narrowed box of a touch that begins.
    engine::Point Face(int cell) const {
        const engine::Point c = m_pGame->Cell_Centre(cell);
        return engine::Point(c.x - 15.f, c.y + 20.f);
    }
    void Tap(int cell) { m_Kit.tapAtGL(Face(cell)); }
    // A touch that begins on empty ground and slides onto the block.
    void Drag_Onto(int cell) {
        const engine::Point c = m_pGame->Cell_Centre(cell);
        m_Kit.touchDown(5.f, 795.f);
        m_Kit.touchMove(c.x, 800.f - c.y);
        m_Kit.touchUp(c.x, 800.f - c.y);
    }
    bool Shown(int cell) const { return m_pGame->m_pBlock[cell].m_pBlock->isVisible(); }
    int Visible() const {
        int n = 0;
        for (int i = 0; i < Scene_Game_01::CELLS; ++i) n += Shown(i);
        return n;
    }
    // Clears the whole board by touching pairs, waiting out the pop-in first.
    void Clear_Board() {
        m_Kit.seconds(0.8f);
        const int stage = m_pUI->m_Fever_Stage;
        while (m_pUI->m_Fever_Stage == stage && Visible() > 0) {
            int a = -1, b = -1;
            for (int i = 0; i < Scene_Game_01::CELLS && b < 0; ++i) {
                if (!Shown(i)) continue;
                if (a < 0) a = i;
                else if (m_pGame->m_pBlock[i].m_Kind == m_pGame->m_pBlock[a].m_Kind) b = i;
            }
            ASSERT_GE(b, 0) << "a kind without its pair";
            Tap(a);
            Tap(b);
        }
    }

    Scene_Game_01* m_pGame = nullptr;
};

TEST_F(Game01Test, SecondTouchDecidesHitOrMissAndTouchingTheSelectionAgainIsIgnored) {
    ASSERT_NE(Start_Layout0(10, 0), nullptr);
    Kinds({0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1});
    struct Case {
        const char* name;
        int first, second;
        bool hit, miss;
    } cases[] = {
        {"same kind", 5, 6, true, false},
        {"the selected block again", 7, 7, false, false},
        {"other kind", 9, 14, false, true},
        {"same kind far apart", 20, 22, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pGame->m_Select_Index = m_pGame->m_Touch_Index = -1;
        const int score = m_pUI->Get_Score(), combo = m_pUI->m_Combo;
        Tap(c.first);
        EXPECT_EQ(m_pGame->m_Select_Index, c.first);
        EXPECT_TRUE(m_pGame->m_pSelect->isVisible());
        Tap(c.second);
        EXPECT_EQ(m_pUI->Get_Score(), score + (c.hit ? 10 : 0));
        EXPECT_EQ(Shown(c.first), !c.hit);
        EXPECT_EQ(Shown(c.second), !c.hit);
        EXPECT_EQ(m_pGame->m_Miss_Delay, c.miss ? 1 : 0);
        if (c.miss) {
            EXPECT_EQ(m_pUI->m_Combo, 0);
        }
        if (c.hit || c.miss) {
            EXPECT_EQ(m_pGame->m_Select_Index, -1);
            EXPECT_FALSE(m_pGame->m_pSelect->isVisible());
        } else {
            EXPECT_EQ(m_pGame->m_Select_Index, c.first);  // the selection stays
        }
        if (c.hit) {
            EXPECT_EQ(m_pUI->m_Combo, combo + 1);
        }
        m_Kit.seconds(0.5f);
    }
    // A drag reaches blocks by their whole box and completes a pair too.
    m_pGame->m_Select_Index = m_pGame->m_Touch_Index = -1;
    const int score = m_pUI->Get_Score();
    Tap(23);
    Drag_Onto(24);
    EXPECT_GE(m_pUI->Get_Score(), score + 10);
    EXPECT_FALSE(Shown(23) || Shown(24));
    EXPECT_GE(Played("SOUND_UI_Click.wav"), 1);
}

TEST_F(Game01Test, ATouchThatBeginsHitsTheBlocksFaceADragItsWholeBox) {
    // Block 5 alone on the board, so no neighbour's box overlaps it.
    ASSERT_NE(Start_Layout0(10, 0), nullptr);
    m_Kit.seconds(0.8f);
    const int cell = kLayout0[0];
    for (int i = 0; i < Scene_Game_01::CELLS; ++i)
        if (i != cell) m_pGame->m_pBlock[i].m_pBlock->setVisible(false);
    const engine::Rect b = m_pGame->m_pBlock[cell].m_pBlock->boundingBox();
    // A touch that begins: the left 0.738 of the width, raised by 0.248 of the height.
    const float left = b.getMinX(), right = b.getMinX() + 0.738f * b.size.width;
    const float bottom = b.getMinY() + 0.248f * b.size.height, top = b.getMaxY() + 0.248f * b.size.height;
    const float midX = 0.5f * (left + right), midY = 0.5f * (bottom + top);
    const float d = 0.25f;  // just inside or just outside
    struct Case {
        const char* name;
        bool drag;
        float x, y;
        bool hit;
    } cases[] = {
        {"tap inside the left edge", false, left + d, midY, true},
        {"tap left of it", false, left - d, midY, false},
        {"tap inside the narrowed right edge", false, right - d, midY, true},
        {"tap right of the narrowed edge", false, right + d, midY, false},
        {"tap inside the raised top", false, midX, top - d, true},
        {"tap above the raised top", false, midX, top + d, false},
        {"tap inside the raised bottom", false, midX, bottom + d, true},
        {"tap below the raised bottom", false, midX, bottom - d, false},
        {"drag onto the box's right edge", true, b.getMaxX() - d, b.getMidY(), true},
        {"drag right of the box", true, b.getMaxX() + d, b.getMidY(), false},
        {"drag onto the box's bottom edge", true, b.getMidX(), b.getMinY() + d, true},
        {"drag below the box", true, b.getMidX(), b.getMinY() - d, false},
        {"drag onto the box's top edge", true, b.getMidX(), b.getMaxY() - d, true},
        {"drag above the box", true, b.getMidX(), b.getMaxY() + d, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pGame->m_Select_Index = m_pGame->m_Touch_Index = -1;
        m_pGame->m_pSelect->setVisible(false);
        if (c.drag) {
            m_Kit.touchDown(5.f, 795.f);
            m_Kit.touchMove(c.x, 800.f - c.y);
            m_Kit.touchUp(c.x, 800.f - c.y);
        } else {
            m_Kit.tapAtGL(engine::Point(c.x, c.y));
        }
        EXPECT_EQ(m_pGame->m_Select_Index, c.hit ? cell : -1);
    }
}

TEST_F(Game01Test, TouchesDoNothingDuringPopInShakeAndBomb) {
    ASSERT_NE(Start_Layout0(10, 0), nullptr);
    struct Case {
        const char* name;
        std::function<void()> lock;
        float lasts;
    } cases[] = {
        {"pop-in of a new board", [&] { m_pGame->Fever_Stage_Change(0, false); }, 0.7f},
        {"miss shake",
         [&] {
             m_pGame->m_pBlock[5].m_Kind = 0;
             m_pGame->m_pBlock[6].m_Kind = 1;
             Tap(5);
             Tap(6);
         },
         0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Kit.seconds(0.8f);
        m_pGame->m_Select_Index = m_pGame->m_Touch_Index = -1;
        c.lock();
        m_Kit.seconds(c.lasts - 0.1f);
        Tap(kLayout0[0]);
        EXPECT_EQ(m_pGame->m_Select_Index, -1);
        m_Kit.seconds(0.15f);
        Tap(kLayout0[0]);
        EXPECT_EQ(m_pGame->m_Select_Index, kLayout0[0]);
    }
}

TEST_F(Game01Test, BombClearsFromTheTopLeftAfterAFirstTickWithoutPartner) {
    // The bomb on the last filled cell; its only partner stands before it.
    ASSERT_NE(Start_Layout0(10, 1, 11), nullptr);
    Kinds({3, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 3});
    ASSERT_TRUE(m_pGame->m_pBlock[24].m_pItem->isVisible());
    Tap(6);  // a selection the bomb drops
    const int score = m_pUI->Get_Score();
    Tap(24);
    EXPECT_EQ(m_pGame->m_Bomb_Count, 6);
    EXPECT_FALSE(m_pGame->m_pSelect->isVisible());
    Tap(9);  // ignored while the bomb runs
    m_Kit.seconds(0.11f);
    EXPECT_EQ(m_pUI->Get_Score(), score);  // nothing after the bomb block
    EXPECT_TRUE(Shown(24));
    EXPECT_FALSE(m_pGame->m_pBlock[24].m_pItem->isVisible());
    EXPECT_EQ(m_pGame->m_Select_Index, -1);
    m_Kit.seconds(0.6f);
    EXPECT_EQ(m_pGame->m_Bomb_Count, 0);
    // Then 5 with 24, 6-7, 9-12, 14-15, 17-20: five pairs, each scored.
    EXPECT_EQ(Played("SOUND_item_bomb.wav"), 5);
    EXPECT_GT(m_pUI->Get_Score(), score + 40);
    EXPECT_EQ(Visible(), 2);
    EXPECT_TRUE(Shown(22) && Shown(23));
    Tap(22);
    Tap(23);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 1);
}

TEST_F(Game01Test, OnlyABombTouchThatBeginsOnItSendsATrendEvent) {
    struct Case {
        bool drag;
        int requests;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag ? "drag" : "tap");
        ASSERT_NE(Start_Layout0(10, 1, 0), nullptr);
        const int before = Trend_Requests();
        if (c.drag) Drag_Onto(5);
        else Tap(5);
        EXPECT_EQ(m_pGame->m_Bomb_Count, 6);
        EXPECT_EQ(Trend_Requests() - before, c.requests);
        m_Kit.seconds(0.8f);
        // A fresh game and server for the next case.
        TearDown();
        m_pUI = nullptr;
        SetUp();
    }
}

TEST_F(Game01Test, EachStageBringsItsBoardAndBonusTimeEndsWithAStageZeroBoard) {
    ASSERT_NE(Start_Layout0(10, 0), nullptr);
    struct Step {
        int stage, blocks, kinds;
    } steps[] = {{0, 12, 4}, {1, 18, 8}, {2, 24, 10}, {3, 20, 11}, {0, 12, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "stage " << s.stage);
        ASSERT_EQ(m_pUI->m_Fever_Stage, s.stage);
        EXPECT_EQ(m_pUI->m_Fever_Count, 0);
        EXPECT_EQ(Visible(), s.blocks);
        int per_kind[11] = {};
        for (int i = 0; i < Scene_Game_01::CELLS; ++i) {
            if (!Shown(i)) continue;
            const int k = m_pGame->m_pBlock[i].m_Kind;
            ASSERT_TRUE(k >= 0 && k < s.kinds);
            if (s.stage == 3) {
                EXPECT_EQ(k, Scene_Game_01::KIND_BONUS);
            }
            ++per_kind[k];
        }
        for (int k : per_kind) EXPECT_EQ(k % 2, 0);
        if (&s != &steps[4]) Clear_Board();
    }
}

TEST_F(Game01Test, ClockRunOutEndsTheGameOnTheTipScreen) {
    ASSERT_NE(Start_Layout0(10, 0), nullptr);
    g_Info.Set_Last_Game_ID(5);
    Run_Out_Clock();
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 1);
    m_pUI = nullptr;
}

}  // namespace

namespace {

TEST_F(Game01Test, ABombRateOfZeroNeverPutsABombOnABoard) {
    g_Info.m_pMG_PARAM[1].m_Value[0] = 10;
    g_Info.m_pMG_PARAM[1].m_Value[4] = 0;
    m_pGame = Start<Scene_Game_01>();
    ASSERT_NE(m_pGame, nullptr);
    for (int board = 0; board < 20; ++board) {
        m_pGame->Fever_Stage_Change(board % 3, false);
        EXPECT_EQ(m_pGame->m_Bomb_Index, -1);
        for (int i = 0; i < Scene_Game_01::CELLS; ++i) EXPECT_FALSE(m_pGame->m_pBlock[i].m_pItem->isVisible());
    }
}

}  // namespace
