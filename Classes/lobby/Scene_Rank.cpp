// The lobby: construction of the screen (header, main menu, marks, Choco
// display), the per-frame process that turns replies into screen changes,
// and the input gate. Rows, tabs and touches: Scene_Rank_Rows.cpp; popups
// and navigation: _Popups; Choco gifts: _Gifts; player info layers: _Info;
// requests and web replies: _Net.
#include "Scene_Rank.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "Choco_Present.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Lobby_Layout.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Scene_Util_Effect_Card.h"
#include "Screen_Util.h"
#include "Sheet_Loop.h"
#include "User_Auth_Request.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Attendance_Box.h"
#include "Util_Core_Time.h"
#include "Util_GradeInfo.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "Util_Week_Rank_Box.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/Scene.h"

using namespace lobby;

int g_Scene_Back_ID = 0;

Scene_Rank* Scene_Rank::create() { return engine::createObject<Scene_Rank>(); }

engine::Scene* Scene_Rank::scene() {
    engine::Scene* s = engine::Scene::create();
    // When create() gives null the caller still gets a scene, only an empty one.
    if (Scene_Rank* lobby = Scene_Rank::create()) s->addChild(lobby);
    return s;
}

Scene_Rank::Scene_Rank() : m_Net(this) {}

Scene_Rank::~Scene_Rank() {
    // The weekly box becomes a child only once updateTime_Process shows it, so the lobby holds a
    // reference of its own and gives it back here.
    if (m_pWeek_Box) m_pWeek_Box->release();
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Rank::init() {
    QV_LOGD(kTag, "Scene_Rank::init: to do");
    m_bWorld_Names.store(0);
    if (!Scene_Base::init()) return false;
    {
        // The lock must end with this block: Compute_School_List takes the same mutex later in
        // init, and one thread may not lock a std::mutex twice.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_World_List.Reset();
    }
    m_bSchool_Rows_Built = false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const Win_Size win = Win();
    m_fScale_X = win.w / 480.f;
    m_fScale_Y = win.h / 800.f;

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.w, win.h), 0);
    Build_Header();
    Build_Main_Menu();
    Build_Marks();
    Screen_Util::Attach_Alarms(this);
    Build_Choco_Display();

    // Black at alpha 200 of 255, about 78% opaque. The layer is made once and then only shown or
    // hidden; keyBackClicked reads its state to decide whether the back key gets through, so a
    // popup that leaves it visible also keeps that key shut.
    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.w, win.h);
    m_pDim->setVisible(false);
    addChild(m_pDim, kPopup_Z);
    Build_Popups_Gift();
    Compute_School_List();

    schedule(&Scene_Rank::Choco_Update);
    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_Menu.mp3", true);
    schedule(&Scene_Rank::updateTime_Process);

    Build_Popups_Rest();
    // Build_Main_Menu makes the first-purchase buttons only while m_payMent is 0, so the popup
    // they open depends on the same condition.
    if (m_pFirst_Button[0]) Build_First_Popup();
    m_bSchool_Rows_Usable = true;

    Start_Rank_Chain();
    // Input stays closed while the lists are being fetched. updateTime_Process opens it again
    // through CHK_FOCUS, either when m_Rank_List_Network reads 1 or when a request hands the input
    // back.
    Self_Run(false);

    Make_Popup(POP_NOTICE, "Pop_common(460x333).png", kPopup_Z);
    const char* notice = "";
    // The popup is built even when there is nothing to say: a null table, or an index outside 0 to
    // count - 1, leaves the text empty.
    if (g_pNOTICE_TEXT_INFO && g_NOTICE_TEXT_INFO_Index >= 0 && g_NOTICE_TEXT_INFO_Index < g_NOTICE_TEXT_INFO_Count_Max)
        notice = g_pNOTICE_TEXT_INFO[g_NOTICE_TEXT_INFO_Index];
    Popup_Text(POP_NOTICE, notice, 0.5f, 0.54f);
    Popup_Row(POP_NOTICE, {{engine::Rect(226, 51, 113, 51), &Scene_Rank::Callback_Notice_Yes}}, 10.f * m_fScale_X);
    return true;
}

