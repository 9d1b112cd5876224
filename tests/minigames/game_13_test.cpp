// The match-3 game on its frame: boards laid from small pictures of cells,
// swaps dragged with real touches, lines, cascades, items and their firing,
// the bonus-time board, the idle hint and the reshuffle of dead boards, with
// the refills' draws scripted, on the fake clock.
#include "Scene_Game_13.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "MG13_Block.h"
#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "game_04_05_fixture.h"

namespace {

using game_test::Plays;
using G = Scene_Game_13;
// Cells top row first: 0-5 kinds, C cross, H and V line items, B bomb, . empty.
using Picture = std::array<const char*, G::ROWS>;

const int kBase = 100;
const float kSlide = 0.16f / 1.5f;
const char* const kBeam = "MG_14_Ef_01(120x20).png";

int Kind_Of(char ch) {
    switch (ch) {
        case 'C': return G::KIND_CROSS;
        case 'H': return G::KIND_HORZ;
        case 'V': return G::KIND_VERT;
        case 'B': return G::KIND_BOMB;
        case '.': return G::EMPTY;
        default: return ch - '0';
    }
}

char Char_Of(const MG13_Block* b) {
    if (!b) return '.';
    switch (b->m_Kind) {
        case G::KIND_CROSS: return 'C';
        case G::KIND_HORZ: return 'H';
        case G::KIND_VERT: return 'V';
        case G::KIND_BOMB: return 'B';
        default: return static_cast<char>('0' + b->m_Kind);
    }
}

// Every cell of the start pattern's second group ({3, 4, 5}).
bool Group_B(int c, int r) { return (c == 2 || c == 3) != (r == 2 || r == 3); }

// A checkerboard of 4 and 5: no line, a move at every cell.
const Picture kChecker = {"454545", "545454", "454545", "545454", "454545", "545454"};
// No move anywhere, no line.
const Picture kDead = {"230123", "012301", "230123", "012301", "230123", "012301"};
// The dead board with one change: only (3, 1) moving down makes a line.
const Picture kOne_Move = {"230123", "012301", "230123", "012301", "230123", "011301"};

// A picture's kinds in refill order: column by column, bottom to top.
std::string Refill_Order(const Picture& p) {
    std::string s;
    for (int c = 0; c < G::COLS; ++c) {
        for (int r = 0; r < G::ROWS; ++r) s += p[G::ROWS - 1 - r][c];
    }
    return s;
}

class Game13Test : public game_test::Game_Fixture<Scene_Game_13> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        Set_Param_Row(kBase, 0);  // a bomb on a draw of 0 only
    }
    void TearDown() override {
        QV_Random_Script({});
        Game_Fixture::TearDown();
    }

    // Plays through the opening, then lays the board; no stage rises in these tests.
    void Play_On(const Picture& p) {
        Start();
        for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[G::GAME_ID][s] = 1000;
        Lay(p);
    }
    void Lay(const Picture& p) {
        int kinds[G::COLS][G::ROWS];
        for (int r = 0; r < G::ROWS; ++r) {
            for (int c = 0; c < G::COLS; ++c) kinds[c][r] = Kind_Of(p[G::ROWS - 1 - r][c]);
        }
        m_pGame->Set_Board(kinds);
        engine::SoundEngine::instance().reset();
        UI()->m_Combo = 0;
        m_Score = UI()->Get_Score();
        m_Hits = UI()->m_Fever_Count;
    }
    std::vector<std::string> Now() const {
        std::vector<std::string> rows;
        for (int r = G::ROWS - 1; r >= 0; --r) {
            std::string row;
            for (int c = 0; c < G::COLS; ++c) row += Char_Of(m_pGame->Block_At(c, r));
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Rows(const Picture& p) { return {p.begin(), p.end()}; }
    // Every block settled on its cell and nothing else left on the layer.
    void Expect_Settled() const {
        int on = 0;
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) {
                const MG13_Block* b = m_pGame->Block_At(c, r);
                if (!b) continue;
                ++on;
                EXPECT_FALSE(b->m_bMoving) << c << "," << r;
                EXPECT_EQ(b->getPosition(), m_pGame->Cell_Centre(c, r)) << c << "," << r;
                EXPECT_EQ(b->m_Column, c);
                EXPECT_EQ(b->m_Row, r);
            }
        }
        EXPECT_EQ(static_cast<int>(m_pGame->m_pBlocks->count()), on);
    }
    int Gained() const { return UI()->Get_Score() - m_Score; }
    int Hits() const { return UI()->m_Fever_Count - m_Hits; }

    // The next new blocks, in refill order: a kind digit each, B a bomb.
    static void New_Blocks(const std::string& kinds, std::vector<long> then = {}) {
        std::vector<long> draws;
        for (char k : kinds) {
            draws.push_back(k == 'B' ? 0 : k - '0');
            draws.push_back(k == 'B' ? 0 : 9999);
        }
        draws.insert(draws.end(), then.begin(), then.end());
        QV_Random_Script(draws);
    }

    engine::Point View(int c, int r) const {
        const engine::Point gl = m_pGame->Get_Play_Layer()->convertToWorldSpace(m_pGame->Cell_Centre(c, r));
        return engine::Director::instance().convertToUI(gl);
    }
    void Press(int c, int r) {
        const engine::Point v = View(c, r);
        m_Kit.touchDown(v.x, v.y);
    }
    void Move(int c, int r) {
        const engine::Point v = View(c, r);
        m_Kit.touchMove(v.x, v.y);
    }
    void Lift(int c, int r) {
        const engine::Point v = View(c, r);
        m_Kit.touchUp(v.x, v.y);
    }
    void Drag(int c1, int r1, int c2, int r2) {
        Press(c1, r1);
        Move(c2, r2);
        Lift(c2, r2);
    }
    void Tap(int c, int r) {
        Press(c, r);
        Lift(c, r);
    }
    int Beams() const {
        return static_cast<int>(engine::TestKit::findAllByPicture(m_pGame->Get_Play_Layer(), kBeam).size());
    }
    engine::Point Face(int tag) const {
        return static_cast<engine::Sprite*>(m_pGame->Get_Play_Layer()->getChildByTag(tag))->getTextureRect().origin;
    }

    int m_Score = 0;
    int m_Hits = 0;
};

