/*
 * Shows the students of one school as a ranking, with buttons to invite or change school, two info
 * layers and the popups for changing school and sending gifts. init copies the school id, builds
 * every popup and info layer hidden, and then starts the list request. Finished requests leave
 * their results in flags that updateTime_Process takes once per frame, and there the list, the
 * profile or a gift outcome is put on screen. Touch input goes through Self_Run, which holds it
 * back while Modal_Open finds something covering the screen. Self_Clean has to run before the
 * screen is left.
 */
#include "Scene_Student_Rank.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Screen_Place.h"
#include "Social_Java_Entry.h"
#include "School_Tables.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_School_Invite_Box.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "Scene_Student_Rank";
const char* const kClick = "SOUND_UI_Click.wav";
// A sheet of 113x51 cells, so a rectangle's origin picks column and row. For example (226, 102) is
// column 2, row 2, and (113, 510) is column 1, row 10, both counted from 0.
const char* const kButtons = "Btn_Etc(113x51).png";
// Above the header and the main menu, which lie at 10 and 20.
const int kPopup_Z = 100;

using Screen_Place::Put;

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Label* Text_Label(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(color);
    return l;
}

const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kBlue(0, 0, 255);

}  // namespace

Scene_Student_Rank* Scene_Student_Rank::create() { return engine::createObject<Scene_Student_Rank>(); }

Scene_Student_Rank::Scene_Student_Rank() : m_Net(this) {}

Scene_Student_Rank::~Scene_Student_Rank() { Clear_Rows(false); }

const Game_Info_Rank& Scene_Student_Rank::Row(int i) const { return m_pRows[i]; }

// Returns null for an index outside the list, so an empty list gives null for every i. The size is
// cast to int to keep the comparison signed and let a negative i fail the first test.
engine::DigitLabel* Scene_Student_Rank::Countdown(int i) const {
    return i >= 0 && i < static_cast<int>(m_Countdown.size()) ? m_Countdown[static_cast<size_t>(i)] : nullptr;
}

// Button 0 is the Yes button and button 1 the No button in every popup that has both, whichever
// side they stand on. Any other index gives null.
engine::MenuItem* Scene_Student_Rank::Popup_Button(int popup, int button) const {
    if (popup < 0 || popup >= POP_COUNT || button < 0 || button > 1) return nullptr;
    return m_pPopup_Button[popup][button];
}

// Button 0 closes the layer, 1 belongs to the score and 2 is the present button, which is made for
// the other player's layer and not for the own one.
engine::MenuItem* Scene_Student_Rank::Info_Button(int layer, int button) const {
    if (layer < 0 || layer >= LAYER_COUNT || button < 0 || button > 2) return nullptr;
    return m_pInfo[layer].button[button];
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Student_Rank::init() {
    QV_LOGD(kTag, "Scene_Student_Rank::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // The scales come first because the builders below multiply sizes by them.
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    // Copied from the global once, so the header, the popups and the requests keep to one school
    // even if the global changes while the screen is up.
    m_wSchool_ID = g_wScene_Student_Rank_School_ID;
    // Decided before Build_Main_Menu, which picks the invite or the change button by it.
    m_bOwn_School = m_wSchool_ID == g_Info.m_wSchool;
    m_nInactive = 0;
    m_nLeave = LEAVE_STAY;
    m_nSelected_Row = -1;
    // Has to be set before Build_Popups, because the price text is formatted there and is not
    // formatted again when the popup opens.
    m_nChange_Price = g_Info.m_wSchool_Value;

    const engine::Size& win = engine::Director::instance().getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Build_Header();
    Build_Main_Menu();
    // The dim layer shares kPopup_Z with the popups and info layers, so their stacking depends on
    // the order of adding. It goes in first to lie beneath them.
    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.width, win.height);
    m_pDim->setVisible(false);
    addChild(m_pDim, kPopup_Z);
    Build_Popups();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) Build_Info_Layer(layer);

    schedule(&Scene_Student_Rank::updateTime_Process);
    Screen_Util::Attach_Alarms(this);
    // Last, when the labels, popups and the update that will show the answer all exist.
    Start_Student_Rank();
    return true;
}

