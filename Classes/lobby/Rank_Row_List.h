#pragma once
// The rows of one of the lobby's ranking lists on its layer: 80 design points
// apart, dragged one to one with the finger, the first row's centre held
// between two bounds, every part of a row placed from its background's box.
// A move places the rows on screen (and those it takes off), not the others:
// a row off screen is placed when it comes on. A row the builder left without
// nodes is built when it first comes on screen.
#include <functional>

#include "Game_Info_Rank.h"
#include "Row_Window.h"
#include "engine/Point.h"

class Rank_Row_List {
public:
    enum { PLAY_INDEX_BANNER = -100 };
    static constexpr float kRow_Pitch = 80.f;  // design points between row centres
    static constexpr float kRest_Top = 0.68f;  // first row's centre at rest, of the screen height
    static constexpr int kShown_Rows = 5;      // rows a list shows at least

    Rank_Row_List() = default;
    ~Rank_Row_List();
    Rank_Row_List(const Rank_Row_List&) = delete;
    Rank_Row_List& operator=(const Rank_Row_List&) = delete;

    // Builds the nodes of row i at its rest centre (they are placed after).
    using Builder = std::function<void(int i)>;

    // A new array of count rows (the old one is destroyed); build makes the
    // nodes of a row left without them as it comes on screen.
    void Create(int count, Builder build = nullptr);
    bool Built() const { return m_pRows != nullptr; }
    int Count() const { return m_Count; }
    Game_Info_Rank& Row(int i) { return m_pRows[i]; }
    const Game_Info_Rank& Row(int i) const { return m_pRows[i]; }
    // The row at i, or null outside the array.
    Game_Info_Rank* At(int i) { return (m_pRows && i >= 0 && i < m_Count) ? &m_pRows[i] : nullptr; }

    // Centre of row i at rest (0 the top row).
    static engine::Point Rest_Centre(int i);
    // The parts of a row that exist, placed from its background's box.
    static void Layout_Row(Game_Info_Rank& row);

    // Bounds of the first row's centre: lower = its rest height, upper = lower
    // + one pitch per row - 4.5 pitches.
    void Compute_Bounds();
    float Lower() const { return m_fLower; }
    float Upper() const { return m_fUpper; }
    // Puts the first row's centre at top (held between the bounds) and every
    // row a pitch below the one before.
    void Place(float top);
    // The rows on screen at the present place, with one to spare on each side
    // (first > last: none).
    void Shown(int& first, int& last) const;
    // The rows on screen that still wait for their nodes get them where they stand.
    void Build_Shown();
    // Row k with its nodes (a row still waiting for them gets them where the
    // list puts it), or null outside the array.
    Game_Info_Rank* Built_Row(int k);
    // Row start at the top position.
    void Place_Index(int start);
    // The first row of own play index shows as the fifth row when the list is long enough.
    static int Start_Index(int ownRow, int count);
    // Index of the first row whose background holds p (GL space); -1 for none.
    int Row_At(const engine::Point& p) const;
    // Centre height of the first row's background.
    float First_Centre() const;
    // Index of the first row with that play index; -1 for none.
    int Find(int playIndex) const;

    // The gift and switch menus of the rows with an entry take touches or
    // not: those on screen at once (every row the first time after the rows
    // were built), the others as a move brings them on screen.
    void Touch(bool on);

    // The gift buttons of the first entries rows (the banner row passed over)
    // take touches only inside [low, high] of the screen height. The first
    // call after the rows were built judges every row; later ones the rows on
    // screen and those the last call judged.
    void Gift_Band(int entries, float high, float low);

private:
    void Place_Row(int k, float top);
    void Judge_Gift(int r, int entries, float high, float low);
    void Touch_Row(int k);

    Game_Info_Rank* m_pRows = nullptr;
    int m_Count = 0;
    float m_fLower = 0.f;
    float m_fUpper = 0.f;
    float m_fTop = 0.f;  // the first row's centre as the rows stand
    int m_Banner = -1;   // the banner row (from Compute_Bounds), -1 none
    Row_Window m_Placed;
    Row_Window m_Judged;
    Row_Window m_Touched;
    int m_Touch = -1;  // what Touch last asked (-1 nothing yet)
    Builder m_Build;
    // What Gift_Band last asked (entries < 0: nothing yet), for a row built later.
    int m_Gift_Entries = -1;
    float m_fGift_High = 0.f;
    float m_fGift_Low = 0.f;
};