TEST_F(Game13Test, StartBoardLaysTheGroupsInSquaresWithoutALineAndADeadOneIsClearedBeforePlay) {
    std::vector<long> dead = {1, 1, 2, 1, 0, 1, 2, 1, 1, 0, 0, 0, 1, 2, 0, 1, 1, 0,
                              1, 2, 0, 1, 2, 1, 2, 2, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0};
    std::vector<long> mixed = {1, 2, 1, 1, 2, 2, 0, 0, 2, 1, 2, 2, 0, 0, 1, 1, 0, 0,
                               2, 2, 2, 0, 2, 1, 1, 2, 2, 2, 2, 0, 2, 0, 2, 0, 0, 0};
    const struct {
        const char* name;
        std::vector<long> draws;
        bool dead;
    } cases[] = {{"all first kinds", std::vector<long>(36, 0), false}, {"mixed", mixed, false}, {"no move", dead, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QV_Random_Script(k.draws);
        m_pGame = G::create();
        ASSERT_NE(m_pGame, nullptr);
        int i = 0;
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r, ++i) {
                const MG13_Block* b = m_pGame->Block_At(c, r);
                if (k.dead) {
                    EXPECT_EQ(b, nullptr);  // cleared, the refill is under way
                    continue;
                }
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->m_Kind, (Group_B(c, r) ? 3 : 0) + k.draws[i]);
                EXPECT_LE(m_pGame->MG13_StreakHorz(c, r), 2);
                EXPECT_LE(m_pGame->MG13_StreakVert(c, r), 2);
            }
        }
        EXPECT_EQ(UI()->Get_Score(), k.dead ? kBase : 0);  // the clearing scores once
        m_Kit.runInScene(m_pGame);
        m_Kit.seconds(1.f);
        EXPECT_EQ(m_pGame->m_pTouch_Cells->count(), 36u);
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) EXPECT_NE(m_pGame->Block_At(c, r), nullptr);
        }
        EXPECT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_READY);
    }
}

