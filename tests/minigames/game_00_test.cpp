// Mini-game 0 on its frame: orders by fever stage and the ingredients they
// light up, misses and their lock, the automatic preparation of a marked cup,
// a game started in bonus time with its three sources, bonus time begun by a
// hit in play, each recipe's picture, and the end; scripted draws on the fake
// clock.
#include "Scene_Game_00.h"

#include <set>
#include <sstream>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "game_02_03_fixture.h"

namespace {

using games_test::Game_Fixture;

class Game00Test : public Game_Fixture {
protected:
    // Points per hit and the marker range of game 0's row, then init's draws.
    Scene_Game_00* Start_With(int points, int autoRange, const std::vector<long>& draws) {
        g_Info.m_pMG_PARAM[0].m_Value[0] = points;
        g_Info.m_pMG_PARAM[0].m_Value[4] = autoRange;
        QV_Random_Script(draws);
        g_Info.Set_Last_Game_ID(0);
        m_pGame = Scene_Game_00::create();
        EXPECT_NE(m_pGame, nullptr);
        if (!m_pGame) return nullptr;
        m_Kit.runInScene(m_pGame);
        m_pUI = m_pGame->m_pGame_UI;
        Through_Opening();
        return m_pGame;
    }
    const int* Order() const { return m_pGame->m_Customer[m_pGame->m_Customer_Now].m_Steps; }
    void Tap_Ingredient(int i) { m_Kit.tapAtGL(m_pGame->m_pSource[i]->getPosition()); }
    std::set<int> Lit() const {
        std::set<int> lit;
        for (int i = 0; i < Scene_Game_00::INGREDIENTS; ++i)
            if (m_pGame->m_pSource_Select[i]->isVisible()) lit.insert(i);
        return lit;
    }
    // Serves the waiting order by tapping its steps; the next customer is in after it.
    void Serve() {
        const std::vector<int> steps(Order(), Order() + 4);
        for (int s : steps)
            if (s >= 0) Tap_Ingredient(s);
        m_Kit.seconds(0.3f);
    }
    int Misses() const { return Played("SOUND_miss.wav"); }