void Scene_Rank::Build_Header() {
    const Win_Size win = Win();
    // Positions are fractions of the window, so x = 0.5 is 240 on a window 480 wide. The helper
    // overwrites the node's scale, so a size of its own has to be set after the call, as the level
    // label does with 1.2.
    auto put = [this, &win](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x * win.w, y * win.h);
        addChild(n, z);
    };
    put(Cell("UI_Rank_Bg(480x800).png", 0, 0, 480, 800), 0.5f, 0.5f, 2);
    m_pTab_Sprite[TAB_FRIEND] = Cell("UI_Rank_Tab(214x56).png", 0, 0, 214, 56);
    put(m_pTab_Sprite[TAB_FRIEND], 0.277f, 0.751f, 2);
    m_pTab_Sprite[TAB_SCHOOL] = Cell("shijiepaiming.png", 214, 0, 214, 56);
    put(m_pTab_Sprite[TAB_SCHOOL], 0.723f, 0.751f, 2);
    for (int i = 0; i < 2; ++i) {
        m_pRank_Layer[i] = engine::Layer::create();
        m_pRank_Layer[i]->setAnchorPoint(engine::Point(0, 0));
        m_pRank_Layer[i]->setPosition(0, 0);
        m_pRank_Layer[i]->setVisible(i == TAB_FRIEND);
        // z 0 lies below the frame picture and the tabs at z 2, so the rows in these layers are
        // drawn beneath them.
        addChild(m_pRank_Layer[i], 0);
    }

    put(engine::Sprite::create("Icon_Level(62x57).png"), 0.015f, 0.955f, 2);
    put(Cell("Bg_Level(105x34).png", 0, 34, 105, 34), 0.04f, 0.95f, 2);
    // The rate is used twice, as the width cut from the bar's cell and as the percentage text.
    // Clamping to 0..1 keeps the cut within the 105 wide cell. A rate of 0.25 gives a width of
    // 26.25 and the text "25%".
    float rate = g_Info.Get_Exp_Rate();
    if (rate < 0.f) rate = 0.f;
    if (rate > 1.f) rate = 1.f;
    m_pExp_Bar = Cell("Bg_Level(105x34).png", 0, 0, 105.f * rate, 34);
    // The bar is cut shorter, not squeezed, so its left edge has to be the fixed point; with a
    // centred anchor a short bar would float in the middle of its frame.
    m_pExp_Bar->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(m_pExp_Bar, 0.04f, 0.95f, 2);

    char text[32];
    std::snprintf(text, sizeof text, "%0d", g_Info.Get_Lv());
    m_pLv_Label = Digits(text, "No_Common_Small(17x21).png", 17, 21);
    m_pLv_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    put(m_pLv_Label, 0.075f, 0.954f, 3);
    m_pLv_Label->setScaleX(1.2f * m_fScale_X);
    m_pLv_Label->setScaleY(1.2f * m_fScale_Y);
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(rate * 100.f));
    m_pExp_Label = Digits(text, "No_Common_Tiny(13x20).png", 13, 20);
    m_pExp_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    put(m_pExp_Label, 0.25f, 0.95f, 3);

    put(engine::Sprite::create("Bg_money(125x34).png"), 0.305f, 0.95f, 2);
    put(Cell("Icon_Small(41x39).png", 0, 0, 41, 39), 0.265f, 0.95f, 2);
    m_pMoney_Label = Digits("0", "No_Common_Tiny(13x20).png", 13, 20);
    m_pMoney_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    Set_Number(m_pMoney_Label, g_Info.Get_Money());
    put(m_pMoney_Label, 0.535f, 0.95f, 2);
    put(Cell("Bg_Level(25x34).png", 0, 0, 125, 34), 0.67f, 0.95f, 2);
    put(Cell("Icon_Small(41x39).png", 41, 0, 41, 39), 0.63f, 0.95f, 2);
    m_pStar_Label = Digits("0", "No_Common_Tiny(13x20).png", 13, 20);
    m_pStar_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    Set_Number(m_pStar_Label, g_Info.Get_Star());
    put(m_pStar_Label, 0.89f, 0.95f, 2);

    // Gauges exist only with a divisor above 0.
    const int perReward = g_Info.m_Present_Point_Max;
    if (perReward > 0) {
        m_pGift_Gage_Label = Text("0/0", 20, engine::Color3B(255, 255, 255));
        put(m_pGift_Gage_Label, 0.47f, 0.825f, 2);
        m_pGift_Gage = Util_Ani_Gage::create();
        // The gauge shows only the remainder towards the next reward. With 100 points per reward,
        // 230 points put it at 30 of 100, and the 2 full rewards appear in the count that
        // Gift_Refresh writes.
        m_pGift_Gage->Init(this, 2, "UI_Rank_Gauge_Gift(152x10).png", static_cast<float>(g_Info.m_Present_Point % perReward),
                           static_cast<float>(perReward), 152.f, 10.f, m_fScale_X, m_fScale_Y, 1.0f, 1);
        m_pGift_Gage->setPos(engine::Point(0.225f * win.w, 0.804f * win.h));
        addChild(m_pGift_Gage, 2);
    }
    const int cost = g_Info.m_Action_Point_Max;
    if (cost > 0) {
        m_pAction_Gage_Label = Text("0/0", 18, engine::Color3B(0, 0, 0));
        put(m_pAction_Gage_Label, 0.74f, 0.245f, 2);
        m_pAction_Gage = Util_Ani_Gage::create();
        m_pAction_Gage->Init(this, 2, "UI_Gauge_Ticket(178x14).png", static_cast<float>(g_Info.m_Action_Point % cost),
                             static_cast<float>(cost), 178.f, 14.f, m_fScale_X, m_fScale_Y, 1.0f, 1);
        m_pAction_Gage->setPos(engine::Point(0.297f * win.w, 0.243f * win.h));
        addChild(m_pAction_Gage, 2);
        m_pAction_Count = Digits("0", "No_Common_Tiny(13x20).png", 13, 20);
        put(m_pAction_Count, 0.9f, 0.22f, 3);
        // Must follow the creation of m_pAction_Count, since Action_Refresh returns early while
        // that is null. It replaces the "0/0" and "0" placeholders with the real values.
        Action_Refresh();
        // Integer division: at a cost of 100, 99 points give 0 and no pulse, 100 points give 1 and
        // start it.
        if (g_Info.m_Action_Point / cost >= 1) m_pAction_Count->runAction(Pulse(m_fScale_X, m_fScale_Y, 0.9f, 1.1f));
    }
}

