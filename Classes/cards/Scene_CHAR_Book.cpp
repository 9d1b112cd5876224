// The card-pack shop: construction of the screen, its input switch, its
// popups and the ways out. The list, touches and per-frame update:
// Scene_CHAR_Book_List.cpp; the purchase and the requests: _Net.
#include "Scene_CHAR_Book.h"

#include <cstdio>
#include <mutex>

#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Scene_CHAR_Diary.h"
#include "Scene_Util_Effect_Card.h"
#include "Screen_Util.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using card_bag::Cell;
using card_bag::Etc_Button;
using card_bag::kBlack;
using card_bag::kClick;
using card_bag::Play;
using card_bag::Text;
using card_bag::Win;

namespace {

const char* const kTag = "Scene_CHAR_Book";
constexpr int kFrame_Z = 10;
constexpr int kCounter_Z = 12;
constexpr int kPopup_Z = 100;
constexpr int kEffect_Z = 99999999;
constexpr const char* kPanel = "Pop_common(460x333).png";
constexpr const char* kDigits = "No_Common_Tiny(13x20).png";

}  // namespace

Scene_CHAR_Book* Scene_CHAR_Book::create() { return engine::createObject<Scene_CHAR_Book>(); }

engine::Scene* Scene_CHAR_Book::scene() {
    engine::Scene* s = engine::Scene::create();
    // A failed create leaves the scene empty instead of adding a null child.
    if (Scene_CHAR_Book* shop = create()) s->addChild(shop);
    return s;
}

Scene_CHAR_Book::Scene_CHAR_Book() : m_Book_Info{} {}

// Frees the row records alone; the sprites, labels and menus they point to were added to the
// screen as children.
Scene_CHAR_Book::~Scene_CHAR_Book() { delete[] m_pRow_List; }

// ===========================================================================
// init
// ===========================================================================

bool Scene_CHAR_Book::init() {
    QV_LOGD(kTag, "Scene_CHAR_Book::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Pictures are drawn for a 480x800 screen and stretched separately in each direction. A
    // 960x1200 window gives 2.0 across and 1.5 down.
    m_fScale_X = Win().width / 480.f;
    m_fScale_Y = Win().height / 800.f;

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    // Has to be filled before the list is built, because Build_Row and Callback_Detail take their
    // pictures from it.
    Card_Pack::Fill_Book_Info(m_Book_Info);
    Build_Background();
    Build_Main_Menu();
    // Puts the lid sheets into the texture cache while the screen is being set up, ahead of any
    // pack opening.
    for (int t = 0; t < Card_Pack::kLid_Types; ++t) engine::TextureCache::instance().addImage(Card_Pack::Lid_Sheet(t));
    Build_Counters();
    Build_Sparkle();
    Build_Popups();
    // May come back null, which is why the per-frame update tests the pointer before asking
    // whether the opening is still visible.
    m_pEffect = Scene_Util_Effect_Card::create();
    if (m_pEffect) addChild(m_pEffect, kEffect_Z);
    Screen_Util::Attach_Alarms(this);
    schedule(&Scene_CHAR_Book::updateTime_Process);

    int known = 0;
    {
        // The lock covers just the read of the flag and is released before a request is started.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        known = g_CHK_Shop_Product;
    }
    if (known != 0) {
        // The products are already in the record, so no request is needed. The list is not built
        // here but in the next updateTime_Process, whose acquire load pairs with this store.
        m_nList_Rebuild.store(1, std::memory_order_release);
    } else {
        Start_Request(PT_CS_SHOP_PRODUCT_LIST);
    }
    return true;
}

void Scene_CHAR_Book::Build_Background() {
    // The rows lie at z 0 under it, seen through its window.
    engine::Sprite* bg = engine::Sprite::create("UI_Cha_Shop_Bg(480x800).png");
    bg->setPosition(0.5f * Win().width, 0.5f * Win().height);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    addChild(bg, kFrame_Z);
}

void Scene_CHAR_Book::Build_Main_Menu() {
    struct Button {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_CHAR_Book::*callback)(engine::Ref*);
    };
    const Button buttons[] = {
        {"Btn_x(60x60).png", {0, 0, 60, 60}, {0.91f, 0.955f}, &Scene_CHAR_Book::Callback_Back},
        {"UI_Cha_Btn_Addcard(198x63).png", {0, 126, 198, 63}, {0.715f, 0.057f}, &Scene_CHAR_Book::Callback_Bag},
        {"UI_Cha_Btn_Addcard(198x63).png", {0, 189, 198, 63}, {0.28f, 0.057f}, &Scene_CHAR_Book::Callback_Diary_Slot},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const Button& b : buttons) items.push_back(build.Button(b.picture, b.cell, b.at, this, b.callback));
    m_pMenu_Main = build.Menu(this, kFrame_Z, items);
}