    Scene_Game_00* m_pGame = nullptr;
};

TEST_F(Game00Test, EachStageOrdersItsRecipesAndLightsOnlyTheirIngredients) {
    // Stage 0, recipe draw 8: cup 2, drink 5.
    ASSERT_NE(Start_With(10, 0, {0, 8}), nullptr);
    struct Case {
        int stage;
        long draw;
        std::vector<int> steps;
        std::set<int> drinks;
    } cases[] = {
        {0, 8, {2, 5, -1, -1}, {3, 4, 5}},
        {1, 17, {2, 8, -1, -1}, {3, 4, 5, 6, 7, 8}},
        {1, 9, {0, 6, -1, -1}, {3, 4, 5, 6, 7, 8}},
        {2, 0, {0, 3, 9, -1}, {3, 4, 5, 6, 7, 8}},
        {2, 47, {2, 8, 11, -1}, {3, 4, 5, 6, 7, 8}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " draw " << c.draw);
        if (!first) {
            m_pUI->m_Fever_Stage = c.stage;
            m_pUI->m_Fever_Count = 0;
            QV_Random_Script({0, c.draw});
            Serve();
        }
        first = false;
        ASSERT_EQ(std::vector<int>(Order(), Order() + 4), c.steps);
        EXPECT_EQ(Lit(), (std::set<int>{0, 1, 2}));
        const int score = m_pUI->Get_Score();
        Tap_Ingredient(c.steps[0]);
        EXPECT_GT(m_pUI->Get_Score(), score);
        EXPECT_EQ(Lit(), c.drinks);
        if (c.steps[2] >= 0) {
            Tap_Ingredient(c.steps[1]);
            EXPECT_EQ(Lit(), (std::set<int>{9, 10, 11}));
        }
        // Served by the last tap below, so put the cup back by hand first.
        m_pGame->m_Cook_Recipe_Index = 0;
        m_pGame->m_Cook_Step[0] = m_pGame->m_Cook_Step[1] = -1;
    }
}

TEST_F(Game00Test, AWrongIngredientIsAMissThatLocksTapsForItsShake) {
    // Recipe 4: cup 1, drink 4.
    ASSERT_NE(Start_With(10, 0, {0, 4}), nullptr);
    Tap_Ingredient(1);
    ASSERT_EQ(m_pGame->m_Cook_Recipe_Index, 1);
    struct Case {
        const char* name;
        int tapped;
    } cases[] = {{"lit drink of the wrong flavour", 3}, {"a cup at the drink step", 0}, {"a topping", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int misses = Misses(), score = m_pUI->Get_Score();
        Tap_Ingredient(c.tapped);
        EXPECT_EQ(Misses(), misses + 1);
        EXPECT_EQ(m_pGame->m_bMiss_Lock, 1);
        EXPECT_EQ(m_pGame->m_Cook_Recipe_Index, 1);
        m_Kit.seconds(0.4f);
        Tap_Ingredient(4);  // the right one, still locked
        EXPECT_EQ(m_pUI->Get_Score(), score);
        m_Kit.seconds(0.1f);
        EXPECT_EQ(m_pGame->m_bMiss_Lock, 0);
    }
    const int score = m_pUI->Get_Score();
    Tap_Ingredient(4);
    EXPECT_GT(m_pUI->Get_Score(), score);
    EXPECT_EQ(m_pGame->m_bCustomer_Ready, 0);
}

TEST_F(Game00Test, MarkedCupPreparesTheWholeOrderScoringEachStepWithCombo) {
    // Marker range 10: init's draw 1 marks the first order (recipe 0: cup 0,
    // drink 3); the next interval draw is 4 (seven customers).
    ASSERT_NE(Start_With(10, 10, {1, 0, 0, 4}), nullptr);
    ASSERT_TRUE(m_pGame->m_pSource_Item[0]->isVisible());
    EXPECT_EQ(m_pGame->m_Cook_Auto_Rand, 7);
    const int requests = Trend_Requests();
    Tap_Ingredient(0);
    EXPECT_EQ(m_pGame->m_bCook_Auto, 1);
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    Tap_Ingredient(3);  // ignored while it runs
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    m_Kit.seconds(0.12f);
    // Two ticks: 10, then 10 + combo 1 x 0.1 x 10.
    EXPECT_EQ(m_pUI->Get_Score(), 21);
    EXPECT_EQ(m_pUI->m_Combo, 2);
    EXPECT_EQ(m_pGame->m_bCook_Auto, 0);
    EXPECT_FALSE(m_pGame->m_pSource_Item[0]->isVisible());
    EXPECT_EQ(Trend_Requests() - requests, 1);
}

TEST_F(Game00Test, GameStartedInBonusTimeBringsASecondCustomerServedBySlidingAcrossTheSources) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);
    // First customer: recipe 2; the one at GO: 18 + 27 = recipe 45, cup 1, drink 6, topping 10.
    ASSERT_NE(Start_With(10, 0, {0, 2, 3, 27}), nullptr);
    m_Kit.seconds(0.2f);
    ASSERT_EQ(m_pUI->m_Fever_Stage, 3);
    EXPECT_EQ(m_pGame->m_Customer_Now, 1);
    ASSERT_EQ(std::vector<int>(Order(), Order() + 4), (std::vector<int>{1, 6, 10, -1}));
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(m_pGame->m_pBonus_Source[j]->isVisible());
        const engine::Rect r = m_pGame->m_pBonus_Source[j]->getTextureRect();
        EXPECT_EQ(static_cast<int>(r.origin.x / 120) + 4 * static_cast<int>(r.origin.y / 116), Order()[j]);
    }
    for (int i = 0; i < Scene_Game_00::INGREDIENTS; ++i) EXPECT_FALSE(m_pGame->m_pSource[i]->isVisible());

    const float target = m_pUI->m_fBonus_Select;
    // A tap on a source out of turn does nothing.
    m_Kit.tapAtGL(m_pGame->m_pBonus_Source[2]->getPosition());
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    const engine::Point a = m_pGame->m_pBonus_Source[0]->getPosition();
    const engine::Point c = m_pGame->m_pBonus_Source[2]->getPosition();
    m_Kit.drag(engine::Point(a.x, 800.f - a.y), engine::Point(c.x, 800.f - c.y), 8);
    EXPECT_EQ(m_pGame->m_bCustomer_Ready, 0);  // served
    EXPECT_EQ(m_pUI->m_Combo, 3);
    EXPECT_EQ(m_pUI->m_fBonus_Select, target - 1.f);
}

