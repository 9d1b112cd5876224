/*
 * Lets the player join a school, either by filling four slots (level, city, district, school) from
 * one shared popup list or by taking the school of a friend in the scrolling rows. Both ways write
 * m_wChosen and lead to the confirm popup, whose Yes button runs Start_Admission and a worker
 * thread. The worker is given m_nLeave and m_nRefused, which updateTime_Process polls each frame,
 * so scene and menu changes happen there. Self_Run is the common input gate: it stays shut while a
 * popup is visible, so a popup must be hidden before the gate is opened.
 */
#include "Scene_School_Admission.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "School_Tables.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_School_Admission";
const char* const kClick = "SOUND_UI_Click.wav";
const char* const kSelect = "UI_Rank_School_Btn_Select(100x40).png";
// The placeholder texts of the four slots, in order.
const int kPlaceholder[Scene_School_Admission::SLOT_COUNT] = {115, 116, 117, 118};
// The index is the level number that Level returns and School_Tables is asked with, so the order
// here must match the numbering of those tables.
const int kLevel_Text[School_Tables::LEVEL_COUNT] = {122, 123, 124};
const int kPopup_Z = 100;
const int kMain_Z = 5;

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Label* Text_Label(const char* text, float size) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(engine::Color3B(0, 0, 0));
    return l;
}

}  // namespace

Scene_School_Admission* Scene_School_Admission::create() { return engine::createObject<Scene_School_Admission>(); }

engine::Scene* Scene_School_Admission::scene() {
    engine::Scene* s = engine::Scene::create();
    if (Scene_School_Admission* layer = create()) s->addChild(layer);
    return s;
}

Scene_School_Admission::Scene_School_Admission() : m_Net(this) {}

// Only the row array is freed here; the sprites, labels and menus its entries point to were handed
// to the node tree in Build_Friends.
Scene_School_Admission::~Scene_School_Admission() { delete[] m_pFriend_Rows; }

// There is no range check: i must lie below m_nFriend_Rows. Build_Friends fills entries only up to
// m_nFriends, so any padding rows after that have no nodes set by it.
const Game_Info_Rank& Scene_School_Admission::Friend_Row(int i) const { return m_pFriend_Rows[i]; }

// ===========================================================================
// init
// ===========================================================================

bool Scene_School_Admission::init() {
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    // The scales come first because the Build_ methods below size and place their nodes with them.
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    const engine::Size& win = engine::Director::instance().getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Screen_Place::Put(this, engine::Sprite::create("UI_Rank_School_Enter_Bg(480x800).png"), 0.5f, 0.5f, 1);
    Build_Main();
    Build_Friends();
    // The dim layer shares kPopup_Z with the three popups, so the order of adding is what puts it
    // before them.
    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.width, win.height);
    m_pDim->setVisible(false);
    addChild(m_pDim, kPopup_Z);
    Build_List_Popup();
    Build_Notice();
    Build_Confirm();
    // Scheduling waits until the menus and popups exist, because the update can call Self_Run,
    // which reads the main menu and the visibility of the three popups.
    schedule(&Scene_School_Admission::updateTime_Process);
    Screen_Util::Attach_Alarms(this);
    return true;
}