void Scene_Rank::Build_Main_Menu() {
    const Win_Size win = Win();
    // One row describes one button. The position is a fraction of the window, and out names the
    // member that keeps the item for later use, or is null when no other code needs to reach it.
    struct Item {
        const char* picture;
        engine::Rect cell;  // empty: the whole picture
        engine::Point at;
        void (Scene_Rank::*callback)(engine::Ref*);
        engine::MenuItem** out;
    };
    const Item items[] = {
        {"Btn_Game_Select(238x73).png", {0, 0, 238, 73}, {0.5f, 0.18f}, &Scene_Rank::Callback_Start, &m_pStart_Button},
        {"Btn_Gift(60x60).png", {0, 0, 60, 60}, {0.59f, 0.815f}, &Scene_Rank::Callback_Choco_Present, &m_pGift_Button},
        {"Btn_Blog(80x26).png", {0, 0, 80, 26}, {0.9f, 0.885f}, &Scene_Rank::Callback_Notice, nullptr},
        {"Btn_Sub(62x65).png", {0, 195, 62, 65}, {0.1f, 0.05f}, &Scene_Rank::Callback_Event, &m_pEvent_Button},
        {"Btn_Sub_02(68x65).png", {0, 0, 68, 65}, {0.312f, 0.05f}, &Scene_Rank::Callback_Shop, nullptr},
        {"Btn_Sub_02(68x65).png", {68, 0, 68, 65}, {0.47f, 0.05f}, &Scene_Rank::Callback_Bag, nullptr},
        {"Btn_Sub(62x65).png", {62, 0, 62, 65}, {0.62f, 0.05f}, &Scene_Rank::Callback_Profile, nullptr},
        {"Btn_Sub(62x65).png", {0, 65, 62, 65}, {0.77f, 0.05f}, &Scene_Rank::Callback_Post, nullptr},
        {"Btn_Event_Invite(174x36).png", {0, 0, 174, 36}, {0.24f, 0.88f}, &Scene_Rank::Callback_Friend,
         &m_pFriend_Button},
        {"Btn_Sub(62x65).png", {0, 130, 62, 65}, {0.92f, 0.05f}, &Scene_Rank::Callback_Setting, nullptr},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.94f, 0.95f}, &Scene_Rank::Callback_Star_Charge, nullptr},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.58f, 0.95f}, &Scene_Rank::Callback_Money_Charge, nullptr},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.89f, 0.815f}, &Scene_Rank::Callback_Choco_Charge, nullptr},
        {"Btn_Tbox(62x65).png", {0, 0, 62, 65}, {0.88f, 0.24f}, &Scene_Rank::Callback_Action_Point, &m_pAction_Button},
        {"Btn_Event_Rank(70x44).png", {0, 0, 70, 44}, {0.125f, 0.815f}, &Scene_Rank::Callback_Week_Rank, nullptr},
        {"Btn_First_Gift.png", {}, {0.61f, 0.89f}, &Scene_Rank::Callback_First, &m_pFirst_Button[0]},
        {"Btn_First_cell.png", {}, {0.61f, 0.89f}, &Scene_Rank::Callback_First, &m_pFirst_Button[1]},
    };
    QV_LOGD(kTag, "Scene_Rank::init: m_payMent = %d", g_Info.m_payMent);
    // With m_payMent other than 0 the last two rows are left out, 15 of 17 remaining, and both
    // m_pFirst_Button entries are not assigned. The two first-purchase rows therefore have to stay
    // at the end of the table; a new button goes before them.
    const size_t count = g_Info.m_payMent == 0 ? sizeof items / sizeof items[0] : sizeof items / sizeof items[0] - 2;
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> made;
    for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        engine::MenuItem* item = nullptr;
        if (it.cell.size.width > 0) {
            item = build.Button(it.picture, it.cell, it.at, this, it.callback);
        } else {
            // The first-purchase banner is a picture of its own, no cell of a sheet.
            auto image = [&it] { return engine::Sprite::create(it.picture); };
            item = engine::MenuItem::create(image(), image(), image(), this, it.callback);
            item->setScaleX(m_fScale_X);
            item->setScaleY(m_fScale_Y);
            item->setPosition(it.at.x * win.w, it.at.y * win.h);
        }
        if (it.out) *it.out = item;
        made.push_back(item);
    }
    // The event button is built whatever the switch says, because it is used here without a null
    // test; the switch only decides whether it is shown and can be pressed.
    if (g_Info.m_bSwitch[SW_EVENT] == 0) {
        m_pEvent_Button->setEnabled(false);
        m_pEvent_Button->setVisible(false);
    }
    // The invitation goes through the messenger's own screen: the button never shows.
    m_pFriend_Button->setVisible(false);
    m_pFriend_Button->setEnabled(false);
    // Not set when m_payMent left the banner out of the table, hence the test before decorating
    // it.
    if (engine::MenuItem* banner = m_pFirst_Button[1]) {
        // Banner and glow both hang from the middle of their left edge, so when the glow grows to
        // 1.1 it spreads to the right and its left end stays on the banner's.
        banner->setAnchorPoint(engine::Point(0.f, 0.5f));
        engine::Sprite* glow = engine::Sprite::create("Btn_First_cell.png");
        glow->setAnchorPoint(engine::Point(0.f, 0.5f));
        const engine::Size& size = banner->getContentSize();
        glow->setPosition(0.f, 0.5f * size.height);
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.0f), engine::ScaleTo::create(0.5f, 1.1f)})));
        engine::Sprite* words = engine::Sprite::create("Btn_First_Str.png");
        const engine::Size& g = glow->getContentSize();
        words->setPosition(0.55f * g.width, 0.5f * g.height);
        // As a child of the glow the lettering takes over its scale and pulses with it, without an
        // action of its own.
        glow->addChild(words);
        banner->addChild(glow, 1);
    }
    // All buttons go into one menu, which lets Self_Run switch them on and off with a single call.
    m_pMain_Menu = build.Menu(this, 2, made);
}