TEST_F(Game00Test, BonusTimeBegunByAHitGoesOnWithTheWaitingOrderFromItsSecondSource) {
    // The hit that fills stage 2 starts bonus time: the waiting customer
    // keeps his order, which starts over at the first source and goes on at
    // the second; a marked cup keeps its marker while its preparation runs.
    struct Case {
        const char* name;
        int step;      // the step whose hit starts bonus time
        bool marked;   // made by the marked cup's automatic preparation
        bool played;   // every stage played through from the first customer
    } cases[] = {
        {"the last step of a marked cup's preparation", 2, true, false},
        {"the last tap of an order, played from the first customer", 2, false, true},
        {"the first tap of an order", 0, false, false},
        {"the middle tap of an order", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init's marker draw 2 leaves the first order unmarked.
        ASSERT_NE(Start_With(10, c.marked ? 10 : 0, {c.marked ? 2 : 0, 0, 0}), nullptr);
        int entered = -1;
        if (c.played) {
            for (int i = 0; i < 200 && m_pUI->m_Fever_Stage != 3; ++i) {
                if (!m_pGame->m_bCustomer_Ready) m_Kit.seconds(0.3f);
                entered = m_pGame->m_Cook_Recipe_Index;
                Tap_Ingredient(Order()[entered]);
            }
        } else {
            // A stage-2 customer orders recipe 18 + 27: cup 1, drink 6, topping 10
            // (marked: the next marker interval is drawn as he comes in).
            m_pUI->m_Fever_Stage = 2;
            if (c.marked) QV_Random_Script({0, 27, 4});
            else QV_Random_Script({0, 27});
            Serve();
            ASSERT_EQ(std::vector<int>(Order(), Order() + 4), (std::vector<int>{1, 6, 10, -1}));
            ASSERT_EQ(m_pGame->m_pSource_Item[1]->isVisible(), c.marked);
            m_pUI->m_Fever_Count = m_pUI->m_Fever_Stage_Max[0][2] - 1 - c.step;
            if (c.marked) {
                Tap_Ingredient(1);
                ASSERT_EQ(m_pGame->m_bCook_Auto, 1);
                for (int i = 0; i < 60 && m_pUI->m_Fever_Stage != 3; ++i) {
                    entered = m_pGame->m_Cook_Recipe_Index;
                    m_Kit.frame();
                }
            } else {
                for (int s = 0; s <= c.step; ++s) {
                    EXPECT_EQ(m_pUI->m_Fever_Stage, 2);
                    entered = s;
                    Tap_Ingredient(Order()[s]);
                }
            }
        }
        ASSERT_EQ(m_pUI->m_Fever_Stage, 3);
        EXPECT_EQ(entered, c.step);
        const std::vector<int> order(Order(), Order() + 4);
        EXPECT_EQ(m_pGame->m_Cook_Recipe_Index, 1);
        EXPECT_EQ(m_pGame->m_bCustomer_Ready, 1) << "not served by the hit that began bonus time";
        EXPECT_EQ(m_pGame->m_bCook_Auto, c.marked ? 1 : 0);
        EXPECT_EQ(m_pGame->m_pSource_Item[order[0]]->isVisible(), c.marked);
        for (int j = 0; j < Scene_Game_00::SOURCES; ++j) {
            EXPECT_TRUE(m_pGame->m_pBonus_Source[j]->isVisible()) << j;
            EXPECT_EQ(m_pGame->m_pBonus_Source_Select[j]->isVisible(), j == 1) << j;
            // The sources show the next customer's drink, drawn as bonus time began.
            const engine::Rect r = m_pGame->m_pBonus_Source[j]->getTextureRect();
            EXPECT_EQ(static_cast<int>(r.origin.x / 120) + 4 * static_cast<int>(r.origin.y / 116),
                      m_pGame->m_Customer[m_pGame->m_Customer_Next].m_Steps[j])
                << j;
        }

        // The second and third sources serve him, as taps or as the preparation's next ticks.
        const int combo = m_pUI->m_Combo;
        const float select = m_pUI->m_fBonus_Select;
        if (c.marked) {
            for (int i = 0; i < 60 && m_pGame->m_bCook_Auto; ++i) m_Kit.frame();
        } else {
            for (int j = 1; j < 3; ++j) m_Kit.tapAtGL(m_pGame->m_pBonus_Source[j]->getPosition());
        }
        EXPECT_EQ(m_pGame->m_bCustomer_Ready, 0);
        EXPECT_EQ(m_pUI->m_Combo, combo + 2);
        EXPECT_EQ(m_pUI->m_fBonus_Select, select - 1.f);
        EXPECT_FALSE(m_pGame->m_pSource_Item[order[0]]->isVisible());
        EXPECT_EQ(m_pGame->m_Cook_Step[0], -1);
        Settle();  // its trend event is answered before the next game replaces it
    }
}

TEST_F(Game00Test, EveryRecipeShowsItsOwnCellOfItsCupSheet) {
    // "recipe:column,row" of each sheet's 128 x 128 cells.
    const struct {
        const char* sheet;
        const char* cells;
    } sheets[] = {
        {"MG_01_Cup_01(128x128).png",
         "66:0,0 0:1,0 1:2,0 2:3,0 9:0,1 10:1,1 11:2,1 18:3,1 19:0,2 20:1,2 21:2,2 22:3,2 23:0,3 24:1,3 25:2,3 26:3,3"},
        {"MG_01_Cup_02(128x128).png",
         "27:0,0 28:1,0 29:2,0 30:3,0 31:0,1 32:1,1 33:2,1 34:3,1 35:0,2 67:1,2 3:2,2 4:3,2 5:0,3 12:1,3 13:2,3 14:3,3"},
        {"MG_01_Cup_03(128x128).png",
         "42:0,0 43:1,0 44:2,0 45:3,0 46:0,1 47:1,1 36:2,1 37:3,1 38:0,2 39:1,2 40:2,2 41:3,2 68:0,3 6:1,3 7:2,3 8:3,3"},
        {"MG_01_Cup_04(128x128).png",
         "15:0,0 16:1,0 17:2,0 54:3,0 55:0,1 56:1,1 57:2,1 58:3,1 59:0,2 60:1,2 61:2,2 62:3,2 63:0,3 64:1,3 65:2,3 48:3,3"},
        {"MG_01_Cup_05(128x128).png", "49:1,0 50:2,0 51:3,0 52:0,1 53:1,1"},
    };
    ASSERT_NE(Start_With(10, 0, {0, 0}), nullptr);
    std::set<int> seen;
    for (const auto& sheet : sheets) {
        std::istringstream cells(sheet.cells);
        int recipe = 0, col = 0, row = 0;
        char colon = 0, comma = 0;
        while (cells >> recipe >> colon >> col >> comma >> row) {
            SCOPED_TRACE(testing::Message() << "recipe " << recipe);
            seen.insert(recipe);
            const engine::Sprite* shown = nullptr;
            if (recipe < Scene_Game_00::ORDERABLE) {
                // An order's bubble.
                m_pGame->Customer_Make(m_pGame->m_Customer_Next, recipe);
                shown = m_pGame->m_Customer[m_pGame->m_Customer_Next].m_pOrder;
            } else {
                // A bare cup: the counter once the cup of an order is tapped.
                const int cup = recipe - Scene_Game_00::ORDERABLE;
                m_pGame->Customer_Make(m_pGame->m_Customer_Now, 3 * cup);
                Tap_Ingredient(cup);
                ASSERT_EQ(m_pGame->m_Cook_Recipe_Index, 1);
                shown = m_pGame->m_pCook_Cup;
                m_pGame->m_Cook_Recipe_Index = 0;
                m_pGame->m_Cook_Step[0] = -1;
            }
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(shown->getTexture(), nullptr);
            EXPECT_EQ(shown->getTexture()->getName(), sheet.sheet);
            const engine::Rect r = shown->getTextureRect();
            EXPECT_EQ(r.origin.x, 128.f * col);
            EXPECT_EQ(r.origin.y, 128.f * row);
            EXPECT_EQ(r.size.width, 128.f);
            EXPECT_EQ(r.size.height, 128.f);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(Scene_Game_00::RECIPES));
}

TEST_F(Game00Test, ClockRunOutEndsTheGameOnTheTipScreen) {
    ASSERT_NE(Start_With(10, 0, {0, 0}), nullptr);
    g_Info.Set_Last_Game_ID(5);
    Run_Out_Clock();
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 0);
    m_pUI = nullptr;
}

}  // namespace