void Scene_Student_Rank::Build_Header() {
    engine::Sprite* bg = engine::Sprite::create("UI_Rank_School_List_Bg(480x800).png", engine::Rect(0, 0, 480, 800));
    Put(this, bg, 0.5f, 0.5f, 10);

    m_pScore_Label = engine::DigitLabel::create("0", "No_Common_Smiddle(14x24).png", 14, 24, 33);
    // Anchored at the left middle, so the number grows to the right from 0.32 of the width as
    // digits are added.
    m_pScore_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    Put(this, m_pScore_Label, 0.32f, 0.78f, 10);

    Put(this, engine::Sprite::create("UI_Rank_School_List_Chat(118x58).png", engine::Rect(0, 0, 118, 58)), 0.2f, 0.91f,
        20);
    m_pRegion_Label = Text_Label("0", 22, kBlack);
    Put(this, m_pRegion_Label, 0.2f, 0.915f, 20);

    m_pTotal_Label = Text_Label("0", 22, kBlack);
    m_pTotal_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    Put(this, m_pTotal_Label, 0.25f, 0.22f, 10);

    // A school id that names no row shows an empty name and place.
    const School_Info* school = School_Tables::Find(m_wSchool_ID);
    if (!school) QV_LOGW(kTag, "school %d is in no school table: no name shown", m_wSchool_ID);
    // The name is a sized array in the table, so its size is passed along with it. With no school
    // the label is still made, with an empty text.
    const std::string name = school ? School_Tables::Field(school->m_Name, sizeof school->m_Name) : "";
    m_pName_Label = Text_Label(name.c_str(), 28, engine::Color3B(255, 255, 255));
    Put(this, m_pName_Label, 0.5f, 0.87f, 10);

    // Starts empty for a school that is not found. Otherwise it becomes city, space, district, cut
    // by snprintf to at most 127 bytes if longer.
    char place[128] = "";
    if (school) {
        std::snprintf(place, sizeof place, "%s %s", School_Tables::Field(school->m_City, sizeof school->m_City).c_str(),
                      School_Tables::Field(school->m_District, sizeof school->m_District).c_str());
    }
    m_pPlace_Label = Text_Label(place, 22, kBlack);
    // Anchored on the right, so a long place name grows leftwards from 0.93 of the width, towards
    // the total that starts at 0.25 on the same height.
    m_pPlace_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    Put(this, m_pPlace_Label, 0.93f, 0.22f, 10);
}

void Scene_Student_Rank::Build_Main_Menu() {
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.823f), this,
                            &Scene_Student_Rank::Callback_Close);
    // Invite into the own school, or change to the one shown.
    const engine::Point corner(0.15f, 0.22f);
    engine::MenuItem* second = nullptr;
    // One of m_pInvite and m_pAdmission is set here, never both. Both buttons use the same corner
    // and sheet, with the cell at y 40 for inviting and y 80 for changing.
    if (m_bOwn_School) {
        second = m_pInvite = build.Button("UI_Rank_School_Btn_Select(100x40).png", engine::Rect(0, 40, 100, 40), corner,
                                          this, &Scene_Student_Rank::Callback_Invite);
    } else {
        second = m_pAdmission = build.Button("UI_Rank_School_Btn_Select(100x40).png", engine::Rect(0, 80, 100, 40),
                                             corner, this, &Scene_Student_Rank::Callback_Change_School);
    }
    m_pMain_Menu = build.Menu(this, 10, {m_pClose, second});
}

// A hidden popup with its panel and its label (text slot, at 0.54 of the height).
void Scene_Student_Rank::Build_Popup(int popup, int text) {
    // A negative text leaves the popup without a label; the caller then adds its own, as
    // Build_Admission_Popups does. This must run before anything is placed on m_pPopup[popup],
    // since the pointer is stored at the end.
    engine::Layer* layer = engine::Layer::create();
    Put(layer, engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333)), 0.5f, 0.5f, 0);
    if (text >= 0) {
        m_pPopup_Label[popup] = Text_Label(g_TEXT.Get_Text(text), 24, kBlack);
        Put(layer, m_pPopup_Label[popup], 0.5f, 0.54f, 1);
    }
    layer->setVisible(false);
    addChild(layer, kPopup_Z);
    m_pPopup[popup] = layer;
}