void Scene_School_Admission::Build_Main() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    for (int k = 0; k < SLOT_COUNT; ++k) {
        Slot& s = m_Slot[k];
        // The slot starts out holding its placeholder text, and Chosen treats a slot as empty for
        // as long as the two are equal.
        s.text = g_TEXT.Get_Text(kPlaceholder[k]);
        s.label = Text_Label(s.text.c_str(), 20);
        s.label->setScaleX(m_fScale_X);
        s.label->setScaleY(m_fScale_Y);
        // The labels step down by 44 scaled units and the select buttons by 0.055 of the height.
        // At height 800 and scale 1 both give 648, 604, 560 and 516, so each label lines up with
        // its button.
        s.label->setPosition(0.44f * win.width, 0.81f * win.height - static_cast<float>(k) * 44.f * m_fScale_Y);
        addChild(s.label, kMain_Z);
    }
    const struct {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_School_Admission::*fn)(engine::Ref*);
    } buttons[6] = {
        {"Btn_x(60x60).png", {0, 0, 60, 60}, {0.93f, 0.95f}, &Scene_School_Admission::Callback_Close},
        {kSelect, {0, 0, 100, 40}, {0.75f, 0.81f}, &Scene_School_Admission::Callback_A},
        {kSelect, {0, 0, 100, 40}, {0.75f, 0.755f}, &Scene_School_Admission::Callback_B},
        {kSelect, {0, 0, 100, 40}, {0.75f, 0.7f}, &Scene_School_Admission::Callback_C},
        {kSelect, {0, 0, 100, 40}, {0.75f, 0.645f}, &Scene_School_Admission::Callback_D},
        {"Btn_Etc(113x51).png", {0, 561, 113, 51}, {0.5f, 0.55f}, &Scene_School_Admission::Callback_Admission},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 6; ++i) {
        m_pButton[i] = build.Button(buttons[i].picture, buttons[i].cell, buttons[i].at, this, buttons[i].fn);
        items.push_back(m_pButton[i]);
    }
    m_pMain_Menu = build.Menu(this, kMain_Z, items);
}

void Scene_School_Admission::Build_List_Popup() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pList_Popup = engine::Layer::create();
    Screen_Place::Put(m_pList_Popup, engine::Sprite::create("UI_Sub_Bg(480x800).png"), 0.5f, 0.5f, 0);
    m_pList_Node = engine::Node::create();
    m_pList_Popup->addChild(m_pList_Node, 1);
    Screen_Place::Put(m_pList_Popup, engine::Sprite::create("UI_Sub_Title(256x28).png", engine::Rect(0, 56, 256, 28)),
                      0.33f, 0.82f, 2);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pList_Close = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.82f), this,
                                 &Scene_School_Admission::Callback_Find_School_Close);
    build.Menu(m_pList_Popup, 2, {m_pList_Close});
    // The rows are made once and reused by every list; Open_List_Of only changes texts and
    // visibility. They are plain sprites and not menu items, so the touch handlers decide whether
    // a touch scrolls the list or picks a row.
    for (int i = 0; i < LIST_ROWS; ++i) {
        List_Row_Info& row = m_Rows[i];
        row.button = engine::Sprite::create("UI_Rank_School_Btn_Select_Big(330x54).png");
        row.button->setScaleX(m_fScale_X);
        row.button->setScaleY(m_fScale_Y);
        row.button->setVisible(false);
        m_pList_Node->addChild(row.button, 0);
        row.label = Text_Label("", 22);
        row.label->setScaleX(m_fScale_X);
        row.label->setScaleY(m_fScale_Y);
        row.label->setVisible(false);
        m_pList_Node->addChild(row.label, 1);
    }
    Place_List(0.7f * win.height);
    m_pList_Popup->setVisible(false);
    addChild(m_pList_Popup, kPopup_Z);
}

void Scene_School_Admission::Build_Notice() {
    m_pNotice = engine::Layer::create();
    Screen_Place::Put(m_pNotice, engine::Sprite::create("Pop_common(460x333).png"), 0.5f, 0.5f, 0);
    m_pNotice_Label = Text_Label("", 24);
    Screen_Place::Put(m_pNotice, m_pNotice_Label, 0.5f, 0.55f, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pNotice_OK = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), engine::Point(0.5f, 0.355f),
                                this, &Scene_School_Admission::Callback_Find_School_Alarm_Close);
    build.Menu(m_pNotice, 2, {m_pNotice_OK});
    m_pNotice->setVisible(false);
    addChild(m_pNotice, kPopup_Z);
}

