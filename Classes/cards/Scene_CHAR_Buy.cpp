// The card bag: construction of the screen, its input switch and the ways out.
// Popups: Scene_CHAR_Buy_Popups.cpp; slots and selection: _Slots; actions
// and results: _Actions; selling, places and shortages: _Sell; list, touches,
// update and tutorials: _List; requests: _Net.
#include "Scene_CHAR_Buy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Screen_Util.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

using namespace card_bag;

namespace {

// The order matches the pages array in Build_Tutorial_Pages and the flags g_Info.m_Tutorial[0] to
// [2], so the three must be changed together.
const char* const kTuto_First[3] = {"Tuto_Card_Select_01(480x800).png", "Tuto_Card_Inten_01(480x800).png",
                                    "Tuto_Card_Mix_01(480x800).png"};
// Drawing order of the scene's direct children: list background and rows at 0, tab panels at 5,
// the frame with tabs, count label and main menu at 10, tutorial pages above those. The frame has
// to stay above the panels and rows.
constexpr int kTuto_Z = 100000;
constexpr int kFrame_Z = 10;
constexpr int kPanel_Z = 5;
constexpr const char* kChat_Picture = "UI_Cha_Chat(168x58).png";
constexpr const char* kAction_Picture = "UI_Cha_Btn_Special(165x53).png";

// Pulses forever about the scene's scale.
engine::Action* Pulse(float sx, float sy, float up, float upTime, float down, float downTime) {
    // ScaleTo sets an absolute scale, so each factor is multiplied by the node's own scale. With
    // sx 1.5, factors 1.02 and 0.98 swing between 1.53 and 1.47; without sx the node would fall
    // back to its 480x800 size.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(upTime, up * sx, up * sy), engine::ScaleTo::create(downTime, down * sx, down * sy)}));
}

engine::Action* Blink() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.3f), engine::FadeIn::create(0.3f)}));
}

}  // namespace

// Uid and kind -1 stand for a place without a card. Build_Row creates its places this way, and
// those past the last owned card stay so, with null marks; code that walks a row has to test for
// that.
Char_Item_Info::Char_Item_Info()
    : m_nUID(-1), m_nKind(-1), m_nLevel(0), m_nFlag(0), m_pUsed_Mark(nullptr), m_pMark_2(nullptr), m_bPress(0) {}

Scene_CHAR_Buy* Scene_CHAR_Buy::create() { return engine::createObject<Scene_CHAR_Buy>(); }

engine::Scene* Scene_CHAR_Buy::scene() {
    // The scene is returned even when the bag could not be created; it is then empty.
    engine::Scene* s = engine::Scene::create();
    if (Scene_CHAR_Buy* bag = create()) s->addChild(bag);
    return s;
}

Scene_CHAR_Buy::Scene_CHAR_Buy() = default;

