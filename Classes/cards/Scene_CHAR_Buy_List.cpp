// The card bag's list of owned cards: layout, scrolling, presses and taps,
// the per-frame update that turns replies into screen changes, the list's
// refill and growth, the turn-cards button and the first-visit tutorials.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Buy.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/ScaleTo.h"
#include "engine/Touch.h"

using namespace card_bag;

namespace {

constexpr int kTuto_Page_Z = 99999;

// Tests each axis by itself, so the allowed area is a square: a move of exactly kTap_Slop on both
// axes still counts as a tap.
bool Far(const engine::Point& a, const engine::Point& b) {
    return std::fabs(a.x - b.x) > kTap_Slop || std::fabs(a.y - b.y) > kTap_Slop;
}

// The part of the screen's height in which the list takes touches, both edges included. Presses,
// drags and taps all go through this test.
bool In_Band(float y) {
    const float h = Win().height;
    return y <= kBand_High * h && y >= kBand_Low * h;
}

// False for a cell without a view, be it an empty place or a card whose row has not been on screen
// yet.
bool Picture_Holds(const Char_Item_Info& item, const engine::Point& p) {
    return item.m_Card.m_pChar_Sprite != nullptr && item.m_Card.m_pChar_Sprite->boundingBox().containsPoint(p);
}

}  // namespace

// ===========================================================================
// layout
// ===========================================================================

float Scene_CHAR_Buy::Row_Y(int r, float centre0) const {
    // Rows go down the screen, so y falls as r grows: row 3 lies three scaled row heights below
    // centre0.
    return centre0 - kRow_H * m_fScale_Y * static_cast<float>(r);
}

// Everything is measured from the box of the row's background, so the background must be moved
// first. Before scaling, the columns are 101 apart: the card of column 0 is at 62.62 and that of
// column 1 at 163.62. A mark sits about 2 to the right of its card's point and 1.7 above it. Cells
// without a card or marks are passed over.
void Scene_CHAR_Buy::Place_Item(int r, int k) {
    Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
    const engine::Rect box = m_pSlot_List[r].m_pSlot_Bg->boundingBox();
    const float x0 = box.origin.x, y0 = box.origin.y;
    const float col = static_cast<float>(k);
    if (item.m_Card.Has_Card()) {
        item.m_Card.Set_Position(x0 + 101.f * m_fScale_X * (0.62f + col), y0 + 0.75f * 86.5f * m_fScale_Y, 0.f);
    }
    const engine::Point mark(x0 + 101.f * m_fScale_X * (0.64f + col), y0 + 0.77f * 86.5f * m_fScale_Y);
    if (item.m_pUsed_Mark) item.m_pUsed_Mark->setPosition(mark);
    if (item.m_pMark_2) item.m_pMark_2->setPosition(mark);
}

void Scene_CHAR_Buy::Rows_Shown(float centre0, int& first, int& last) const {
    Row_Window::Rows_At(centre0, kRow_H * m_fScale_Y, Win().height, m_nSlot_Count, first, last);
}

void Scene_CHAR_Buy::Build_Card_View(int r, int k) {
    Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
    // Empty cells and cells that have their view return at once, which makes the call cheap enough
    // for every step of a drag. The new view has no place yet; the callers follow with Place_Item.
    if (item.m_nUID == -1 || item.m_Card.Has_Card()) return;
    item.m_Card.Init_GAME_INFO_CHAR(this, 0, 0, item.m_nKind, static_cast<unsigned short>(item.m_nLevel), kBag_Card_Scale,
                                    GAME_INFO_CHAR::TYPE_FLIP);
}

// Moves the list so that row 0's centre is at centre0; scrolling and the rebuild both come through
// here. Rows in view get their missing card views before they are placed, while a row that is
// leaving is moved without making any.
void Scene_CHAR_Buy::Layout_Rows(float centre0) {
    int first = 0, last = -1;
    Rows_Shown(centre0, first, last);
    auto place = [this, centre0, first, last](int r) {
        m_pSlot_List[r].m_pSlot_Bg->setPosition(0.5f * Win().width, Row_Y(r, centre0));
        for (int k = 0; k < COLS; ++k) {
            if (r >= first && r <= last) Build_Card_View(r, k);
            Place_Item(r, k);
        }
    };
    m_Placed.Visit(first, last, m_nSlot_Count, place);
    // Row 0 always follows: a drag takes its hold from row 0's box.
    if (m_nSlot_Count > 0 && (first > 0 || last < 0)) place(0);
    // Later touches and Refill_List work out the visible rows from this value, so it must match
    // where the rows really stand.
    m_fRow_0_Centre = centre0;
}