TEST_F(Game13Test, ASwapThatLinesUpRemovesTheLineScoresAtTheTargetAndTheBoardFallsAndRefills) {
    const Picture base = {"454545", "545454", "454545", "545454", "230232", "001023"};
    const struct {
        const char* name;
        Picture board;
        int from[2], to[2];
        const char* refill;
        int hits;
        int items_made;
        Picture after;
    } cases[] = {
        {"three in a row", base, {2, 0}, {3, 0}, "121", 1, 0,
         {"121545", "454454", "545545", "454454", "545232", "230123"}},
        {"four in a row leave a line item", base, {2, 0}, {2, 1}, "1212", 1, 1,
         {"121245", "454554", "545445", "454554", "545432", "23H223"}},
        {"five in a row", {"454545", "545454", "454545", "545454", "230232", "001003"}, {2, 0}, {2, 1}, "12121", 1, 1,
         {"121215", "454544", "545455", "454544", "545452", "23H233"}},
        {"crossing lines leave a cross item", {"454545", "545454", "454545", "540454", "001032", "230213"}, {3, 1},
         {2, 1}, "12123", 1, 1,
         {"123545", "452454", "541545", "454454", "54C132", "234213"}},
        {"a line at both cells scores twice", {"454545", "545454", "454545", "545454", "230232", "001011"}, {2, 0},
         {3, 0}, "121212", 2, 0,
         {"121212", "454545", "545454", "454545", "545454", "230232"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play_On(k.board);
        New_Blocks(k.refill);
        Drag(k.from[0], k.from[1], k.to[0], k.to[1]);
        EXPECT_EQ(Plays("SOUND_swap.wav"), 1);
        m_Kit.seconds(kSlide + 0.02f);
        EXPECT_EQ(Hits(), k.hits);
        EXPECT_EQ(Gained(), k.hits == 1 ? kBase : kBase + kBase + kBase / 10);  // the second with a combo of 1
        m_Kit.seconds(1.f);
        EXPECT_EQ(Now(), Rows(k.after));
        EXPECT_EQ(Plays("SOUND_special_block.wav"), k.items_made);
        EXPECT_EQ(Hits(), k.hits);  // no cascade
        EXPECT_EQ(Plays("SOUND_miss.wav"), 0);
        Expect_Settled();
        Expect_Game_End(G::GAME_ID);
        engine::SoundEngine::instance().reset();
    }
}

TEST_F(Game13Test, ASwapWithoutALineSlidesBackAsAMissThatAShieldTakes) {
    const Picture board = {"454545", "545454", "454545", "545454", "230232", "001023"};
    const struct {
        int shields;
        int miss_sounds, shield_sounds, combo;
    } cases[] = {{0, 1, 0, 0}, {1, 0, 1, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shields);
        Play_On(board);
        UI()->m_Shield_Count = k.shields;
        UI()->m_Combo = 3;
        Drag(0, 0, 0, 1);
        m_Kit.seconds(kSlide + 0.02f);
        EXPECT_EQ(Plays("SOUND_miss.wav"), k.miss_sounds);
        EXPECT_EQ(Plays("SOUND_Item_shild.wav"), k.shield_sounds);
        EXPECT_EQ(UI()->m_Combo, k.combo);
        EXPECT_EQ(UI()->m_Shield_Count, 0);
        EXPECT_EQ(Face(G::TAG_TEACHER_LEFT), engine::Point(0, 120));
        EXPECT_EQ(Face(G::TAG_TEACHER_RIGHT), engine::Point(128, 240));
        EXPECT_EQ(Now(), Rows(board));  // the board names the old cells at once
        EXPECT_TRUE(m_pGame->Block_At(0, 0)->m_bMoving);  // both slide back
        EXPECT_TRUE(m_pGame->Block_At(0, 1)->m_bMoving);
        m_Kit.seconds(kSlide + 0.02f);
        Expect_Settled();
        EXPECT_EQ(Hits(), 0);
        EXPECT_EQ(Plays("SOUND_swap.wav"), 1);
        m_Kit.seconds(0.4f);
        EXPECT_EQ(Face(G::TAG_TEACHER_LEFT), engine::Point(0, 0));
        EXPECT_EQ(Face(G::TAG_TEACHER_RIGHT), engine::Point(128, 120));
        Expect_Game_End(G::GAME_ID);
        engine::SoundEngine::instance().reset();
    }
}

TEST_F(Game13Test, OnlyADragIntoAnOrthogonalNeighbourOfTheArmedSelectionSwaps) {
    const Picture board = {"454545", "545454", "454545", "545454", "230232", "001023"};
    Play_On(board);

    // Moving inside the pressed block's own box keeps the selection.
    Press(2, 0);
    const engine::Point v = View(2, 0);
    m_Kit.touchMove(v.x + 10.f, v.y - 10.f);
    EXPECT_TRUE(m_pGame->m_bArmed);
    // A diagonal neighbour only drops it.
    Move(3, 1);
    Lift(3, 1);
    EXPECT_FALSE(m_pGame->m_bArmed);
    Drag(2, 0, 4, 0);  // two cells away
    EXPECT_FALSE(m_pGame->m_bArmed);
    m_Kit.seconds(0.3f);
    EXPECT_EQ(Plays("SOUND_swap.wav"), 0);
    EXPECT_EQ(Now(), Rows(board));

    // A tap leaves the selection armed; a press elsewhere selects nothing, and
    // the next drag moves the first block when it enters its neighbour.
    Tap(2, 0);
    EXPECT_TRUE(m_pGame->m_bArmed);
    New_Blocks("121");
    Press(5, 5);
    EXPECT_EQ(m_pGame->m_pSelected, m_pGame->Block_At(2, 0));
    Move(3, 0);
    Lift(3, 0);
    EXPECT_EQ(Plays("SOUND_swap.wav"), 1);
    m_Kit.seconds(1.f);
    EXPECT_EQ(Now(), Rows({"121545", "454454", "545545", "454454", "545232", "230123"}));
    EXPECT_EQ(Hits(), 1);
}

TEST_F(Game13Test, TouchesOutsidePlayChangeNothing) {
    const Picture board = {"454545", "545454", "454545", "545454", "2H0232", "001023"};
    Play_On(board);
    for (int state : {Scene_Game_UI::STATE_READY, Scene_Game_UI::STATE_TIME_ADD}) {
        SCOPED_TRACE(state);
        UI()->m_Game_State = state;
        Drag(2, 0, 3, 0);
        Tap(1, 1);  // the line item
        m_Kit.frames(2);
        EXPECT_FALSE(m_pGame->m_bArmed);
        EXPECT_EQ(Plays("SOUND_swap.wav"), 0);
        EXPECT_EQ(Plays("SOUND_spblk_use.wav"), 0);
        EXPECT_EQ(Now(), Rows(board));
    }
    UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
}

TEST_F(Game13Test, NewBlocksLandingInALineCascadeAndCountTowardsTheVoice) {
    Play_On({"454545", "545454", "454545", "545454", "230232", "001023"});
    // The three new blocks of the top row line up; the scan after the first
    // landing removes them (one line: a draw of 30 brings the first voice),
    // and their refill comes in three other kinds.
    New_Blocks("111", {30, 2, 9999, 3, 9999, 2, 9999});
    Drag(2, 0, 3, 0);
    m_Kit.seconds(2.f);
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(Plays("SOUND_voc_deli.wav"), 1);
    EXPECT_EQ(Plays("SOUND_voc_sweet.wav"), 0);
    EXPECT_EQ(Now(), Rows({"232545", "454454", "545545", "454454", "545232", "230123"}));
    Expect_Settled();
}

TEST_F(Game13Test, TheVoiceAfterAColumnOfTheScanFollowsItsLineCountAndDraw) {
    // Lines of three in columns 3-5 of the first rows: the scan of column 5
    // counts them all.
    const Picture one = {"454545", "545454", "454545", "545454", "545454", "454000"};
    const Picture two = {"454545", "545454", "454545", "545454", "545111", "454000"};
    const Picture three = {"454545", "545454", "454545", "545222", "545111", "454000"};
    const Picture four = {"454545", "545454", "454333", "545222", "545111", "454000"};
    const struct {
        const char* name;
        Picture board;
        std::vector<long> draws;
        int deli, sweet;
    } cases[] = {
        {"one, 50", one, {50}, 1, 0},
        {"one, 100", one, {100}, 0, 1},
        {"one, 101: each later column draws again", one, {101, 9999, 9999, 9999, 9999, 75}, 0, 1},
        {"two, 3000", two, {3000}, 1, 0},
        {"two, 6001", two, {6001, 9999, 9999, 9999, 9999, 9999}, 0, 0},
        {"three, 8000", three, {8000}, 0, 1},
        {"four, no draw", four, {}, 0, 1},
    };
    Start();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Lay(k.board);
        engine::SoundEngine::instance().reset();
        m_pGame->m_Voice_Count = 0;
        QV_Random_Script(k.draws);
        m_pGame->MG13_CheckStreak();
        EXPECT_EQ(Plays("SOUND_voc_deli.wav"), k.deli);
        EXPECT_EQ(Plays("SOUND_voc_sweet.wav"), k.sweet);
        QV_Random_Script({});
    }
}

TEST_F(Game13Test, NewBlocksTakeTheirKindsByStageAndBombsNeverComeInBonusTime) {
    const struct {
        int stage;
        std::vector<long> draws;
        char kind;
    } cases[] = {
        {0, {7, 9999}, '3'}, {1, {4, 9999}, '0'}, {2, {4, 9999}, '4'}, {3, {9, 9999}, '4'},
        {0, {1, 0}, 'B'},    {2, {1, 0}, 'B'},    {3, {1, 0}, '1'},    {0, {1, 1}, '1'},
    };
    Play_On(kChecker);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stage);
        Lay({".54545", "545454", "454545", "545454", "454545", "545454"});
        UI()->m_Fever_Stage = k.stage;
        m_pGame->m_bBonus_Board = m_pGame->m_bBonus_Items = true;  // bonus time already under way
        QV_Random_Script(k.draws);
        m_pGame->MG13_ProcessFalling();
        EXPECT_EQ(Char_Of(m_pGame->Block_At(0, 5)), k.kind);
        EXPECT_EQ(m_pGame->m_Falls_Pending, 1);
        m_Kit.seconds(0.5f);
    }
    UI()->m_Fever_Stage = 0;
}

