// The school ranking's student list: rows built from the reply of request 99,
// the header figures, the drag within the list band, taps on rows, and the
// gift controls of the player's own school with their cool-downs.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "RankInfo.h"
#include "Scene_Student_Rank.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

// Turns the received student entries into a scrolling list of rows and answers touches on it.
// Build_List copies the entries, fills a record per student and works out the scroll range; nodes
// come later, when Place_Rows first reaches a row. The list's position is one number, m_fRows_Top,
// the height of the first row's centre, from which row places, visible range and drag offset
// follow. Opening position and dragging both go through Place_Rows, which also judges the gift
// menus again. A gift button has three separate gates: touch by m_nInactive, its menu by the band,
// its item by the cool-down.
const char* const kTag = "Scene_Student_Rank";
const char* const kRow_Picture = "List_Common(426x80).png";
// Bands of the row sheet: the player's own row, any other row, an empty row.
const float kOwn_Band = 0.f, kOther_Band = 80.f, kEmpty_Band = 160.f;
const int kRow_Z = 1;

// Takes a node off its parent and clears the caller's pointer with it, so no pointer to a removed
// node remains and a second call does nothing.
template <class T>
void Drop_As(T*& n) {
    if (n) n->removeFromParent();
    n = nullptr;
}

// The background's box is the reference for placing a row's parts and for hit tests, so m_pBG must
// have been built before this is called.
engine::Rect Box(const Game_Info_Rank& row) { return row.m_pBG->boundingBox(); }

// Gives a point inside the box by fractions from its lower left corner. For a 426x80 box at (27,
// 520), fractions 0.5 and 0.5 give (240, 560).
engine::Point At(const engine::Rect& box, float fx, float fy) {
    return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
}

engine::Sprite* Choco_Cell(float x, float y) {
    return engine::Sprite::create("Btn_Common(81x62).png", engine::Rect(x, y, 81, 62));
}

}  // namespace

// The nickname label is made in Build_Row for student rows alone, so testing it also tells whether
// the row's nodes exist. A student whose row has not been on screen yet therefore counts as absent
// here.
bool Scene_Student_Rank::Has_Student(int i) const {
    return m_pRows && i >= 0 && i < m_nRow_Count && i < m_nReal_Count && m_pRows[i].m_pNickname_Label;
}

int Scene_Student_Rank::Row_Of(engine::Ref* sender) const {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    // The tag is the row index that Build_Gift_Menu put on the item. A null sender, or one that is
    // not a node, becomes -1 and is refused by the check.
    const int i = node ? node->getTag() : -1;
    if (!Has_Student(i)) {
        QV_LOGE(kTag, "gift button %d names no row of a student: refused", i);
        return -1;
    }
    return i;
}

void Scene_Student_Rank::Clear_Rows(bool detach) {
    // The scene graph owns the nodes; only a rebuild takes them off.
    for (int i = 0; detach && i < m_nRow_Count; ++i) {
        Game_Info_Rank& row = m_pRows[i];
        row.Drop_Nodes();
        Drop_As(row.m_pRent_Menu);
        if (i < static_cast<int>(m_Countdown.size())) Drop_As(m_Countdown[static_cast<size_t>(i)]);
    }
    // The node pointers live in these records, so the nodes have to be taken off before the array
    // goes. Counts and pointer are reset together, which makes Has_Student false for every index
    // until the next build.
    delete[] m_pRows;
    m_pRows = nullptr;
    m_Countdown.clear();
    m_Entry.clear();
    m_nRow_Count = m_nReal_Count = 0;
    m_bList_Grabbed = false;
    // No row has nodes yet: each gets them as it first comes on screen.
    m_Placed.Seen(0, -1);
    m_Judged.Seen(0, -1);
    m_Touched.Seen(0, -1);
}