void Scene_Student_Rank::Build_Popups() {
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // Makes a button and stores it under its popup and index without placing it; the row lambda
    // below does the placing.
    auto button = [this, &build](int popup, int which, float x, float y, void (Scene_Student_Rank::*fn)(engine::Ref*)) {
        m_pPopup_Button[popup][which] = build.Button(kButtons, engine::Rect(x, y, 113, 51), this, fn);
        return m_pPopup_Button[popup][which];
    };
    // A row of buttons, the first on the left, centred at 0.355 of the height.
    auto row = [this, &build](int popup, std::vector<engine::MenuItem*> items, float padding) {
        build.Row(m_pPopup[popup], 10, items, engine::Point(0.5f, 0.355f), padding);
    };

    Build_Admission_Popups();

    // Here Yes stands on the left, being first in the row, while the popups from the table below
    // put No first. The stored indexes stay 0 for Yes and 1 for No.
    Build_Popup(POP_JEWEL, 8);
    row(POP_JEWEL,
        {button(POP_JEWEL, 0, 226, 102, &Scene_Student_Rank::Callback_Jewel_Yes),
         button(POP_JEWEL, 1, 0, 102, &Scene_Student_Rank::Callback_Jewel_No)},
        180.f);

    const struct {
        int popup, text;
        void (Scene_Student_Rank::*yes)(engine::Ref*);
        void (Scene_Student_Rank::*no)(engine::Ref*);
    } yes_no[] = {
        {POP_CHOCO_SET, 18, &Scene_Student_Rank::Callback_Choco_CHK_Yes, &Scene_Student_Rank::Callback_Choco_CHK_No},
        {POP_CHOCO_PRESENT, 19, &Scene_Student_Rank::Callback_Choco_Present_Yes,
         &Scene_Student_Rank::Callback_Choco_Present_No},
        {POP_JEWEL_PRESENT, 20, &Scene_Student_Rank::Callback_Jewel_Present_Yes,
         &Scene_Student_Rank::Callback_Jewel_Present_No},
    };
    // These popups differ only in text and callbacks, so one more confirmation of this shape is
    // one more table entry.
    for (const auto& p : yes_no) {
        Build_Popup(p.popup, p.text);
        engine::MenuItem* yes = button(p.popup, 0, 226, 51, p.yes);
        engine::MenuItem* no = button(p.popup, 1, 0, 102, p.no);
        row(p.popup, {no, yes}, 10.f * m_fScale_X);
    }

    // Text 19 is just a first filling: Show_Choco_Result sets the real outcome text before each
    // opening. There is a single button, at index 0.
    Build_Popup(POP_CHOCO_RESULT, 19);
    row(POP_CHOCO_RESULT,
        {button(POP_CHOCO_RESULT, 0, 226, 51, &Scene_Student_Rank::Callback_Choco_Present_Result_Yes)}, 0.f);
}