TEST_F(Game13Test, AFallingBlockTakenAgainByALaterRefillEndsOnItsNewCell) {
    Play_On({"454545", "545454", "454545", "545454", "454545", ".45454"});
    New_Blocks("12");
    m_pGame->MG13_ProcessFalling();
    MG13_Block* upper = m_pGame->Block_At(0, 1);  // on its way down from row 2
    ASSERT_TRUE(upper->m_bMoving);
    m_pGame->MG13_RemoveObject(0, 0);  // a lone block
    m_Kit.seconds(0.21f);              // its refill takes the upper one on mid-fall
    EXPECT_EQ(m_pGame->Block_At(0, 0), upper);
    EXPECT_TRUE(upper->m_bMoving);
    m_Kit.seconds(1.f);
    Expect_Settled();
    EXPECT_EQ(m_pGame->Block_At(0, 0), upper);
}

TEST_F(Game13Test, EachItemFiresOnATapWithItsPointsSoundBeamAndCells) {
    const struct {
        char item;
        int points;
        const char* sound;
        int beams;
        int trend;
        Picture gone;  // x: taken by the item
    } cases[] = {
        {'H', kBase + 10, "SOUND_spblk_use.wav", 1, 0, {"......", "......", "......", "xxxxxx", "......", "......"}},
        {'V', kBase + 10, "SOUND_spblk_use.wav", 1, 0, {"..x...", "..x...", "..x...", "..x...", "..x...", "..x..."}},
        {'C', 2 * kBase, "SOUND_spblk_use.wav", 2, 0, {"..x...", "..x...", "..x...", "xxxxxx", "..x...", "..x..."}},
        {'B', kBase + 5, "SOUND_item_bomb.wav", 0, 1, {"......", "......", ".xxx..", ".xxx..", ".xxx..", "......"}},
    };
    Play_On(kChecker);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        Picture board = {"454545", "545454", "454545", "54x454", "454545", "545454"};
        std::string row = board[3];
        row[2] = k.item;
        board[3] = row.c_str();
        Lay(board);
        std::vector<MG13_Block*> taken;
        for (int r = 0; r < G::ROWS; ++r) {
            for (int c = 0; c < G::COLS; ++c) {
                if (k.gone[G::ROWS - 1 - r][c] == 'x') taken.push_back(m_pGame->Block_At(c, r));
            }
        }
        engine::SoundEngine::instance().reset();
        const int trends = Trend_Requests();
        Tap(2, 2);
        EXPECT_EQ(Gained(), k.points);
        EXPECT_EQ(Hits(), 1);  // the blocks taken give nothing of their own
        EXPECT_EQ(Plays(k.sound), 1);
        EXPECT_EQ(Beams(), k.beams);
        EXPECT_EQ(Face(G::TAG_TEACHER_LEFT), engine::Point(128, 0));
        for (MG13_Block* b : taken) {
            for (int c = 0; c < G::COLS; ++c) {
                for (int r = 0; r < G::ROWS; ++r) EXPECT_NE(m_pGame->Block_At(c, r), b);
            }
        }
        // A bomb refills at once, line items 0.21 s later.
        bool full = true;
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) full = full && m_pGame->Block_At(c, r);
        }
        EXPECT_EQ(full, k.item == 'B');
        m_Kit.seconds(0.25f);
        full = true;
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) full = full && m_pGame->Block_At(c, r);
        }
        EXPECT_TRUE(full);
        m_Kit.seconds(0.3f);
        EXPECT_EQ(Beams(), 0);
        Settle();
        EXPECT_EQ(Trend_Requests() - trends, k.trend);
        m_Kit.seconds(1.f);
        UI()->m_Combo = 0;
    }
}