void Scene_Student_Rank::Build_List() {
    // Rows go before m_Students is reset, because m_Entry points into that list.
    Clear_Rows();
    m_Students.Reset();
    for (const Net_Info_Rank& s : m_Received) {
        // The list chains its entries through m_pNext, so it gets copies of its own, and
        // m_Received stays as the reply delivered it.
        auto* copy = new Net_Info_Rank();
        copy->Copy(&s);
        m_Students.Add(copy);
    }
    m_Students.Short();
    m_nReal_Count = m_Students.m_Count;
    // There are at least five rows, so a small school still fills the band: 3 students give 5
    // rows, the last two drawn empty.
    m_nRow_Count = m_nReal_Count < VISIBLE_ROWS ? VISIBLE_ROWS : m_nReal_Count;
    m_pRows = new Game_Info_Rank[m_nRow_Count];
    m_Countdown.assign(static_cast<size_t>(m_nRow_Count), nullptr);
    m_Entry.reserve(static_cast<size_t>(m_nReal_Count));

    const engine::Size& win = engine::Director::instance().getWinSize();
    m_fRows_Top = 0.7f * win.height;
    // Every row's record now; its nodes when it first comes on screen.
    int own = -1;
    // Entries are kept by pointer, since Build_Row needs the picture text long after this loop.
    // m_Students must not change while the rows stand. The count in the condition keeps i inside
    // m_pRows.
    for (const Net_Info_Rank* s = m_Students.Get_First(); s && static_cast<int>(m_Entry.size()) < m_nReal_Count; s = s->m_pNext) {
        const int i = static_cast<int>(m_Entry.size());
        m_Entry.push_back(s);
        Fill_Row(i, *s);
        if (own < 0 && s->m_Play_Index == g_Info.m_Play_Index) own = i;
    }
    // Rows past the entries stand empty.
    m_nReal_Count = static_cast<int>(m_Entry.size());

    // The first row's box at rest, as its background would have it.
    engine::Node* probe = engine::Node::create();
    probe->setContentSize(engine::Size(426, 80));
    probe->setAnchorPoint(engine::Point(0.5f, 0.5f));
    probe->setScaleX(m_fScale_X);
    probe->setScaleY(m_fScale_Y);
    probe->setPosition(0.5f * win.width, 0.7f * win.height);
    const engine::Rect first = probe->boundingBox();
    // At the lower limit the first row rests at its starting height; a greater top moves the list
    // up and brings later rows into view.
    m_fScroll_Min = first.origin.y + 0.5f * first.size.height;
    // Five rows fit in the band, so the range grows by one row height for each row beyond them.
    // With 20 rows of height 80 it is 15 * 80 = 1200; with five rows both limits are equal and the
    // list cannot move.
    m_fScroll_Max = m_fScroll_Min + static_cast<float>(m_nRow_Count - VISIBLE_ROWS) * first.size.height;

    int index = 0;
    // Opens the list with the player's row in view, as the fifth row where possible, and stops at
    // the last full page. In 20 rows, own row 10 gives index 6, own row 17 gives 15, and own rows
    // 0 to 4 give 0.
    if (own > 4 && m_nRow_Count > VISIBLE_ROWS) index = own < m_nRow_Count - 5 ? own - 4 : m_nRow_Count - 5;
    Set_Rank_List_Index(index);
    Update_Header();
}

void Scene_Student_Rank::Fill_Row(int i, const Net_Info_Rank& s) {
    Game_Info_Rank& row = m_pRows[i];
    // An entry with a negative play index keeps the record's default level and card, while its
    // texts, indices and score are still copied.
    if (s.m_Play_Index >= 0) {
        row.m_Lv = s.m_Lv;
        row.m_CHAR_ID = s.m_CHAR_ID;
        row.m_CHAR_Lv = s.m_wCHAR_Lv;
    }
    // The precision limits the read to the size of the source field, so a name that fills it
    // without a terminating zero is not read past its end.
    std::snprintf(row.m_Nickname, sizeof row.m_Nickname, "%.*s", static_cast<int>(sizeof s.m_Nickname), s.m_Nickname);
    std::snprintf(row.m_Open_ID, sizeof row.m_Open_ID, "%.*s", static_cast<int>(sizeof s.m_Open_ID), s.m_Open_ID);
    row.m_Group_Index = s.m_Group_Index;
    row.m_Play_Index = s.m_Play_Index;
    row.m_Score = s.m_Score;
}

