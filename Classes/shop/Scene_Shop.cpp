/*
 * Runs the shop screen: three tabs of products, the popups that confirm and report a purchase, and
 * the requests that carry it out. A tap opens a confirmation, its OK closes the popup and reaches
 * Start_Request, which copies the data to send into m_Send and starts a thread. The thread writes
 * the server's balances to g_Info and leaves its outcome in atomics, which updateTime_Process
 * polls on the GL thread to open a result popup or give the input back. Self_Run switches the
 * input off meanwhile; a popup must be hidden before Self_Run(true) has any effect.
 */
#include "Scene_Shop.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Jewel_Charge_Request.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Popup_Kit.h"
#include "Net_Info_Rank.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "RankInfo.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Shop_Java_Entry.h"
#include "Shoplist.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace {

const char* const kTag = "Scene_Shop";
const char* const kClick = "SOUND_UI_Click.wav";
// The dimmer at 9 lies just under the popups at 10, so an open popup stays bright. The token error
// at 100 covers the other popups too.
const int kPopup_Z = 10;
const int kToken_Error_Z = 100;
const int kDim_Z = 9;
const int kPrice_Page_Z = 10;
// Tab centres as fractions of the window width, in the order of the tab numbers.
const float kTab_X[Scene_Shop::TAB_COUNT] = {0.22f, 0.46f, 0.70f};

// The running shop (GL thread): set by init, cleared when the shop is left or freed.
Scene_Shop* s_pRunning = nullptr;

// Cells of "Btn_Shop_01(127x169).png" for the coin and the Choco rows.
const int kMoney_Cells[Scene_Shop::ROWS][2] = {{254, 169}, {381, 169}, {0, 338}, {127, 338}, {254, 338}, {381, 338}};
// Both tables cut one picture of four columns: the Choco rows take its first six cells, the coin
// rows go on from the seventh, at (254, 169).
const int kChoco_Cells[Scene_Shop::ROWS][2] = {{0, 0}, {127, 0}, {254, 0}, {381, 0}, {0, 169}, {127, 169}};
// Cells of "Btn_Shop_03(127x169).png" for the price page.
const int kPage_Cells[Scene_Shop::ROWS][2] = {{0, 0}, {127, 0}, {254, 0}, {0, 169}, {127, 169}, {254, 169}};

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// May be called before the loading alarm exists; then nothing happens.
void Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

// The tag of a product button, or -1 when it names no row.
int Row_Of(engine::Ref* sender) {
    // The cast relies on the sender being a node, as menu items are. The range check lets callers
    // index the price tables with the result once they have refused -1.
    const int row = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    return (row >= 0 && row < Scene_Shop::ROWS) ? row : -1;
}

// A product layer's row position: three buttons a line, two lines.
engine::Point Row_Position(int row, float y0, float sx, float sy) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    return engine::Point(0.218f * win.width + (row % 3) * 135.f * sx, y0 * win.height - (row / 3) * 190.f * sy);
}

// Product `row` of a page: its button of a 127 x 169 cell (tag row, for the
// caller's menu) and, added to page, its price under it in white.
engine::MenuItem* Product(engine::Node* page, int row, const char* picture, const int cell[2], const char* price,
                          float sx, float sy, const engine::MenuItem::Callback& callback) {
    // The button is returned without a parent, so the caller has to put it into a menu. The tag is
    // what Row_Of reads back when the button is tapped.
    engine::MenuItem* item = Menu_Builder(sx, sy).Button(picture, engine::Rect(cell[0], cell[1], 127, 169), callback);
    item->setTag(row);
    item->setPosition(Row_Position(row, 0.62f, sx, sy));
    engine::Label* label = engine::Label::create(price, "Arial", 22);
    label->setColor(engine::Color3B(255, 255, 255));
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setScaleX(sx);
    label->setScaleY(sy);
    // The same grid with a lower start keeps the price under its button in each row: 0.62 - 0.54 =
    // 0.08 of the height, 64 units on a window 800 high.
    label->setPosition(Row_Position(row, 0.54f, sx, sy));
    page->addChild(label, 2);
    return item;
}

// The player's own row of the friend list (at the player's position), or null.
const Net_Info_Rank* Own_Row() { return g_Info.m_Friend_List.Get_INFO(g_Info.m_My_Friend_Index); }

}  // namespace


// ===========================================================================
// init
// ===========================================================================

Scene_Shop* Scene_Shop::create() { return engine::createObject<Scene_Shop>(); }

engine::Scene* Scene_Shop::scene() { return Screen_Util::Scene_With(create()); }

Scene_Shop::Scene_Shop() : m_Net(this) {}

Scene_Shop::~Scene_Shop() {
    // The comparison matters when another shop has already been created: freeing this one must not
    // clear the pointer to the newer one.
    if (s_pRunning == this) s_pRunning = nullptr;
}

Scene_Shop* Scene_Shop::Running() { return s_pRunning; }

bool Scene_Shop::init() {
    QV_LOGD(kTag, "Scene_Shop::init");
    if (!Scene_Base::init()) return false;
    // Set before anything is built, so Running() already returns this shop while init is still at
    // work.
    s_pRunning = this;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size& win = engine::Director::instance().getWinSize();
    // The layout is drawn for 480 x 800 and each axis is stretched on its own: a 720 x 1280 window
    // gives 1.5 and 1.6.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    m_bShop_Active = true;
    m_Pending_Payment = 0;

    Build_Background();
    m_Tab = -1;
    m_Selected_Row = 0;
    // The tabs, layers and menus have to exist before Set_Tab below, which skips null pointers and
    // would leave a later one in its unselected or default state. Build_Gift_View also needs the
    // tab sprites, since it hides them.
    Build_Tabs();
    Build_Product_Layer(TAB_MONEY, kMoney_Cells, g_Info.m_Shop_Money_Price, &Scene_Shop::Callback_List_Money);
    Build_Jewel_Layer();
    Build_Product_Layer(TAB_CHOCO, kChoco_Cells, g_Info.m_Shop_Choco_Price, &Scene_Shop::Callback_List_Choco);
    int tab = g_Scene_Shop_Tab;
    if (tab < 0 || tab >= TAB_COUNT) {
        // One tab is always selected: an opener's stray value opens the first.
        QV_LOGE(kTag, "Scene_Shop::init: tab %d does not exist, the coin tab opens", tab);
        tab = TAB_MONEY;
    }
    Set_Tab(tab);
    Build_Back_Button();
    Build_Popups();
    // The opener passes the friend's play index through a global. It is taken over here and reset
    // below, so the next shop does not open as a gift shop by accident.
    m_Present = g_Scene_Shop_Present;
    if (m_Present >= 0) Build_Gift_View();
    g_Scene_Shop_Present = -1;

    Screen_Util::Attach_Alarms(this);
    // From here on the outcomes left by the request threads are picked up once a frame. The popups
    // this may open were built above.
    schedule(&Scene_Shop::updateTime_Process);
    return true;
}