void Scene_School_Admission::Build_Confirm() {
    m_pConfirm = engine::Layer::create();
    Screen_Place::Put(m_pConfirm, engine::Sprite::create("Pop_common(460x333).png"), 0.5f, 0.5f, 0);
    // This first text is a stand-by: both callers that open the popup set the school's name on the
    // label beforehand.
    m_pConfirm_Name = Text_Label(g_TEXT.Get_Text(119), 22);
    Screen_Place::Put(m_pConfirm, m_pConfirm_Name, 0.5f, 0.6f, 1);
    Screen_Place::Put(m_pConfirm, Text_Label(g_TEXT.Get_Text(120), 24), 0.5f, 0.57f, 1);
    Screen_Place::Put(m_pConfirm, Text_Label(g_TEXT.Get_Text(121), 24), 0.5f, 0.48f, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pConfirm_No = build.Button("Btn_Etc(113x51).png", engine::Rect(113, 510, 113, 51), this,
                                 &Scene_School_Admission::Callback_Admission_School_No);
    m_pConfirm_Yes = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 510, 113, 51), this,
                                  &Scene_School_Admission::Callback_Admission_School_Yes);
    build.Row(m_pConfirm, 2, {m_pConfirm_No, m_pConfirm_Yes}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
    m_pConfirm->setVisible(false);
    addChild(m_pConfirm, kPopup_Z);
}

void Scene_School_Admission::Build_Friends() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    std::vector<Net_Info_Rank> friends;
    {
        // Whole records are copied under the lock so that the slower sprite work below runs
        // without it. The m_pNext in a copy still points into the shared table and must not be
        // followed afterwards.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        int seen = 0;
        // The walk ends at a null link or after m_Count entries, whichever comes first, so a chain
        // longer than its count is not followed further.
        for (const Net_Info_Rank* f = g_Info.m_Friend_List.Get_First(); f && seen < g_Info.m_Friend_List.m_Count;
             f = f->m_pNext, ++seen) {
            // The player's own entry and friends whose school id is 0 are left out, so m_nFriends
            // can be smaller than the friend list.
            if (f->m_Play_Index != g_Info.m_Play_Index && f->m_wSchool_ID != 0) friends.push_back(*f);
        }
    }
    m_nFriends = static_cast<int>(friends.size());
    // The array has at least FRIEND_ROWS_MIN entries, which also keeps the scroll distance
    // computed below from going negative.
    m_nFriend_Rows = m_nFriends < FRIEND_ROWS_MIN ? FRIEND_ROWS_MIN : m_nFriends;
    m_pFriend_Rows = new Game_Info_Rank[m_nFriend_Rows];
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    for (int i = 0; i < m_nFriends; ++i) {
        const Net_Info_Rank& f = friends[static_cast<size_t>(i)];
        Game_Info_Rank& row = m_pFriend_Rows[i];
        // The precision keeps the read inside the source field, which may lack a terminator, and
        // leaves room for one in the target. If both fields had 16 bytes, at most 15 would be
        // copied.
        const int nickname = static_cast<int>(std::min(sizeof f.m_Nickname, sizeof row.m_Nickname - 1));
        std::snprintf(row.m_Nickname, sizeof row.m_Nickname, "%.*s", nickname, f.m_Nickname);
        row.m_Play_Index = f.m_Play_Index;
        row.m_Group_Index = f.m_Group_Index;
        row.m_wSchool_ID = f.m_wSchool_ID;
        row.m_pBG = engine::Sprite::create("List_Common(426x80).png", engine::Rect(0, 320, 426, 80));
        row.m_pBG->setScaleX(m_fScale_X);
        row.m_pBG->setScaleY(m_fScale_Y);
        addChild(row.m_pBG, 2);
        // One byte more than the field, so a code that fills m_Pic completely still gets its
        // terminator.
        char pic[sizeof f.m_Pic + 1];
        std::snprintf(pic, sizeof pic, "%.*s", static_cast<int>(sizeof f.m_Pic), f.m_Pic);
        row.m_pHead = RankInfo::createDefaultHead(pic);
        row.m_pHead->setScaleX(0.5f * m_fScale_X);
        row.m_pHead->setScaleY(0.5f * m_fScale_Y);
        addChild(row.m_pHead, 2);
        row.m_pNickname_Label = Text_Label(row.m_Nickname, 22);
        row.m_pNickname_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
        row.m_pNickname_Label->setScaleX(m_fScale_X);
        row.m_pNickname_Label->setScaleY(m_fScale_Y);
        addChild(row.m_pNickname_Label, 2);
        // A school id that names no row shows no name.
        const School_Info* school = School_Tables::Find(f.m_wSchool_ID);
        const std::string name = school ? School_Tables::Field(school->m_Name, sizeof school->m_Name) : "";
        engine::Label* school_label = Text_Label(name.c_str(), 22);
        school_label->setAnchorPoint(engine::Point(0.f, 0.5f));
        school_label->setScaleX(m_fScale_X);
        school_label->setScaleY(m_fScale_Y);
        addChild(school_label, 2);
        row.m_pNode = school_label;
        engine::MenuItem* select = build.Button("Btn_Common(81x62).png", engine::Rect(162, 62, 81, 62), this,
                                                &Scene_School_Admission::Callback_List_Friend);
        // The tag is the row index. Callback_List_Friend reads it to find the friend, and the
        // placing code looks the button up by it.
        select->setTag(i);
        // Each row gets a menu of its own so that Friend_Button_By_Band can switch one button off
        // without touching the others.
        row.m_pRent_Menu = build.Menu(this, 2, {select});
    }
    const float first = 0.258f * win.height;
    // Both limits are heights of row 0. At rest it sits at the lowest one, and dragging up raises
    // it to bring later rows into view. With three rows more than FRIEND_ROWS_MIN the travel is
    // three pitches; at the minimum it is zero.
    m_fFriend_Lowest = first;
    m_fFriend_Highest = first + FRIEND_PITCH * m_fScale_Y * static_cast<float>(m_nFriend_Rows - FRIEND_ROWS_MIN);
    Place_Friends(first);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_School_Admission::updateTime_Process(float) {
    // exchange reads and clears the flag in one step, so a signal is handled once and one raised
    // between a read and a separate clear cannot be lost. Should both flags be set, the leave
    // comes second and shuts the input again.
    if (m_nRefused.exchange(0, std::memory_order_acq_rel) != 0) Self_Run(true);
    if (m_nLeave.exchange(0, std::memory_order_acq_rel) != 0) Leave();
}

