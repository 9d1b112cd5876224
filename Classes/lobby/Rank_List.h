#pragma once
// The scrolling player list of the lobby's side screens (the weekly rank box
// and the per-game friend ranking): copies of a friend list, one row per copy
// padded to five, sorted by score with the player first among equals, built on
// a layer under the screen's background window, started with the player's own
// row in view and dragged one to one with the finger inside the list band.
#include <vector>

#include "Game_Info_Rank.h"
#include "NET_INFO_MGR.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class Net_Reply;

// One player's values in a ranking reply (the friends of one game, last
// week's friends): best score, showcase card and its level.
struct Rank_Values {
    int m_Score = 0;
    int m_CHAR_ID = -1;
    unsigned short m_wCHAR_Lv = 0;
};

// Reads n records (int score, int card, u16 card level) into out, in order;
// false when the reply ends before them (it is then malformed and out keeps
// what was read, which the caller must not commit).
bool Read_Rank_Values(Net_Reply& r, int n, std::vector<Rank_Values>& out);

class Rank_List {
public:
    enum { VISIBLE_ROWS = 5, PLAIN_RANK_INDEX = 99 };
    static constexpr float ROW_HEIGHT = 80.f;  // design points
    static constexpr float TOP = 0.7f;         // of the screen height: the first row at rest
    static constexpr float BAND_LOW = 0.255f;  // the list band, of the screen height
    static constexpr float BAND_HIGH = 0.74f;

    Rank_List() = default;
    ~Rank_List();
    Rank_List(const Rank_List&) = delete;
    Rank_List& operator=(const Rank_List&) = delete;

    // The copies, in their order until Build sorts them.
    NET_INFO_MGR& Friends() { return m_Friends; }
    const NET_INFO_MGR& Friends() const { return m_Friends; }
    // Replaces the copies by copies of the first `limit` entries of list
    // (every entry within its count when limit is negative).
    void Copy_Friends(const NET_INFO_MGR& list, int limit = -1);

    // GL thread. Sorts the copies and builds the rows anew on layer at z; with
    // plainRanks the rows from index 99 on show their rank as a plain number.
    // Then the limits and the start position that shows the player's row.
    void Build(engine::Node* layer, int z, bool plainRanks);

    // Puts the first row at TOP + index rows, within the limits, the others below.
    void Set_Index(int index);
    // Row of the player's own entry after the sort, -1 when the player has none.
    int Own_Row() const { return m_Own_Row; }
    // The index that shows the own row as the fifth visible row.
    int Start_Index() const;

    // Touches in GL points: down on a row inside the band starts a drag, a move
    // in the band drags (more than five rows), up ends it.
    void Touch_Began(const engine::Point& p);
    void Touch_Moved(const engine::Point& p);
    void Touch_Ended() { m_bDragging = false; }

    int Row_Count() const { return m_Row_Count; }
    // Rows that show a player (the rest are empty bands).
    int Filled_Rows() const { return m_Filled; }
    const Game_Info_Rank& Row(int i) const { return m_pRows[i]; }
    float Top_Limit() const { return m_fTop_Limit; }
    float Bottom_Limit() const { return m_fBottom_Limit; }
    bool Dragging() const { return m_bDragging; }

private:
    void Clear_Rows();
    void Build_Row(int i, const Net_Info_Rank& f, bool plainRanks);
    // Lays every row out from the first row's centre height.
    void Place(float top);
    bool In_Band(float y) const;

    NET_INFO_MGR m_Friends;
    Game_Info_Rank* m_pRows = nullptr;
    int m_Row_Count = 0;
    int m_Filled = 0;
    int m_Own_Row = -1;
    engine::Node* m_pLayer = nullptr;
    int m_Z = 0;
    float m_fTop_Limit = 0.f;
    float m_fBottom_Limit = 0.f;
    bool m_bDragging = false;
    float m_fDrag_Offset = 0.f;
};