void Scene_Shop::Build_Background() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    Screen_Place::Put(this, Cell("UI_Sub_Bg(480x800).png", 0, 0, 480, 800), 0.5f, 0.5f, 0);

    // The hero banner runs its six frames forever.
    engine::Sprite* hero = engine::Sprite::create("UI_Image_Kettlowe(205x81).png");
    std::vector<engine::SpriteFrame*> frames;
    // Frame i starts at y = 82 * i, so the last one starts at 410. At 0.1 seconds a frame the
    // banner repeats after 0.6 seconds.
    for (int i = 0; i < 6; ++i) frames.push_back(engine::SpriteFrame::create("UI_Image_Kettlowe(206x82).png", engine::Rect(0, 82.f * i, 206, 82)));
    hero->runAction(engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f))));
    Screen_Place::Put(this, hero, 0.5f, 0.905f, 0);
    Screen_Place::Put(this, Cell("UI_Sub_Title(256x28).png", 0, 28, 256, 28), 0.32f, 0.82f, 0);
}

void Scene_Shop::Build_Tabs() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    for (int c = 0; c < TAB_COUNT; ++c) {
        // Each tab starts with its unselected cell, the odd one of its pair: tab 1 takes y = 36 *
        // 3 = 108. Set_Tab then swaps in the selected cell of the tab that opens.
        m_pTab_Sprite[c] = Cell("UI_Shop_Tab(117x36).png", 0, 36.f * (2 * c + 1), 117, 36);
        m_pTab_Sprite[c]->setScaleX(m_fScale_X);
        m_pTab_Sprite[c]->setScaleY(m_fScale_Y);
        m_pTab_Sprite[c]->setPosition(kTab_X[c] * win.width, 0.766f * win.height);
        addChild(m_pTab_Sprite[c], 2);
    }
}

// Serves the coin and the Choco tab, which differ in cells, prices and handler. prices must hold
// ROWS values; they are turned into text here, so a later change of the table does not reach the
// labels.
void Scene_Shop::Build_Product_Layer(int tab, const int cells[ROWS][2], const int* prices, void (Scene_Shop::*callback)(engine::Ref*)) {
    engine::Layer* layer = engine::Layer::create();
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < ROWS; ++i) {
        char price[16];
        std::snprintf(price, sizeof price, "%d", prices[i]);
        // The member pointer is wrapped in a lambda because Product takes a plain callback. It
        // captures this, so the button must not outlive the shop; as a child of the shop's layer
        // it goes with it.
        m_pProduct[tab][i] = Product(layer, i, "Btn_Shop_01(127x169).png", cells[i], price, m_fScale_X, m_fScale_Y,
                                     [this, callback](engine::Ref* s) { (this->*callback)(s); });
        items.push_back(m_pProduct[tab][i]);
    }
    m_pTab_Menu[tab] = Menu_Builder(m_fScale_X, m_fScale_Y).Menu(layer, 1, items);
    m_pTab_Layer[tab] = layer;
    addChild(layer, 1);
}

void Scene_Shop::Build_Jewel_Layer() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Layer* layer = engine::Layer::create();
    m_pTab_Layer[TAB_JEWEL] = layer;
    addChild(layer, 1);
    // The tab's own menu is switched with the tab; it stays empty.
    m_pTab_Menu[TAB_JEWEL] = Menu_Ex::createWithItems({});
    // This menu is created directly and not through Menu_Builder, so its scale is set by hand.
    m_pTab_Menu[TAB_JEWEL]->m_Scale_X = m_fScale_X;
    m_pTab_Menu[TAB_JEWEL]->m_Scale_Y = m_fScale_Y;
    layer->addChild(m_pTab_Menu[TAB_JEWEL], 1);
    // Other client types get a jewel tab with just the empty menu. The payment button and its menu
    // are not created for them, so code that uses those pointers must allow for that.
    if (g_Client_Type != 2 && g_Client_Type != 0) return;

    engine::Sprite* picture = engine::Sprite::create("Btn_Payment(392x358).png");
    picture->setScaleX(m_fScale_X);
    picture->setScaleY(m_fScale_Y);
    picture->setPosition(0.5f * win.width, 0.5f * win.height);
    layer->addChild(picture, 0);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pPayment_Button = build.Button("Btn_Go_Payment(200x56).png", engine::Rect(0, 0, 200, 56),
                                     engine::Point(0.5f, 0.33f), this, &Scene_Shop::Callback_List_Payment);
    m_pPayment_Menu = build.Menu(layer, 1, {m_pPayment_Button});
    // Built, but the shop never offers it.
    m_pPayment_Menu->setEnabled(false);
    // Set_Tab switches the menus in m_pTab_Menu and this one is not among them, so selecting the
    // jewel tab does not bring it back.
    m_pPayment_Menu->setVisible(false);
}

void Scene_Shop::Build_Back_Button() {
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // Kept apart from the tab menus, because Set_Tab(-1) must not touch it; Self_Run switches it
    // itself.
    m_pBack_Menu = build.Menu(this, 2,
                              {build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.9f, 0.83f),
                                            this, &Scene_Shop::Callback_Back)});
}