void Scene_School_Admission::Leave() {
    // The net handle and the alarms are let go before the next screen is made. The tab number is
    // also written first, so it already reads 1 while that screen is being built.
    Self_Clean();
    Self_Run(false);
    g_TAB_RANK_SELECT = 1;
    Screen_Util::Show_Scene(Info::Make_Screen(2));
}

// ===========================================================================
// lists
// ===========================================================================

int Scene_School_Admission::Level() const {
    // A slot keeps its text and not its level number, so the level is recovered by comparing
    // texts. A slot still showing its placeholder matches none and yields -1, which callers must
    // test before asking the tables.
    for (int level = 0; level < School_Tables::LEVEL_COUNT; ++level) {
        if (m_Slot[SLOT_LEVEL].text == g_TEXT.Get_Text(kLevel_Text[level])) return level;
    }
    return -1;
}

bool Scene_School_Admission::Chosen(int slot) const {
    return m_Slot[slot].text != g_TEXT.Get_Text(kPlaceholder[slot]);
}

void Scene_School_Admission::Open_List_Of(int kind, const std::vector<std::string>& texts,
                                          const std::vector<unsigned short>& ids) {
    int n = static_cast<int>(texts.size());
    // Only LIST_ROWS sprites exist, so further entries are dropped with a warning and cannot be
    // chosen.
    if (n > LIST_ROWS) {
        QV_LOGW(kTag, "list of %d entries: the first %d shown", n, static_cast<int>(LIST_ROWS));
        n = LIST_ROWS;
    }
    m_pList_Popup->setVisible(true);
    Popup_Kit::Menus_On(m_pList_Popup, true);
    Self_Run(false);
    m_nList_Kind = kind;
    m_nRows_Used = n;
    for (int i = 0; i < LIST_ROWS; ++i) {
        List_Row_Info& row = m_Rows[i];
        const bool shown = i < n;
        row.text = shown ? texts[static_cast<size_t>(i)] : std::string();
        // Only the school list passes ids. For the other three the vector is empty and every row
        // gets id 0, as do rows beyond the shown entries.
        row.id = shown && i < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(i)] : 0;
        row.label->setString(row.text.c_str());
        row.button->setVisible(shown);
        row.label->setVisible(shown);
    }
    const engine::Size& win = engine::Director::instance().getWinSize();
    // The list must be put back to its starting height before row 0 is measured; otherwise the
    // limits would shift by however far the last list had been scrolled.
    Place_List(0.7f * win.height);
    const engine::Rect first = m_Rows[0].button->boundingBox();
    m_fLowest = first.origin.y + 29.f * m_fScale_Y;
    // Travel is n minus 6.5 pitches: ten entries give 3.5, while six give -0.5, which puts the
    // highest below the lowest. ccTouchesMoved allows for that case.
    m_fHighest = m_fLowest + LIST_PITCH * m_fScale_Y * (static_cast<float>(n) - 6.5f);
}