void Scene_CHAR_Book::Build_Counters() {
    auto counter = [this](float x) {
        engine::DigitLabel* l = engine::DigitLabel::create("0", kDigits, 13, 20, 33);
        // Anchored at the right edge, so a longer number grows to the left and its last digit
        // stays in place.
        l->setAnchorPoint(engine::Point(1.f, 0.5f));
        l->setPosition(x * Win().width, 0.95f * Win().height);
        l->setScaleX(m_fScale_X);
        l->setScaleY(m_fScale_Y);
        addChild(l, kCounter_Z);
        return l;
    };
    m_pMoney_Label = counter(0.47f);
    m_pStar_Label = counter(0.77f);
    // Fills in the balances at once, replacing the "0" the labels were created with.
    Show_Counters();
}

void Scene_CHAR_Book::Show_Counters() {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Money());
    m_pMoney_Label->setString(text);
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Star());
    m_pStar_Label->setString(text);
}

void Scene_CHAR_Book::Build_Sparkle() {
    engine::Sprite* sparkle = Cell("Eff_White(60x64).png", 0, 0, 60, 64);
    sparkle->setPosition(0.534f * Win().width, 0.95f * Win().height);
    sparkle->setScaleX(0.5f * m_fScale_X);
    sparkle->setScaleY(0.5f * m_fScale_Y);
    sparkle->setBlendFunc(engine::BlendFunc::additive());
    engine::Animation* shine = engine::Animation::create();
    // Eight frames lie four to a row in the sheet. Frame 5 is column 1 of row 1, so its cell
    // starts at (60, 64). At 0.1 s each, a round lasts 0.8 s.
    for (int i = 0; i < 8; ++i) {
        shine->addSpriteFrameWithFileName(
            "Eff_White(60x64).png",
            engine::Rect(60.f * static_cast<float>(i % 4), 64.f * static_cast<float>(i / 4), 60, 64));
    }
    shine->setDelayPerUnit(0.1f);
    sparkle->runAction(engine::RepeatForever::create(engine::Animate::create(shine)));
    addChild(sparkle, kCounter_Z);
}

// Returns the layer hidden and empty; the caller fills it. Visibility matters beyond drawing,
// since Modal_Open takes a visible popup as a reason to keep the shop's input off.
engine::Layer* Scene_CHAR_Book::Build_Popup() {
    engine::Layer* popup = engine::Layer::create();
    popup->setVisible(false);
    addChild(popup, kPopup_Z);
    return popup;
}