void Scene_Rank::Build_Marks() {
    const Win_Size win = Win();
    // Returns the sprite so that a caller can start an action on it in the same expression.
    auto put = [this, &win](engine::Sprite* s, float x, float y, int z) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(x * win.w, y * win.h);
        addChild(s, z);
        return s;
    };
    engine::Sprite* star = put(Cell("Eff_White(60x64).png", 0, 0, 60, 64), 0.67f, 0.95f, 2);
    // ONE, ONE adds the picture's colours to what is already drawn, so its black parts leave the
    // background unchanged and no alpha is needed.
    star->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
    star->runAction(Make_Sheet_Loop("Eff_White(60x64).png", 60, 64, 4, 2, 0.1f, 0.f));
    // One row per sale switch. A mark appears only where the switch is exactly 1; any other value
    // counts as no sale.
    const struct {
        int sw;
        float x, y;
        int z;
    } sales[] = {{SW_SALE_MONEY, 0.305f, 0.92f, 2}, {SW_SALE_STAR, 0.67f, 0.92f, 2}, {SW_SALE_CHOCO, 0.7f, 0.79f, 3}};
    for (const auto& s : sales) {
        if (g_Info.m_bSwitch[s.sw] != 1) continue;
        put(Cell("Mark_Sale_Ani(64x36).png", 0, 0, 64, 36), s.x, s.y, s.z)
            ->runAction(Make_Sheet_Loop("Mark_Sale_Ani(64x36).png", 64, 36, 4, 3, 0.1f, 0.f));
    }
    // The icon hops for ever: up in 0.2 s, down in 0.3 s. On a window 800 high that is from 80 to
    // 104 and back. MoveTo takes absolute targets, so the second one must equal the starting
    // position or the icon would end each round somewhere else.
    if (g_Info.m_bSwitch[SW_EVENT] == 1) {
        put(engine::Sprite::create("Icon_Event(64x70).png"), 0.1f, 0.1f, 2)
            ->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveTo::create(0.2f, engine::Point(0.1f * win.w, 0.13f * win.h)),
                 engine::MoveTo::create(0.3f, engine::Point(0.1f * win.w, 0.1f * win.h))})));
    }
    // The glow lies over the start button and repeats its position from Build_Main_Menu, 0.5 and
    // 0.18. The loop below does the same for the shop and bag buttons at x 0.312 and 0.47. Moving
    // one of these buttons means changing both places.
    engine::Sprite* glint = put(Cell(kBig_Btn_Glow, 0, 0, 238, 73), 0.5f, 0.18f, 2);
    glint->setBlendFunc(engine::BlendFunc::additive());
    glint->runAction(Make_Big_Btn_Glow());
    for (float x : {0.312f, 0.47f}) {
        engine::Sprite* shop = put(Cell(kCardshop_Glow, 0, 0, 68, 65), x, 0.05f, 2);
        shop->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        shop->runAction(Make_Cardshop_Glow());
    }
}

void Scene_Rank::Build_Choco_Display() {
    const Win_Size win = Win();
    char text[32];
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Choco());
    m_pChoco_Label = Text(text, 20, engine::Color3B(255, 255, 255));
    m_pChoco_Label->setScaleX(m_fScale_X);
    m_pChoco_Label->setScaleY(m_fScale_Y);
    m_pChoco_Label->setPosition(0.79f * win.w, 0.817f * win.h);
    addChild(m_pChoco_Label, 3);

    // The countdown is shown only below the maximum. Choco_Update changes the visibility of both
    // parts later, when the amount changes.
    const bool below = g_Info.Get_Choco() < g_Info.m_Choco_Max;
    m_pChoco_Time_Bg = engine::Sprite::create("UI_Rank_Bg_Time(60x28).png");
    m_pChoco_Time_Bg->setScaleX(m_fScale_X);
    m_pChoco_Time_Bg->setScaleY(m_fScale_Y);
    m_pChoco_Time_Bg->setPosition(0.79f * win.w, 0.85f * win.h);
    m_pChoco_Time_Bg->setVisible(below);
    addChild(m_pChoco_Time_Bg, 3);
    const int left = g_Info.Get_Choco_Time();
    std::snprintf(text, sizeof text, "%02d:%02d", left > 0 ? left / 60 : 0, left > 0 ? left % 60 : 0);
    m_pChoco_Time_Label = Text(text, 18, engine::Color3B(0, 0, 0));
    m_pChoco_Time_Label->setScaleX(m_fScale_X);
    m_pChoco_Time_Label->setScaleY(m_fScale_Y);
    m_pChoco_Time_Label->setPosition(0.79f * win.w, 0.85f * win.h);
    m_pChoco_Time_Label->setVisible(below);
    addChild(m_pChoco_Time_Label, 3);

    m_pNew_Post = Cell("newAni(63x44).png", 0, 0, 63, 44);
    m_pNew_Post->setAnchorPoint(engine::Point(0.5f, 0.f));
    m_pNew_Post->setScaleX(m_fScale_X);
    m_pNew_Post->setScaleY(m_fScale_Y);
    m_pNew_Post->setPosition(0.77f * win.w, 0.065f * win.h);
    // The animation is started at once but stays unseen; updateTime_Process shows the mark when a
    // sale offer's result arrives.
    m_pNew_Post->setVisible(false);
    engine::Animation* animation = engine::Animation::create();
    // Sixteen cells in a 4 by 4 sheet, read row by row: i = 6 is column 2, row 1, so its cell
    // starts at 126, 44. At 0.05 s a frame one round takes 0.8 s.
    for (int i = 0; i < 16; ++i)
        animation->addSpriteFrameWithFileName("newAni(63x44).png", engine::Rect((i % 4) * 63.f, (i / 4) * 44.f, 63, 44));
    animation->setDelayPerUnit(0.05f);
    m_pNew_Post->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(m_pNew_Post, 3);
}