void Scene_School_Admission::Place_List(float first) {
    const float cx = 0.5f * engine::Director::instance().getWinSize().width;
    for (int i = 0; i < LIST_ROWS; ++i) {
        const engine::Point at(cx, first - static_cast<float>(i) * LIST_PITCH * m_fScale_Y);
        m_Rows[i].button->setPosition(at);
        m_Rows[i].label->setPosition(at);
    }
}

void Scene_School_Admission::Place_Friends(float first) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    for (int i = 0; i < m_nFriends; ++i) {
        Game_Info_Rank& row = m_pFriend_Rows[i];
        row.m_pBG->setPosition(0.5f * win.width, first - static_cast<float>(i) * FRIEND_PITCH * m_fScale_Y);
        // The box is read after the background has moved, because the other nodes are placed as
        // fractions of it. A 426 by 80 box at (27, 166) puts the nickname at a height of 166 + 0.7
        // * 80 = 222 and the school at 190.
        const engine::Rect box = row.m_pBG->boundingBox();
        auto at = [&box](float fx, float fy) {
            return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
        };
        row.m_pHead->setPosition(at(0.09f, 0.5f));
        row.m_pNickname_Label->setPosition(at(0.18f, 0.7f));
        row.m_pNode->setPosition(at(0.18f, 0.3f));
        const engine::Point b = at(0.89f, 0.5f);
        if (engine::Node* item = row.m_pRent_Menu->getChildByTag(i)) item->setPosition(b);
        Friend_Button_By_Band(i);
    }
}

void Scene_School_Admission::Friend_Button_By_Band(int i) {
    const Game_Info_Rank& row = m_pFriend_Rows[i];
    const engine::Node* item = row.m_pRent_Menu->getChildByTag(i);
    if (!item) return;
    const float h = engine::Director::instance().getWinSize().height;
    const float y = item->getPositionY();
    // Rows scrolled outside the band keep their place in the list but lose their button. This has
    // to run again whenever a row moves or m_bInput changes, as Place_Friends and Self_Run do.
    const bool in = y >= FRIEND_BAND_LOW * h && y <= FRIEND_BAND_HIGH * h;
    row.m_pRent_Menu->setEnabled(m_bInput && in);
}