void Scene_Student_Rank::Build_Admission_Popups() {
    const School_Info* school = School_Tables::Find(m_wSchool_ID);
    const std::string name = school ? School_Tables::Field(school->m_Name, sizeof school->m_Name) : "";
    // Adds a line of text to a popup that Build_Popup has already made, centred at the given part
    // of the height. The callers go downwards, for example from 0.62 to 0.46 in the price popup.
    auto label = [this](int popup, const char* text, const engine::Color3B& color, float y) {
        engine::Label* l = Text_Label(text, 24, color);
        Put(m_pPopup[popup], l, 0.5f, y, 1);
        return l;
    };
    // Yes on the right and No on the left, each placed by itself.
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // Unlike the rows in Build_Popups, the buttons carry their own positions. On a screen 480
    // wide, 0.8 puts Yes at 384 and 0.2 puts No at 96.
    auto buttons = [this, &build](int popup, void (Scene_Student_Rank::*yes)(engine::Ref*),
                                  void (Scene_Student_Rank::*no)(engine::Ref*)) {
        m_pPopup_Button[popup][0] =
            build.Button(kButtons, engine::Rect(0, 510, 113, 51), engine::Point(0.8f, 0.355f), this, yes);
        m_pPopup_Button[popup][1] =
            build.Button(kButtons, engine::Rect(113, 510, 113, 51), engine::Point(0.2f, 0.355f), this, no);
        build.Menu(m_pPopup[popup], 10, {m_pPopup_Button[popup][0], m_pPopup_Button[popup][1]});
    };

    Build_Popup(POP_ADMISSION, -1);
    label(POP_ADMISSION, name.c_str(), kBlue, 0.61f);
    m_pPopup_Label[POP_ADMISSION] = label(POP_ADMISSION, g_TEXT.Get_Text(120), kBlack, 0.57f);
    label(POP_ADMISSION, g_TEXT.Get_Text(121), kBlack, 0.48f);
    buttons(POP_ADMISSION, &Scene_Student_Rank::Callback_Change_School_Yes, &Scene_Student_Rank::Callback_Change_School_No);

    Build_Popup(POP_PRICE, -1);
    label(POP_PRICE, g_TEXT.Get_Text(143), kBlack, 0.62f);
    char price[128];
    // The price is written into the text now, from the value init stored in m_nChange_Price.
    g_TEXT.Format_Text(price, sizeof price, 144, m_nChange_Price);
    m_pPopup_Label[POP_PRICE] = label(POP_PRICE, price, engine::Color3B(255, 0, 0), 0.59f);
    label(POP_PRICE, g_TEXT.Get_Text(145), kBlack, 0.53f);
    label(POP_PRICE, name.c_str(), kBlue, 0.495f);
    label(POP_PRICE, g_TEXT.Get_Text(146), kBlack, 0.46f);
    buttons(POP_PRICE, &Scene_Student_Rank::Callback_Change_School_Price_Yes,
            &Scene_Student_Rank::Callback_Change_School_Price_No);
}

