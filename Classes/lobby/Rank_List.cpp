/*
 * Turns the copied friends into rows of sprites and labels on a layer and scrolls them by moving
 * the rows themselves. The copies must be in place before Build, which sorts them, creates the
 * rows, sets the scroll limits and places everything through Set_Index. Drags then go from
 * Touch_Began and Touch_Moved to Place. The height of the first row's centre is the only scroll
 * value: the other rows follow from it, and a row's parts follow from the box of its background.
 */
#include "Rank_List.h"

#include <cstdio>

#include "Game_Info_Rank.h"
#include "Info.h"
#include "Net_Reply.h"
#include "RankInfo.h"
#include "Screen_Place.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

const char* const kRow_Picture = "List_Common(426x80).png";
// Bands of the row sheet: the player's own row, any other row, an empty row.
const float kOwn_Band = 0.f, kOther_Band = 80.f, kEmpty_Band = 160.f;

using Screen_Place::Scale_X;
using Screen_Place::Scale_Y;

}  // namespace

// A zero or negative n reads nothing and succeeds. out gets its full size first, so after a short
// reply it still has n entries, the unread ones at their defaults.
bool Read_Rank_Values(Net_Reply& r, int n, std::vector<Rank_Values>& out) {
    out.assign(static_cast<size_t>(n > 0 ? n : 0), Rank_Values());
    for (Rank_Values& v : out) {
        r >> v.m_Score >> v.m_CHAR_ID >> v.m_wCHAR_Lv;
        if (r.Malformed()) return false;
    }
    return true;
}

Rank_List::~Rank_List() { delete[] m_pRows; }

// Stops at the end of the chain, at the list's count or at limit, whichever comes first; a limit
// of 0 just empties the copies.
void Rank_List::Copy_Friends(const NET_INFO_MGR& list, int limit) {
    m_Friends.Reset();
    int seen = 0;
    for (const Net_Info_Rank* f = list.Get_First(); f && seen < list.m_Count && (limit < 0 || seen < limit);
         f = f->m_pNext, ++seen) {
        // The chain runs through m_pNext inside the entries, so a new entry is linked here and the
        // source list keeps its own order when Build sorts.
        auto* copy = new Net_Info_Rank();
        copy->Copy(f);
        m_Friends.Add(copy);
    }
}

// The nodes are dropped while the rows still hold the pointers to them, before the array goes.
// m_Own_Row must return to -1 because Build records an own row only while it is negative.
void Rank_List::Clear_Rows() {
    for (int i = 0; i < m_Row_Count; ++i) {
        Game_Info_Rank& row = m_pRows[i];
        row.Drop_Nodes();
    }
    delete[] m_pRows;
    m_pRows = nullptr;
    m_Row_Count = m_Filled = 0;
    m_Own_Row = -1;
    m_bDragging = false;
}

// The old rows go even when layer is null, which leaves the list without rows.
void Rank_List::Build(engine::Node* layer, int z, bool plainRanks) {
    Clear_Rows();
    if (!layer) return;
    m_pLayer = layer;
    m_Z = z;
    // Must come before the rows are made: row i shows rank i + 1, and m_Own_Row is an index into
    // the sorted order.
    m_Friends.Short();
    const int n = m_Friends.m_Count;
    // Two friends still give five rows, the last three of them empty.
    m_Row_Count = n < VISIBLE_ROWS ? VISIBLE_ROWS : n;
    m_pRows = new Game_Info_Rank[m_Row_Count];

    const float sx = Scale_X(), sy = Scale_Y();
    const engine::Size& win = engine::Director::instance().getWinSize();
    const Net_Info_Rank* f = m_Friends.Get_First();
    for (int i = 0; i < m_Row_Count; ++i) {
        Game_Info_Rank& row = m_pRows[i];
        float band = kEmpty_Band;
        if (f && m_Filled < n) {
            band = f->m_Play_Index == g_Info.m_Play_Index ? kOwn_Band : kOther_Band;
            if (band == kOwn_Band && m_Own_Row < 0) m_Own_Row = i;
        }
        row.m_pBG = engine::Sprite::create(kRow_Picture, engine::Rect(0, band, 426, 80));
        row.m_pBG->setScaleX(sx);
        row.m_pBG->setScaleY(sy);
        row.m_pBG->setPosition(0.5f * win.width, TOP * win.height - static_cast<float>(i) * ROW_HEIGHT * sy);
        // Added before the row's other parts, which share its z, so that they come after it in the
        // layer.
        layer->addChild(row.m_pBG, z);
        if (band == kEmpty_Band) continue;
        Build_Row(i, *f, plainRanks);
        ++m_Filled;
        f = f->m_pNext;
    }

    m_fTop_Limit = TOP * win.height;
    // With 8 rows, a height of 800 and sy 1, the first row's centre moves between 560 and 560 + 80
    // * 3 = 800. With five rows both limits are equal and the list stands still.
    m_fBottom_Limit = m_fTop_Limit + ROW_HEIGHT * sy * static_cast<float>(m_Row_Count - VISIBLE_ROWS);
    // Build_Row gives its parts no position, so this first placing is what puts them on their
    // rows.
    Set_Index(Start_Index());
}

