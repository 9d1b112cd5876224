#pragma once
// Mini-game 13: match three on a 6 x 6 board. A block dragged onto a
// neighbour swaps with it; a line of three or more of one kind disappears and
// scores, a swap that makes none slides back as a miss. Emptied cells fill from
// above, and each new block that lands looks for further lines. Lines of four
// and crossing lines leave line and cross items, a new block may be a bomb; a
// tapped item clears its row, column, both or the square around it. An idle
// player is shown a move; a board without one is cleared and laid again.
// Bonus time lays six line items, and when time is over every item left fires.
#include <vector>

#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"
#include "engine/Rect.h"

class MG13_Block;

class Scene_Game_13 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 13;
    static constexpr int COLS = 6;
    static constexpr int ROWS = 6;
    // Kinds: 0-5 normal blocks, then the items (6 is never made).
    enum { KIND_CROSS = 7, KIND_HORZ = 8, KIND_VERT = 9, KIND_BOMB = 10 };
    static constexpr int EMPTY = -1;  // an empty cell in Set_Board
    // Play-layer tags and the falls' action tag.
    enum { TAG_TEACHER_LEFT = 0, TAG_TEACHER_RIGHT = 1, TAG_HINT = 2 };
    enum { ACTION_FALL = 7 };
    // Dead boards cleared in a row before the next one is laid from a fixed
    // pattern that holds a move, so a run of unlucky refills always ends.
    static constexpr int RESHUFFLE_TRIES = 3;

    struct Cell {
        int c = 0;
        int r = 0;
        bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
    };

    static Scene_Game_13* create() { return engine::createObject<Scene_Game_13>(); }
    Scene_Game_13();
    ~Scene_Game_13() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // --- board and swap ----------------------------------------------------
    static bool MG13_IsAdjacent(int c1, int r1, int c2, int r2);
    bool MG13_CheckNULL(int c, int r) const;
    bool MG13_CheckType(int kind, int c, int r) const;
    int MG13_StreakHorz(int c, int r) const;
    int MG13_StreakVert(int c, int r) const;
    bool MG13_IsStreak(int c, int r);
    void MG13_SwapBlocks(int c1, int r1, int c2, int r2);
    void MG13_SlidingCompleteHandler();
    void MG13_CheckStreakLogic02();
    void MG13_RemoveObject(int c, int r);
    void MG13_RemoveBlock02(engine::Node* node);
    void MG13_movingFinish(engine::Node* node);
    void MG13_TeacherSmileAtMe();
    void MG13_TeacherStearingAtMe();
    void MG13_ChangeFaceNormal();

    // --- refill and cascades -----------------------------------------------
    void MG13_ProcessFalling();
    void MG13_setTouchEnable();
    void MG13_CheckStreak();
    void MG13_RemoveAllBlock();

    // --- items -------------------------------------------------------------
    // Fires an item that still stands in its cell, neither moving nor fired.
    void Fire_Item(MG13_Block* item, bool tapped);
    void MG13_LastPang00();
    void MG13_LastPang01();
    void MG13_LastPang02();
    void MG13_LastPang03();
    void MG13_RemoveHorzObject(int c, int r);
    void MG13_RemoveVertObject(int c, int r);
    void MG13_RemoveHorzVertObject(int c, int r);
    void MG13_RemoveObjectBomb(int c, int r);
    void MG13_Effect(int kind, float x, float y);
    void MG13_RemoveEffect(engine::Node* node);

    // --- hint and reshuffle ------------------------------------------------
    void MG13_UpdateCheckingHint(float dt);
    void MG13_SetVirtualBlock();
    bool MG13_VirtualCheckType(int kind, int c, int r) const;
    int MG13_VirtualStreakHorz(int c, int r) const;
    int MG13_VirtualStreakVert(int c, int r) const;
    bool MG13_VirtualIsStreak(int c, int r) const;
    void MG13_CheckWholeBlock();

    // --- for tests and tools -----------------------------------------------
    // Replaces every block with a settled board of these kinds ([column][row],
    // EMPTY or an unknown kind leaves the cell empty); nothing is tested.
    void Set_Board(const int (&kinds)[COLS][ROWS]);
    // The block the board names for a cell, null when empty or off the board.
    MG13_Block* Block_At(int c, int r) const;
    engine::Point Cell_Centre(int c, int r) const;
    // The pattern laid after RESHUFFLE_TRIES dead boards ([column][row]).
    static const int NEW_BOARD[COLS][ROWS];

    engine::Array* m_pBlocks = nullptr;      // every block on the play layer
    engine::Array* m_pTouch_Cells = nullptr;  // the 36 touch cells, column by column
    MG13_Block* m_pSelected = nullptr;
    engine::Rect m_Selected_Box;
    Cell m_Check[2];
    int m_Virtual[COLS][ROWS] = {};
    int m_Swap_Pending = 0;
    int m_Falls_Pending = 0;
    int m_Swap_Back[4] = {};  // first column, target column, first row, target row
    Cell m_Swap_First;
    Cell m_Swap_Target;
    Cell m_Horz_Item;
    Cell m_Vert_Item;
    int m_Hint_Seconds = 0;
    int m_Bonus_Pos[6] = {};
    int m_Voice_Count = 0;
    float m_fSwap_Time = 0.16f;
    float m_fFall_Time = 0.07f;
    float m_fRemove_Time = 0.2f;
    bool m_bArmed = false;
    bool m_bHorz_Mark = false;
    bool m_bVert_Mark = false;
    bool m_bCross_Mark = false;
    bool m_bHint_Shown = false;
    bool m_bBonus_Board = false;
    bool m_bBonus_Items = false;
    int m_Dead_Boards = 0;
    bool m_bNew_Board = false;