void Scene_Student_Rank::Build_Row(int i, float top) {
    Game_Info_Rank& row = m_pRows[i];
    const bool empty = i >= m_nReal_Count;
    // The head lies under the row's other parts (z 0).
    if (!empty) Build_Head(i, *m_Entry[static_cast<size_t>(i)]);
    float band = kEmpty_Band;
    if (!empty) band = row.m_Play_Index == g_Info.m_Play_Index ? kOwn_Band : kOther_Band;
    const engine::Size& win = engine::Director::instance().getWinSize();
    row.m_pBG = engine::Sprite::create(kRow_Picture, engine::Rect(0, band, 426, 80));
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    // Same formula as in Place_Row. The position is needed already here, because the rank mark
    // below is set from the row's box.
    row.m_pBG->setPosition(0.5f * win.width, top - static_cast<float>(i) * ROW_HEIGHT * m_fScale_Y);
    addChild(row.m_pBG, kRow_Z);
    if (empty) return;
    const bool own = row.m_Play_Index == g_Info.m_Play_Index;

    char text[32];

    if (row.m_CHAR_ID >= 0) {
        row.m_CHAR.Init_GAME_INFO_CHAR(this, kRow_Z, 0, row.m_CHAR_ID, static_cast<unsigned short>(row.m_CHAR_Lv),
                                       0.264f, GAME_INFO_CHAR::TYPE_PICTURE);
    }

    // "NONE" stands for a missing nickname and is replaced in the label by text 149; the record
    // keeps "NONE".
    const bool none = std::strcmp(row.m_Nickname, "NONE") == 0;
    row.m_pNickname_Label = engine::Label::create(none ? g_TEXT.Get_Text(149) : row.m_Nickname, "Arial", 22);
    row.m_pNickname_Label->setColor(engine::Color3B(64, 64, 64));
    row.m_pNickname_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.m_pNickname_Label->setScaleX(m_fScale_X);
    row.m_pNickname_Label->setScaleY(m_fScale_Y);
    addChild(row.m_pNickname_Label, kRow_Z);

    const engine::Point mark = At(Box(row), 0.08f, 0.5f);
    // The first 99 rows get the rank figures and later rows a plain number, so index 98 shows 99
    // as figures and index 99 shows 100 as a label. The player's own row gets a fixed word instead
    // when m_bRank_Shown is false and its index is below 99.
    if (i < PLAIN_RANK_INDEX && !(own && !m_bRank_Shown)) {
        row.m_Rank_Num.Init(this, kRow_Z, true);
        row.m_Rank_Num.Set_Num(i + 1, mark.x, mark.y, true);
    } else {
        std::snprintf(text, sizeof text, "%d", i + 1);
        engine::Label* label = engine::Label::create(i < PLAIN_RANK_INDEX ? "루저" : text, "Arial", 30);
        label->setColor(engine::Color3B(0, 0, 0));
        label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        label->setScaleX(m_fScale_X);
        label->setScaleY(m_fScale_Y);
        addChild(label, kRow_Z);
        row.m_pRank_Label = label;
    }

    std::snprintf(text, sizeof text, "%d", row.m_Score);
    MAKE_NUMBER_COMMA(text);
    engine::DigitLabel* score = engine::DigitLabel::create(text, "No_Common_Smiddle(14x24).png", 14, 24, 33);
    score->setAnchorPoint(engine::Point(0.f, 0.5f));
    score->setScaleX(m_fScale_X);
    score->setScaleY(m_fScale_Y);
    addChild(score, kRow_Z);
    row.m_pScore_Label = score;

    // Rows of another school get no gift menu and no countdown, so later code has to test both
    // pointers for null.
    if (m_bOwn_School) Build_Gift_Menu(i);
}

void Scene_Student_Rank::Build_Head(int i, const Net_Info_Rank& s) {
    Game_Info_Rank& row = m_pRows[i];
    // One byte more than the field, so a picture text that fills it completely still gets its
    // terminating zero.
    char text[sizeof s.m_Pic + 1];
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof s.m_Pic), s.m_Pic);
    row.m_pHead = RankInfo::createDefaultHead(text);
    row.m_pHead->setTextureRect(engine::Rect(0, 0, 110, 110));
    if (g_Client_Type == 2) row.m_pHead->setTextureRect(engine::Rect(0, 0, 100, 100));
    row.m_pHead->setScaleX(0.5f * m_fScale_X);
    row.m_pHead->setScaleY(0.5f * m_fScale_Y);
    addChild(row.m_pHead, 0);
}