// Fills one row's data and creates its parts on m_pLayer at m_Z, which Build has to set first.
// Whatever is left null here is skipped by Place.
void Rank_List::Build_Row(int i, const Net_Info_Rank& f, bool plainRanks) {
    const float sx = Scale_X(), sy = Scale_Y();
    Game_Info_Rank& row = m_pRows[i];
    // The precision stops the read at the end of the source array, so a name that fills it without
    // a terminator is still copied correctly.
    std::snprintf(row.m_Open_ID, sizeof row.m_Open_ID, "%.*s", static_cast<int>(sizeof f.m_Open_ID), f.m_Open_ID);
    std::snprintf(row.m_Nickname, sizeof row.m_Nickname, "%.*s", static_cast<int>(sizeof f.m_Nickname),
                  f.m_Nickname);
    row.m_Group_Index = f.m_Group_Index;
    row.m_Play_Index = f.m_Play_Index;
    row.m_CHAR_ID = f.m_CHAR_ID;
    row.m_CHAR_Lv = f.m_wCHAR_Lv;
    row.m_Score = f.m_Score;
    row.m_Lv = f.m_Lv;

    // One byte more than the source, for the terminator when m_Pic is full.
    char pic[sizeof f.m_Pic + 1];
    std::snprintf(pic, sizeof pic, "%.*s", static_cast<int>(sizeof f.m_Pic), f.m_Pic);
    row.m_pHead = RankInfo::createHead(pic, f.m_User_Type);
    if (row.m_pHead) {
        row.m_pHead->setScaleX(0.5f * sx);
        row.m_pHead->setScaleY(0.5f * sy);
        m_pLayer->addChild(row.m_pHead, m_Z);
    }
    if (f.m_CHAR_ID >= 0) {
        row.m_CHAR.Init_GAME_INFO_CHAR(m_pLayer, m_Z, 0, f.m_CHAR_ID, f.m_wCHAR_Lv, 0.264f,
                                       GAME_INFO_CHAR::TYPE_PICTURE);
    }
    row.m_pNickname_Label = engine::Label::create(row.m_Nickname, "Arial", 22);
    row.m_pNickname_Label->setColor(engine::Color3B(64, 64, 64));
    row.m_pNickname_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.m_pNickname_Label->setScaleX(sx);
    row.m_pNickname_Label->setScaleY(sy);
    m_pLayer->addChild(row.m_pNickname_Label, m_Z);

    char text[64];
    std::snprintf(text, sizeof text, "%d", i + 1);
    // Index 99 is rank 100, the first one written as a plain label. Place tells the two kinds
    // apart by m_pRank_Label being set.
    if (plainRanks && i >= PLAIN_RANK_INDEX) {
        engine::Label* rank = engine::Label::create(text, "Arial", 30);
        rank->setColor(engine::Color3B(0, 0, 0));
        rank->setAnchorPoint(engine::Point(0.5f, 0.5f));
        rank->setScaleX(sx);
        rank->setScaleY(sy);
        m_pLayer->addChild(rank, m_Z);
        row.m_pRank_Label = rank;
    } else {
        row.m_Rank_Num.Init(m_pLayer, m_Z, true);
    }

    std::snprintf(text, sizeof text, "%d", f.m_Score);
    MAKE_NUMBER_COMMA(text);
    engine::DigitLabel* score = engine::DigitLabel::create(text, "No_Common_Middle(17x26).png", 17, 26, 33);
    score->setAnchorPoint(engine::Point(0.f, 0.5f));
    score->setScaleX(sx);
    score->setScaleY(sy);
    m_pLayer->addChild(score, m_Z);
    row.m_pScore_Label = score;
}