Char_Item_Info* Scene_CHAR_Buy::Bag_Item(int row, int column) {
    if (row < 0 || row >= m_nSlot_Count || column < 0 || column >= COLS) return nullptr;
    return &m_pSlot_List[row].m_pItem[column];
}

Char_Item_Info* Scene_CHAR_Buy::Bag_Item_Of(int uid) {
    // Empty cells carry the id -1, so without this test a search for "no card" would return the
    // first empty place.
    if (uid == -1) return nullptr;
    for (int r = 0; r < m_nSlot_Count; ++r)
        for (int k = 0; k < COLS; ++k)
            if (m_pSlot_List[r].m_pItem[k].m_nUID == uid) return &m_pSlot_List[r].m_pItem[k];
    return nullptr;
}

// Works in two passes: first all flags are cleared and marks hidden, then the equipped ids are
// looked up and marked. This also hides marks that show a card is in a slot. The tab decides which
// of the two marks an equipped card gets, and either one makes ccTouchesEnded ignore taps on it.
void Scene_CHAR_Buy::Show_Equipped_Marks() {
    for (int r = 0; r < m_nSlot_Count; ++r) {
        for (int k = 0; k < COLS; ++k) {
            Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
            item.m_nFlag = 0;
            if (item.m_nUID == -1) continue;
            if (item.m_pUsed_Mark) item.m_pUsed_Mark->setVisible(false);
            if (item.m_pMark_2) item.m_pMark_2->setVisible(false);
        }
    }
    for (int id : g_Info.m_Equip_CHAR) {
        if (id == -1) continue;
        for (int r = 0; r < m_nSlot_Count; ++r) {
            for (int k = 0; k < COLS; ++k) {
                Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
                if (item.m_nUID != id) continue;
                item.m_nFlag = 1;
                engine::Sprite* mark = m_nContent_Tap == Card_Rules::TAB_EQUIP ? item.m_pUsed_Mark : item.m_pMark_2;
                if (mark) mark->setVisible(true);
                QV_LOGD(kTag, "=====BEST :: %d, %d, %d", r, k, item.m_nFlag);
            }
        }
    }
}

// One flag stands for the side of the whole bag, and Set_Evert turns a card over from whichever
// side it shows. That works only while all views lie the same way, so no single bag card may be
// turned alone.
void Scene_CHAR_Buy::Turn_Cards_Back() {
    if (!m_bCard_Back) return;
    for (int r = 0; r < m_nSlot_Count; ++r)
        for (int k = 0; k < COLS; ++k)
            if (m_pSlot_List[r].m_pItem[k].m_Card.Has_Card()) m_pSlot_List[r].m_pItem[k].m_Card.Set_Evert();
    m_bCard_Back = 0;
}

// Writes the owned cards into the cells in reading order, so the card at position 6 goes to row 1,
// column 2. Cells beyond the last card are emptied, and cards beyond the last cell are not shown.
void Scene_CHAR_Buy::Refill_List() {
    // New views show their picture side: the others are turned back with them.
    Turn_Cards_Back();
    // The loop works on its own copy of the list, so the size and the entries stay the same
    // throughout.
    const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
    int first = 0, last = -1;
    Rows_Shown(m_fRow_0_Centre, first, last);
    size_t i = 0;
    for (int r = 0; r < m_nSlot_Count; ++r) {
        for (int k = 0; k < COLS; ++k) {
            Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
            if (i < owned.size()) {
                const OWN_CHAR_INFO& card = owned[i++];
                item.m_nUID = card.m_Unique_ID;
                item.m_nKind = card.m_CHAR_Index;
                item.m_nLevel = card.m_Lv;
                // A row off screen without views gets them as it comes on.
                if ((r >= first && r <= last) || item.m_Card.Has_Card())
                    item.m_Card.Init_GAME_INFO_CHAR(this, 0, 0, item.m_nKind, card.m_Lv, kBag_Card_Scale,
                                                    GAME_INFO_CHAR::TYPE_FLIP);
                if (item.m_pUsed_Mark) item.m_pUsed_Mark->removeFromParent();
                // Above the new card view, like the marks the list was built with.
                item.m_pUsed_Mark = Cell(kMark_Picture, 98, 0, 98, 133);
                addChild(item.m_pUsed_Mark, kMark_Z);
                if (item.m_pMark_2 == nullptr) {
                    item.m_pMark_2 = Cell(kMark_Picture, 0, 0, 98, 133);
                    addChild(item.m_pMark_2, kMark_Z);
                }
                for (engine::Sprite* mark : {item.m_pUsed_Mark, item.m_pMark_2}) {
                    mark->setScaleX(m_fScale_X);
                    mark->setScaleY(m_fScale_Y);
                    mark->setVisible(false);
                }
                Place_Item(r, k);
                continue;
            }
            item.m_nUID = -1;
            item.m_nKind = -1;
            item.m_nLevel = 0;
            item.m_nFlag = 0;
            if (item.m_Card.Has_Card()) item.m_Card.Set_Reset();
            for (engine::Sprite** mark : {&item.m_pUsed_Mark, &item.m_pMark_2}) {
                // The pointer is cleared along with the sprite, because Place_Item and the tap
                // test take a non-null mark as one they may use.
                if (*mark) (*mark)->removeFromParent();
                *mark = nullptr;
            }
        }
    }
    Show_Count_Label();
    // Must come after the loop: the marks there start hidden, and the flags of filled cells are
    // not renewed until this call.
    Show_Equipped_Marks();
}