// Frees the arrays only; the sprites belong to the node tree. The loop runs over all m_nSlot_Room
// rows, not just the m_nSlot_Count in use, so rows that were never built must hold a null m_pItem,
// for which delete[] does nothing.
Scene_CHAR_Buy::~Scene_CHAR_Buy() {
    if (m_pSlot_List != nullptr) {
        for (int r = 0; r < m_nSlot_Room; ++r) delete[] m_pSlot_List[r].m_pItem;
        delete[] m_pSlot_List;
    }
    delete[] m_pCombi_Shuffle_List;
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_CHAR_Buy::init() {
    QV_LOGD(kTag, "Scene_CHAR_Buy::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Positions and cells are drawn for 480x800 and each axis is scaled on its own: a 720x1280
    // window gives 1.5 and 1.6. The builders below read both factors, so they have to be set
    // first.
    m_fScale_X = Win().width / 480.f;
    m_fScale_Y = Win().height / 800.f;

    // The order matters. The start values supply the first tab, Build_List sets the row count that
    // Compute_List_Limits reads, and Build_Tabs creates the panel that Build_Inten_Highlights adds
    // to. The tab is selected only when panels and menus exist, and the update is scheduled last.
    Compute_Start_Values();
    Build_Tutorial_Pages();
    Build_Backgrounds();
    Build_List();
    Compute_List_Limits();
    Build_Tabs();
    Build_Inten_Highlights();
    Build_Count_Label();
    Build_Main_Menu();
    Set_CHAR_Content_Tap(m_nContent_Tap);
    Build_Popups();
    Screen_Util::Attach_Alarms(this);
    schedule(&Scene_CHAR_Buy::updateTime_Process);
    return true;
}

void Scene_CHAR_Buy::Compute_Start_Values() {
    m_bTouch_Enable = 1;
    m_nContent_Tap = Card_Rules::TAB_EQUIP;
    // -1 means no card chosen, the same value an empty Char_Item_Info carries.
    std::fill(m_nSlot_UID, m_nSlot_UID + SLOT_COUNT, -1);
    const int n = std::max(g_Info.m_CHAR_INFO_Count, 0);
    QV_LOGD(kTag, "=== %d ========", n);
    m_nCombi_Shuffle_Count = n;
    // With no cards one int is still allocated, so the pointer is never null, while the count
    // stays 0. The list starts in plain order: three cards give 0, 1, 2.
    m_pCombi_Shuffle_List = new int[static_cast<size_t>(n > 0 ? n : 1)]();
    for (int i = 0; i < n; ++i) m_pCombi_Shuffle_List[i] = i;
}

void Scene_CHAR_Buy::Build_Tutorial_Pages() {
    engine::Sprite** pages[3] = {&m_pTuto_Select, &m_pTuto_Inten, &m_pTuto_Combi};
    for (int t = 0; t < 3; ++t) {
        // A page is made only while its flag is 0. For any other value no sprite is created and
        // the member is left as it was.
        if (g_Info.m_Tutorial[t] != 0) continue;
        engine::Sprite* page = Cell(kTuto_First[t], 0, 0, 480, 800);
        page->setPosition(0.5f * Win().width, 0.5f * Win().height);
        page->setScaleX(m_fScale_X);
        page->setScaleY(m_fScale_Y);
        page->setVisible(false);
        addChild(page, kTuto_Z);
        *pages[t] = page;
    }
}

void Scene_CHAR_Buy::Build_Backgrounds() {
    const float w = Win().width, h = Win().height;
    engine::Sprite* list = Cell("UI_Cha_Slot_Bg(432x343).png", 0, 0, 432, 343);
    list->setPosition(0.5f * w, 0.32f * h);
    list->setScaleX(m_fScale_X);
    list->setScaleY(m_fScale_Y);
    addChild(list, 0);
    // Above the list, which scrolls under it.
    engine::Sprite* frame = Cell("UI_Cha_Bg(480x800).png", 0, 0, 480, 800);
    frame->setPosition(0.5f * w, 0.5f * h);
    frame->setScaleX(m_fScale_X);
    frame->setScaleY(m_fScale_Y);
    addChild(frame, kFrame_Z);
}

void Scene_CHAR_Buy::Build_List() {
    // A negative capacity counts as 0 and a huge one is cut to the limit. The division then keeps
    // whole rows only: with four columns, 30 places would give 7 rows and 28 places.
    const int capacity = std::clamp(g_Info.m_CHAR_Slot, 0, Own_Cards::kCapacity_Limit);
    m_nSlot_Count = capacity / COLS;
    // One row for every place the bag may reach, so that bought places always fit.
    m_nSlot_Room = std::max({g_Info.m_CHAR_Slot_Max, capacity, 0}) / COLS + 1;
    // The + 1 covers a remainder of the division and keeps the array from being empty. The
    // trailing () value-initialises the rows, which the destructor relies on for those not built
    // here.
    m_pSlot_List = new Char_Slot_Info[static_cast<size_t>(m_nSlot_Room)]();
    const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
    // The rows off screen get their card views as they come on.
    m_fRow_0_Centre = kRow_0_Y * Win().height;
    // Starts as an empty range, last before first, so no row counts as shown unless Rows_Shown
    // sets one.
    int shownFirst = 0, shownLast = -1;
    Rows_Shown(m_fRow_0_Centre, shownFirst, shownLast);
    m_Placed.Seen(shownFirst, shownLast);
    // Every row gets its background and places at once; only the card views are limited to the
    // rows on screen.
    for (int r = 0; r < m_nSlot_Count; ++r) {
        Build_Row(r);
        for (int k = 0; k < COLS; ++k) {
            // Running index into the snapshot, row by row: row 2, column 1 is card 2 * COLS + 1.
            // Past the last card the place keeps its constructor values.
            const size_t i = static_cast<size_t>(COLS * r + k);
            if (i >= owned.size()) continue;
            Char_Item_Info& item = m_pSlot_List[r].m_pItem[k];
            // These are copies from the snapshot. A later change to an owned card does not reach
            // the row by itself.
            item.m_nUID = owned[i].m_Unique_ID;
            item.m_nKind = owned[i].m_CHAR_Index;
            item.m_nLevel = owned[i].m_Lv;
            if (r >= shownFirst && r <= shownLast) Build_Card_View(r, k);
            item.m_pUsed_Mark = Cell(kMark_Picture, 98, 0, 98, 133);
            item.m_pMark_2 = Cell(kMark_Picture, 0, 0, 98, 133);
            // Both marks are made for rows off screen too, so the equipped state below can be set
            // whether or not the card view exists yet.
            for (engine::Sprite* mark : {item.m_pUsed_Mark, item.m_pMark_2}) {
                mark->setScaleX(m_fScale_X);
                mark->setScaleY(m_fScale_Y);
                mark->setVisible(false);
                addChild(mark, kMark_Z);
            }
            const int* equipped = g_Info.m_Equip_CHAR;
            // Visible when the uid is one of the three equipped ones: with 12, 40 and 7 equipped,
            // card 40 is marked and card 41 is not. std::find returns the end pointer when nothing
            // matches.
            item.m_pUsed_Mark->setVisible(std::find(equipped, equipped + 3, item.m_nUID) != equipped + 3);
            // Comes last because the marks have been given no position up to here.
            Place_Item(r, k);
        }
    }
    // Happens when more cards are owned than the whole rows can hold, for instance 30 cards on 28
    // places. The extra cards stay owned; they only get no place in the list.
    if (static_cast<int>(owned.size()) > COLS * m_nSlot_Count) {
        QV_LOGI(kTag, "%zu owned cards, %d places: the rest are not shown", owned.size(), COLS * m_nSlot_Count);
    }
}

// Call it once per row, with r below m_nSlot_Room: a second call would lose the first item array
// and leave two backgrounds. The row is placed as in an unscrolled list.
void Scene_CHAR_Buy::Build_Row(int r) {
    Char_Slot_Info& row = m_pSlot_List[r];
    row.m_nIndex = r;
    row.m_pSlot_Bg = Cell(kRow_Picture, 0, 0, 428, 138);
    row.m_pSlot_Bg->setScaleX(m_fScale_X);
    row.m_pSlot_Bg->setScaleY(m_fScale_Y);
    row.m_pSlot_Bg->setPosition(0.5f * Win().width, Row_Y(r, kRow_0_Y * Win().height));
    addChild(row.m_pSlot_Bg, 0);
    row.m_pItem = new Char_Item_Info[COLS];
}

void Scene_CHAR_Buy::Compute_List_Limits() {
    // Row 0's centre unscrolled (also when the bag has no row).
    const float rowH = kRow_H * m_fScale_Y;
    m_fList_Top_Limit = kRow_0_Y * Win().height;
    // The two limits lie (rows - kList_Visible_Rows) row heights apart, so the pair must be
    // computed again whenever m_nSlot_Count changes. With fewer rows than are visible, this one
    // falls below the top limit.
    m_fList_Bottom_Limit = m_fList_Top_Limit + rowH * static_cast<float>(m_nSlot_Count) - rowH * kList_Visible_Rows;
}

void Scene_CHAR_Buy::Build_Tabs() {
    const float w = Win().width, h = Win().height;
    for (int i = 0; i < 3; ++i) {
        m_pTap_Sprite[i] = Cell("UI_Cha_System_Tab(112x42).png", 0, 0, 112, 42);
        m_pTap_Sprite[i]->setAnchorPoint(engine::Point(0.5f, 0.f));
        // The step equals the scaled tab width, so the tabs touch without overlapping: on a 480
        // wide window their centres are at 96, 208 and 320. The anchor at the bottom edge makes y
        // the line they stand on.
        m_pTap_Sprite[i]->setPosition(0.2f * w + 112.f * m_fScale_X * static_cast<float>(i), 0.906f * h);
        m_pTap_Sprite[i]->setScaleX(m_fScale_X);
        m_pTap_Sprite[i]->setScaleY(m_fScale_Y);
        addChild(m_pTap_Sprite[i], kFrame_Z);

        m_pContent_Layer[i] = engine::Layer::create();
        // All three panels start hidden and without touch; init calls Set_CHAR_Content_Tap once
        // they are complete.
        m_pContent_Layer[i]->setVisible(false);
        m_pContent_Layer[i]->setTouchEnabled(false);
        addChild(m_pContent_Layer[i], kPanel_Z);
        Build_Tab_Panel(i);
    }
}

void Scene_CHAR_Buy::Build_Tab_Panel(int tab) {
    const float w = Win().width, h = Win().height;
    const float sx = m_fScale_X, sy = m_fScale_Y;
    engine::Layer* panel = m_pContent_Layer[tab];
    auto scaled = [sx, sy](engine::Node* n, float x, float y) {
        n->setScaleX(sx);
        n->setScaleY(sy);
        n->setPosition(x, y);
        return n;
    };
    // The sheet stacks one 255 high background per tab, so the cells start at 0, 255 and 510.
    panel->addChild(scaled(Cell("UI_Cha_System_Bg(432x255).png", 0, 255.f * tab, 432, 255), 0.5f * w,
                           (tab == 2 ? 0.748f : 0.747f) * h),
                    0);

    // One remove mark per slot of the tab.
    std::vector<Char_Item_Info*> slots;
    if (tab == 0) slots = {&m_Save_Slot[0], &m_Save_Slot[1], &m_Save_Slot[2]};
    if (tab == 1) slots = {&m_Inten_Target, &m_Inten_Material};
    if (tab == 2) slots = {&m_Combi_Slot[0], &m_Combi_Slot[1], &m_Combi_Slot[2]};
    // In these slots m_pUsed_Mark holds the remove mark, not the equipped mark it is in the list.
    // All of them start hidden at the same point, so a mark needs its own position before it is
    // shown.
    for (Char_Item_Info* slot : slots) {
        slot->m_pUsed_Mark = Cell("UI_Cha_Mark_X(28x28).png", 0, 0, 28, 28);
        scaled(slot->m_pUsed_Mark, 0.55f * w, 0.55f * h);
        slot->m_pUsed_Mark->setVisible(false);
        panel->addChild(slot->m_pUsed_Mark, 1);
    }

    // cellY picks one 58 high row of the bubble sheet. The anchor is at the bottom edge, so the
    // pulse grows upward from a fixed base. The action is started while the bubble is still
    // hidden.
    auto chat = [&](float cellY, float x, float y) {
        engine::Sprite* c = Cell(kChat_Picture, 0, cellY, 168, 58);
        c->setAnchorPoint(engine::Point(0.5f, 0.f));
        scaled(c, x * w, y * h);
        c->setVisible(false);
        c->runAction(Pulse(sx, sy, 1.02f, 0.3f, 0.98f, 0.2f));
        panel->addChild(c, 1);
        return c;
    };
    const Menu_Builder build(sx, sy);
    // cellY picks one 53 high row of the button sheet. Unlike chat, which multiplies by the window
    // size itself, this hands the fractions straight to the builder.
    auto action = [&build](float cellY, float x, float y, const engine::MenuItem::Callback& callback) {
        return build.Button(kAction_Picture, engine::Rect(0, cellY, 165, 53), engine::Point(x, y), callback);
    };
    // Menus start invisible. Self_Run later changes only whether they are enabled, so showing them
    // is a separate step.
    auto hidden_menu = [&](const std::vector<engine::MenuItem*>& items) {
        Menu_Ex* menu = build.Menu(panel, 1, items);
        menu->setVisible(false);
        return menu;
    };

    if (tab == 0) {
        m_pMenu_Save =
            hidden_menu({action(159, 0.5f, 0.631f, [this](engine::Ref* s) { Callback_Content_0_Save(s); })});
        m_pSave_Chat = chat(116, 0.5f, 0.641f);
    } else if (tab == 1) {
        m_pBtn_Inten = action(212, 0.75f, 0.631f, [this](engine::Ref* s) { Callback_Content_1_Inten(s); });
        m_pBtn_Inten_Luck = action(106, 0.4f, 0.631f, [this](engine::Ref* s) { Callback_Content_1_Inten_Luck(s); });
        // The button is hidden and disabled but still created and put in the menu, so
        // m_pBtn_Inten_Luck can be used whatever the switch says.
        if (g_Info.m_bSwitch[9] == 0) {
            m_pBtn_Inten_Luck->setVisible(false);
            m_pBtn_Inten_Luck->setEnabled(false);
        }
        m_pMenu_Inten = hidden_menu({m_pBtn_Inten, m_pBtn_Inten_Luck});
        char price[16];
        // Sixteen bytes hold any 32-bit int, sign and terminator included. The price is read once
        // here; a later change needs a new label text.
        std::snprintf(price, sizeof price, "%d", g_Info.m_CHAR_Inten_Price);
        m_pInten_Price_Label = Text(price, 22, kWhite);
        scaled(m_pInten_Price_Label, 0.71f * w, 0.631f * h);
        m_pInten_Price_Label->setVisible(false);
        panel->addChild(m_pInten_Price_Label, 1);
        m_pInten_Chat = chat(174, 0.75f, 0.641f);
        m_pInten_Luck_Chat = chat(232, 0.4f, 0.641f);
    } else {
        // These two buttons are built at scale 1 because Row is given the scene's scale for the
        // whole row; a scaled builder would apply it a second time.
        const Menu_Builder unscaled(1.f, 1.f);
        engine::MenuItem* normal = unscaled.Button(kAction_Picture, engine::Rect(0, 53, 165, 53),
                                                   [this](engine::Ref* s) { Callback_Content_2_Combi_Normal(s); });
        engine::MenuItem* luck = unscaled.Button(kAction_Picture, engine::Rect(0, 0, 165, 53),
                                                 [this](engine::Ref* s) { Callback_Content_2_Combi_Luck(s); });
        m_pMenu_Combi = unscaled.Row(panel, 1, {normal, luck}, engine::Point(0.575f, 0.631f), 10.f, m_fScale_X, m_fScale_Y);
        m_pMenu_Combi->setVisible(false);
        m_pCombi_Chat = chat(0, 0.405f, 0.641f);
        m_pCombi_Luck_Chat = chat(58, 0.755f, 0.641f);
    }

    // Above the panel background, below the parts at z 1.
    m_pTip_Sprite[tab] = Cell("UI_Cha_Tip(409x55).png", 0, 55.f * tab, 409, 55);
    scaled(m_pTip_Sprite[tab], 0.5f * w, 0.633f * h);
    // The tip has the same z as the background, so it lies on top only because it is added later.
    // Keep this call after the background's.
    panel->addChild(m_pTip_Sprite[tab], 0);
}

void Scene_CHAR_Buy::Build_Inten_Highlights() {
    const float w = Win().width, h = Win().height;
    engine::Layer* panel = m_pContent_Layer[Card_Rules::TAB_INTEN];
    auto put = [&](engine::Sprite* s, float x, bool shown, engine::Action* action) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(x * w, 0.788f * h);
        s->setVisible(shown);
        s->runAction(action);
        panel->addChild(s, 1);
        return s;
    };
    // The target's glow and tip start visible and the material's hidden, so the player is led to
    // choose the target first. Glow and tip of one slot share the same centre.
    m_pInten_Target_Glow = put(Cell("UI_Cha_Select01(236x169).png", 0, 0, 236, 169), 0.315f, true, Blink());
    m_pInten_Target_Tip = put(Cell("UI_Cha_Text_Tip(178x44).png", 0, 0, 178, 44), 0.315f, true,
                              Pulse(m_fScale_X, m_fScale_Y, 0.99f, 0.4f, 1.01f, 0.3f));
    m_pInten_Material_Glow = put(Cell("UI_Cha_Select01(170x169).png", 0, 0, 170, 169), 0.75f, false, Blink());
    m_pInten_Material_Tip = put(Cell("UI_Cha_Text_Tip(178x44).png", 0, 44, 178, 44), 0.75f, false,
                                Pulse(m_fScale_X, m_fScale_Y, 0.99f, 0.4f, 1.01f, 0.3f));
}

void Scene_CHAR_Buy::Build_Count_Label() {
    m_pBag_Count_Label = Text("", 20, kBlack);
    // Anchored at the right edge, so longer numbers grow to the left and the end of the text stays
    // at 0.93 of the width.
    m_pBag_Count_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    m_pBag_Count_Label->setScaleX(m_fScale_X);
    m_pBag_Count_Label->setScaleY(m_fScale_Y);
    m_pBag_Count_Label->setPosition(0.93f * Win().width, 0.55f * Win().height);
    addChild(m_pBag_Count_Label, kFrame_Z);
    Show_Count_Label();
}

// Formats text 9 with the current card count and the capacity, so it has to be called again after
// either changes. The capacity is the full g_Info.m_CHAR_Slot, not the number of places in whole
// rows. Without a label nothing is shown.
void Scene_CHAR_Buy::Show_Count_Label() {
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 9, Own_Cards::Count(), g_Info.m_CHAR_Slot);
    if (m_pBag_Count_Label) m_pBag_Count_Label->setString(text);
}