void Scene_Student_Rank::Build_Gift_Menu(int i) {
    Game_Info_Rank& row = m_pRows[i];
    engine::MenuItem* item = nullptr;
    if (row.m_Play_Index == g_Info.m_Play_Index) {
        // The switch starts with an empty sprite. Set_Choco_Switch_Item finds the item through
        // m_pRent_Menu by its tag, so tag and menu have to be set before the pictures.
        item = engine::MenuItem::create(engine::Sprite::create(), nullptr, nullptr, this,
                                        &Scene_Student_Rank::Callback_List_Choco_Set);
        item->setTag(i);
        row.m_pRent_Menu = Menu_Ex::create(item, nullptr);
        Set_Choco_Switch_Item(i);
    } else {
        item = engine::MenuItem::create(Choco_Cell(0, 0), Choco_Cell(0, 0), Choco_Cell(0, 124), this,
                                        &Scene_Student_Rank::Callback_List_Choco);
        item->setTag(i);
        // A gift button starts disabled and is enabled by Update_Countdowns once it finds no
        // cool-down running, so a gift cannot be started before that check.
        item->setEnabled(false);
        row.m_pRent_Menu = Menu_Ex::create(item, nullptr);
    }
    auto* menu = static_cast<Menu_Ex*>(row.m_pRent_Menu);
    menu->m_Scale_X = 1.f;
    menu->m_Scale_Y = 1.f;
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setPosition(0, 0);
    menu->setScaleX(m_fScale_X);
    menu->setScaleY(m_fScale_Y);
    addChild(menu, kRow_Z);

    engine::DigitLabel* countdown = engine::DigitLabel::create("00:00", "No_Common_Tiny(13x20).png", 13, 20, 33);
    countdown->setScaleX(m_fScale_X);
    countdown->setScaleY(m_fScale_Y);
    countdown->setVisible(false);
    addChild(countdown, kRow_Z);
    m_Countdown[static_cast<size_t>(i)] = countdown;
}

void Scene_Student_Rank::Set_Choco_Switch_Item(int i) {
    if (!Has_Student(i) || !m_pRows[i].m_pRent_Menu) return;
    auto* item = dynamic_cast<engine::MenuItem*>(m_pRows[i].m_pRent_Menu->getChildByTag(i));
    if (!item) return;
    const int on = g_Info.m_Option_Choco;
    // Other values of the switch show no picture.
    auto image = [on]() -> engine::Node* {
        if (on == 0) return Choco_Cell(162, 124);
        if (on == 1) return Choco_Cell(81, 124);
        return engine::Sprite::create();
    };
    // Each state gets a sprite of its own, because a node can have just one parent.
    item->setNormalImage(image());
    item->setSelectedImage(image());
    item->setDisabledImage(image());
}

// ---------------------------------------------------------------- placing

void Scene_Student_Rank::Set_Rank_List_Index(int index) {
    if (!m_pRows) return;
    const float h = engine::Director::instance().getWinSize().height;
    // The start height lies a little below the resting height, so index 0 is lifted to the lower
    // limit. At screen height 800 and scale 1, index 0 gives 544, raised to 560, and index 6 gives
    // 544 + 480 = 1024.
    float top = 0.68f * h + static_cast<float>(index) * ROW_HEIGHT * m_fScale_Y;
    if (top < m_fScroll_Min) {
        top = m_fScroll_Min;
    } else if (top > m_fScroll_Max) {
        top = m_fScroll_Max;
    }
    Place_Rows(top);
}

void Scene_Student_Rank::Rows_Shown(float top, int& first, int& last) const {
    const float h = engine::Director::instance().getWinSize().height;
    Row_Window::Rows_At(top, ROW_HEIGHT * m_fScale_Y, h, m_pRows ? m_nRow_Count : 0, first, last);
}

void Scene_Student_Rank::Place_Rows(float top) {
    int first = 0, last = -1;
    Rows_Shown(top, first, last);
    // The visit covers rows now on screen and also those that were there before, so a row scrolled
    // off is moved away and not left standing at its old place.
    m_Placed.Visit(first, last, m_nRow_Count, [this, top](int i) { Place_Row(i, top); });
    m_fRows_Top = top;
    // m_fRows_Top has to be updated first, since the band check works out the visible rows from
    // it; it also needs the boxes at their new places.
    Gift_Menus_By_Band();
}