void Scene_CHAR_Book::Build_Popups() {
    const float w = Win().width, h = Win().height;
    // One dimmer serves all the popups. It has the same z as they do and is added before them so
    // that it lies beneath.
    m_pDimmer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), w, h);
    m_pDimmer->setVisible(false);
    addChild(m_pDimmer, kPopup_Z);

    auto panel = [this, w, h](engine::Layer* popup) {
        engine::Sprite* bg = engine::Sprite::create(kPanel);
        bg->setPosition(0.5f * w, 0.5f * h);
        bg->setScaleX(m_fScale_X);
        bg->setScaleY(m_fScale_Y);
        popup->addChild(bg, 0);
    };
    auto text = [this, w, h](engine::Layer* popup, int slot) {
        engine::Label* l = Text(g_TEXT.Get_Text(slot), 24, kBlack);
        l->setScaleX(m_fScale_X);
        l->setScaleY(m_fScale_Y);
        l->setPosition(0.5f * w, 0.54f * h);
        popup->addChild(l, 1);
    };
    auto row = [this](engine::Layer* popup, const std::vector<engine::MenuItem*>& items) {
        // The builder works at unit scale here because the screen scale is handed to Row as
        // arguments.
        Menu_Builder(1.f, 1.f).Row(popup, 1, items, engine::Point(0.5f, 0.355f), 10.f, m_fScale_X, m_fScale_Y);
    };

    m_pPopup_Shortage = Build_Popup();
    panel(m_pPopup_Shortage);
    // The shortage popup has a single button as there is nothing to choose: closing it returns to
    // the list.
    row(m_pPopup_Shortage, {Etc_Button(0, 204, [this](engine::Ref* s) { Callback_Shortage_Yes(s); })});
    text(m_pPopup_Shortage, 6);

    m_pPopup_Money = Build_Popup();
    panel(m_pPopup_Money);
    row(m_pPopup_Money, {Etc_Button(113, 102, [this](engine::Ref* s) { Callback_Money_Yes(s); }),
                         Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Money_No(s); })});
    text(m_pPopup_Money, 7);

    m_pPopup_Jewel = Build_Popup();
    panel(m_pPopup_Jewel);
    row(m_pPopup_Jewel, {Etc_Button(226, 102, [this](engine::Ref* s) { Callback_Jewel_Yes(s); }),
                         Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Jewel_No(s); })});
    text(m_pPopup_Jewel, 8);

    // Gets no panel or text of its own. Callback_Detail puts the pack's picture in at z 0, below
    // the close button's menu at z 10.
    m_pPopup_Pack_Info = Build_Popup();
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* close = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.87f, 0.77f),
                                           this, &Scene_CHAR_Book::Callback_Pack_Info_Close);
    build.Menu(m_pPopup_Pack_Info, 10, {close});
}

// ===========================================================================
// input, popups and the ways out
// ===========================================================================

void Scene_CHAR_Book::Self_Run(bool on) {
    // The shop stays off under any open popup and the pack's opening.
    if (on && Modal_Open()) on = false;
    if (m_pMenu_Main) m_pMenu_Main->setEnabled(on);
    // Both pointers are null until Build_List has made the top entry, and Self_Run can be called
    // before that.
    for (Menu_Ex* menu : {m_Top_Row.m_pMenu_Detail, m_Top_Row.m_pMenu_Pick})
        if (menu) menu->setEnabled(on);
    // Set before the window test below, because Apply_Visible_Window reads this flag and would
    // otherwise leave the rows switched off.
    m_bTouch_Enable = on ? 1 : 0;
    if (on) {
        // Switching on is selective: rows outside the visible window keep their buttons off.
        // Switching off reaches every row.
        Apply_Visible_Window();
    } else {
        for (int i = 0; i < m_nRow_Count; ++i) Enable_Row(m_pRow_List[i], false);
    }
}

bool Scene_CHAR_Book::Modal_Open() const {
    for (const engine::Layer* popup : {m_pPopup_Shortage, m_pPopup_Money, m_pPopup_Jewel, m_pPopup_Pack_Info})
        if (popup && popup->isVisible()) return true;
    // The opening is played by the effect and not by one of these layers, so it needs a flag of
    // its own.
    return m_bOpening;
}

void Scene_CHAR_Book::Open_Popup(engine::Layer* popup) { Popup_Kit::Open(m_pDimmer, popup); }

// Closing has two steps. Popup_Kit::Close gets the popup and a callback, and the callback runs the
// given end method, which hides the popup and then either leaves the screen or turns the input
// back on.
void Scene_CHAR_Book::Close_Popup(engine::Layer* popup, void (Scene_CHAR_Book::*end)()) {
    Play(kClick);
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
}