void Scene_Shop::Build_Popups() {
    // One dimmer is shared by the popups: Open_Popup and Hide_Popup pass it along with the node
    // concerned.
    m_pDim = Screen_Place::Dimmer(this, kDim_Z);

    using Shop_Popup::Button;
    using Shop_Popup::CELL_NO;
    using Shop_Popup::CELL_OK;
    using Shop_Popup::On;
    const float sx = m_fScale_X, sy = m_fScale_Y;
    m_Popup[POP_SHORTAGE] = Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(35), sx, sy,
                                              {Button{CELL_OK, On(this, &Scene_Shop::Callback_Jewel_Shop_Yes)},
                                               Button{CELL_NO, On(this, &Scene_Shop::Callback_Jewel_Shop_No)}});
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    // The zeros only fill the places in the text for now. Product_Tap writes the real price and
    // amount into the label before this popup opens; the Choco confirmation below works the same
    // way.
    g_TEXT.Format_Text(text, sizeof text, 36, 0, 0);
    m_Popup[POP_MONEY_CONFIRM] = Shop_Popup::Build(this, kPopup_Z, text, sx, sy,
                                                   {Button{CELL_OK, On(this, &Scene_Shop::Callback_Money_Yes)},
                                                    Button{CELL_NO, On(this, &Scene_Shop::Callback_Money_No)}});
    m_Popup[POP_MONEY_DONE] =
        Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(37), sx, sy, {Button{CELL_OK, On(this, &Scene_Shop::Callback_Money_Ok)}});
    g_TEXT.Format_Text(text, sizeof text, 38, 0, 0);
    m_Popup[POP_CHOCO_CONFIRM] = Shop_Popup::Build(this, kPopup_Z, text, sx, sy,
                                                   {Button{CELL_OK, On(this, &Scene_Shop::Callback_Choco_Yes)},
                                                    Button{CELL_NO, On(this, &Scene_Shop::Callback_Choco_No)}});
    g_TEXT.Format_Text(text, sizeof text, 39, 0);
    m_Popup[POP_CHOCO_DONE] = Shop_Popup::Build(this, kPopup_Z, text, sx, sy, {Button{CELL_OK, On(this, &Scene_Shop::Callback_Choco_Ok)}});
    // The two jewel popups get their text later: Ask_Order writes the confirmation, and the
    // payment and balance steps write the result.
    m_Popup[POP_JEWEL_CONFIRM] = Shop_Popup::Build(this, kPopup_Z, "", sx, sy,
                                                   {Button{CELL_OK, On(this, &Scene_Shop::Callback_Jewel_Yes)},
                                                    Button{CELL_NO, On(this, &Scene_Shop::Callback_Jewel_No)}});
    m_Popup[POP_JEWEL_DONE] = Shop_Popup::Build(this, kPopup_Z, "", sx, sy, {Button{CELL_OK, On(this, &Scene_Shop::Callback_Jewel_Ok)}});
    m_Popup[POP_AGAIN] = Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(128), sx, sy,
                                           {Button{CELL_OK, On(this, &Scene_Shop::Callback_Again_Please_Close)}});
    m_Popup[POP_TOKEN_ERROR] = Shop_Popup::Build(this, kToken_Error_Z, g_TEXT.Get_Text(177), sx, sy,
                                                 {Button{CELL_OK, On(this, &Scene_Shop::Callback_Token_Error_Yes)}});
}

void Scene_Shop::Build_Gift_View() {
    // m_Present is a play index, not a position in the list, hence the search. If the friend is
    // not found, the gift fields stay as they were and the tabs remain visible.
    const Net_Info_Rank* row = g_Info.m_Friend_List.Find_INFO(m_Present);
    if (!row) {
        QV_LOGE(kTag, "Scene_Shop::init: play index %d is not among the friends, no gift view", m_Present);
        return;
    }
    // Copied now: the friend list may change while the shop is open.
    m_Gift_Play_Index = row->m_Play_Index;
    m_Gift_Group_Index = row->m_Group_Index;
    Copy_Text(m_Gift_Nickname, row->m_Nickname);

    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    engine::Sprite* frame = engine::Sprite::create("Shop_Photo_Bg(112x100).png");
    frame->setScaleX(m_fScale_X);
    frame->setScaleY(m_fScale_Y);
    frame->setPosition(0.16f * w, 0.815f * h);
    addChild(frame, kPopup_Z);

    // The sizeof takes the size from the field itself, so the copy keeps fitting if the field's
    // length changes.
    char pic[sizeof row->m_Pic];
    Copy_Text(pic, row->m_Pic);
    engine::Sprite* head = RankInfo::createDefaultHead(pic);
    head->setAnchorPoint(engine::Point(0.5f, 0.5f));
    head->setScaleX(0.8f * m_fScale_X);
    head->setScaleY(0.8f * m_fScale_Y);
    head->setPosition(0.15f * w, 0.815f * h);
    addChild(head, kPopup_Z);

    engine::Sprite* bubble = engine::Sprite::create("Chat_Plz(82x66).png");
    bubble->setAnchorPoint(engine::Point(0, 0));
    bubble->setScaleX(m_fScale_X);
    bubble->setScaleY(m_fScale_Y);
    bubble->setPosition(0.25f * w, 0.8f * h);
    // ScaleTo sets absolute scales, so the window scale is multiplied in; without it the bubble
    // would shrink or grow to its drawn size. It swells to 105% in 0.3 seconds and falls to 95% in
    // 0.2.
    bubble->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.05f * m_fScale_X, 1.05f * m_fScale_Y),
                                  engine::ScaleTo::create(0.2f, 0.95f * m_fScale_X, 0.95f * m_fScale_Y)})));
    addChild(bubble, kPopup_Z);

    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 40, m_Gift_Nickname);
    m_pGift_Label = engine::Label::create(text, "Arial", 22);
    m_pGift_Label->setColor(engine::Color3B(255, 255, 255));
    m_pGift_Label->setAnchorPoint(engine::Point(0, 0.5f));
    m_pGift_Label->setScaleX(m_fScale_X);
    m_pGift_Label->setScaleY(m_fScale_Y);
    m_pGift_Label->setPosition(0.25f * w, 0.771f * h);
    addChild(m_pGift_Label, kPopup_Z);

    // The opener chose the tab: it cannot be changed here.
    for (engine::Sprite* tab : m_pTab_Sprite) tab->setVisible(false);
}