void Scene_CHAR_Buy::Build_Main_Menu() {
    struct Button {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_CHAR_Buy::*callback)(engine::Ref*);
        engine::MenuItem** out;
    };
    // One row per button: picture, cell, position as window fractions, handler, and the member
    // that receives the item. The loop writes through out, which is how m_pBtn_Add_Slot is set
    // before the switch test below uses it.
    const Button buttons[] = {
        {"Btn_x(60x60).png", {0, 0, 60, 60}, {0.91f, 0.95f}, &Scene_CHAR_Buy::Callback_Back, &m_pBtn_Back},
        {"UI_Cha_Btn_Cardback(64x64).png", {0, 0, 64, 64}, {0.145f, 0.631f}, &Scene_CHAR_Buy::Callback_CHAR_Info,
         &m_pBtn_Card_Back},
        {"UI_Cha_Btn_Addcard(198x63).png", {0, 0, 198, 63}, {0.715f, 0.057f}, &Scene_CHAR_Buy::Callback_CHAR_Buy,
         &m_pBtn_Card_Shop},
        {"UI_Cha_Btn_Addcard(198x63).png", {0, 63, 198, 63}, {0.28f, 0.057f}, &Scene_CHAR_Buy::Callback_Add_Slot,
         &m_pBtn_Add_Slot},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const Button& b : buttons) {
        *b.out = build.Button(b.picture, b.cell, b.at, this, b.callback);
        items.push_back(*b.out);
    }
    // Hidden and disabled rather than left out, so the member stays valid for other code.
    if (g_Info.m_bSwitch[7] == 0) {
        m_pBtn_Add_Slot->setVisible(false);
        m_pBtn_Add_Slot->setEnabled(false);
    }
    m_pMenu_Main = build.Menu(this, kFrame_Z, items);
}