TEST_F(Game13Test, ARowStopsAtAGapAndTakesAnItemInItWithoutFiringIt) {
    Play_On({"454545", "545454", "454545", "5V4H.4", "454545", "545454"});
    MG13_Block* beyond = m_pGame->Block_At(5, 2);
    MG13_Block* vertical = m_pGame->Block_At(1, 2);
    Tap(3, 2);
    EXPECT_EQ(Gained(), kBase + 10);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(Plays("SOUND_spblk_use.wav"), 1);
    EXPECT_EQ(Beams(), 1);
    EXPECT_FALSE(vertical->m_bFired);
    EXPECT_EQ(m_pGame->Block_At(5, 2), beyond);
    EXPECT_EQ(Now()[3], "....." "4");
    Tap(1, 2);  // its cell is empty now
    EXPECT_EQ(Hits(), 1);
    m_Kit.seconds(1.f);
    EXPECT_EQ(m_pGame->Block_At(5, 2), beyond);
    // The taken item is gone from the board (its block is freed: the board is
    // read by kind, since a new block may take the old one's address).
    for (const std::string& row : Now()) EXPECT_EQ(row.find('V'), std::string::npos) << row;
}

TEST_F(Game13Test, ARemovalWalkListsNothingMoreOnceItHasListedAMovingBlock) {
    // (1, 2) still slides from a swap when the item beside it fires.
    const struct {
        char item;
        Picture gone;  // x: taken by the item
    } cases[] = {
        // The left walk takes it and stops; the right walk takes nothing.
        {'H', {"......", "......", "......", ".xx...", "......", "......"}},
        // (3, 2), then it; the six other neighbours stay.
        {'B', {"......", "......", "......", ".xxx..", "......", "......"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        Picture board = kDead;
        std::string row = board[3];
        row[2] = k.item;
        board[3] = row.c_str();
        Play_On(board);
        Drag(1, 2, 1, 3);
        ASSERT_TRUE(m_pGame->Block_At(1, 2)->m_bMoving);
        MG13_Block* at[G::COLS][G::ROWS];
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) at[c][r] = m_pGame->Block_At(c, r);
        }
        Tap(2, 2);
        EXPECT_EQ(Hits(), 1);
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) {
                bool on = false;
                for (int i = 0; i < G::COLS; ++i) {
                    for (int j = 0; j < G::ROWS; ++j) on = on || m_pGame->Block_At(i, j) == at[c][r];
                }
                EXPECT_EQ(on, k.gone[G::ROWS - 1 - r][c] != 'x') << c << "," << r;
            }
        }
        Expect_Game_End(G::GAME_ID);
    }
}