void Scene_School_Admission::Callback_A(engine::Ref*) {
    std::vector<std::string> texts;
    for (int level = 0; level < School_Tables::LEVEL_COUNT; ++level) texts.push_back(g_TEXT.Get_Text(kLevel_Text[level]));
    Open_List_Of(SLOT_LEVEL, texts, {});
}

void Scene_School_Admission::Callback_B(engine::Ref*) {
    const int level = Level();
    // Each later list depends on the slots before it. The first one missing is named in a notice
    // that reuses its placeholder text, and no list opens.
    if (level < 0) return Notice(kPlaceholder[SLOT_LEVEL]);
    Open_List_Of(SLOT_CITY, School_Tables::Cities(level), {});
}

void Scene_School_Admission::Callback_C(engine::Ref*) {
    const int level = Level();
    if (level < 0) return Notice(kPlaceholder[SLOT_LEVEL]);
    if (!Chosen(SLOT_CITY)) return Notice(kPlaceholder[SLOT_CITY]);
    Open_List_Of(SLOT_DISTRICT, School_Tables::Districts(level, m_Slot[SLOT_CITY].text), {});
}

void Scene_School_Admission::Callback_D(engine::Ref*) {
    const int level = Level();
    if (level < 0) return Notice(kPlaceholder[SLOT_LEVEL]);
    if (!Chosen(SLOT_CITY)) return Notice(kPlaceholder[SLOT_CITY]);
    if (!Chosen(SLOT_DISTRICT)) return Notice(kPlaceholder[SLOT_DISTRICT]);
    std::vector<std::string> texts;
    std::vector<unsigned short> ids;
    for (const School_Tables::Choice& c :
         School_Tables::Schools(level, m_Slot[SLOT_CITY].text, m_Slot[SLOT_DISTRICT].text)) {
        texts.push_back(c.name);
        ids.push_back(c.id);
    }
    Open_List_Of(SLOT_SCHOOL, texts, ids);
}

void Scene_School_Admission::Choose(int row) {
    // The row must be one of those in use, since the entries after m_nRows_Used are blank. The
    // kind decides which slot receives the text.
    if (m_nList_Kind < 0 || m_nList_Kind >= SLOT_COUNT || row < 0 || row >= m_nRows_Used) return;
    Slot& s = m_Slot[m_nList_Kind];
    s.text = m_Rows[row].text;
    s.row = row;
    s.label->setString(s.text.c_str());
    // Only the school list carries real ids; without this test, picking a level or a city would
    // overwrite the chosen school with 0.
    if (m_nList_Kind == SLOT_SCHOOL) m_wChosen = m_Rows[row].id;
    Close_List();
}

void Scene_School_Admission::Callback_Find_School_Close(engine::Ref*) { Close_List(); }

void Scene_School_Admission::Close_List() {
    // Hiding comes before Self_Run(true), which would otherwise find the popup still open and keep
    // the input off.
    m_pList_Popup->setVisible(false);
    m_nList_Kind = LIST_NONE;
    Self_Run(true);
}

// ===========================================================================
// touches
// ===========================================================================

void Scene_School_Admission::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    m_fTouch_Start = p.y;
    // Clearing the row first means that a touch beginning outside the rows cannot pick the one
    // left over from the previous touch.
    m_nTouched_Row = -1;
    if (m_pList_Popup->isVisible()) {
        for (int i = 0; i < m_nRows_Used; ++i) {
            if (m_Rows[i].button->boundingBox().containsPoint(p)) {
                m_nTouched_Row = i;
                break;
            }
        }
        m_bDragging = true;
        // Keeping the distance from finger to row 0 stops the list from jumping under the touch.
        // With row 0 at 560 and the finger at 400 the offset is 160, so a move to 430 asks for
        // 590.
        m_fDrag_Offset = m_Rows[0].button->getPositionY() - p.y;
        return;
    }
    const float h = engine::Director::instance().getWinSize().height;
    // A friend drag starts only with the input open and inside the same band that governs the
    // buttons. The count test protects the access to row 0 on the next line.
    m_bFriend_Drag = m_bInput && m_nFriends > 0 && p.y >= FRIEND_BAND_LOW * h && p.y <= FRIEND_BAND_HIGH * h;
    if (m_bFriend_Drag) m_fFriend_Offset = m_pFriend_Rows[0].m_pBG->getPositionY() - p.y;
}

