/*
 * Scrolls a long list while building rows only when they are needed: Place works out which rows a
 * height brings on screen, has the builder make the new ones and moves just those the window
 * tracker visits. m_fTop, the first row's centre, is the shared scroll state. Create comes first,
 * and Compute_Bounds must set the limits before Place can clamp to them. Touch and gift states are
 * remembered, so rows built later receive them too.
 */
#include "Rank_Row_List.h"

#include <utility>

#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace {

struct Screen {
    float w, h, sy;
};
// sy is the scale against a design height of 800: a height of 1200 gives 1.5.
Screen Win() {
    const engine::Size& s = engine::Director::instance().getWinSize();
    return Screen{s.width, s.height, s.height / 800.f};
}

}  // namespace

Rank_Row_List::~Rank_Row_List() { delete[] m_pRows; }

void Rank_Row_List::Create(int count, Builder build) {
    delete[] m_pRows;
    m_Build = std::move(build);
    // -1 means no gift band has been set, so new rows are not judged until Gift_Band is called.
    m_Gift_Entries = -1;
    m_Count = count > 0 ? count : 0;
    // At least one element even for an empty list, so a null m_pRows means that Create has not
    // run.
    m_pRows = new Game_Info_Rank[m_Count > 0 ? m_Count : 1];
    // The builder puts row i at its rest centre: a first move places only
    // the rows on screen at rest and those it brings on.
    const Screen s = Win();
    m_fTop = kRest_Top * s.h;
    m_Banner = -1;
    int first = 0, last = -1;
    Row_Window::Rows_At(m_fTop, kRow_Pitch * s.sy, s.h, m_Count, first, last);
    m_Placed.Seen(first, last);
    m_Judged.Reset();
    m_Touched.Reset();
    // -1 leaves the menus as the builder made them until Touch is called.
    m_Touch = -1;
}

engine::Point Rank_Row_List::Rest_Centre(int i) {
    const Screen s = Win();
    return engine::Point(0.5f * s.w, kRest_Top * s.h - i * kRow_Pitch * s.sy);
}

// Places the parts by fractions of the background's box, so the background must already be in
// position. A row without a head is left alone.
void Rank_Row_List::Layout_Row(Game_Info_Rank& row) {
    if (!row.m_pBG || !row.m_pHead) return;
    const engine::Rect box = row.m_pBG->boundingBox();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    row.m_pHead->setPosition(x + 0.21f * w, y + 0.5f * h);
    if (row.m_CHAR.Has_Card()) row.m_CHAR.Set_Position(x + 0.345f * w, y + 0.5f * h, 0.f);
    if (row.m_pNickname_Label) row.m_pNickname_Label->setPosition(x + 0.41f * w, y + 0.69f * h);
    if (row.m_pRank_Label)
        row.m_pRank_Label->setPosition(x + 0.08f * w, y + 0.5f * h);
    else if (row.m_Rank_Num.m_pParent)
        row.m_Rank_Num.Set_Positin(x + 0.08f * w, y + 0.5f * h);
    if (row.m_pScore_Label) row.m_pScore_Label->setPosition(x + 0.41f * w, y + 0.33f * h);
    if (row.m_pRent_Menu) row.m_pRent_Menu->setPosition(x + 0.89f * w, y + 0.5f * h);
    if (row.m_pTime_Label) row.m_pTime_Label->setPosition(x + 0.975f * w, y + 0.3f * h);
}

// Call it with the first row at rest: its current height becomes the lower limit, so a scrolled
// list would shift both limits. The rows' play indices must be set by then for the banner to be
// found.
void Rank_Row_List::Compute_Bounds() {
    const Screen s = Win();
    const float pitch = kRow_Pitch * s.sy;
    m_fLower = kRest_Top * s.h;
    if (m_pRows && m_Count > 0 && m_pRows[0].m_pBG) {
        const engine::Rect box = m_pRows[0].m_pBG->boundingBox();
        m_fLower = box.origin.y + 0.5f * pitch;
    }
    // With a lower limit of 500, a pitch of 80 and 10 rows this is 500 + 800 - 360 = 940, a travel
    // of 5.5 rows.
    m_fUpper = m_fLower + pitch * m_Count - pitch * 4.5f;
    m_Banner = Find(PLAY_INDEX_BANNER);
}

void Rank_Row_List::Shown(int& first, int& last) const {
    const Screen s = Win();
    Row_Window::Rows_At(m_fTop, kRow_Pitch * s.sy, s.h, m_Count, first, last);
}

void Rank_Row_List::Place_Row(int k, float top) {
    Game_Info_Rank& row = m_pRows[k];
    if (!row.m_pBG) return;
    const Screen s = Win();
    row.m_pBG->setPosition(0.5f * s.w, top - k * kRow_Pitch * s.sy);
    Layout_Row(row);
    // Hands the remembered touch state to a row that was not yet built or visited when Touch ran.
    Touch_Row(k);
}