TEST_F(Game13Test, ItemsOfOneKindInARowOrColumnAreNoLine) {
    const Picture board = {"HHH1C3", "0123C1", "BBB1C3", "01230V", "23012V", "01230V"};
    Play_On(board);
    // The scan before a swap finds no line; the swap itself makes none and slides back.
    Drag(0, 0, 1, 0);
    m_Kit.seconds(1.f);
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(Gained(), 0);
    EXPECT_EQ(Now(), Rows(board));
    for (int c = 0; c < G::COLS; ++c) {
        for (int r = 0; r < G::ROWS; ++r) EXPECT_FALSE(m_pGame->MG13_IsStreak(c, r)) << c << "," << r;
    }
    Expect_Settled();
}

TEST_F(Game13Test, BonusTimeClearsTheBoardOnceAndLaysSixLineItemsThatCountAsTargets) {
    const struct {
        long direction;  // 0 one vertical item per column, 1 one horizontal per row
    } cases[] = {{0}, {1}};
    const long pos[6] = {0, 4, 2, 1, 3, 0};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.direction);
        Play_On(kChecker);
        std::vector<long> draws(pos, pos + 6);
        for (int i = 0; i < 36; ++i) {
            draws.push_back(i % 3);  // the start pattern's kinds
            draws.push_back(0);      // no bomb in bonus time, even on 0
        }
        draws.push_back(k.direction);
        QV_Random_Script(draws);
        UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
        UI()->m_fBonus_Target = UI()->m_fBonus_Select = 6.f;
        const int clearing = static_cast<int>(kBase * UI()->m_fFever_Rate[Scene_Game_UI::BONUS_STAGE]);
        m_Kit.frame();
        EXPECT_EQ(Gained(), clearing);
        m_Kit.seconds(1.f);
        EXPECT_EQ(Gained(), clearing);  // once
        EXPECT_TRUE(m_pGame->m_bBonus_Items);
        int items = 0;
        for (int c = 0; c < G::COLS; ++c) {
            for (int r = 0; r < G::ROWS; ++r) {
                const MG13_Block* b = m_pGame->Block_At(c, r);
                ASSERT_NE(b, nullptr);
                const bool item = k.direction == 0 ? r == pos[c] : c == pos[r];
                if (item) {
                    ++items;
                    EXPECT_EQ(b->m_Kind, k.direction == 0 ? G::KIND_VERT : G::KIND_HORZ);
                } else {
                    EXPECT_EQ(b->m_Kind, (Group_B(c, r) ? 3 : 0) + (c * 6 + r) % 3);
                }
            }
        }
        EXPECT_EQ(items, 6);
        EXPECT_EQ(Plays("SOUND_special_block.wav"), 0);

        // A tapped bonus item counts one target and one selection.
        UI()->m_Combo = 0;
        const int c = k.direction == 0 ? 2 : static_cast<int>(pos[2]);
        const int r = k.direction == 0 ? static_cast<int>(pos[2]) : 2;
        Tap(c, r);
        EXPECT_EQ(UI()->m_fBonus_Target, 5.f);
        EXPECT_EQ(UI()->m_fBonus_Select, 5.f);
        m_Kit.seconds(1.f);
        UI()->m_Fever_Stage = 0;
        m_Kit.frame();
        EXPECT_FALSE(m_pGame->m_bBonus_Board);
        Expect_Game_End(G::GAME_ID);
    }
}