void Scene_School_Admission::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // Past TAP_SLOP the start is set to -1000, which marks the touch as a drag until it ends.
    // Bringing the finger back to the row does not make it a tap again, as ccTouchesEnded rejects
    // any start below -999.
    if (std::fabs(p.y - m_fTouch_Start) > TAP_SLOP) m_fTouch_Start = -1000.f;
    if (m_pList_Popup->isVisible()) {
        if (!m_bDragging || m_nRows_Used <= 3) return;
        float first = p.y + m_fDrag_Offset;
        // For a short list the upper limit can lie under the lower one. Raising it to the lower
        // one pins the list in place: with six entries, first comes out as m_fLowest wherever the
        // finger goes.
        const float low = m_fLowest, high = m_fHighest > m_fLowest ? m_fHighest : m_fLowest;
        first = first < low ? low : (first > high ? high : first);
        Place_List(first);
        return;
    }
    if (!m_bFriend_Drag || m_nFriends <= 2) return;
    float first = p.y + m_fFriend_Offset;
    first = first < m_fFriend_Lowest ? m_fFriend_Lowest : (first > m_fFriend_Highest ? m_fFriend_Highest : first);
    Place_Friends(first);
}

void Scene_School_Admission::ccTouchesEnded(const engine::TouchSet& touches) {
    m_bDragging = false;
    m_bFriend_Drag = false;
    if (touches.empty() || !m_pList_Popup->isVisible() || m_nTouched_Row < 0 || m_fTouch_Start < -999.f) return;
    const engine::Point p = touches.front()->getLocation();
    // The finger must lift on the row it first touched, tested against the row's present position
    // because the list may have moved slightly.
    if (m_Rows[m_nTouched_Row].button->isVisible() && m_Rows[m_nTouched_Row].button->boundingBox().containsPoint(p))
        Choose(m_nTouched_Row);
}

// ===========================================================================
// joining
// ===========================================================================

void Scene_School_Admission::Notice(int text) {
    m_pNotice_Label->setString(g_TEXT.Get_Text(text));
    // The list is hidden so that the notice does not share the screen with it and closing the
    // notice can reopen the input.
    m_pList_Popup->setVisible(false);
    Open_Popup(m_pNotice);
}

bool Scene_School_Admission::Modal_Open() const {
    return m_pList_Popup->isVisible() || m_pNotice->isVisible() || m_pConfirm->isVisible();
}

void Scene_School_Admission::Self_Run(bool on) {
    // A request to open the input is turned down while any popup shows, so a refusal arriving from
    // the worker cannot wake the menus beneath it.
    if (on && Modal_Open()) on = false;
    m_bInput = on;
    if (!on) m_bFriend_Drag = false;
    m_pMain_Menu->setEnabled(on);
    // m_bInput has to be set before this loop, because each friend button combines it with its own
    // band test.
    for (int i = 0; i < m_nFriends; ++i) Friend_Button_By_Band(i);
}

void Scene_School_Admission::Open_Popup(engine::Layer* popup) {
    Self_Run(false);
    Popup_Kit::Open(m_pDim, popup);
}

void Scene_School_Admission::Close_Popup(engine::Layer* popup, bool join) {
    Play(kClick);
    // The follow-up sits in the callback, where the popup is hidden first so that Self_Run(true)
    // can take effect. On a join the input is left off, and Start_Admission opens it again if the
    // request cannot begin.
    Popup_Kit::Close(popup, [this, popup, join] {
        Popup_Kit::Hide(m_pDim, popup);
        if (join) {
            Start_Admission();
        } else {
            Self_Run(true);
        }
    });
}