void Rank_Row_List::Touch_Row(int k) {
    Game_Info_Rank& row = m_pRows[k];
    if (m_Touch >= 0 && row.m_pHead && row.m_pRent_Menu) row.m_pRent_Menu->setTouchEnabled(m_Touch == 1);
}

void Rank_Row_List::Touch(bool on) {
    if (!m_pRows) return;
    m_Touch = on ? 1 : 0;
    int first = 0, last = -1;
    Shown(first, last);
    m_Touched.Visit(first, last, m_Count, [this](int k) { Touch_Row(k); });
}

void Rank_Row_List::Place(float top) {
    if (top < m_fLower) top = m_fLower;
    if (top > m_fUpper) top = m_fUpper;
    const Screen s = Win();
    int first = 0, last = -1;
    Row_Window::Rows_At(top, kRow_Pitch * s.sy, s.h, m_Count, first, last);
    // The visit can include rows that are leaving the screen; those already built still have to be
    // moved away. m_fTop changes only after it, so top is passed on explicitly.
    m_Placed.Visit(first, last, m_Count, [this, top, first, last](int k) {
        const bool fresh = !m_pRows[k].m_pBG;
        // Built as it comes on screen, not as it leaves.
        if (fresh && (k < first || k > last || !m_Build)) return;
        if (fresh) m_Build(k);
        Place_Row(k, top);
        // Comes after the placing because Judge_Gift reads the row's box. Rows built earlier are
        // not judged again here; that takes a new Gift_Band call.
        if (fresh && m_Gift_Entries >= 0) Judge_Gift(k, m_Gift_Entries, m_fGift_High, m_fGift_Low);
    });
    m_fTop = top;
}

// Builds a row on demand even when it is off screen and places it for the current scroll height.
// Without a builder the row comes back unbuilt.
Game_Info_Rank* Rank_Row_List::Built_Row(int k) {
    Game_Info_Rank* row = At(k);
    if (!row || row->m_pBG || !m_Build) return row;
    m_Build(k);
    Place_Row(k, m_fTop);
    if (m_Gift_Entries >= 0) Judge_Gift(k, m_Gift_Entries, m_fGift_High, m_fGift_Low);
    return row;
}

void Rank_Row_List::Build_Shown() {
    if (!m_pRows || !m_Build) return;
    int first = 0, last = -1;
    Shown(first, last);
    for (int k = first; k <= last; ++k) Built_Row(k);
}

void Rank_Row_List::Place_Index(int start) { Place(kRest_Top * Win().h + start * kRow_Pitch * Win().sy); }

// Own row 9 in a long list gives 5, which makes it the fifth row shown. Near the end the result is
// the last full view, count - kShown_Rows.
int Rank_Row_List::Start_Index(int ownRow, int count) {
    if (ownRow <= 4 || count <= kShown_Rows) return 0;
    return ownRow < count - kShown_Rows ? ownRow - 4 : count - kShown_Rows;
}

// Rows not built yet have no background and cannot be hit.
int Rank_Row_List::Row_At(const engine::Point& p) const {
    for (int i = 0; i < m_Count; ++i) {
        const engine::Sprite* bg = m_pRows[i].m_pBG;
        if (bg && bg->boundingBox().containsPoint(p)) return i;
    }
    return -1;
}

float Rank_Row_List::First_Centre() const {
    if (!m_pRows || m_Count < 1 || !m_pRows[0].m_pBG) return kRest_Top * Win().h;
    return m_fTop;
}

int Rank_Row_List::Find(int playIndex) const {
    for (int i = 0; i < m_Count; ++i)
        if (m_pRows[i].m_Play_Index == playIndex) return i;
    return -1;
}

void Rank_Row_List::Judge_Gift(int r, int entries, float high, float low) {
    // The first entries rows other than the banner row carry the entries.
    if (r == m_Banner) return;
    // The banner takes a row but no entry, so rows below it count one less: with the banner at row
    // 2, row 5 carries entry 4.
    const int entry = m_Banner >= 0 && m_Banner < r ? r - 1 : r;
    if (entry >= entries) return;
    Game_Info_Rank& row = m_pRows[r];
    if (!row.m_pBG || !row.m_pRent_Menu) return;
    const float h = Win().h;
    const engine::Rect box = row.m_pBG->boundingBox();
    // Touching the band is enough. At a height of 800 with high 0.65 and low 0.31 the band is 248
    // to 520: a row from 510 to 590 is enabled, one from 530 to 610 is not.
    const bool inside = box.origin.y <= high * h && box.origin.y + box.size.height >= low * h;
    row.m_pRent_Menu->setEnabled(inside);
}

void Rank_Row_List::Gift_Band(int entries, float high, float low) {
    if (!m_pRows) return;
    // Kept so that Place and Built_Row can judge rows built later against the same band.
    m_Gift_Entries = entries;
    m_fGift_High = high;
    m_fGift_Low = low;
    int first = 0, last = -1;
    Shown(first, last);
    m_Judged.Visit(first, last, m_Count, [&](int r) { Judge_Gift(r, entries, high, low); });
}