engine::MenuItem* Scene_Shop::Get_Product(int tab, int row) const {
    // Returns null for a tab or row outside the table. The builders above fill the coin and Choco
    // entries and leave the jewel ones alone.
    if (tab < 0 || tab >= TAB_COUNT || row < 0 || row >= ROWS) return nullptr;
    return m_pProduct[tab][row];
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Shop::updateTime_Process(float) {
    // Replies handed over by the request threads.
    const int done = m_Net_Done_Popup.exchange(-1, std::memory_order_acquire);
    // The exchange empties the slot as it reads it, so one reply opens its popup once. The acquire
    // pairs with the release stores in the Screen steps of the requests, which run on their
    // threads and must leave the popups to this method.
    if (done >= 0 && done < POP_COUNT) Open_Popup(done);
    // If the line above has just opened a popup, Self_Run sees it and keeps the shop off.
    if (m_Net_Input_Back.exchange(0, std::memory_order_acquire) != 0) Self_Run(true);

    if (g_Client_Type != 2) return;
    // A balance waits while another request of the shop runs: its charge must not be lost.
    if (!m_Net.Busy()) {
        int expected = 1;
        // Taking the signal with a compare and exchange clears it only if it is still 1. On
        // failure the call overwrites expected with the value it found, which is why expected is
        // set again before the test for 10.
        if (g_CHK_SIG.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) {
            QV_LOGD(kTag, "JX : g_CHK_SIG = 1 처리함!!");
            int asked = PT_CS_SHOP_JEWEL_CHN;
            // The id matches only after a balance was asked for with this packet type. Clearing it
            // in the same step means one question leads to one charge request at most.
            if (g_CHK_SIG_ID.compare_exchange_strong(asked, 0)) {
                char text[GAME_INFO_TEXT::TEXT_SIZE];
                g_TEXT.Format_Text(text, sizeof text, 130, g_Info.m_Balance);
                // The result text is prepared before the request starts, because the thread later
                // reports just a popup number.
                m_Popup[POP_JEWEL_DONE].m_pLabel->setString(text);
                QV_LOGD(kTag, "JX : g_CHK_SIG = 2 Shop_Jewel_CHN 전송!!");
                Start_Request(PT_CS_SHOP_JEWEL_CHN);
                return;
            }
        }
        expected = 10;
        if (g_CHK_SIG.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) {
            QV_LOGD(kTag, "JX PAYMENT : CHK ERROR!!");
            int asked = PT_CS_SHOP_JEWEL_CHN;
            // Clears the id only if it is the shop's own; another value stays for whoever set it.
            g_CHK_SIG_ID.compare_exchange_strong(asked, 0);
            On_Token_Error();
            return;
        }
    }
    // Reached when no balance signal was handled in this frame, also while a request runs.
    Step_Payment();
}

void Scene_Shop::Step_Payment() {
    // Callback_List_Payment raises m_bItem_Process and m_Pending_Payment together; this waits
    // until the first has gone back to 0. Its acquire load must come before the relaxed read of
    // the result, which has no ordering of its own.
    if (m_Pending_Payment != 1 || g_Info.m_bItem_Process.load(std::memory_order_acquire) != 0) return;
    // Cleared first, so the result is acted on once although this runs in each frame.
    m_Pending_Payment = 0;
    Spinner(false);
    const int result = g_Info.m_Item_Process_Index.load(std::memory_order_relaxed);
    QV_LOGD(kTag, "JX : m_CHK_Billing - %d!!", result);
    // A failed payment gives the shop back. A paid one asks for the balance, and the charge
    // request follows only when that balance arrives. Any other result just stops the spinner.
    if (result == PAYMENT_FAILED)
        Self_Run(true);
    else if (result == PAYMENT_PAID)
        Send_Packet_SHOP_JEWEL_CHN();
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Shop::Set_Tab(int tab) {
    // -1 switches the tab menus off but leaves m_Tab and the visible layer alone. Self_Run(true)
    // can therefore bring back the tab the player was on.
    if (tab == -1) {
        for (Menu_Ex* menu : m_pTab_Menu)
            if (menu) menu->setEnabled(false);
        return;
    }
    if (tab < 0 || tab >= TAB_COUNT) return;
    m_Tab = tab;
    // With tab 1 selected, tab 0 shows the cell at y = 36, tab 1 the one at 72 and tab 2 the one
    // at 180.
    for (int c = 0; c < TAB_COUNT; ++c) {
        const bool on = c == tab;
        m_bTab_Selected[c] = on ? 1 : 0;
        if (m_pTab_Layer[c]) {
            m_pTab_Layer[c]->setVisible(on);
            m_pTab_Layer[c]->setTouchEnabled(on);
        }
        if (m_pTab_Menu[c]) m_pTab_Menu[c]->setEnabled(on);
        // Six cells stacked: selected, then unselected, per tab.
        if (m_pTab_Sprite[c]) m_pTab_Sprite[c]->setTextureRect(engine::Rect(0, 36.f * (2 * c + (on ? 0 : 1)), 117, 36));
    }
}

// The one switch for the shop's input: tab touches, tab menus and the back button. A request to
// turn it on is ignored while a popup is visible, so the end methods hide their popup first and
// call this afterwards.
void Scene_Shop::Self_Run(bool on) {
    // The shop stays off under any open popup.
    if (on && Popup_Open()) on = false;
    m_bShop_Active = on;
    if (on) {
        if (m_pBack_Menu) m_pBack_Menu->setEnabled(true);
        Set_Tab(m_Tab);
    } else {
        Set_Tab(-1);
        if (m_pBack_Menu) m_pBack_Menu->setEnabled(false);
    }
}

void Scene_Shop::ccTouchesBegan(const engine::TouchSet& touches) {
    // Tabs are plain sprites and not menu items, so disabling the menus does not stop them; this
    // flag does. Of several touches the first one counts.
    if (!m_bShop_Active || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    for (int c = 0; c < TAB_COUNT; ++c) {
        engine::Sprite* tab = m_pTab_Sprite[c];
        // The visibility test is what locks the tabs in the gift view, where they are hidden but
        // still there.
        if (tab && tab->isVisible() && tab->boundingBox().containsPoint(p)) {
            Set_Tab(c);
            Play(kClick);
            return;
        }
    }
}

void Scene_Shop::Self_Clean() {
    // What a request would still show here is dropped from now on.
    if (s_pRunning == this) s_pRunning = nullptr;
    // The shop is told to leave its request before the alarms are detached. With Running() already
    // null, a late Pay_Call_Back finds no shop to change.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// A retry goes through Start_Request again and so takes fresh copies of the data to send. A
// purchase whose reply was already handled is refused there by the guard, so it cannot be paid
// twice by retrying.
void Scene_Shop::Result_Alarm_Box(int packetType, int action) {
    Spinner(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        Start_Request(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

void Scene_Shop::Leave() {
    // Cleaning up comes before the scene change, while this object is certain to exist.
    Self_Clean();
    Info::Back_Scene(6);
}

void Scene_Shop::Callback_Back(engine::Ref*) {
    Play(kClick);
    Leave();
}

void Scene_Shop::keyBackClicked() { Callback_Back(nullptr); }

void Scene_Shop::Open_Popup(int popup) {
    // Turned off before the popup shows, so no product or tab can be tapped behind it.
    Self_Run(false);
    Popup_Kit::Open(m_pDim, m_Popup[popup].m_pNode);
}

void Scene_Shop::Close_Popup(int popup, void (Scene_Shop::*end)()) {
    Play(kClick);
    // The end method is handed over as a callback and does the rest: it hides the popup and
    // decides whether the shop gets its input back. A popup closed without such an end would leave
    // the shop off.
    Popup_Kit::Close(m_Popup[popup].m_pNode, [this, end] { (this->*end)(); });
}

void Scene_Shop::Hide_Popup(int popup) { Popup_Kit::Hide(m_pDim, m_Popup[popup].m_pNode); }

// Visibility is the only record of an open popup; no separate flag has to be kept in step with it.
bool Scene_Shop::Popup_Open() const {
    for (const Shop_Popup::Popup& p : m_Popup)
        if (p.m_pNode && p.m_pNode->isVisible()) return true;
    return false;
}

void Scene_Shop::Product_Tap(engine::Ref* sender, bool choco) {
    const char* name = choco ? "Callback_List_Choco" : "Callback_List_Money";
    const int tag = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    if (tag == 1 || tag == 2)
        QV_LOGD(kTag, "%s -> 메세지: %d", name, tag);
    else
        QV_LOGD(kTag, "%s -> 메세지: AA", name);
    Play(kClick);
    const int row = Row_Of(sender);
    if (row < 0) return;
    const int price = choco ? g_Info.m_Shop_Choco_Price[row] : g_Info.m_Shop_Money_Price[row];
    // Having exactly the price is enough: 30 against a price of 30 goes on to the confirmation, 29
    // opens the shortage popup. The selected row is still the old one in that case.
    if (g_Info.Get_Star() < price) {
        On_Box_Shop_Jewel();
        return;
    }
    // Remembered across the popup: Buy_End builds the result text from this row and Start_Request
    // copies it into the request.
    m_Selected_Row = row;
    const int popup = choco ? POP_CHOCO_CONFIRM : POP_MONEY_CONFIRM;
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, choco ? 42 : 41, price, choco ? g_Info.m_Shop_Choco[row] : g_Info.m_Shop_Money[row]);
    m_Popup[popup].m_pLabel->setString(text);
    Open_Popup(popup);
}

void Scene_Shop::Callback_List_Money(engine::Ref* sender) { Product_Tap(sender, false); }
void Scene_Shop::Callback_List_Choco(engine::Ref* sender) { Product_Tap(sender, true); }

void Scene_Shop::On_Box_Shop_Jewel() { Open_Popup(POP_SHORTAGE); }

void Scene_Shop::On_Box_Again_Please() {
    // The spinner is stopped here because this popup can follow an operation that started it.
    Spinner(false);
    Open_Popup(POP_AGAIN);
}

void Scene_Shop::On_Token_Error() {
    Spinner(false);
    Open_Popup(POP_TOKEN_ERROR);
}

void Scene_Shop::Callback_Jewel_Shop_Yes(engine::Ref*) { Close_Popup(POP_SHORTAGE, &Scene_Shop::Callback_Jewel_Shop_Yes_End); }
void Scene_Shop::Callback_Jewel_Shop_Yes_End() {
    Hide_Popup(POP_SHORTAGE);
    Self_Run(true);
    // Self_Run brings back the tab the player came from, and this call then replaces it with the
    // jewel tab.
    Set_Tab(TAB_JEWEL);
}

void Scene_Shop::Callback_Jewel_Shop_No(engine::Ref*) { Close_Popup(POP_SHORTAGE, &Scene_Shop::Callback_Jewel_Shop_No_End); }
void Scene_Shop::Callback_Jewel_Shop_No_End() {
    Hide_Popup(POP_SHORTAGE);
    Self_Run(true);
}

void Scene_Shop::Buy_End(bool choco) {
    const int popup = choco ? POP_CHOCO_CONFIRM : POP_MONEY_CONFIRM;
    Hide_Popup(popup);
    // A confirmed purchase reopens the guard. It has to happen before Start_Request, which refuses
    // to send while the guard is above 0.
    m_Net_Done_Guard.store(0);
    const int row = m_Selected_Row;
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, choco ? 44 : 43, choco ? g_Info.m_Shop_Choco[row] : g_Info.m_Shop_Money[row]);
    // Written now, on the GL thread, while the row is known. The text is seen only if the server
    // accepts; after a refusal this popup is not opened.
    m_Popup[choco ? POP_CHOCO_DONE : POP_MONEY_DONE].m_pLabel->setString(text);
    Start_Request(choco ? PT_CS_SHOP_CHOCO : PT_CS_SHOP_MONEY);
}

void Scene_Shop::Callback_Money_Yes(engine::Ref*) { Close_Popup(POP_MONEY_CONFIRM, &Scene_Shop::Callback_Money_Yes_End); }
void Scene_Shop::Callback_Money_Yes_End() { Buy_End(false); }
void Scene_Shop::Callback_Choco_Yes(engine::Ref*) { Close_Popup(POP_CHOCO_CONFIRM, &Scene_Shop::Callback_Choco_Yes_End); }
void Scene_Shop::Callback_Choco_Yes_End() { Buy_End(true); }

// The cancel and OK ends only give the shop back.
#define QV_SHOP_CLOSE_END(name, popup)                                              \
    void Scene_Shop::name(engine::Ref*) { Close_Popup(popup, &Scene_Shop::name##_End); } \
    void Scene_Shop::name##_End() {                                                 \
        Hide_Popup(popup);                                                          \
        Self_Run(true);                                                             \
    }
// Each line defines two methods: the first gives Callback_Money_No, which starts the closing, and
// Callback_Money_No_End, which hides the popup and frees the input. Both names must be declared in
// the class.
QV_SHOP_CLOSE_END(Callback_Money_No, POP_MONEY_CONFIRM)
QV_SHOP_CLOSE_END(Callback_Money_Ok, POP_MONEY_DONE)
QV_SHOP_CLOSE_END(Callback_Choco_No, POP_CHOCO_CONFIRM)
QV_SHOP_CLOSE_END(Callback_Choco_Ok, POP_CHOCO_DONE)
QV_SHOP_CLOSE_END(Callback_Jewel_No, POP_JEWEL_CONFIRM)
QV_SHOP_CLOSE_END(Callback_Jewel_Ok, POP_JEWEL_DONE)
QV_SHOP_CLOSE_END(Callback_Again_Please_Close, POP_AGAIN)
#undef QV_SHOP_CLOSE_END

void Scene_Shop::Callback_Jewel_Yes(engine::Ref*) { Close_Popup(POP_JEWEL_CONFIRM, &Scene_Shop::Callback_Jewel_Yes_End); }
void Scene_Shop::Callback_Jewel_Yes_End() {
    Hide_Popup(POP_JEWEL_CONFIRM);
    Spinner(true);
    // Reopens the guard, without which Start_Request and NET_SHOP_JEWEL would turn down a jewel
    // request after an earlier reply.
    m_Net_Done_Guard.store(0);
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 130, g_Info.m_Shop_Jewel[m_Selected_Row]);
    m_Popup[POP_JEWEL_DONE].m_pLabel->setString(text);
}

void Scene_Shop::Callback_Token_Error_Yes(engine::Ref*) { Close_Popup(POP_TOKEN_ERROR, &Scene_Shop::Callback_Token_Error_Yes_End); }
void Scene_Shop::Callback_Token_Error_Yes_End() {
    Hide_Popup(POP_TOKEN_ERROR);
    // The logout applies to client type 2 alone. The shop's input is not given back here, since
    // Give_Up takes over from this point.
    if (g_Client_Type == 2) mirelLOGOUT();
    Util_Alarm_Box::Give_Up(this);
}

// ===========================================================================
// payments
// ===========================================================================

void Scene_Shop::Callback_List_Payment(engine::Ref*) {
    if (g_Client_Type != 2) return;
    // Raised before Orbelco_Payment is called: set afterwards, it could overwrite a result that
    // arrived during the call, and Step_Payment would wait forever.
    g_Info.m_bItem_Process.store(1, std::memory_order_release);
    m_Pending_Payment = 1;
    Orbelco_Payment();
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 130, g_Info.m_Shop_Jewel[m_Selected_Row]);
    m_Popup[POP_JEWEL_DONE].m_pLabel->setString(text);
}

void Scene_Shop::Send_Packet_SHOP_JEWEL_CHN() {
    // A signal other than 0 is an answer not yet handled, so no new question is asked on top of
    // it.
    if (g_CHK_SIG.load(std::memory_order_acquire) != 0) return;
    // Stored before the question goes out, so updateTime_Process recognises the answer however
    // soon it comes.
    g_CHK_SIG_ID.store(PT_CS_SHOP_JEWEL_CHN);
    OrbelcoGetBalace();
}

void Scene_Shop::Pay_Call_Back(int code) {
    // Code 1 has the payment checked by the server and leaves the input as it is. Other codes give
    // it back, provided a shop is still running.
    if (code == 1) {
        Shoplist::shareSingle()->askServer(info_PlatFormName, "checkPay", g_Info.m_Play_Index, 0);
        return;
    }
    if (Scene_Shop* shop = Running()) shop->Self_Run(true);
}

void Scene_Shop::Leave_After_Payment() {
    Self_Run(true);
    Leave();
}

// ===========================================================================
// the jewel price page
// ===========================================================================

engine::Layer* Scene_Shop::Get_Price_Page() const { return m_pPrice_Page; }

void Scene_Shop::Callback_changePay1(engine::Ref*) {
    // One page at a time: a second one replaces the first.
    if (m_pPrice_Page) m_pPrice_Page->removeFromParent();
    engine::Layer* page = engine::Layer::create();
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < ROWS; ++i) {
        char price[32];
        // Two decimals are shown even for whole prices, so 6 appears as "6.00". The buffer is cut
        // off, not overrun, by a very long number.
        std::snprintf(price, sizeof price, "%.02f", static_cast<double>(g_Info.m_fShop_Jewel_Price_2[i]));
        items.push_back(Product(page, i, "Btn_Shop_03(127x169).png", kPage_Cells[i], price, m_fScale_X, m_fScale_Y,
                                [this](engine::Ref* s) { Callback_List_Jewel2(s); }));
    }
    // The extra button appears only when a second payment platform is named. Tapping it removes
    // this page again.
    if (!info_PayPlat.empty()) {
        const engine::Size& win = engine::Director::instance().getWinSize();
        auto image = [] { return engine::Sprite::create("Btn_shopOther.png"); };
        engine::MenuItem* other = engine::MenuItem::create(image(), image(), image(), this, &Scene_Shop::Callback_changePay2);
        other->setScaleX(m_fScale_X);
        other->setScaleY(m_fScale_Y);
        // On an 800 high window this is 496 - 316.67 = 179.33, below the second product line at
        // 306.
        other->setPosition(0.5f * win.width, 0.62f * win.height - 316.67f * m_fScale_Y);
        items.push_back(other);
    }
    Menu_Builder(m_fScale_X, m_fScale_Y).Menu(page, 1, items);
    m_pPrice_Page = page;
    // As a child of the jewel layer the page is shown and hidden with that tab.
    m_pTab_Layer[TAB_JEWEL]->addChild(page, kPrice_Page_Z);
}

void Scene_Shop::Callback_changePay2(engine::Ref*) {
    if (!m_pPrice_Page) return;
    m_pPrice_Page->removeFromParent();
    // The parent held the page, so the pointer is cleared with the removal. Otherwise the next
    // Callback_changePay1 would try to remove a page that is gone.
    m_pPrice_Page = nullptr;
}

// second selects the platform, the product ids and the jewel amounts together. They belong to one
// price list, and mixing them would show one amount and order another. No balance is compared,
// unlike in Product_Tap.
void Scene_Shop::Ask_Order(engine::Ref* sender, bool second) {
    const int row = Row_Of(sender);
    QV_LOGD(kTag, second ? "Scene_Shop::Callback_List_Jewel2: tag = %d" : "Scene_Shop::Callback_List_Jewel: tag = %d",
            sender ? static_cast<engine::Node*>(sender)->getTag() : -1);
    Play(kClick);
    if (row < 0) return;
    m_Selected_Row = row;
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 129, second ? g_Info.m_Shop_Jewel_2[row] : g_Info.m_Shop_Jewel[row]);
    m_Popup[POP_JEWEL_CONFIRM].m_pLabel->setString(text);
    // The shop is off while the order is being asked for; Pay_Call_Back is one way it comes back
    // on.
    Self_Run(false);
    Shoplist::shareSingle()->askServer(second ? info_PayPlat : info_PlatFormName, "getOrder", g_Info.m_Play_Index,
                                       second ? g_Info.m_Shop_Jewel_Product_ID_2[row] : g_Info.m_Shop_Jewel_Product_ID[row], row);
}

void Scene_Shop::Callback_List_Jewel(engine::Ref* sender) { Ask_Order(sender, false); }
void Scene_Shop::Callback_List_Jewel2(engine::Ref* sender) { Ask_Order(sender, true); }

// ===========================================================================
// requests
// ===========================================================================

bool Scene_Shop::Start_Request(int packetType) {
    // Returns true only if a thread was started. An unknown packet type leaves before anything is
    // changed, so the shop keeps its input state.
    void* (*fn)(void*) = nullptr;
    switch (packetType) {
    case PT_CS_SHOP_MONEY: fn = &Scene_Shop::do_Socket_Scene_Shop_Money; break;
    case PT_CS_SHOP_CHOCO: fn = &Scene_Shop::do_Socket_Scene_Shop_Choco; break;
    case PT_CS_SHOP_JEWEL: fn = &Scene_Shop::do_Socket_Scene_Shop_Jewel; break;
    case PT_CS_SHOP_JEWEL_CHK: fn = &Scene_Shop::do_Socket_Scene_Shop_Jewel_CHK; break;
    case PT_CS_SHOP_JEWEL_CHN: fn = &Scene_Shop::do_Socket_Scene_Shop_Jewel_CHN; break;
    default: return false;
    }
    // Once a reply was handled, only a new confirmation sends again: nothing changes.
    const bool guarded = packetType == PT_CS_SHOP_MONEY || packetType == PT_CS_SHOP_CHOCO || packetType == PT_CS_SHOP_JEWEL;
    // The charge and check requests are not held back by this guard, as they do not start from a
    // confirmation popup.
    if (guarded && m_Net_Done_Guard.load() > 0) {
        QV_LOGD(kTag, "request %d already answered: not sent again", packetType);
        return false;
    }
    Self_Run(false);
    // The running request gives the input back when it ends.
    if (m_Net.Busy()) {
        QV_LOGW(kTag, "request %d not started: another one of the shop runs", packetType);
        return false;
    }
    // What goes out is taken here: the thread reads nothing the GL thread changes.
    m_Send.row = m_Selected_Row;
    m_Send.friend_play = m_Gift_Play_Index;
    // Without a gift receiver the group is sent as -1, whatever m_Gift_Group_Index holds.
    m_Send.friend_group = m_Gift_Play_Index >= 0 ? m_Gift_Group_Index : -1;
    const Net_Info_Rank* me = Own_Row();
    // The length is limited to one less than the field, so a field without a terminator is not
    // read past its end: from 32 bytes at most 31 are taken. If the player has no row of their
    // own, the text is empty.
    m_Send.open_id = me ? std::string(me->m_Open_ID, strnlen(me->m_Open_ID, sizeof me->m_Open_ID - 1)) : std::string();
    m_Send.nickname = me ? std::string(me->m_Nickname, strnlen(me->m_Nickname, sizeof me->m_Nickname - 1)) : std::string();
    Shop_Receipt_Copy(m_Send.receipt, m_Send.signature);
    // m_Send must be complete at this point, because the new thread may read it at once.
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "request %d not started", packetType);
    // No thread will report back in this case, so the input is returned here.
    Self_Run(true);
    return false;
}

// The thread entry is static because it must be a plain function taking void*. The request runs to
// its end while the arguments are worked out, then Net_Thread_End gets the outcome; self is not
// used after that. The four entries below work the same way.
void* Scene_Shop::do_Socket_Scene_Shop_Money(void* arg) {
    auto* self = static_cast<Scene_Shop*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_MONEY(), PT_CS_SHOP_MONEY);
    return nullptr;
}