TEST_F(Game13Test, AnIdlePlayerIsShownTheBlockOfTheLastMoveInSearchOrderAfterThreeTicks) {
    const struct {
        const char* name;
        Picture board;
        int c, r;
        engine::Point cell;  // the highlight of the block's kind
    } cases[] = {
        {"one move: (3, 1) down", kOne_Move, 3, 1, {80, 0}},
        {"several moves", {"230123", "012301", "230123", "012331", "230123", "011301"}, 5, 3, {240, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play_On(k.board);
        auto* hint = static_cast<engine::Sprite*>(m_pGame->Get_Play_Layer()->getChildByTag(G::TAG_HINT));
        Tap(0, 5);  // a press restarts the count
        EXPECT_FALSE(hint->isVisible());
        m_Kit.seconds(1.9f);
        EXPECT_FALSE(hint->isVisible());
        m_Kit.seconds(1.15f);
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->getPosition(), m_pGame->Cell_Centre(k.c, k.r));
        EXPECT_EQ(hint->getTextureRect().origin, k.cell);
        EXPECT_EQ(Now(), Rows(k.board));  // nothing moved
        m_Kit.seconds(5.f);
        EXPECT_TRUE(hint->isVisible());  // until the next press
        Tap(0, 5);
        EXPECT_FALSE(hint->isVisible());
        Expect_Game_End(G::GAME_ID);
    }
}

TEST_F(Game13Test, WithEmptyCellsTheSearchStillRunsThroughEveryMoveAndADeadBoardIsReshuffled) {
    // An empty cell keeps the kind it had at the last copy of the board: the
    // moves are those of the full board, marked only where a block stands.
    const Picture several = {"230123", "012301", "230123", "012331", "230123", "011301"};
    const struct {
        const char* name;
        Picture full, now;
        bool marked;
        int c, r;
        engine::Point cell;
    } cases[] = {
        {"the last move's block gone: the block marked before it", several,
         {"230123", "012301", "23012.", "012331", "230123", "011301"}, true, 5, 1, {240, 0}},
        {"the blocks of the last five moves gone", several,
         {"230123", "012301", "23012.", "0123.1", "23012.", "011301"}, true, 3, 1, {80, 0}},
        {"no move: cleared and refilled", kDead, {"230123", "01.301", "230123", "012301", "2301.3", "012301"}, false, 0, 0, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play_On(k.full);
        m_pGame->MG13_SetVirtualBlock();
        Lay(k.now);
        New_Blocks(Refill_Order(kOne_Move));
        auto* hint = static_cast<engine::Sprite*>(m_pGame->Get_Play_Layer()->getChildByTag(G::TAG_HINT));
        Tap(0, 5);  // a press restarts the count; the third tick searches
        m_Kit.seconds(3.05f);
        if (k.marked) {
            ASSERT_TRUE(hint->isVisible());
            EXPECT_EQ(hint->getPosition(), m_pGame->Cell_Centre(k.c, k.r));
            EXPECT_EQ(hint->getTextureRect().origin, k.cell);
            EXPECT_EQ(Hits(), 0);
            EXPECT_EQ(Now(), Rows(k.now));
        } else {
            m_Kit.seconds(2.f);
            EXPECT_EQ(Hits(), 1);  // the clearing scores the points once
            EXPECT_EQ(Now(), Rows(kOne_Move));
            Expect_Settled();
        }
        Expect_Game_End(G::GAME_ID);
        QV_Random_Script({});
    }
}

TEST_F(Game13Test, DeadBoardsAreClearedAndRelaidAndARunOfThemEndsInTheFixedBoard) {
    const std::string dead = Refill_Order(kDead);
    const struct {
        const char* name;
        Picture board;
        std::string refills;
        int clearings;
        bool fixed;
    } cases[] = {
        {"an item keeps a dead board", {"230123", "012301", "230123", "012301", "230123", "0123B1"}, "", 0, false},
        {"one clearing", kDead, Refill_Order(kOne_Move), 1, false},
        // The new blocks of a refill all land in one frame, and each landing
        // but the last searches: the first finds the dead board and clears
        // it, each later one finds its cells empty, no move on the board as
        // last copied, and clears it once more. Past the run's bound the next
        // refill lays the fixed board.
        {"a dead refill", kDead, dead + dead, 1 + (G::COLS * G::ROWS - 1), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play_On(k.board);
        New_Blocks(k.refills);
        m_pGame->MG13_CheckWholeBlock();
        m_Kit.seconds(4.f);
        EXPECT_EQ(Hits(), k.clearings);  // each clearing scores the points once
        if (k.clearings < 2) {
            EXPECT_EQ(Now(), Rows(k.clearings == 0 ? k.board : kOne_Move));
        }
        if (k.fixed) {
            for (int c = 0; c < G::COLS; ++c) {
                for (int r = 0; r < G::ROWS; ++r) EXPECT_EQ(m_pGame->Block_At(c, r)->m_Kind, G::NEW_BOARD[c][r]);
            }
        }
        EXPECT_EQ(m_pGame->m_Dead_Boards, 0);
        EXPECT_FALSE(m_pGame->m_bNew_Board);
        Expect_Settled();
        Expect_Game_End(G::GAME_ID);
        QV_Random_Script({});
    }
}

TEST_F(Game13Test, TheFixedBoardHoldsNoLineAndAMove) {
    Play_On(kChecker);
    int kinds[G::COLS][G::ROWS];
    for (int c = 0; c < G::COLS; ++c) {
        for (int r = 0; r < G::ROWS; ++r) kinds[c][r] = G::NEW_BOARD[c][r];
    }
    m_pGame->Set_Board(kinds);
    for (int c = 0; c < G::COLS; ++c) {
        for (int r = 0; r < G::ROWS; ++r) EXPECT_FALSE(m_pGame->MG13_IsStreak(c, r));
    }
    m_pGame->m_Dead_Boards = 2;
    m_pGame->MG13_CheckWholeBlock();
    EXPECT_EQ(m_pGame->m_Dead_Boards, 0);
    EXPECT_EQ(Hits(), 0);
}

TEST_F(Game13Test, WhenTimeIsOverEveryItemLeftFiresCrossesFirstThenTheGameEndsWithItsScore) {
    // The cross takes the line item of its column with it: that one never fires.
    Play_On({"45B45V", "545454", "454545", "H45H54", "454545", "C54545"});
    const int trends = Trend_Requests();
    Scene_Game_UI* ui = Time_Over_Holding_Frame();
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    m_Kit.frames(3);
    EXPECT_EQ(Hits(), 4);
    std::vector<std::string> fired;
    for (const auto& c : engine::SoundEngine::instance().calls()) {
        if (c.op != engine::SoundEngine::Op::PlayEffect) continue;
        if (c.file == "SOUND_spblk_use.wav" || c.file == "SOUND_item_bomb.wav") fired.push_back(c.file);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"SOUND_spblk_use.wav", "SOUND_spblk_use.wav", "SOUND_spblk_use.wav",
                                               "SOUND_item_bomb.wav"}));
    EXPECT_EQ(Gained(), 2 * kBase + 121 + 132 + 136);  // with combos 1-3
    EXPECT_FLOAT_EQ(m_pGame->m_fFall_Time, 0.04f);
    Settle();
    EXPECT_EQ(Trend_Requests(), trends);  // a bomb sends it on a tap only
    m_Kit.seconds(3.f);
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), G::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), ui->Get_Score());
    ui->release();
    m_pGame = nullptr;
}

TEST_F(Game13Test, WithoutItsParameterRowLinesScoreNothingAndNoBombComes) {
    g_Info.m_MG_PARAM_Count = G::GAME_ID;  // the table ends before row 13
    Play_On({"454545", "545454", "454545", "545454", "230232", "001023"});
    QV_Random_Script({1, 0, 2, 0, 1, 0});  // bomb draws of 0 make none without a chance
    Drag(2, 0, 3, 0);
    m_Kit.seconds(1.f);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(Gained(), 0);
    EXPECT_EQ(Now()[0], "121545");
}

}  // namespace