void Scene_Student_Rank::Place_Row(int i, float top) {
    const float cx = 0.5f * engine::Director::instance().getWinSize().width;
    Game_Info_Rank& row = m_pRows[i];
    if (!row.m_pBG) Build_Row(i, top);
    row.m_pBG->setPosition(cx, top - static_cast<float>(i) * ROW_HEIGHT * m_fScale_Y);
    // A row built or brought in while a popup is open takes over the current input state here, so
    // its gift menu does not answer behind the popup.
    Touch_Row(i);
    if (!Has_Student(i)) return;
    const engine::Rect box = Box(row);
    row.m_pHead->setPosition(At(box, 0.21f, 0.5f));
    if (row.m_CHAR.Has_Card()) {
        const engine::Point c = At(box, 0.345f, 0.5f);
        row.m_CHAR.Set_Position(c.x, c.y, 0.f);
    }
    row.m_pNickname_Label->setPosition(At(box, 0.41f, 0.69f));
    const engine::Point mark = At(box, 0.08f, 0.5f);
    if (row.m_pRank_Label) {
        row.m_pRank_Label->setPosition(mark);
    } else {
        row.m_Rank_Num.Set_Positin(mark.x, mark.y);
    }
    row.m_pScore_Label->setPosition(At(box, 0.41f, 0.33f));
    if (row.m_pRent_Menu) {
        // The menu is scaled as a whole from the origin: its item sits at screen / scale.
        const engine::Point g = At(box, 0.89f, 0.5f);
        if (engine::Node* item = row.m_pRent_Menu->getChildByTag(i))
            item->setPosition(g.x / m_fScale_X, g.y / m_fScale_Y);
    }
    if (engine::DigitLabel* c = m_Countdown[static_cast<size_t>(i)]) c->setPosition(At(box, 0.825f, 0.2f));
}

void Scene_Student_Rank::Touch_Row(int i) {
    if (Has_Student(i) && m_pRows[i].m_pRent_Menu) m_pRows[i].m_pRent_Menu->setTouchEnabled(m_nInactive == 0);
}

void Scene_Student_Rank::Touch_Rows() {
    if (!m_pRows) return;
    int first = 0, last = -1;
    Rows_Shown(m_fRows_Top, first, last);
    m_Touched.Visit(first, last, m_nRow_Count, [this](int i) { Touch_Row(i); });
}

void Scene_Student_Rank::Gift_Menus_By_Band() {
    if (!m_pRows) return;
    int first = 0, last = -1;
    Rows_Shown(m_fRows_Top, first, last);
    m_Judged.Visit(first, last, m_nRow_Count, [this](int i) { Gift_Menu_By_Band(i); });
}

void Scene_Student_Rank::Gift_Menu_By_Band(int i) {
    if (!Has_Student(i) || !m_pRows[i].m_pRent_Menu) return;
    const float h = engine::Director::instance().getWinSize().height;
    const engine::Rect box = Box(m_pRows[i]);
    // A menu is off once its row lies wholly outside the gift band. At screen height 800 the band
    // runs from 220 to 576: a row 80 high centred at 610 still reaches into it, one centred at 620
    // has its lower edge at 580 and is off.
    const bool out = box.origin.y > GIFT_BAND_HIGH * h || box.origin.y + box.size.height < GIFT_BAND_LOW * h;
    m_pRows[i].m_pRent_Menu->setEnabled(!out);
}

// ---------------------------------------------------------------- header

void Scene_Student_Rank::Update_Header() {
    char text[128];
    std::snprintf(text, sizeof text, "%d", m_nSchool_Score);
    MAKE_NUMBER_COMMA(text);
    m_pScore_Label->setString(text);
    g_TEXT.Format_Text(text, sizeof text, 131, m_nStudent_Total);
    m_pTotal_Label->setString(text);
    // The place is one more than the number of schools ahead, so 0 ahead shows place 1.
    g_TEXT.Format_Text(text, sizeof text, 147, m_nSchools_Ahead + 1);
    m_pRegion_Label->setString(text);
}

// ---------------------------------------------------------------- cool-downs

void Scene_Student_Rank::Update_Countdowns() {
    // The rows on screen show their cool-down; a row shows it from the frame it comes on.
    int first = 0, last = -1;
    Rows_Shown(m_fRows_Top, first, last);
    // The timer thread counts the table down: read it under the record mutex.
    std::vector<float> left(static_cast<size_t>(last >= first ? last - first + 1 : 0), NAN);
    {
        // The lock covers just the copying of the remaining times; labels and buttons are changed
        // after it is released, so the timer thread is not held up by drawing work.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        m_Cool_Downs.Refresh_Locked();
        for (int i = first; i <= last; ++i) {
            if (!Has_Student(i)) continue;
            float s = 0.f;
            // Times are stored by distance from the first visible row: with first = 6, row 8 uses
            // slot 2. A row without an entry keeps NAN, which tells it apart from a cool-down that
            // has run down to 0.
            if (m_Cool_Downs.Find_Locked(m_pRows[i].m_Play_Index, s)) left[static_cast<size_t>(i - first)] = s;
        }
    }
    for (int i = first; i <= last; ++i) {
        Game_Info_Rank& row = m_pRows[i];
        if (!Has_Student(i) || !row.m_pRent_Menu) continue;
        auto* item = dynamic_cast<engine::MenuItem*>(row.m_pRent_Menu->getChildByTag(i));
        if (!item) continue;
        engine::DigitLabel* countdown = m_Countdown[static_cast<size_t>(i)];
        const float s = left[static_cast<size_t>(i - first)];
        // No entry and an expired one both make the button usable again; the own row's switch
        // passes here too.
        if (std::isnan(s) || s <= 0.f) {
            if (!std::isnan(s) && countdown->isVisible()) countdown->setVisible(false);
            if (!item->isEnabled()) item->setEnabled(true);
            continue;
        }
        if (!countdown->isVisible()) {
            countdown->setVisible(true);
            item->setEnabled(false);
        }
        // Fractions are cut off, so 125.9 seconds show as 02:05 and the last second as 00:00
        // before the label goes.
        const int whole = static_cast<int>(s);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
        // The text changes about once a second while this runs far more often, so an unchanged
        // label is left alone.
        if (std::strcmp(countdown->getString(), text) != 0) countdown->setString(text);
    }
}