// Does not clamp top; Set_Index and Touch_Moved do that before they call.
void Rank_List::Place(float top) {
    const float sy = Scale_Y();
    const float cx = 0.5f * engine::Director::instance().getWinSize().width;
    for (int i = 0; i < m_Row_Count; ++i) {
        Game_Info_Rank& row = m_pRows[i];
        if (!row.m_pBG) continue;
        row.m_pBG->setPosition(cx, top - static_cast<float>(i) * ROW_HEIGHT * sy);
        if (!row.m_pNickname_Label) continue;  // an empty row
        // Taken after the background has moved, so the parts land on the new place. The box
        // includes the scale, so the fractions below need no sx or sy.
        const engine::Rect box = row.m_pBG->boundingBox();
        auto at = [&box](float fx, float fy) {
            return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
        };
        if (row.m_pHead) row.m_pHead->setPosition(at(0.21f, 0.5f));
        if (row.m_CHAR.Has_Card()) {
            const engine::Point c = at(0.345f, 0.5f);
            row.m_CHAR.Set_Position(c.x, c.y, 0.f);
        }
        row.m_pNickname_Label->setPosition(at(0.41f, 0.69f));
        const engine::Point r = at(0.08f, 0.5f);
        if (row.m_pRank_Label) {
            row.m_pRank_Label->setPosition(r);
        } else {
            row.m_Rank_Num.Set_Num(i + 1, r.x, r.y, true);
        }
        if (row.m_pScore_Label) row.m_pScore_Label->setPosition(at(0.41f, 0.33f));
    }
}

// At a height of 800 and sy 1, index 2 asks for 560 + 160 = 720; anything beyond the limits is cut
// to them.
void Rank_List::Set_Index(int index) {
    if (m_Row_Count == 0) return;
    const float sy = Scale_Y();
    float top = TOP * engine::Director::instance().getWinSize().height + static_cast<float>(index) * ROW_HEIGHT * sy;
    if (top < m_fTop_Limit) top = m_fTop_Limit;
    if (top > m_fBottom_Limit) top = m_fBottom_Limit;
    Place(top);
}

// Own row 7 of 20 gives 3, so rows 3 to 7 show and the own row is fifth. Row 19 gives 15, the last
// full view. No own row (-1) gives 0.
int Rank_List::Start_Index() const {
    const int j = m_Own_Row;
    if (j < VISIBLE_ROWS || m_Row_Count <= VISIBLE_ROWS) return 0;
    const int last = m_Row_Count - VISIBLE_ROWS;
    return j - 4 < last ? j - 4 : last;
}

bool Rank_List::In_Band(float y) const {
    const float h = engine::Director::instance().getWinSize().height;
    return y >= BAND_LOW * h && y <= BAND_HIGH * h;
}

void Rank_List::Touch_Began(const engine::Point& p) {
    m_bDragging = false;
    if (!In_Band(p.y) || m_Row_Count == 0) return;
    for (int i = 0; i < m_Row_Count; ++i) {
        if (m_pRows[i].m_pBG && m_pRows[i].m_pBG->boundingBox().containsPoint(p)) {
            m_bDragging = true;
            // Keeps the distance from finger to first row, so the list does not jump when the drag
            // starts: row at 560 and finger at 400 store 160, and a move to 450 then asks for 610.
            m_fDrag_Offset = m_pRows[0].m_pBG->getPositionY() - p.y;
            return;
        }
    }
}

// A move outside the band is ignored but does not end the drag; back inside, it goes on with the
// same offset.
void Rank_List::Touch_Moved(const engine::Point& p) {
    if (!m_bDragging || m_Row_Count <= VISIBLE_ROWS || !In_Band(p.y)) return;
    float top = p.y + m_fDrag_Offset;
    if (top < m_fTop_Limit) top = m_fTop_Limit;
    if (top > m_fBottom_Limit) top = m_fBottom_Limit;
    Place(top);
}