void* Scene_Shop::do_Socket_Scene_Shop_Choco(void* arg) {
    auto* self = static_cast<Scene_Shop*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_CHOCO(), PT_CS_SHOP_CHOCO);
    return nullptr;
}

void* Scene_Shop::do_Socket_Scene_Shop_Jewel(void* arg) {
    auto* self = static_cast<Scene_Shop*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_JEWEL(), PT_CS_SHOP_JEWEL);
    return nullptr;
}

void* Scene_Shop::do_Socket_Scene_Shop_Jewel_CHK(void* arg) {
    auto* self = static_cast<Scene_Shop*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_JEWEL_CHK(), PT_CS_SHOP_JEWEL_CHK);
    return nullptr;
}

void* Scene_Shop::do_Socket_Scene_Shop_Jewel_CHN(void* arg) {
    auto* self = static_cast<Scene_Shop*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_JEWEL_CHN(), PT_CS_SHOP_JEWEL_CHN);
    return nullptr;
}

int Scene_Shop::NET_SHOP_MONEY() { return Net_Exchange(false); }
int Scene_Shop::NET_SHOP_CHOCO() { return Net_Exchange(true); }

int Scene_Shop::Net_Exchange(bool choco) {
    // Once a reply was handled, only a new confirmation sends again.
    if (m_Net_Done_Guard.load() > 0) return 0;
    // The reply is read into locals first, so g_Info changes only in the Commit step and not
    // halfway through reading.
    struct {
        int balance = 0, star = 0;
    } t;
    Net_Request req(choco ? PT_CS_SHOP_CHOCO : PT_CS_SHOP_MONEY, choco ? "PT_CS_SHOP_CHOCO" : "PT_CS_SHOP_MONEY", &m_Net);
    // The order and types of these values are the packet's layout and must stay as the server
    // expects them. The row comes from m_Send because m_Selected_Row belongs to the GL thread.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Send.row;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { r >> t.balance >> t.star; })
        .Commit([&](const Net_Reply&) {
            // The server's balances, also after a refusal.
            engine::printPacketLine(choco ? "받은 메세지 -----> (Choco -> %d : Jewel -> %d)\n" : "받은 메세지 -----> (Money -> %d : Jewel -> %d)\n",
                                    t.balance, t.star);
            if (choco) {
                // The Choco clock has a writer on the timer thread.
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                // Only the Choco balance is written under the table mutex, and the lock ends with
                // this block, before Set_Star.
                g_Info.Set_Choco(t.balance);
            } else {
                g_Info.Set_Money(t.balance);
            }
            g_Info.Set_Star(t.star);
        })
        .Screen([&](const Net_Reply& r) {
            // Set for a refusal too: the server has answered, so a retry must not send the
            // purchase again. It comes before the release stores, so whoever sees the outcome also
            // sees the guard.
            m_Net_Done_Guard.store(1);
            // One of the two signals is raised, never both: result 0 opens the success popup,
            // anything else just frees the input.
            if (r.Result() == 0)
                m_Net_Done_Popup.store(choco ? POP_CHOCO_DONE : POP_MONEY_DONE, std::memory_order_release);
            else
                m_Net_Input_Back.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Shop::NET_SHOP_JEWEL() {
    if (m_Net_Done_Guard.load() > 0) return 0;
    struct {
        int target = 0, star = 0;
    } t;
    Net_Request req(PT_CS_SHOP_JEWEL, "PT_CS_SHOP_JEWEL", &m_Net);
    // The casts decide the type given to the stream, and without them the literals would go out as
    // int. The texts and the friend's numbers are the copies made in Start_Request, so a change on
    // the GL thread cannot reach them.
    req << static_cast<unsigned short>(2) << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Send.friend_play
        << m_Send.friend_group << m_Send.open_id.c_str() << static_cast<unsigned char>(2) << m_Send.row
        << m_Send.receipt.c_str() << m_Send.signature.c_str() << m_Send.nickname.c_str();
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // The second value is read only after a target of -1, the player's own purchase.
            // Reading it for a gift would ask for data the reply does not have; Commit repeats the
            // same test before using it.
            r >> t.target;
            if (t.target == -1) r >> t.star;
        })
        .Commit([&](const Net_Reply&) {
            // The player's own balance as the server has it, also after a
            // refusal; a gift's reply carries none.
            if (t.target != -1) return;
            engine::printPacketLine("받은 메세지 -----> (Jewel -> %d)\n", t.star);
            g_Info.Set_Star(t.star);
        })
        .Screen([&](const Net_Reply& r) {
            // As with the coin purchase, the guard closes on any reply, and a new confirmation is
            // needed to open it.
            m_Net_Done_Guard.store(1);
            if (r.Result() == 0)
                m_Net_Done_Popup.store(POP_JEWEL_DONE, std::memory_order_release);
            else
                m_Net_Input_Back.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Shop::NET_SHOP_JEWEL_CHK() {
    // Filled with zeros and given the size of m_Check_Text, because the copy below moves the whole
    // array, including what the reply left untouched.
    char check[sizeof m_Check_Text] = {};
    Net_Request req(PT_CS_SHOP_JEWEL_CHK, "PT_CS_SHOP_JEWEL_CHK", &m_Net);
    req << static_cast<unsigned short>(2) << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { r.Read_Text(check, sizeof check); })
        .Screen([&](const Net_Reply&) {
            std::memcpy(m_Check_Text, check, sizeof m_Check_Text);
            // Nothing reads the check: the shop is usable again whatever it says.
            m_Net_Input_Back.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Shop::NET_SHOP_JEWEL_CHN() {
    // It takes the record mutex itself while it writes the balance texts.
    Jewel_Charge_Request charge(&m_Net);
    // The lambdas hold charge by reference, which works because Run is called below while it still
    // exists.
    charge.Procedure()
        .With_Spinner()
        .Sent_Line([](int type, int bytes) { engine::printPacketLine("PT_CS_SHOP_JEWEL_CHN : 보낸 메세지 --> %d (%d)\n", type, bytes); })
        .Commit([&charge](const Net_Reply&) {
            // Unlike the other purchases, the balance is taken over only on success, and the
            // request object itself is asked whether it succeeded.
            if (!charge.Succeeded()) return;
            engine::printPacketLine("PT_CS_SHOP_JEWEL_CHN 받은 메세지 -----> (Jewel -> %d)\n", charge.Reply().m_Star);
            g_Info.Set_Star(charge.Reply().m_Star);
        })
        .Screen([&charge, this](const Net_Reply&) {
            // The guard is left alone here, since Start_Request does not check it for this packet.
            // The popup's text was already written when the balance arrived.
            if (charge.Succeeded())
                m_Net_Done_Popup.store(POP_JEWEL_DONE, std::memory_order_release);
            else
                m_Net_Input_Back.store(1, std::memory_order_release);
        });
    return charge.Run();
}