// ===========================================================================
// input and the ways out
// ===========================================================================

void Scene_CHAR_Buy::Self_Run(bool on) {
    // The bag stays off under any open popup and a tutorial page.
    if (on && Modal_Open()) on = false;
    // Since an open popup turns on into off, a popup has to be closed before Self_Run(true) can
    // give the input back. Menus not yet built are skipped.
    if (m_pMenu_Main) m_pMenu_Main->setEnabled(on);
    m_bTouch_Enable = on ? 1 : 0;
    for (Menu_Ex* menu : {m_pMenu_Save, m_pMenu_Inten, m_pMenu_Combi})
        if (menu) menu->setEnabled(on);
}

void Scene_CHAR_Buy::Self_Clean() {
    // What a running request would still show here is dropped from now on.
    m_Net.Leave();
    // Undoes the Attach_Alarms of init, so the alarm boxes do not go on referring to a screen that
    // is being left.
    Screen_Util::Detach_Alarms(this);
}

void Scene_CHAR_Buy::keyMenuClicked() {}

// The back key takes the same way as the back button. It passes no sender, so Callback_Back must
// not use its argument.
void Scene_CHAR_Buy::keyBackClicked() { Callback_Back(nullptr); }

// Input goes off first, then requests and alarms are let go, and the scene change comes last,
// since this screen must not be relied on after it. A negative scene goes back, as Callback_Back
// asks with -1; otherwise it moves to that scene, such as 8 from Callback_CHAR_Buy.
void Scene_CHAR_Buy::Leave_To(int scene) {
    Self_Run(false);
    Self_Clean();
    if (scene < 0) {
        Info::Back_Scene(7);
    } else {
        Info::Move_Scene(7, scene);
    }
}

void Scene_CHAR_Buy::Callback_Back(engine::Ref*) {
    Play(kClick);
    Leave_To(-1);
}

void Scene_CHAR_Buy::Callback_CHAR_Buy(engine::Ref*) {
    Play(kClick);
    Leave_To(8);
}

// Forwards without playing the click itself, as Callback_CHAR_Buy already does; otherwise it would
// sound twice.
void Scene_CHAR_Buy::Callback_Book(engine::Ref* sender) { Callback_CHAR_Buy(sender); }

// Kept for the buttons the screen once had; nothing binds them.
void Scene_CHAR_Buy::Callback_Content_1_Inten_Max(engine::Ref*) {}
void Scene_CHAR_Buy::Callback_Content_1_Inten_Minus(engine::Ref*) {}
void Scene_CHAR_Buy::Callback_Content_1_Inten_Plus(engine::Ref*) {}
void Scene_CHAR_Buy::Callback_List(engine::Ref*) {}
void Scene_CHAR_Buy::Callback_CHAR_Info_BG_End() {}
void Scene_CHAR_Buy::Make_CHAR_Bonus(int, int) {}