void Scene_Rank::Compute_School_List() {
    // Collects the schools that share both city and district with the player's own, which is
    // itself among them. The school's number selects one of three tables and the place in it.
    // Without a usable number the list stays empty.
    const unsigned short id = g_Info.m_wSchool;
    if (id == 0) return;
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_World_List.Reset();
    const School_Info* table = nullptr;
    int size = 0, index = 0;
    // Each table covers a block of numbers and is indexed from the start of its block: 20015 is
    // entry 15 of table B. Numbers from 1 to 9999 belong to no table and leave the pointer null.
    if (id >= 10000 && id <= 19999) {
        table = g_Info.m_pSchool_A, size = g_Info.m_wSchool_A_Count, index = id - 10000;
    } else if (id >= 20000 && id <= 29999) {
        table = g_Info.m_pSchool_B, size = g_Info.m_wSchool_B_Count, index = id - 20000;
    } else if (id > 29999) {
        table = g_Info.m_pSchool_C, size = g_Info.m_wSchool_C_Count, index = id - 30000;
    }
    // Checked before table[index] is formed, because the number may lie in a valid block and still
    // be past the entries that table holds.
    if (!table || index >= size) {
        QV_LOGW(kTag, "Scene_Rank::init: school %u beyond its table, no school entries", id);
        return;
    }
    const School_Info& mine = table[index];
    for (int i = 0; i < size; ++i) {
        const School_Info& s = table[i];
        // sizeof bounds each comparison to the field itself, so a name that fills its field
        // without a terminator is not read beyond it.
        if (std::strncmp(s.m_City, mine.m_City, sizeof s.m_City) != 0 ||
            std::strncmp(s.m_District, mine.m_District, sizeof s.m_District) != 0)
            continue;
        auto* e = new Net_Info_Rank();
        // The list is made of player entries, but here m_Play_Index carries a school's number and
        // m_Nickname its name. Code that reads this list must not take the index for a player's.
        e->m_Play_Index = s.m_ID;
        // The precision limits what is read from the school's name to the room in the nickname,
        // one byte being kept for the terminator; a longer name is cut.
        std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "%.*s", static_cast<int>(sizeof e->m_Nickname - 1), s.m_Name);
        g_Info.m_World_List.Add(e);
    }
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Rank::updateTime_Process(float) {
    // Replies reach the screen through flags that this method polls. Taking a flag with
    // exchange(0) handles each announcement once, and the acquire makes the data written before
    // the flag visible here. A writer therefore has to fill in its data first and set the flag
    // last, with release order.
    Show_CHN_Share_Result();

    if (m_bWorld_Names.exchange(0, std::memory_order_acq_rel) != 0) Send_Rank_World();

    const engine::TimeOfDay t = engine::timeOfDay();
    const unsigned int now = static_cast<unsigned int>(t.sec * 1000 + t.usec / 1000);
    // The first frame has no predecessor and counts as 0 s. The subtraction is unsigned, so the
    // gap stays right when the millisecond count wraps around between two frames.
    m_fFrame_Dt = m_Last_Frame_Ms != 0 ? static_cast<float>(now - m_Last_Frame_Ms) * 0.001f : 0.f;
    m_Last_Frame_Ms = now;

    // A request that ends without a popup of its own hands the input back.
    if (const int refused = m_Net_Input_Back.exchange(0, std::memory_order_acq_rel)) {
        // The value taken is the number of the request that ended, so each one gets its own
        // preparations undone before CHK_FOCUS reopens the input. A failed option check, for
        // example, forgets the receiver and takes the dimming away.
        if (refused == PT_CS_OPTION_CHK) {
            m_Gift_Receiver = -1;
            m_pDim->setVisible(false);
        }
        if (refused == PT_CS_PRESENT_CHOCO_REWARD) Gift_Refresh();
        if (refused == PT_CS_PRESENT_CHOCO_PERMISSION && m_bSwitch_Refused.exchange(0) != 0) {
            // The server kept the old switch: so does the lobby.
            g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
            // The player's own row may be absent from the list; the null test on At covers that,
            // and then only the stored option changes back.
            const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
            if (Game_Info_Rank* row = m_Friend_Rows.At(own)) Build_Accept_Switch(*row);
        }
        CHK_FOCUS();
    }

    if (m_School_List_Network.load(std::memory_order_acquire) == 1) updateTime_SchoolRank(0.f);

    if (m_Rank_List_Network.load(std::memory_order_acquire) == 1) {
        updateTime_GradeRank(0.f);
        Spinner(false);
        // The pointer test limits the board to one per lobby. The show flag lives in g_Info and is
        // set to 0 further down once the board is hidden, so a later lobby does not open it again
        // unless the flag is set anew.
        if (g_Info.m_Attendance_Count > 0 && g_Info.m_bAttendance_Show == 1 && !m_pAttendance_Box) {
            m_pAttendance_Box = Util_Attendance_Box::create();
            if (m_pAttendance_Box) {
                m_pAttendance_Box->On(g_Info.m_Attendance_Count);
                addChild(m_pAttendance_Box, Util_Attendance_Box::BOX_Z);
            }
            // The board holds the input; the lobby's stays closed.
            CHK_FOCUS();
        } else {
            // The input goes to a popup the build opened, else to the lobby.
            CHK_FOCUS();
        }
    }

    if (const int gift = m_Gift_Result.exchange(GIFT_IDLE, std::memory_order_acq_rel)) {
        if (gift == GIFT_SENT) {
            // The marker is read to pick the text and cleared only afterwards, so that it does not
            // carry over to the next gift.
            Show_Gift_Result(m_bSent_Without_Message ? 112 : 24);
            m_bSent_Without_Message = 0;
        } else if (gift == GIFT_REFUSED) {
            Show_Gift_Result(25);
        }
        Gift_Refresh();
        Action_Refresh();
    }

    if (m_bSchool_Week_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        // The place is counted from 0: the leading school has 0 and is shown as 1.
        Set_Number(m_pSchool_Place_Label, m_School_Place + 1);
        // The range is tested before the cast, because unsigned short would turn -1 into 65535 and
        // 65536 into 0, and so look up some other school.
        if (m_School_Week_First >= 0 && m_School_Week_First <= 0xFFFF) {
            if (const School_Info* first = g_Info.Get_SCHOOL_INFO(static_cast<unsigned short>(m_School_Week_First))) {
                char text[128];
                std::snprintf(text, sizeof text, "(1등) %s", first->m_Name);
                m_pSchool_First_Label->setString(text);
            }
        }
        for (int i = 0; i < 2; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%d", m_School_Week_Value[i]);
            m_pSchool_Value_Label[i]->setString(text);
        }
        On_School_Week_Rank();
    }
    // The popup is closed elsewhere, so its visibility is watched here. Clearing the marker first
    // makes this a single hand-back of the input, not one in every frame.
    if (m_bSchool_Popup_Shown == 1 && !m_pPopup[POP_SCHOOL_WEEK]->isVisible()) {
        m_bSchool_Popup_Shown = 0;
        CHK_FOCUS();
    }

    if (m_bWeek_Box_Data.exchange(0, std::memory_order_acq_rel) != 0 && m_pWeek_Box) {
        // The box's list is built from the friend list copy, one weekly entry per row in its order.
        std::vector<Util_Week_Rank_Box::Week_Entry> week;
        for (const Rank_List_Reply::Week_Row& w : m_Week_Rows) week.push_back({w.m_Score, w.m_CHAR_ID, w.m_wCHAR_Lv});
        {
            // The friend list is shared and read under the table mutex; the weekly entries were
            // copied above, so the lock covers only the call that needs the list.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            m_pWeek_Box->Set_Week_Data(g_Info.m_Friend_Rank_List, week, m_Week_Prize);
        }
        // Only marks the box as due. The step near the end of this method puts it on the screen,
        // still in the same frame.
        m_bWeek_Box_Shown = 1;
    }

    if (m_bReward_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        const int card = m_Reward_CHAR_ID;
        if (m_pEffect_Card) {
            m_pEffect_Card->Effect(this, 1, 0, &card, 1);
            // Open_Modals counts a running effect, which keeps the lobby's input closed. The next
            // step already looks at the card in this frame, so Effect has to make it visible at
            // once; otherwise the effect would count as finished immediately.
            m_bEffect_Running = 1;
        } else {
            Gift_Refresh();
            CHK_FOCUS();
        }
    }
    if (m_bEffect_Running == 1 && m_pEffect_Card && !m_pEffect_Card->Get_Visible()) {
        m_bEffect_Running = 0;
        Gift_Refresh();
        CHK_FOCUS();
    }

    // Steps that start a request wait for the one still ending.
    const int go = m_Net.Busy() ? 0 : g_CHK_CHOCO_PRESENT.exchange(0, std::memory_order_acq_rel);
    // While a request is still ending, the exchange is not reached and the answer keeps waiting in
    // g_CHK_CHOCO_PRESENT for a later frame. 1 starts the gift; any other value except 0 calls it
    // off and clears the receiver, the popup and the dimming.
    if (go != 0) {
        if (go == 1) {
            m_bSent_Without_Message = 0;
            Start_Gift();
        } else {
            m_Gift_Receiver = -1;
            Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
            m_pDim->setVisible(false);
            CHK_FOCUS();
        }
    }

    // Busy() has to stand first: when it is true, && skips the exchange and the reply is kept for
    // a later frame. A receiver who takes gifts and messages gets the share first, one who takes
    // only gifts gets the gift alone, and otherwise nothing is sent.
    if (!m_Net.Busy() && m_bOption_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        if (m_Receiver_Gifts == 1 && m_Receiver_Messages == 1) {
            Send_Share();
            // The step that reads this value has already run in this frame, so the gift starts in
            // the next one at the earliest.
            g_CHK_CHOCO_PRESENT.store(1, std::memory_order_release);
        } else if (m_Receiver_Gifts == 1) {
            m_bSent_Without_Message = 1;
            Start_Gift();
        } else {
            m_Gift_Receiver = -1;
            Show_Gift_Result(25);
        }
    }

    // Both values are reset before the popup opens, so one result opens it once.
    if (m_Review_Check == 1 && g_Info.m_Result_Offer == 100) {
        m_Review_Check = 0;
        g_Info.m_Result_Offer = 0;
        Open_Popup(m_pPopup[POP_REVIEW]);
    }
    if (m_bReview_Reward_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        Header_Star();
        Open_Popup(m_pPopup[POP_REVIEW_REWARD]);
    }
    // m_Offer_Check is tested first, so the mutex inside Sale_Offered is taken only while an offer
    // is being waited for.
    if (m_Offer_Check == 1 && Sale_Offered()) {
        m_Offer_Check = 0;
        m_pSale_Picture->setVisible(true);
        Open_Popup(m_pPopup[POP_SALE]);
    }
    if (m_bOffer_Result_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        Header_Star();
        m_pNew_Post->setVisible(true);
        Open_Popup(m_pPopup[POP_SALE_RESULT]);
    }
    if (m_bSale_Shortage.exchange(0, std::memory_order_acq_rel) != 0) On_Box_Shop_Jewel();

    if (m_bProfile_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        Rank_Row_List& rows = Rows_Of_Tab();
        // The row is looked up again when the reply arrives, as the list may no longer have one at
        // that place. In that case no layer opens and the input goes back.
        if (Game_Info_Rank* row = rows.At(m_Selected_Row)) {
            const Win_Size win = Win();
            struct Slot {
                int id, lv;
                float x, y, scale;
            } slots[3] = {{row->m_CHAR_ID, row->m_CHAR_Lv, 0.248f, 0.427f, 1.f},
                          {m_Profile_CHAR_ID[0], m_Profile_CHAR_Lv[0], 0.575f, 0.473f, 0.55f},
                          {m_Profile_CHAR_ID[1], m_Profile_CHAR_Lv[1], 0.785f, 0.473f, 0.55f}};
            for (int k = 0; k < 3; ++k) {
                // The reset comes before the test on purpose: a slot without a character, with a
                // negative or unknown number, is then left empty and does not keep the figure of
                // the player shown before.
                m_Player_CHAR[k].Set_Reset();
                if (slots[k].id < 0 || !g_Info.Get_CHAR_INFO(slots[k].id)) continue;
                m_Player_CHAR[k].Init_GAME_INFO_CHAR(m_Info[INFO_PLAYER].m_pLayer, kPopup_Z, 0, slots[k].id,
                                                     static_cast<unsigned short>(slots[k].lv), slots[k].scale,
                                                     GAME_INFO_CHAR::TYPE_FLIP);
                m_Player_CHAR[k].Set_Position(slots[k].x * win.w, slots[k].y * win.h, 0.f);
            }
            row->m_wSchool_ID = static_cast<unsigned short>(m_Profile_School);
            Show_Info_Layer(INFO_PLAYER);
        } else {
            CHK_FOCUS();
        }
    }

    // Works over several frames. The first pass attaches the box to the lobby; later passes wait
    // until it is hidden, then drop the marker and return the input once.
    if (m_bWeek_Box_Shown == 1 && m_pWeek_Box) {
        if (m_pWeek_Box->getParent() != this) {
            m_pWeek_Box->Show_In(this);
            // The box takes the input from the lobby (and from a box under it).
            CHK_FOCUS();
        } else if (!m_pWeek_Box->isVisible()) {
            m_bWeek_Box_Shown = 0;
            CHK_FOCUS();
        }
    }
    if (g_Info.m_bAttendance_Show == 1 && g_Info.m_Attendance_Count > 0 && m_pAttendance_Box &&
        !m_pAttendance_Box->isVisible()) {
        // Setting this to 0 ends the condition above, so the input is handed back once and not in
        // every following frame.
        g_Info.m_bAttendance_Show = 0;
        CHK_FOCUS();
    }

    if (m_Friend_Rows.Built()) m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_High, kGift_Low);

    // The timer runs only once the lists are ready and has to pass zero by 0.1 s. Starting from 0
    // with frames of 0.016 s, the move comes in the seventh frame.
    if (m_Post_Arm == 1 && m_Lists_Ready == 1) {
        m_fPost_Timer -= m_fFrame_Dt;
        if (m_fPost_Timer <= -0.1f) {
            m_Post_Arm = 0;
            // Clean-up comes before the move, so requests are left and the alarms detached before
            // another scene takes over.
            Self_Clean();
            Info::Move_Scene(kScene_Lobby, 10);
        }
    }
}