// Builds the own or the other player's layer from one layout. The flag mine chooses the title
// cell, the head picture, the score and the callbacks, and leaves out the present button.
void Scene_Student_Rank::Build_Info_Layer(int which) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const bool mine = which == LAYER_MY;
    Info_Parts& info = m_pInfo[which];
    info.layer = engine::Layer::create();
    engine::Layer* layer = info.layer;
    Put(layer, engine::Sprite::create("User_Info_Bg(446x512).png", engine::Rect(0, 0, 446, 512)), 0.5f, 0.5f, 0);
    Put(layer, engine::Sprite::create("User_Info_Title(112x26).png", engine::Rect(0, mine ? 26.f : 0.f, 112, 26)), 0.2f,
        0.78f, 0);

    // The own head starts without a picture, as a 110x110 area, and the other player's with a
    // 75x75 dummy. Both are scaled by 0.8 below, which at screen scale 1 gives 88 and 60 points.
    if (mine) {
        info.head = engine::Sprite::create();
        info.head->setTextureRect(engine::Rect(0, 0, 110, 110));
    } else {
        info.head = engine::Sprite::create("Icon_Photo_dummy(75x75).png", engine::Rect(0, 0, 75, 75));
    }
    info.head->setScaleX(0.8f * m_fScale_X);
    info.head->setScaleY(0.8f * m_fScale_Y);
    info.head->setPosition(0.2035f * win.width, 0.6665f * win.height);
    layer->addChild(info.head, 0);

    info.name = Text_Label("Lv.1 플레이어", 22, kBlack);
    // Anchored on the left so that a longer name grows to the right and its start stays in place.
    // The score below is anchored on the right for the opposite effect.
    info.name->setAnchorPoint(engine::Point(0.f, 0.5f));
    info.name->setHorizontalAlignment(engine::TextAlignment::Left);
    Put(layer, info.name, 0.43f, 0.679f, 0);

    char score[32] = "12345";
    // The own score is read once, when the layer is built; the other layer begins with a filler.
    if (mine) std::snprintf(score, sizeof score, "%d", g_Info.Get_Total_Score());
    info.score = Text_Label(score, 20, kBlack);
    info.score->setAnchorPoint(engine::Point(1.f, 0.5f));
    Put(layer, info.score, 0.76f, 0.3f, 0);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    // The slot index is what Info_Button later asks for, while items gathers the same buttons for
    // the menu made at the end.
    auto add = [&](int slot, const char* picture, const engine::Rect& cell, float x, float y,
                   void (Scene_Student_Rank::*fn)(engine::Ref*)) {
        engine::MenuItem* item = build.Button(picture, cell, this, fn);
        item->setPosition(x, y);
        info.button[slot] = item;
        items.push_back(item);
    };
    add(0, "Btn_x(60x60).png", engine::Rect(60, 0, 60, 60), 0.89f * win.width, 0.785f * win.height,
        mine ? &Scene_Student_Rank::Callback_My_Info_Layer_Close : &Scene_Student_Rank::Callback_Player_Info_Layer_Close);
    add(1, "Btn_Minigame_Score(70x60).png", engine::Rect(0, 0, 70, 60), 0.85f * win.width, 0.32f * win.height,
        mine ? &Scene_Student_Rank::Callback_My_Info_Layer_Score : &Scene_Student_Rank::Callback_Player_Info_Layer_Score);
    if (!mine) {
        // Placed as the layout has it: half the width plus 0.181 points.
        const float x = 0.5f * win.width + 0.181f;
        add(2, "User_Info_Btn(198x64).png", engine::Rect(0, 0, 198, 64), x, 0.18f * win.height,
            &Scene_Student_Rank::Callback_Player_Info_Layer_Present);
        // With the switch on, a bubble over the present button draws attention to it. With it off,
        // no bubble is made and the button is hidden and disabled, yet info.button[2] still points
        // to it.
        if (g_Info.m_bSwitch[8] != 0) {
            m_pGift_Bubble = engine::Sprite::create("UI_Profile_Chat(168x58).png", engine::Rect(0, 0, 168, 58));
            // Anchored at the bottom middle, so the pulse makes the bubble grow upwards and its
            // foot stays on the button.
            m_pGift_Bubble->setAnchorPoint(engine::Point(0.5f, 0.f));
            m_pGift_Bubble->setScaleX(m_fScale_X);
            m_pGift_Bubble->setScaleY(m_fScale_Y);
            m_pGift_Bubble->setPosition(x, 0.2f * win.height);
            layer->addChild(m_pGift_Bubble, 2);
            // One pulse lasts half a second: 0.2 s up to 1.1 and 0.3 s down to 0.9 of the screen
            // scale, repeated for as long as the bubble lives.
            m_pGift_Bubble->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.2f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                 engine::ScaleTo::create(0.3f, 0.9f * m_fScale_X, 0.9f * m_fScale_Y)})));
        } else {
            info.button[2]->setEnabled(false);
            info.button[2]->setVisible(false);
        }
    }
    build.Menu(layer, 0, items);

    layer->setVisible(false);
    addChild(layer, kPopup_Z);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Student_Rank::updateTime_Process(float) {
    // The exchange stands first in the condition, so the flag is consumed even when the screen is
    // already leaving. A successful admission thus starts one departure at most.
    if (m_nAdmitted.exchange(0, std::memory_order_acq_rel) != 0 && m_nLeave == LEAVE_STAY) m_nLeave = LEAVE_NOW;
    if (m_nLeave == LEAVE_NOW) {
        // Moved on before anything else, so the next frame cannot enter this branch and build the
        // next screen a second time.
        m_nLeave = LEAVE_GOING;
        Self_Clean();
        Self_Run(false);
        // Stored before Make_Screen builds the next screen, so the tab choice is already in place
        // at that moment.
        g_TAB_RANK_SELECT = 1;
        Leave_For(Info::Make_Screen(2));
    }
    // A screen that is leaving handles no more results, so no list is built and no popup opens on
    // it.
    if (m_nLeave != LEAVE_STAY) return;

    // A request that ended without a popup of its own gives the input back.
    if (const int type = m_nInput_Back.exchange(0, std::memory_order_acq_rel)) {
        // The gift confirmation stays visible while these two requests run. It has to be hidden
        // before Self_Run(true), or Modal_Open would still count it and the input would stay owed.
        if (type == PT_CS_OPTION_CHK || type == PT_CS_PRESENT_CHOCO) {
            Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
            // With no row remembered, a later reconnect for either gift request sends nothing.
            m_nGift_Row = -1;
            m_bGift_Wait_Post = false;
        }
        Self_Run(true);
    }

    if (m_nList_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        // The rows are built before the input is given back, so that Touch_Rows, called within
        // Self_Run, works on the new rows.
        Build_List();
        Self_Run(true);
    }

    Update_Gift_Flags();

    // The closing of the box is noticed by polling its visibility. The flag is cleared before
    // Self_Run, because Modal_Open treats any value but 0 as a box still open.
    if (m_nInvite_Box_Open == 1 && m_pInvite_Box && !m_pInvite_Box->isVisible()) {
        m_nInvite_Box_Open = 0;
        Self_Run(true);
    }

    if (m_nProfile_Ready.exchange(0, std::memory_order_acq_rel) != 0) Open_Player_Info();

    if (const int outcome = m_nGift_Outcome.exchange(GIFT_NONE, std::memory_order_acq_rel)) {
        if (outcome == GIFT_SENT) {
            // A gift counted in m_nSent_Without_Post gets text 112 and any other success text 24.
            // The counter is then reset so that it cannot colour the next gift's message.
            Show_Choco_Result(m_nSent_Without_Post == 0 ? 24 : 112);
            m_nSent_Without_Post = 0;
        } else {
            Show_Choco_Result(25);
        }
        // The gift is over, whether sent or not, so its row is forgotten and Result_Alarm_Box can
        // no longer repeat it.
        m_nGift_Row = -1;
        m_bGift_Wait_Post = false;
    }

    // Pays back input that was refused earlier. It comes after the steps above, so a popup opened
    // in this same frame still counts as open.
    if (m_bInput_Owed && !Modal_Open()) Self_Run(true);

    // Countdowns belong to the own school's list, and there is nothing to update until the rows
    // exist.
    if (m_bOwn_School && m_pRows) Update_Countdowns();
}