void Scene_CHAR_Buy::Rebuild_List() {
    m_nList_Rebuild = 0;
    // Whole rows only: 42 places, if within the limit, give 10 rows. A negative count gives none.
    int rows = std::clamp(g_Info.m_CHAR_Slot, 0, Own_Cards::kCapacity_Limit) / COLS;
    if (rows > m_nSlot_Room) {
        QV_LOGW(kTag, "bag of %d places: the list shows %d rows", g_Info.m_CHAR_Slot, m_nSlot_Room);
        rows = m_nSlot_Room;
    }
    // Rows are only ever added.
    const int old = m_nSlot_Count;
    // The new rows must be built before the count is raised and the layout runs, since everything
    // that walks the list up to m_nSlot_Count uses their backgrounds and cells.
    for (int r = old; r < rows; ++r) Build_Row(r);
    m_nSlot_Count = std::max(old, rows);
    // Every row back at its rest place.
    m_Placed.Reset();
    Layout_Rows(kRow_0_Y * Win().height);
    Compute_List_Limits();
    Show_Count_Label();
    Self_Run(true);
    m_pDimmer->setVisible(false);
}

// ===========================================================================
// touches
// ===========================================================================

void Scene_CHAR_Buy::Release_Pressed(Char_Item_Info& item) {
    // Ends a press: the flag goes first, even if the card has no picture by now, and an existing
    // picture returns to its normal size.
    item.m_bPress = 0;
    if (item.m_Card.m_pChar_Sprite) {
        item.m_Card.m_pChar_Sprite->runAction(
            engine::ScaleTo::create(kPress_Time, kBag_Card_Scale * m_fScale_X, kBag_Card_Scale * m_fScale_Y));
    }
}