// ---------------------------------------------------------------- touches

void Scene_Student_Rank::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    Flip_Cards(p);
    const float h = engine::Director::instance().getWinSize().height;
    if (p.y > BAND_HIGH * h || p.y < BAND_LOW * h || m_nInactive != 0) return;
    m_fTouch_Down = p.y;
    m_bList_Grabbed = false;
    int first = 0, last = -1;
    Rows_Shown(m_fRows_Top, first, last);
    for (int i = first; i <= last; ++i) {
        if (m_pRows[i].m_pBG && Box(m_pRows[i]).containsPoint(p)) {
            // The first row's centre as the list stands (that row may lie off screen, not placed).
            m_bList_Grabbed = true;
            // The distance between finger and first row is kept for the whole drag, so the list
            // does not jump at the first move. With the top at 560 and the finger at 400 it is
            // 160; moving to 450 puts the top at 610.
            m_fGrab_Offset = m_fRows_Top - p.y;
            break;
        }
    }
}

void Scene_Student_Rank::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_nInactive != 0) return;
    const engine::Point p = touches.front()->getLocation();
    // Once the finger has moved more than 10 points up or down, the start is set far off screen,
    // so returning to the starting point no longer counts as a tap.
    if (std::fabs(p.y - m_fTouch_Down) > TAP_SLOP) m_fTouch_Down = -1000.f;
    Gift_Menus_By_Band();
    const float h = engine::Director::instance().getWinSize().height;
    if (p.y > BAND_HIGH * h || p.y < BAND_LOW * h) return;
    // A drag needs a start on a row and more rows than fit in the band.
    if (!m_bList_Grabbed || m_nRow_Count <= VISIBLE_ROWS) return;
    float top = p.y + m_fGrab_Offset;
    if (top < m_fScroll_Min) {
        top = m_fScroll_Min;
    } else if (top > m_fScroll_Max) {
        top = m_fScroll_Max;
    }
    Place_Rows(top);
}

void Scene_Student_Rank::ccTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty() || m_nInactive != 0) return;
    m_bList_Grabbed = false;
    const engine::Point p = touches.front()->getLocation();
    const float h = engine::Director::instance().getWinSize().height;
    // A tap has to end inside the list band and near the height where it began; after a drag the
    // start of -1000 fails this test.
    if (p.y > BAND_HIGH * h || p.y < BAND_LOW * h || std::fabs(p.y - m_fTouch_Down) > TAP_SLOP) return;
    int first = 0, last = -1;
    Rows_Shown(m_fRows_Top, first, last);
    for (int i = first; i <= last; ++i) {
        if (!Has_Student(i) || !Box(m_pRows[i]).containsPoint(p)) continue;
        m_nSelected_Row = i;
        if (m_pRows[i].m_Play_Index == g_Info.m_Play_Index) {
            Open_My_Info();
        } else {
            // The layer's name, score and head are filled now from the tapped row, while
            // Open_Player_Info adds the cards and shows it after the reply. The row index is kept
            // for that step and the target for the request.
            Fill_Info(LAYER_PLAYER, m_pRows[i]);
            m_nProfile_Row = i;
            m_Profile_Target = {m_pRows[i].m_Play_Index, m_pRows[i].m_Group_Index};
            Start(&Scene_Student_Rank::do_Socket_Student_Profile, "PT_CS_PROFILE");
        }
        return;
    }
}