namespace {

class Game00NoRowTest : public Game00Test {};

TEST_F(Game00NoRowTest, WithoutAParameterRowStepsScoreNothingAndNoCupIsMarked) {
    struct Case {
        const char* name;
        int rows;  // rows left in the table; game 0's row is the first
    } cases[] = {{"no table", -1}, {"no row for game 0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_MG_PARAM_Count = c.rows < 0 ? 0 : c.rows;
        if (c.rows < 0) {
            delete[] g_Info.m_pMG_PARAM;
            g_Info.m_pMG_PARAM = nullptr;
        }
        QV_Random_Script({0, 0});
        g_Info.Set_Last_Game_ID(0);
        m_pGame = Scene_Game_00::create();
        ASSERT_NE(m_pGame, nullptr);
        m_Kit.runInScene(m_pGame);
        m_pUI = m_pGame->m_pGame_UI;
        Through_Opening();
        for (int i = 0; i < 8; ++i) Serve();
        EXPECT_EQ(m_pUI->Get_Score(), 0);
        EXPECT_GE(m_pUI->m_Combo, 8);  // still hits
        for (int cup = 0; cup < 3; ++cup) EXPECT_FALSE(m_pGame->m_pSource_Item[cup]->isVisible());
        TearDown();
        m_pUI = nullptr;
        SetUp();
    }
}

}  // namespace