void Scene_CHAR_Buy::ccTouchesBegan(const engine::TouchSet& touches) {
    // Asked before the input switch, so a tutorial page can be turned while the rest of the screen
    // takes no touches.
    if (Turn_Tutorial_Page()) return;
    if (!m_bTouch_Enable || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    m_bList_Drag = 0;
    for (int i = 0; i < 3; ++i) {
        // A touch is offered in a fixed order: tabs, then the slots, then the list. The first one
        // that takes it ends the search.
        if (m_pTap_Sprite[i]->boundingBox().containsPoint(p)) {
            Set_CHAR_Content_Tap(i);
            return;
        }
    }
    if (Take_Out(p)) return;
    if (!In_Band(p.y)) return;
    m_Touch_Begin = p;
    int first = 0, last = -1;
    Rows_Shown(m_fRow_0_Centre, first, last);
    for (int r = first; r <= last; ++r) {
        for (int k = 0; k < COLS; ++k) {
            Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
            if (!Picture_Holds(item, p)) continue;
            Play(kClick);
            item.m_Card.m_pChar_Sprite->runAction(
                engine::ScaleTo::create(kPress_Time, kBag_Card_Pressed * m_fScale_X, kBag_Card_Pressed * m_fScale_Y));
            item.m_bPress = 1;
        }
        // Once the row under the finger is found, the search stops. This comes after the row's
        // four cards were tried, so one touch can both press a card and take hold of the list.
        if (m_pSlot_List[r].m_pSlot_Bg->boundingBox().containsPoint(p)) {
            const engine::Rect row0 = m_pSlot_List[0].m_pSlot_Bg->boundingBox();
            m_bList_Drag = 1;
            // The anchor is the distance from the finger to row 0's centre. With row 0 from 500 to
            // 580 and the finger at 300 it is 540 - 300 = 240; when the finger moves to 340, the
            // centre becomes 580, so the list follows by the same 40.
            m_fList_Drag_Anchor = (row0.origin.y - p.y) + 0.5f * row0.size.height;
            return;
        }
    }
}

void Scene_CHAR_Buy::ccTouchesMoved(const engine::TouchSet& touches) {
    if (!m_bTouch_Enable || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // Once it went further than a tap may, the touch is a drag to its end.
    if (Far(p, m_Touch_Begin)) m_Touch_Begin = engine::Point(-1000.f, -1000.f);
    if (!In_Band(p.y)) {
        QV_LOGD(kTag, "Scene_CHAR_Buy::ccTouchesMoved return");
        return;
    }
    if (m_bList_Drag && m_nSlot_Count > kList_Scroll_Rows) {
        float centre = p.y + m_fList_Drag_Anchor;
        // The top limit is the smallest centre row 0 may have and the bottom limit the largest.
        // Lists of up to kList_Scroll_Rows rows are not moved at all.
        if (centre < m_fList_Top_Limit) centre = m_fList_Top_Limit;
        if (centre > m_fList_Bottom_Limit) centre = m_fList_Bottom_Limit;
        Layout_Rows(centre);
    }
    if (!Far(p, m_Touch_Begin)) return;
    for (int r = 0; r < m_nSlot_Count; ++r)
        for (int k = 0; k < COLS; ++k)
            if (m_pSlot_List[r].m_pItem[k].m_bPress) Release_Pressed(m_pSlot_List[r].m_pItem[k]);
}

void Scene_CHAR_Buy::ccTouchesEnded(const engine::TouchSet& touches) {
    // Cleared before the input test, so a drag cannot outlive its touch when the input was
    // switched off in between.
    m_bList_Drag = 0;
    if (!m_bTouch_Enable || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    int row = -1, column = -1;
    // Every pressed card grows back once the touch ends, under the finger or not.
    for (int r = 0; r < m_nSlot_Count; ++r) {
        for (int k = 0; k < COLS; ++k) {
            Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
            if (!item.m_bPress) continue;
            // If several cards were pressed, the first in list order that still holds the finger
            // is the tapped one. The loop goes on after that so the others are released as well.
            if (row < 0 && Picture_Holds(item, p)) {
                row = r;
                column = k;
            }
            Release_Pressed(item);
        }
    }
    if (!In_Band(p.y) || row < 0) return;
    if (Far(p, m_Touch_Begin)) return;
    QV_LOGD(kTag, "=====>>>>>> %d", m_nContent_Tap);
    const Char_Item_Info& item = m_pSlot_List[row].m_pItem[column];
    // A visible mark means the card is equipped or already in a slot, so it cannot be chosen
    // again.
    if ((item.m_pUsed_Mark && item.m_pUsed_Mark->isVisible()) || (item.m_pMark_2 && item.m_pMark_2->isVisible())) return;
    Apply_Tap(row, column);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_CHAR_Buy::updateTime_Process(float) {
    // The exchange takes the reply and clears it in one step, so each is handled once. The acquire
    // order lets this thread see the result values stored before the type, provided the request
    // thread stores the type with release order.
    const int type = m_nReply_Type.exchange(0, std::memory_order_acquire);
    if (type != 0) Apply_Reply(type, m_nReply_Result);

    const engine::TimeOfDay t = engine::timeOfDay();
    const uint32_t now = static_cast<uint32_t>(t.sec * 1000 + t.usec / 1000);
    // Unsigned subtraction keeps the step right when the millisecond counter wraps: from
    // 4294967290 to 4 it gives 10 ms. The first call has no earlier time and counts as 0.
    const float dt = m_bTick_Started ? static_cast<float>(now - static_cast<uint32_t>(m_nTick_Old)) * 0.001f : 0.f;
    m_nTick_Old = static_cast<int>(now);
    m_bTick_Started = true;

    if (g_Info.m_Tutorial[0] == 0) m_fTuto_Select_Time += dt;
    if (g_Info.m_Tutorial[1] == 0) m_fTuto_Inten_Time += dt;
    if (g_Info.m_Tutorial[2] == 0) m_fTuto_Combi_Time += dt;

    Combi_Reveal_Step(dt);

    // The list grows before it is refilled, so cards in newly bought rows find their cells in the
    // same frame.
    if (m_nList_Rebuild == 1) Rebuild_List();
    if (m_nNet_Done == NET_DONE_CARDS) {
        m_nNet_Done = 0;
        // On the equip tab neither display starts and the list is only refilled. The displays read
        // the owned list and not the cells, so they can run before the refill.
        if (m_nContent_Tap == Card_Rules::TAB_INTEN) Start_Inten_Result();
        if (m_nContent_Tap == Card_Rules::TAB_COMBI) Start_Combi_Reveal();
        Refill_List();
    }
    if (m_nNet_Done == NET_DONE_SOLD) {
        m_nNet_Done = 0;
        Refill_List();
    }
}

void Scene_CHAR_Buy::Callback_CHAR_Info(engine::Ref*) {
    QV_LOGD(kTag, "Scene_CHAR_Buy::Callback_CHAR_Info");
    // Every card turns at once: the rows that waited for their views get them now.
    for (int r = 0; r < m_nSlot_Count; ++r) {
        for (int k = 0; k < COLS; ++k) {
            // Empty cells also get past this test, but Build_Card_View makes nothing for them and
            // Place_Item moves only what is there.
            if (m_pSlot_List[r].m_pItem[k].m_Card.Has_Card()) continue;
            Build_Card_View(r, k);
            Place_Item(r, k);
        }
    }
    for (int r = 0; r < m_nSlot_Count; ++r)
        for (int k = 0; k < COLS; ++k)
            if (m_pSlot_List[r].m_pItem[k].m_Card.Has_Card()) m_pSlot_List[r].m_pItem[k].m_Card.Set_Evert();
    m_bCard_Back = m_bCard_Back ? 0 : 1;
    Play(kFlip);
}

// ===========================================================================
// tutorials
// ===========================================================================

namespace {

// Points into the scene's members, so one loop can serve all three tutorials and replace the page,
// read its clock and advance its counter in place.
struct Tutorial {
    engine::Sprite** page;
    float* time;
    int* counter;
    const char* const* next;  // later pages, null-terminated
};

const char* const kSelect_Next[] = {"Tuto_Card_Select_02(480x800).png", nullptr};
const char* const kInten_Next[] = {"Tuto_Card_Inten_02(480x800).png", "Tuto_Card_Inten_03(480x800).png", nullptr};
const char* const kCombi_Next[] = {"Tuto_Card_Mix_02(480x800).png", nullptr};

}  // namespace

void Scene_CHAR_Buy::Start_Tutorial(int tab) {
    engine::Sprite* pages[3] = {m_pTuto_Select, m_pTuto_Inten, m_pTuto_Combi};
    float* times[3] = {&m_fTuto_Select_Time, &m_fTuto_Inten_Time, &m_fTuto_Combi_Time};
    // Nothing happens for a tutorial already seen or a tab out of range, so this may be called
    // each time a tab opens.
    if (tab < 0 || tab > 2 || g_Info.m_Tutorial[tab] != 0 || pages[tab] == nullptr) return;
    // The first page stays at least a second.
    *times[tab] = -1.0f;
    Self_Run(false);
    pages[tab]->setVisible(true);
}

// Returns true if the touch was used up by a tutorial. For the intensify tab the counter goes 0,
// 1, 2: page 02, page 03, then the null that marks the tutorial as seen, gives the input back and
// saves.
bool Scene_CHAR_Buy::Turn_Tutorial_Page() {
    const Tutorial tutorials[3] = {{&m_pTuto_Select, &m_fTuto_Select_Time, &m_nTuto_Select_Page, kSelect_Next},
                                   {&m_pTuto_Inten, &m_fTuto_Inten_Time, &m_nTuto_Inten_Page, kInten_Next},
                                   {&m_pTuto_Combi, &m_fTuto_Combi_Time, &m_nTuto_Combi_Page, kCombi_Next}};
    for (int t = 0; t < 3; ++t) {
        const Tutorial& tu = tutorials[t];
        engine::Sprite*& page = *tu.page;
        // The clock must be above 0. Only the first page is held back this way, as the clock is
        // not set back for later ones.
        if (page == nullptr || !page->isVisible() || !(*tu.time > 0.f)) continue;
        page->removeFromParent();
        page = nullptr;
        const char* next = tu.next[*tu.counter];
        if (next != nullptr) {
            page = Cell(next, 0, 0, 480, 800);
            page->setPosition(0.5f * Win().width, 0.5f * Win().height);
            page->setScaleX(m_fScale_X);
            page->setScaleY(m_fScale_Y);
            addChild(page, kTuto_Page_Z);
        } else {
            g_Info.m_Tutorial[t] = 1;
            Self_Run(true);
            Tutorial_Save();
        }
        // After the last page the counter stands behind the null entry. It is not used again,
        // because the page pointer is null by then and the loop skips this tutorial.
        ++*tu.counter;
        Play(kClick);
        return true;
    }
    return false;
}