private:
    void Load_Textures();
    void Build_Background();
    void Build_Teachers();
    void Build_Hint_Marker();
    void Build_Start_Board();
    void Set_Faces(int face);

    MG13_Block* New_Block(int kind, int c, int r, const engine::Point& at);
    void Show_Kind(MG13_Block* block, int kind) const;
    void Make_Item(MG13_Block* block, int kind);
    void Make_Bomb(MG13_Block* block);
    void Item_Rule(MG13_Block* block, int c, int r);
    void Fall(MG13_Block* block, int c, int r, int rows, bool fresh);
    void Slide(MG13_Block* block, bool tested);
    int Pattern_Kind(int c, int r) const;
    void Lay_Bonus_Items();
    void Voice();
    void Burst(float x, float y);
    // Shrinks the blocks away off the board; the last one then refills it.
    void Shrink_Away(const std::vector<MG13_Block*>& blocks, bool burst);
    // The blocks an item takes with it: the row and/or the column through
    // (c, r), each stopping at an empty cell, or the square around it.
    std::vector<MG13_Block*> Walk(int c, int r, bool row, bool column, bool square) const;
    void Last_Pang_Pass(int kind);
    void Mark(const MG13_Block* block);
    // A swap that makes a line on the virtual board: the trial's two cells
    // and on which side of it the line stands.
    struct Move {
        Cell at, with;
        bool line_at = false, line_with = false;
    };
    // Whether a swap would make a line; marks the blocks of each while the
    // hint is shown. `searched`: the virtual board was searched anew.
    bool Find_Moves(bool* searched);
    void Search_Moves(std::vector<Move>& moves);
    void Mark_Move(const Move& move);
    void Swap_Virtual(int c1, int r1, int c2, int r2);
    // The kinds the line scan sees, EMPTY for an empty cell.
    void Board_Kinds(int (&kinds)[COLS][ROWS]) const;
    // 1 + the cells on both sides of (c, r) along (dc, dr) for which same
    // holds, each side up to its first gap.
    template <class Same>
    static int Run(int c, int r, int dc, int dr, Same same) {
        int n = 1;
        for (int i = c - dc, j = r - dr; same(i, j); i -= dc, j -= dr) ++n;
        for (int i = c + dc, j = r + dr; same(i, j); i += dc, j += dr) ++n;
        return n;
    }

    engine::Texture* m_pTex_Block = nullptr;
    engine::Texture* m_pTex_Item = nullptr;
    engine::Texture* m_pTex_Bomb = nullptr;
    engine::Texture* m_pTex_Teacher = nullptr;
    engine::Texture* m_pTex_Hint = nullptr;
    engine::Texture* m_pTex_Beam = nullptr;
    MG13_Block* m_pBoard[COLS][ROWS] = {};
    // Landings of one refill come in a row on a board that none of them
    // changes: a scan or a search of the board already looked at gives what
    // it gave then. The line scan keeps the last board it found no line on;
    // the move search its last virtual board and the moves found there.
    int m_Clean_Kinds[COLS][ROWS] = {};
    bool m_bClean_Kinds = false;
    int m_Searched[COLS][ROWS] = {};
    bool m_bSearched = false;
    std::vector<Move> m_Searched_Moves;  // in search order
    unsigned long m_Found_Frame = ~0ul;  // the frame and item flag of the last "moves left" line
    bool m_bFound_Item = false;
    engine::Sprite* m_pHint = nullptr;
    engine::Sprite* m_pTeacher[2] = {};
};
