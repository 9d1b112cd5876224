// The shared part of games 07-14 on a tiny game: the parameter row, the miss
// and bonus protocols, table reads that wrap, bounded object lists and the
// hand-over to the tip screen.
#include "Scene_Game_Common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_04_05_fixture.h"
#include "engine/Array.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// The smallest concrete game on the shared base: parameter row, one object list and a frame, with
// no rules of its own. The using lines put the base's helpers in the public part, so the tests can
// call each step of a protocol directly instead of playing up to it.
class Tiny_Game : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 7;
    Tiny_Game() : Scene_Game_Common(GAME_ID) {}
    static Tiny_Game* create() { return engine::createObject<Tiny_Game>(); }
    // The order matters to the destructor: when Init_Common fails, m_pList is still null as the
    // object goes away. Otherwise the outcome of Make_Frame decides whether create() yields a
    // game.
    bool init() override {
        if (!Init_Common("Tiny_Game::init", 0, false)) return false;
        m_pList = Make_List();
        return Make_Frame(99999);
    }
    ~Tiny_Game() override { Free_List(m_pList); }
    using Scene_Game_Common::Has_Room;
    using Scene_Game_Common::Remove_Object;
    using Scene_Game_Common::Report_Bonus_Taken;
    using Scene_Game_Common::Report_Hit;
    using Scene_Game_Common::Report_Miss;
    engine::Array* m_pList = nullptr;
};

class GameCommon : public game_test::Game_Fixture<Tiny_Game> {};