void Scene_School_Admission::Callback_Admission(engine::Ref*) {
    for (int k = 0; k < SLOT_COUNT; ++k) {
        // Slots are checked in order, so the notice names the first one still empty: with only the
        // level filled, it asks for the city.
        if (!Chosen(k)) return Notice(kPlaceholder[k]);
    }
    m_pConfirm_Name->setString(m_Slot[SLOT_SCHOOL].text.c_str());
    m_pList_Popup->setVisible(false);
    Open_Popup(m_pConfirm);
}

void Scene_School_Admission::Callback_List_Friend(engine::Ref* sender) {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    const int i = node ? node->getTag() : -1;
    // A sender that is not a node becomes -1 and is refused here, before the number is used as an
    // index.
    if (i < 0 || i >= m_nFriends) {
        QV_LOGE(kTag, "friend row %d names no friend: refused", i);
        return;
    }
    // The lookup comes before m_wChosen is written, so a friend whose school is in no table leaves
    // the earlier choice as it was.
    const School_Info* school = School_Tables::Find(m_pFriend_Rows[i].m_wSchool_ID);
    if (!school) {
        QV_LOGE(kTag, "school %d of friend row %d is in no school table: refused", m_pFriend_Rows[i].m_wSchool_ID, i);
        return;
    }
    m_wChosen = m_pFriend_Rows[i].m_wSchool_ID;
    m_pConfirm_Name->setString(School_Tables::Field(school->m_Name, sizeof school->m_Name).c_str());
    Open_Popup(m_pConfirm);
}

void Scene_School_Admission::Callback_Admission_School_No(engine::Ref*) { Close_Popup(m_pConfirm, false); }

void Scene_School_Admission::Callback_Admission_School_Yes(engine::Ref*) { Close_Popup(m_pConfirm, true); }

void Scene_School_Admission::Callback_Find_School_Alarm_Close(engine::Ref*) { Close_Popup(m_pNotice, false); }

void Scene_School_Admission::Start_Admission() {
    QV_LOGD(kTag, "===============>> %d", m_wChosen);
    // This is checked here because the confirm popup and a retry from the alarm box both enter
    // through this method. An unknown id sends nothing and gives the input back.
    if (!School_Tables::Find(m_wChosen)) {
        QV_LOGE(kTag, "school %d is in no school table: not joined", m_wChosen);
        Self_Run(true);
        return;
    }
    // The request data must be complete before Net_Start, since the worker takes its copy from
    // m_Admission at a moment this thread does not control.
    m_Admission.m_School = m_wChosen;
    School_Requests::Own_Texts(m_Admission);
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_School_Admission::do_Socket_School_Admission, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_SCHOOL_ADMISSION: request not started");
    Self_Run(true);
}

void Scene_School_Admission::Callback_Close(engine::Ref*) {
    Play(kClick);
    Leave();
}

void Scene_School_Admission::Self_Clean() {
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_School_Admission::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    // A retry skips the confirm popup and uses the id still held in m_wChosen. The packet type is
    // compared so that an answer meant for another request does not start a join.
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_SCHOOL_ADMISSION) {
        Start_Admission();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// ===========================================================================
// requests
// ===========================================================================

void* Scene_School_Admission::do_Socket_School_Admission(void* arg) {
    // arg is the scene that Start_Admission passed to Net_Start; a thread entry has to be static
    // and so has no this of its own.
    auto* self = static_cast<Scene_School_Admission*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SCHOOL_ADMISSION(), PT_CS_SCHOOL_ADMISSION);
    return nullptr;
}

int Scene_School_Admission::NET_SCHOOL_ADMISSION() {
    // The worker works on its own copy, so the request does not read m_Admission again while it
    // runs. The two flags go by name because updateTime_Process has to see what is stored in them.
    const School_Requests::Admission a = m_Admission;
    return School_Requests::Run_Admission(&m_Net, a, m_nLeave, m_nRefused, 1);
}