// ===========================================================================
// callbacks: the screen as a whole
// ===========================================================================

bool Scene_Student_Rank::Modal_Open() const {
    // Visibility decides, not size: a popup shrunk to nothing but not hidden still counts as open.
    // Null entries are skipped.
    for (const engine::Layer* popup : m_pPopup)
        if (popup && popup->isVisible()) return true;
    for (const Info_Parts& info : m_pInfo)
        if (info.layer && info.layer->isVisible()) return true;
    return m_nInvite_Box_Open != 0;
}

void Scene_Student_Rank::Self_Run(bool active) {
    // Nothing under a popup, an info layer or the invite box takes a touch:
    // the input asked back while one is open comes back once the last is gone.
    m_bInput_Owed = active && Modal_Open();
    if (m_bInput_Owed) active = false;
    // The inverse of active: 1 means the screen is not taking input.
    m_nInactive = active ? 0 : 1;
    if (m_pMain_Menu) m_pMain_Menu->setTouchEnabled(active);
    Touch_Rows();
}

void Scene_Student_Rank::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    // The counterpart of Attach_Alarms in init; from here on this screen is no longer registered
    // for alarm results.
    Screen_Util::Detach_Alarms(this);
}

void Scene_Student_Rank::Result_Alarm_Box(int packetType, int action) {
    // The loading sign goes away for every outcome, before any of the returns below.
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    // Tested ahead of the action, so that giving up and reconnecting both reach the box when the
    // check was its own.
    if (packetType == PT_CS_OPTION_CHK && m_nInvite_Box_Open == 1 && m_pInvite_Box) {
        // While the box is open the screen sends nothing: the check was the box's.
        m_pInvite_Box->Result_Alarm_Box(packetType, action);
        return;
    }
    if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
        return;
    }
    if (action != Util_Alarm_Box::ACTION_RETRY) return;
    // Reconnect sends the failed request again, for the same school, row or switch.
    switch (packetType) {
        case PT_CS_STUDENT_RANK: Start_Student_Rank(); break;
        // Sends the change of school straight away; the confirmation and price popups are not
        // shown again.
        case PT_CS_SCHOOL_ADMISSION: Start(&Scene_Student_Rank::do_Socket_School_Change, "PT_CS_SCHOOL_ADMISSION"); break;
        case PT_CS_PROFILE: Start(&Scene_Student_Rank::do_Socket_Student_Profile, "PT_CS_PROFILE"); break;
        case PT_CS_PRESENT_CHOCO_PERMISSION:
            Start(&Scene_Student_Rank::do_Socket_Student_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION");
            break;
        case PT_CS_OPTION_CHK:
            // A row of -1 means the gift has already ended, so there is nothing left to repeat.
            if (m_nGift_Row >= 0) Start(&Scene_Student_Rank::do_Socket_Student_Option_CHK, "PT_CS_OPTION_CHK");
            break;
        case PT_CS_PRESENT_CHOCO:
            if (m_nGift_Row >= 0) Start_Choco_Present();
            break;
        default: break;
    }
}