// Request 83 clears the offer on its thread.
bool Scene_Rank::Sale_Offered() const {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return g_Info.m_Random_Sale_Offer == 100;
}

void Scene_Rank::Choco_Update(float) {
    const int choco = g_Info.Get_Choco();
    // A changed amount rewrites the number and decides whether the countdown is seen at all. Other
    // frames only rewrite the countdown, and only below the maximum, so after a change the time
    // follows one frame later.
    if (gp_Util_Core_Time && gp_Util_Core_Time->m_bChoco_Changed.load(std::memory_order_acquire) != 0) {
        if (choco >= g_Info.m_Choco_Max) {
            m_pChoco_Time_Bg->setVisible(false);
            m_pChoco_Time_Label->setVisible(false);
        } else {
            m_pChoco_Time_Bg->setVisible(true);
            m_pChoco_Time_Label->setVisible(true);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%d", choco);
        m_pChoco_Label->setString(text);
        gp_Util_Core_Time->m_bChoco_Changed.store(0, std::memory_order_release);
    } else if (choco < g_Info.m_Choco_Max) {
        const int left = g_Info.Get_Choco_Time();
        // Both parts are held at 0 or above: 125 s gives 02:05, and a time that has run to -5
        // gives 00:00 instead of a minus sign.
        const int m = left / 60 > 0 ? left / 60 : 0, s = left % 60 > 0 ? left % 60 : 0;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
        m_pChoco_Time_Label->setString(text);
    }

    if (m_Friend_Rows.Built() && m_Friend_Rows.Count() > 0) Cool_Down_Display();

    float week = 0.f;
    {
        // The time is copied out under the lock and the text is made afterwards, which keeps the
        // mutex held only for a moment in every frame.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        week = g_Info.m_fWeek_Rank_Time;
    }
    // At 0 or below the label is left alone, with the text and visibility it last had.
    if (week > 0.f) {
        if (!m_pWeek_Time_Label->isVisible()) m_pWeek_Time_Label->setVisible(true);
        char text[GAME_INFO_TEXT::TEXT_SIZE + 64];
        Week_Time_Text(text, sizeof text, week);
        m_pWeek_Time_Label->setString(text);
    }
}

void Scene_Rank::Gift_Refresh() {
    const int per = g_Info.m_Present_Point_Max;
    // Protects the divisions below from 0 and allows calls made before the count label exists.
    if (per <= 0 || !m_pGift_Count) return;
    const int points = g_Info.m_Present_Point;
    Set_Number(m_pGift_Count, points / per);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", points % per, per);
    m_pGift_Gage_Label->setString(text);
    m_pGift_Gage->setRate(static_cast<float>(points % per));
    // The old pulse has to go first, or each refresh would add another one on the same button.
    // Stopping can catch the button at any size between 0.9 and 1.1, which is why the branch
    // without a reward sets the plain scale again.
    m_pGift_Button->stopAllActions();
    if (points / per >= 1) {
        m_pGift_Button->runAction(Pulse(m_fScale_X, m_fScale_Y, 0.9f, 1.1f));
    } else {
        m_pGift_Button->setScaleX(m_fScale_X);
        m_pGift_Button->setScaleY(m_fScale_Y);
    }
}

void Scene_Rank::Action_Refresh() {
    const int cost = g_Info.m_Action_Point_Max;
    if (cost <= 0 || !m_pAction_Count) return;
    const int points = g_Info.m_Action_Point;
    // With a cost of 50, 120 points show the count 2, the text "20/50" and a gauge at 20.
    Set_Number(m_pAction_Count, points / cost);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", points % cost, cost);
    m_pAction_Gage_Label->setString(text);
    m_pAction_Gage->setRate(static_cast<float>(points % cost));
}

void Scene_Rank::Header_Star() { Set_Number(m_pStar_Label, g_Info.Get_Star()); }

Rank_Row_List& Scene_Rank::Rows_Of_Tab() { return m_Tab == TAB_SCHOOL ? m_School_Rows : m_Friend_Rows; }

// ===========================================================================
// input gate and focus
// ===========================================================================

void Scene_Rank::Self_Run(bool run) {
    QV_LOGD(kTag, "Scene_Rank::Self_Run: bRun = %d", run ? 1 : 0);
    // Holds the opposite sense of run. Touches on the lobby layer itself are not switched off
    // here, only the back key, the main menu and the friend rows.
    m_bInput_Blocked = run ? 0 : 1;
    setKeypadEnabled(run);
    if (m_pMain_Menu) m_pMain_Menu->setTouchEnabled(run);
    m_Friend_Rows.Touch(run);
}

void Scene_Rank::Selt_Run_Rank_Down(bool run) {
    if (m_pRank_Down_Menu) m_pRank_Down_Menu->setTouchEnabled(run);
}

void Scene_Rank::CHK_FOCUS() {
    QV_LOGD(kTag, "Scene_Rank::CHK_FOCUS");
    // Decides who gets the input purely from what is visible at this moment. It can therefore be
    // called after any change and repeated without harm, but whoever opens or hides a box has to
    // call it afterwards.
    engine::Node* school = m_pPopup[POP_SCHOOL_WEEK];
    const bool schoolOpen = school && school->isVisible();
    const bool week = m_pWeek_Box && m_pWeek_Box->getParent() == this && m_pWeek_Box->isVisible();
    const bool attendance = m_pAttendance_Box && m_pAttendance_Box->isVisible();
    const bool rankDown = m_pRank_Down && m_pRank_Down->isVisible();
    // The topmost open box takes the input: school result, weekly box, attendance, rank-down.
    if (schoolOpen || week || attendance || rankDown) {
        // Each box is switched on only if none above it is open. With the weekly box and the
        // attendance board both showing, the weekly box gets true, and the board and the rank-down
        // menu get false.
        if (m_pWeek_Box) m_pWeek_Box->Self_Run(!schoolOpen && week);
        if (m_pAttendance_Box) m_pAttendance_Box->Self_Run(!schoolOpen && !week && attendance);
        Selt_Run_Rank_Down(!schoolOpen && !week && !attendance);
    }
    // Beneath a box the popups wait with their buttons off; without one the
    // popup opened last takes the input, unless it is closing.
    engine::Node* top = nullptr;
    if (schoolOpen) {
        top = school;
    } else if (!week && !attendance) {
        // The test for an empty stack is needed because back() on an empty vector is undefined. If
        // top stays null, the loop below switches off the buttons of each popup that is not
        // closing.
        top = rankDown ? m_pRank_Down : (m_Popup_Stack.empty() ? nullptr : m_Popup_Stack.back());
    }
    for (engine::Node* popup : m_Popup_Stack)
        if (!Closing(popup)) Popup_Kit::Menus_On(popup, popup == top);
    // Comes last and opens the lobby only when nothing at all lies over it.
    Self_Run(Open_Modals() == 0);
}

int Scene_Rank::Open_Modals() const {
    int open = 0;
    // A popup can be on the stack while hidden, so visible ones are counted instead of taking the
    // stack's size.
    for (const engine::Node* popup : m_Popup_Stack) open += popup->isVisible() ? 1 : 0;
    if (m_pWeek_Box && m_pWeek_Box->getParent() == this && m_pWeek_Box->isVisible()) ++open;
    if (m_pAttendance_Box && m_pAttendance_Box->isVisible()) ++open;
    // The editors and the grade help come and go as children of their own.
    for (const engine::Node* child : getChildren()) {
        // These are recognised by type, since the lobby goes through its children instead of
        // asking a member. They count for as long as they are children, visible or not.
        if (dynamic_cast<const Util_Head*>(child) || dynamic_cast<const Util_Nickname*>(child) ||
            dynamic_cast<const Util_GradeInfo*>(child))
            ++open;
    }
    if (m_bEffect_Running == 1) ++open;
    return open;
}

void Scene_Rank::keyBackClicked() {
    // A dim layer scaled to 0 counts as absent, even if it is still marked visible.
    if (!m_pDim->isVisible() || m_pDim->getScale() == 0.f) clicked_KeyBack();
}

void Scene_Rank::onExit() {
    // Nothing a request or a reply would still show belongs on a lobby that left the screen.
    m_Net.Leave();
    Scene_Base::onExit();
}

void Scene_Rank::Self_Clean() {
    QV_LOGD(kTag, "Scene_Rank::Self_Clean...");
    // Leaving through here means Leave runs a second time in onExit, so it has to tolerate being
    // called twice.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Rank::Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}