TEST_F(GameCommon, ReadsPointsAndSpecialChanceFromItsRowOrNoneWithAnErrorLine) {
    struct Case {
        const char* what;
        int rows;  // rows the table holds
        int points, chance;
        bool error;
    };
    // A row counts as present only when the game's id is below the row count. With GAME_ID = 7
    // rows the valid indexes are 0 to 6, so row 7 is just outside although m_Rows itself still
    // holds its values 25 and 300.
    const Case cases[] = {
        {"row present", Info::MG_COUNT, 25, 300, false},
        {"table one row short of the game", Tiny_Game::GAME_ID, 0, Scene_Game_Common::NO_SPECIAL, true},
        {"no table", 0, 0, Scene_Game_Common::NO_SPECIAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Rows[Tiny_Game::GAME_ID].m_Value[0] = 25;
        m_Rows[Tiny_Game::GAME_ID].m_Value[4] = 300;
        g_Info.m_MG_PARAM_Count = c.rows;
        if (c.rows == 0) g_Info.m_pMG_PARAM = nullptr;
        std::vector<std::string> errors;
        // The watcher holds a reference to this round's errors vector, so it has to be taken out
        // again before the round ends. Lines that start with 'E' count as errors.
        engine::setLogWatcher([&errors](const std::string& line) {
            if (!line.empty() && line[0] == 'E') errors.push_back(line);
        });
        Tiny_Game* game = Tiny_Game::create();
        engine::setLogWatcher(nullptr);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->m_Point, c.points);
        EXPECT_EQ(game->m_Special_Rate, c.chance);
        EXPECT_EQ(!errors.empty(), c.error);
        EXPECT_FLOAT_EQ(game->m_fScale_X, 1.f);
        ASSERT_NE(game->Get_Play_Layer(), nullptr);
        EXPECT_EQ(game->Get_UI()->m_Game_ID, Tiny_Game::GAME_ID);
        g_Info.m_pMG_PARAM = m_Rows;
        // Each round's game is shown and then replaced by an empty scene, with two frames for the
        // switch, before the next round builds another one.
        m_Kit.runInScene(game);
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

TEST_F(GameCommon, AMissSpendsAShieldFirstAndOnlyThenAsksForThePenalty) {
    Start();
    Tiny_Game* g = m_pGame;
    // Two hits bring the combo to 2, so a combo kept by the shield can be told from one that was
    // reset.
    g->Report_Hit(10, 100, 100, 0.1f);
    g->Report_Hit(10, 100, 100, 0.1f);
    ASSERT_EQ(UI()->m_Combo, 2);
    UI()->m_Shield_Count = 1;
    // False means the shield paid: it drops from 1 to 0 and the combo stays at 2. The second miss
    // finds no shield, returns true and clears the combo.
    EXPECT_FALSE(g->Report_Miss(0, 0));
    EXPECT_EQ(UI()->m_Shield_Count, 0);
    EXPECT_EQ(UI()->m_Combo, 2);
    EXPECT_TRUE(g->Report_Miss(0, 0));
    EXPECT_EQ(UI()->m_Combo, 0);
}

TEST_F(GameCommon, ABonusObjectTakenCountsOneTargetAndOneSelectionInBonusTimeOnly) {
    Start();
    m_pGame->Report_Bonus_Taken();  // stage 0: nothing to count
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
    // Two of each are left: the first object taken brings both counters from 2 to 1, the second
    // uses up the last target and the stage falls back to 0.
    UI()->m_fBonus_Target = UI()->m_fBonus_Select = 2.f;
    m_pGame->Report_Bonus_Taken();
    EXPECT_FLOAT_EQ(UI()->m_fBonus_Target, 1.f);
    EXPECT_FLOAT_EQ(UI()->m_fBonus_Select, 1.f);
    m_pGame->Report_Bonus_Taken();
    EXPECT_EQ(UI()->m_Fever_Stage, 0) << "the last target ends bonus time";
}

TEST_F(GameCommon, TableReadsWrapToTheStart) {
    const int seq[3] = {4, 5, 6};
    struct Case {
        int pos;
        std::vector<int> reads;
        int after;
    };
    // The position after a read is the index of the next one. From 2 the reads give seq[2] = 6,
    // then seq[0] = 4, which leaves 1; five reads from 0 go once round and leave 2.
    const Case cases[] = {
        {0, {4, 5, 6, 4, 5}, 2},
        {2, {6, 4}, 1},
        {3, {4}, 1},    // already past the end
        {-5, {4, 5}, 2},  // never valid: from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        int pos = c.pos;
        std::vector<int> got;
        for (std::size_t i = 0; i < c.reads.size(); ++i) got.push_back(Scene_Game_Common::Wrap_Read(seq, pos));
        EXPECT_EQ(got, c.reads);
        EXPECT_EQ(pos, c.after);
    }
}

TEST_F(GameCommon, ObjectListsAreBoundedAndRemovalTakesTheObjectOffListAndLayer) {
    Start();
    engine::Array* list = m_pGame->m_pList;
    std::vector<engine::Sprite*> made;
    // The loop has no limit of its own and ends only when Has_Room says no, so the count checked
    // below is the cap as Has_Room applies it.
    while (m_pGame->Has_Room(list)) {
        engine::Sprite* s = engine::Sprite::create();
        m_pGame->Get_Play_Layer()->addChild(s);
        list->addObject(s);
        made.push_back(s);
    }
    EXPECT_EQ(list->count(), Scene_Game_Common::OBJECT_CAP);
    EXPECT_FALSE(Tiny_Game::Has_Room(nullptr));
    m_pGame->Remove_Object(list, made.front());
    EXPECT_EQ(list->count(), Scene_Game_Common::OBJECT_CAP - 1);
    EXPECT_TRUE(m_pGame->Has_Room(list));
    m_Kit.frame();
    // The removed sprite may already be destroyed here, so its pointer is only compared and not
    // followed.
    for (engine::Node* c : m_pGame->Get_Play_Layer()->getChildren()) EXPECT_NE(c, made.front());
}

TEST_F(GameCommon, TheEndRecordsTheGameAndHandsTheScoreToTheTipScreen) {
    Start();
    // Id 2 belongs to another game, so it can't pass for this game's own id once the end has been
    // recorded.
    g_Info.Set_Last_Game_ID(2);
    m_pGame->Report_Hit(40, 100, 100, 0.1f);
    const int score = UI()->Get_Score();
    EXPECT_EQ(score, 40);
    Expect_Game_End(Tiny_Game::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), score);
}

}  // namespace