void Scene_Student_Rank::Leave_For(engine::Node* next) { Screen_Util::Show_Scene(next); }

void Scene_Student_Rank::Callback_Close(engine::Ref*) {
    Self_Clean();
    Self_Run(false);
    g_TAB_RANK_SELECT = 1;
    Leave_For(Info::Make_Screen(2));
}

// ===========================================================================
// popups
// ===========================================================================

void Scene_Student_Rank::Open_Popup(engine::Layer* popup) {
    // The input goes off before the popup appears. This also cancels any input still owed, which
    // is why closing the popup has to ask for it again.
    Self_Run(false);
    Popup_Kit::Open(m_pDim, popup);
}

// With an end method, that method runs once the popup has closed and takes over hiding it and
// returning the input. Without one, Callback_Popup_Closed_End does both.
void Scene_Student_Rank::Close_Popup(engine::Layer* popup, void (Scene_Student_Rank::*end)(), bool click) {
    if (click) Play(kClick);
    if (end) {
        Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
    } else {
        Popup_Kit::Close(popup, [this, popup] { Callback_Popup_Closed_End(popup); });
    }
}

void Scene_Student_Rank::Callback_Popup_Closed_End(engine::Node* popup) {
    // Hidden first, since Self_Run(true) would otherwise find this popup still visible and only
    // note the input as owed.
    Hide_Popup(static_cast<engine::Layer*>(popup));
    // A request the popup started gives the input back when it ends.
    if (!m_Net.Busy()) Self_Run(true);
}

void Scene_Student_Rank::Hide_Popup(engine::Layer* popup) { Popup_Kit::Hide(m_pDim, popup); }

// Unlike Open_Popup, this leaves the input as it is, so switching it off is up to the caller.
void Scene_Student_Rank::Open_Layer(engine::Layer* layer) {
    Popup_Kit::Open(m_pDim, layer);
    // The click once it has grown.
    layer->runAction(engine::Sequence::create({engine::DelayTime::create(Popup_Kit::kTime),
                                               engine::CallFunc::create(this, &Scene_Student_Rank::Callback_Info_Layer_Show_End)}));
}

void Scene_Student_Rank::Callback_Info_Layer_Show_End() { Play(kClick); }

void Scene_Student_Rank::Show_Choco_Result(int text) {
    // The confirmation waited at zero size for the outcome; left visible, its
    // Yes would still take touches under the outcome and send the gift again.
    engine::Layer* confirm = m_pPopup[POP_CHOCO_PRESENT];
    // Stopped before hiding, so no animation still running on the confirmation goes on working on
    // it beneath the outcome.
    confirm->stopAllActions();
    // Hidden directly and not through Hide_Popup, which is also handed the dim layer that the
    // outcome popup is about to use.
    confirm->setVisible(false);
    m_pPopup_Label[POP_CHOCO_RESULT]->setString(g_TEXT.Get_Text(text));
    Open_Popup(m_pPopup[POP_CHOCO_RESULT]);
}