void Scene_CHAR_Book::Hide_Popup(engine::Layer* popup) { Popup_Kit::Hide(m_pDimmer, popup); }

// Neither of these touches the input switch; the No answer's end step turns the shop's input on
// again.
void Scene_CHAR_Book::On_Box_Shop_Money() { Open_Popup(m_pPopup_Money); }
void Scene_CHAR_Book::On_Box_Shop_Jewel() { Open_Popup(m_pPopup_Jewel); }

void Scene_CHAR_Book::Callback_Money_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Money, &Scene_CHAR_Book::Callback_Money_Yes_End);
}
void Scene_CHAR_Book::Callback_Money_No(engine::Ref*) {
    Close_Popup(m_pPopup_Money, &Scene_CHAR_Book::Callback_Money_No_End);
}
void Scene_CHAR_Book::Callback_Jewel_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_CHAR_Book::Callback_Jewel_Yes_End);
}
void Scene_CHAR_Book::Callback_Jewel_No(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_CHAR_Book::Callback_Jewel_No_End);
}
void Scene_CHAR_Book::Callback_Shortage_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Shortage, &Scene_CHAR_Book::Callback_Shortage_Yes_End);
}

// The Yes answers do not call Self_Run, since the screen is being left. The coin popup leads to
// shop tab 0, the jewel popup to tab 1.
void Scene_CHAR_Book::Callback_Money_Yes_End() {
    Hide_Popup(m_pPopup_Money);
    Leave_For_Shop(0);
}
void Scene_CHAR_Book::Callback_Jewel_Yes_End() {
    Hide_Popup(m_pPopup_Jewel);
    Leave_For_Shop(1);
}
void Scene_CHAR_Book::Callback_Money_No_End() {
    // Hiding has to come first. Self_Run(true) asks Modal_Open, and with this popup still visible
    // it would turn the request into off and leave the shop dead to touches.
    Hide_Popup(m_pPopup_Money);
    Self_Run(true);
}
void Scene_CHAR_Book::Callback_Jewel_No_End() {
    Hide_Popup(m_pPopup_Jewel);
    Self_Run(true);
}
void Scene_CHAR_Book::Callback_Shortage_Yes_End() {
    Hide_Popup(m_pPopup_Shortage);
    Self_Run(true);
}

void Scene_CHAR_Book::Leave_For_Shop(int tab) {
    Self_Clean();
    // The tab travels in a global, so it is set before the scene change is asked for.
    g_Scene_Shop_Tab = tab;
    Info::Move_Scene(8, 6);
}

void Scene_CHAR_Book::Self_Clean() {
    // What a running request would still show here is dropped from now on.
    m_Net.Leave();
    // Undoes the Attach_Alarms made in init. Each way out of this screen goes through Self_Clean
    // before it changes scene.
    Screen_Util::Detach_Alarms(this);
}

void Scene_CHAR_Book::Callback_Back(engine::Ref*) {
    Play(kClick);
    Self_Clean();
    if (g_Client_Type == 2 && g_CHK_Game_Result == 1) {
        // Cleared before leaving so that this detour is taken once; a later back press then goes
        // the ordinary way through Back_Scene.
        g_CHK_Game_Result = 0;
        Info::Move_Scene(8, 3);
    } else {
        Info::Back_Scene(8);
    }
}

void Scene_CHAR_Book::keyBackClicked() {
    Play(kClick);
    Self_Clean();
    Info::Back_Scene(8);
}

void Scene_CHAR_Book::keyMenuClicked() {}

void Scene_CHAR_Book::Callback_Bag(engine::Ref*) {
    Play(kClick);
    Self_Clean();
    // Entered as if from where the pack shop returns to, so the bag's back leads there.
    Info::Move_Scene(g_Back_Scene_ID_CHAR_Book, 7);
}

void Scene_CHAR_Book::Callback_Diary_Slot(engine::Ref*) {
    Play(kClick);
    Self_Clean();
    // The diary is created here and shown directly, without the scene numbers that Move_Scene
    // takes.
    Screen_Util::Show_Scene(Scene_CHAR_Diary::create());
}
