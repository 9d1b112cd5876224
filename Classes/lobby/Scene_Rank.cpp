#include "Scene_Rank.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "Choco_Present.h"
#include "Choco_Share.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Json_Parse.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Patch_Download.h"
#include "Player_Info_Parts.h"
#include "Random_Draw.h"
#include "RankInfo.h"
#include "Rank_Web.h"
#include "Scene_Action_Point.h"
#include "Scene_MG_Score.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Scene_Trend_Event.h"
#include "Scene_Util_Effect_Card.h"
#include "Screen_Util.h"
#include "Server_Config.h"
#include "Settings.h"
#include "Sheet_Loop.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Attendance_Box.h"
#include "Util_Core_Time.h"
#include "Util_GradeInfo.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "User_Auth_Request.h"
#include "Util_Rank_Num.h"
#include "Util_Week_Rank_Box.h"
#include "Web_Request.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

int g_TAB_RANK_SELECT = 0;
int g_Scene_Back_ID = 0;

namespace {

const char* const kTag = "QV";
const char* const kClick = "SOUND_UI_Click.wav";
const char* const kButtons = "Btn_Etc(113x51).png";
const char* const kRow_Sheet = "List_Common(426x80).png";
const float kPopup_Time = 0.2f;
const int kPopup_Z = 100;
const int kHelp_Z = 300;
const int kEffect_Z = 99999999;
const int kRow_Z = 1;

// Switches of the player record the lobby reads.
enum { SW_JEWEL_GIFT = 4, SW_SCHOOL_RANK = 8, SW_SALE_MONEY = 10, SW_SALE_STAR = 11, SW_SALE_CHOCO = 12, SW_SCHOOL = 14,
       SW_EVENT = 15 };

// The list band (rows take taps and drags only inside it) and the gift bands.
const float kBand_High = 0.74f, kBand_Low = 0.265f;
const float kGift_High = 0.65f, kGift_Low = 0.31f;
const float kGift_Build_High = 0.72f, kGift_Build_Low = 0.275f;
const float kTap_Slop = 10.f;

const int kScene_Lobby = 2;

struct Win_Size {
    float w, h;
};
Win_Size Win() {
    const engine::Size& s = engine::Director::instance().getWinSize();
    return Win_Size{s.width, s.height};
}

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

engine::DigitLabel* Digits(const char* text, const char* picture, int cw, int ch, int first = 33) {
    return engine::DigitLabel::create(text, picture, cw, ch, first);
}

engine::Label* Text(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(color);
    return l;
}

void Set_Number(engine::DigitLabel* label, int value) {
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

engine::Action* Pulse(float sx, float sy, float low, float high) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, low * sx, low * sy), engine::ScaleTo::create(0.3f, high * sx, high * sy)}));
}

// Comma-separated decimal score.
std::string Comma(int value) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", value);
    MAKE_NUMBER_COMMA(text);
    return text;
}

// Scene ids that navigation builds a screen for (17 has none).
bool Is_Scene_Id(int code) { return code >= 0 && code <= 19 && code != 17; }

}  // namespace

Scene_Rank* Scene_Rank::create() { return engine::createObject<Scene_Rank>(); }

engine::Scene* Scene_Rank::scene() {
    engine::Scene* s = engine::Scene::create();
    if (Scene_Rank* lobby = Scene_Rank::create()) s->addChild(lobby);
    return s;
}

Scene_Rank::Scene_Rank() : m_Net(this) {}

Scene_Rank::~Scene_Rank() {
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

    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.w, win.h);
    m_pDim->setVisible(false);
    addChild(m_pDim, kPopup_Z);
    Build_Popups_Gift();
    Compute_School_List();

    schedule(&Scene_Rank::Choco_Update);
    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_Menu.mp3", true);
    schedule(&Scene_Rank::updateTime_Process);

    Build_Popups_Rest();
    m_bSchool_Rows_Usable = true;

    Start_Rank_Chain();
    Self_Run(false);

    Make_Popup(POP_NOTICE, "Pop_common(460x333).png", kPopup_Z);
    const char* notice = "";
    if (g_pNOTICE_TEXT_INFO && g_NOTICE_TEXT_INFO_Index >= 0 && g_NOTICE_TEXT_INFO_Index < g_NOTICE_TEXT_INFO_Count_Max)
        notice = g_pNOTICE_TEXT_INFO[g_NOTICE_TEXT_INFO_Index];
    Popup_Text(POP_NOTICE, notice, 0.5f, 0.54f);
    m_pPopup_Button[POP_NOTICE][0] = Button(kButtons, engine::Rect(226, 51, 113, 51), &Scene_Rank::Callback_Notice_Yes);
    Popup_Menu(m_pPopup[POP_NOTICE], {m_pPopup_Button[POP_NOTICE][0]}, 10.f * m_fScale_X, 0.5f, 0.355f);
    return true;
}

void Scene_Rank::Build_Header() {
    const Win_Size win = Win();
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
        addChild(m_pRank_Layer[i], 0);
    }

    put(engine::Sprite::create("Icon_Level(62x57).png"), 0.015f, 0.955f, 2);
    put(Cell("Bg_Level(105x34).png", 0, 34, 105, 34), 0.04f, 0.95f, 2);
    float rate = g_Info.Get_Exp_Rate();
    if (rate < 0.f) rate = 0.f;
    if (rate > 1.f) rate = 1.f;
    m_pExp_Bar = Cell("Bg_Level(105x34).png", 0, 0, 105.f * rate, 34);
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
        Action_Refresh();
        if (g_Info.m_Action_Point / cost >= 1) m_pAction_Count->runAction(Pulse(m_fScale_X, m_fScale_Y, 0.9f, 1.1f));
    }
}

void Scene_Rank::Build_Main_Menu() {
    const Win_Size win = Win();
    struct Item {
        const char* picture;
        float cx, cy, cw, ch;  // cw 0: the whole picture
        float x, y;
        void (Scene_Rank::*callback)(engine::Ref*);
        engine::MenuItem** out;
    };
    const Item items[] = {
        {"Btn_Game_Select(238x73).png", 0, 0, 238, 73, 0.5f, 0.18f, &Scene_Rank::Callback_Start, &m_pStart_Button},
        {"Btn_Gift(60x60).png", 0, 0, 60, 60, 0.59f, 0.815f, &Scene_Rank::Callback_Choco_Present, &m_pGift_Button},
        {"Btn_Blog(80x26).png", 0, 0, 80, 26, 0.9f, 0.885f, &Scene_Rank::Callback_Notice, nullptr},
        {"Btn_Sub(62x65).png", 0, 195, 62, 65, 0.1f, 0.05f, &Scene_Rank::Callback_Event, &m_pEvent_Button},
        {"Btn_Sub_02(68x65).png", 0, 0, 68, 65, 0.312f, 0.05f, &Scene_Rank::Callback_Shop, nullptr},
        {"Btn_Sub_02(68x65).png", 68, 0, 68, 65, 0.47f, 0.05f, &Scene_Rank::Callback_Bag, nullptr},
        {"Btn_Sub(62x65).png", 62, 0, 62, 65, 0.62f, 0.05f, &Scene_Rank::Callback_Profile, nullptr},
        {"Btn_Sub(62x65).png", 0, 65, 62, 65, 0.77f, 0.05f, &Scene_Rank::Callback_Post, nullptr},
        {"Btn_Event_Invite(174x36).png", 0, 0, 174, 36, 0.24f, 0.88f, &Scene_Rank::Callback_Friend, &m_pFriend_Button},
        {"Btn_Sub(62x65).png", 0, 130, 62, 65, 0.92f, 0.05f, &Scene_Rank::Callback_Setting, nullptr},
        {"Btn_(60x60).png", 0, 0, 60, 60, 0.94f, 0.95f, &Scene_Rank::Callback_Star_Charge, nullptr},
        {"Btn_(60x60).png", 0, 0, 60, 60, 0.58f, 0.95f, &Scene_Rank::Callback_Money_Charge, nullptr},
        {"Btn_(60x60).png", 0, 0, 60, 60, 0.89f, 0.815f, &Scene_Rank::Callback_Choco_Charge, nullptr},
        {"Btn_Tbox(62x65).png", 0, 0, 62, 65, 0.88f, 0.24f, &Scene_Rank::Callback_Action_Point, &m_pAction_Button},
        {"Btn_Event_Rank(70x44).png", 0, 0, 70, 44, 0.125f, 0.815f, &Scene_Rank::Callback_Week_Rank, nullptr},
        {"Btn_First_Gift.png", 0, 0, 0, 0, 0.61f, 0.89f, &Scene_Rank::Callback_First, &m_pFirst_Button[0]},
        {"Btn_First_cell.png", 0, 0, 0, 0, 0.61f, 0.89f, &Scene_Rank::Callback_First, &m_pFirst_Button[1]},
    };
    QV_LOGD(kTag, "Scene_Rank::init: m_payMent = %d", g_Info.m_payMent);
    const size_t count = g_Info.m_payMent == 0 ? sizeof items / sizeof items[0] : sizeof items / sizeof items[0] - 2;
    std::vector<engine::MenuItem*> made;
    for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        auto image = [&it] {
            return it.cw > 0 ? Cell(it.picture, it.cx, it.cy, it.cw, it.ch) : engine::Sprite::create(it.picture);
        };
        engine::MenuItem* item = engine::MenuItem::create(image(), image(), image(), this, it.callback);
        item->setScaleX(m_fScale_X);
        item->setScaleY(m_fScale_Y);
        item->setPosition(it.x * win.w, it.y * win.h);
        if (it.out) *it.out = item;
        made.push_back(item);
    }
    if (g_Info.m_bSwitch[SW_EVENT] == 0) {
        m_pEvent_Button->setEnabled(false);
        m_pEvent_Button->setVisible(false);
    }
    // The invitation goes through the messenger's own screen: the button never shows.
    m_pFriend_Button->setVisible(false);
    m_pFriend_Button->setEnabled(false);
    if (engine::MenuItem* banner = m_pFirst_Button[1]) {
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
        glow->addChild(words);
        banner->addChild(glow, 1);
    }
    m_pMain_Menu = Menu_Ex::createWithItems(made);
    m_pMain_Menu->m_Scale_X = m_fScale_X;
    m_pMain_Menu->m_Scale_Y = m_fScale_Y;
    m_pMain_Menu->setAnchorPoint(engine::Point(0, 0));
    m_pMain_Menu->setPosition(0, 0);
    addChild(m_pMain_Menu, 2);
}

void Scene_Rank::Build_Marks() {
    const Win_Size win = Win();
    auto put = [this, &win](engine::Sprite* s, float x, float y, int z) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(x * win.w, y * win.h);
        addChild(s, z);
        return s;
    };
    engine::Sprite* star = put(Cell("Eff_White(60x64).png", 0, 0, 60, 64), 0.67f, 0.95f, 2);
    star->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
    star->runAction(Make_Sheet_Loop("Eff_White(60x64).png", 60, 64, 4, 2, 0.1f, 0.f));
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
    if (g_Info.m_bSwitch[SW_EVENT] == 1) {
        put(engine::Sprite::create("Icon_Event(64x70).png"), 0.1f, 0.1f, 2)
            ->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveTo::create(0.2f, engine::Point(0.1f * win.w, 0.13f * win.h)),
                 engine::MoveTo::create(0.3f, engine::Point(0.1f * win.w, 0.1f * win.h))})));
    }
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
    m_pNew_Post->setVisible(false);
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < 16; ++i)
        animation->addSpriteFrameWithFileName("newAni(63x44).png", engine::Rect((i % 4) * 63.f, (i / 4) * 44.f, 63, 44));
    animation->setDelayPerUnit(0.05f);
    m_pNew_Post->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(m_pNew_Post, 3);
}

engine::MenuItem* Scene_Rank::Button(const char* picture, const engine::Rect& cell,
                                     void (Scene_Rank::*callback)(engine::Ref*)) {
    auto image = [&] { return engine::Sprite::create(picture, cell); };
    engine::MenuItem* item = engine::MenuItem::create(image(), image(), image(), this, callback);
    item->setScaleX(m_fScale_X);
    item->setScaleY(m_fScale_Y);
    return item;
}

engine::Layer* Scene_Rank::Make_Popup(int popup, const char* panel, int z) {
    const Win_Size win = Win();
    engine::Layer* layer = engine::Layer::create();
    engine::Sprite* bg = engine::Sprite::create(panel);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * win.w, 0.5f * win.h);
    layer->addChild(bg, 0);
    layer->setVisible(false);
    addChild(layer, z);
    if (popup >= 0 && popup < POP_COUNT) m_pPopup[popup] = layer;
    return layer;
}

engine::Label* Scene_Rank::Popup_Text(int popup, const char* text, float x, float y, float size) {
    const Win_Size win = Win();
    engine::Label* label = Text(text, size, engine::Color3B(0, 0, 0));
    label->setScaleX(m_fScale_X);
    label->setScaleY(m_fScale_Y);
    label->setPosition(x * win.w, y * win.h);
    m_pPopup[popup]->addChild(label, 1);
    if (!m_pPopup_Label[popup]) m_pPopup_Label[popup] = label;
    return label;
}

Menu_Ex* Scene_Rank::Popup_Menu(engine::Node* parent, const std::vector<engine::MenuItem*>& items, float padding, float x,
                                float y) {
    const Win_Size win = Win();
    Menu_Ex* menu = Menu_Ex::createWithItems(items);
    menu->m_Scale_X = 1.f;
    menu->m_Scale_Y = 1.f;
    if (padding >= 0.f) {
        menu->alignItemsHorizontallyWithPadding(padding);
        menu->setPosition(x * win.w, y * win.h);
    } else {
        menu->setAnchorPoint(engine::Point(0, 0));
        menu->setPosition(0, 0);
    }
    parent->addChild(menu, 10);
    return menu;
}

void Scene_Rank::Build_Popups_Gift() {
    const engine::Rect confirm(226, 51, 113, 51), cancel(0, 102, 113, 51);
    const float gap = 10.f * m_fScale_X;

    Make_Popup(POP_CHOCO_CHK, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_CHOCO_CHK, g_TEXT.Get_Text(18), 0.5f, 0.54f);
    m_pPopup_Button[POP_CHOCO_CHK][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Choco_CHK_No);
    m_pPopup_Button[POP_CHOCO_CHK][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Choco_CHK_Yes);
    Popup_Menu(m_pPopup[POP_CHOCO_CHK], {m_pPopup_Button[POP_CHOCO_CHK][0], m_pPopup_Button[POP_CHOCO_CHK][1]}, gap, 0.5f, 0.355f);

    Make_Popup(POP_CHOCO_PRESENT, "Pop_common_choco(460x333).png", kPopup_Z);
    m_pPopup_Button[POP_CHOCO_PRESENT][0] =
        Button(kButtons, engine::Rect(113, 561, 113, 51), &Scene_Rank::Callback_Choco_Present_No);
    m_pPopup_Button[POP_CHOCO_PRESENT][1] =
        Button(kButtons, engine::Rect(226, 561, 113, 51), &Scene_Rank::Callback_Choco_Present_Yes);
    Popup_Menu(m_pPopup[POP_CHOCO_PRESENT], {m_pPopup_Button[POP_CHOCO_PRESENT][0], m_pPopup_Button[POP_CHOCO_PRESENT][1]},
               gap, 0.5f, 0.355f);

    Make_Popup(POP_CHOCO_RESULT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_CHOCO_RESULT, g_TEXT.Get_Text(19), 0.5f, 0.54f);
    m_pPopup_Button[POP_CHOCO_RESULT][0] = Button(kButtons, confirm, &Scene_Rank::Callback_Choco_Present_Result_Yes);
    Popup_Menu(m_pPopup[POP_CHOCO_RESULT], {m_pPopup_Button[POP_CHOCO_RESULT][0]}, gap, 0.5f, 0.355f);

    Build_Info_Layer(INFO_PLAYER);
    Build_Info_Layer(INFO_MY);

    Make_Popup(POP_JEWEL_PRESENT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL_PRESENT, g_TEXT.Get_Text(20), 0.5f, 0.54f);
    m_pPopup_Button[POP_JEWEL_PRESENT][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Jewel_Present_No);
    m_pPopup_Button[POP_JEWEL_PRESENT][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Jewel_Present_Yes);
    Popup_Menu(m_pPopup[POP_JEWEL_PRESENT], {m_pPopup_Button[POP_JEWEL_PRESENT][0], m_pPopup_Button[POP_JEWEL_PRESENT][1]},
               gap, 0.5f, 0.355f);

    Make_Popup(POP_JEWEL_WANT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL_WANT, g_TEXT.Get_Text(21), 0.5f, 0.54f);
    m_pPopup_Button[POP_JEWEL_WANT][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Jewel_Want_No);
    m_pPopup_Button[POP_JEWEL_WANT][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Jewel_Want_Yes);
    Popup_Menu(m_pPopup[POP_JEWEL_WANT], {m_pPopup_Button[POP_JEWEL_WANT][0], m_pPopup_Button[POP_JEWEL_WANT][1]}, gap,
               0.5f, 0.355f);
}

void Scene_Rank::Build_Info_Layer(int which) {
    const Win_Size win = Win();
    Info_Layer& info = m_Info[which];
    info.m_pLayer = engine::Layer::create();
    info.m_pLayer->setVisible(false);
    addChild(info.m_pLayer, kPopup_Z);
    engine::Layer* layer = info.m_pLayer;
    auto put = [&](engine::Node* n, float x, float y, int z, float scale = 1.f) {
        n->setScaleX(scale * m_fScale_X);
        n->setScaleY(scale * m_fScale_Y);
        n->setPosition(x * win.w, y * win.h);
        layer->addChild(n, z);
    };
    put(engine::Sprite::create("User_Info_Bg(446x512).png"), 0.5f, 0.5f, 0);
    put(engine::Sprite::create("User_Info_Title(112x26).png"), 0.2f, 0.78f, 1);
    info.m_pHead = which == INFO_MY ? RankInfo::createHead(g_Info.m_Head_Pic, g_Info.m_User_Type)
                                    : engine::Sprite::create("Icon_Photo_dummy(75x75).png");
    put(info.m_pHead, 0.2035f, 0.6665f, 1, 0.8f);

    std::vector<engine::MenuItem*> items;
    info.m_pClose_Button = Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60),
                                  which == INFO_MY ? &Scene_Rank::Callback_My_Info_Layer_Close
                                                   : &Scene_Rank::Callback_Player_Info_Layer_Close);
    info.m_pClose_Button->setPosition(0.89f * win.w, 0.785f * win.h);
    items.push_back(info.m_pClose_Button);
    info.m_pSchool_Button = Button("UI_Rank_School_Btn_Info(100x40).png", engine::Rect(0, 0, 100, 40),
                                   which == INFO_MY ? &Scene_Rank::Callback_My_Info_Layer_School
                                                    : &Scene_Rank::Callback_Player_Info_Layer_School);
    info.m_pSchool_Button->setPosition(0.83f * win.w, 0.71f * win.h);
    items.push_back(info.m_pSchool_Button);
    info.m_pScore_Button = Button("Btn_Minigame_Score(70x60).png", engine::Rect(0, 0, 70, 60),
                                  which == INFO_MY ? &Scene_Rank::Callback_My_Info_Layer_Score
                                                   : &Scene_Rank::Callback_Player_Info_Layer_Score);
    info.m_pScore_Button->setPosition(0.85f * win.w, 0.32f * win.h);
    items.push_back(info.m_pScore_Button);

    const engine::Color3B black(0, 0, 0);
    info.m_pName = Text("Lv.1 플레이어", 22, black);
    info.m_pName->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(info.m_pName, 0.43f, 0.679f, 1);
    info.m_pSchool = Text("", 22, black);
    info.m_pSchool->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(info.m_pSchool, 0.43f, 0.624f, 1);

    if (which == INFO_MY) {
        for (float x : {0.3065f, 0.8665f}) {
            put(engine::Sprite::create("tx_tianxie.png"), x, x < 0.5f ? 0.61f : 0.66f, 2, 0.8f);
        }
        char score[32];
        std::snprintf(score, sizeof score, "%d", g_Info.Get_Total_Score());
        info.m_pScore = Text(score, 22, black);
    } else {
        info.m_pPresent_Button = Button("User_Info_Btn(198x64).png", engine::Rect(0, 0, 198, 64),
                                        &Scene_Rank::Callback_Player_Info_Layer_Present);
        info.m_pPresent_Button->setPosition(0.5f * win.w, 0.18f * win.h);
        items.push_back(info.m_pPresent_Button);
        if (g_Info.m_bSwitch[SW_JEWEL_GIFT] != 0) {
            engine::Sprite* bubble = engine::Sprite::create("UI_Profile_Chat(168x58).png");
            bubble->setAnchorPoint(engine::Point(0.5f, 0.f));
            put(bubble, 0.5f, 0.38f, 2);
            bubble->runAction(Pulse(m_fScale_X, m_fScale_Y, 1.1f, 0.9f));
        } else {
            info.m_pPresent_Button->setEnabled(false);
            info.m_pPresent_Button->setVisible(false);
        }
        info.m_pScore = Text("12345", 20, black);
    }
    put(info.m_pScore, 0.76f, 0.3f, 1);
    if (g_Info.m_bSwitch[SW_SCHOOL] == 0) {
        info.m_pSchool_Button->setEnabled(false);
        info.m_pSchool_Button->setVisible(false);
        if (which == INFO_PLAYER) info.m_pSchool->setVisible(false);
    }
    Popup_Menu(layer, items, -1.f, 0, 0);
}

void Scene_Rank::Compute_School_List() {
    const unsigned short id = g_Info.m_wSchool;
    if (id == 0) return;
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_World_List.Reset();
    const School_Info* table = nullptr;
    int size = 0, index = 0;
    if (id >= 10000 && id <= 19999) {
        table = g_Info.m_pSchool_A, size = g_Info.m_wSchool_A_Count, index = id - 10000;
    } else if (id >= 20000 && id <= 29999) {
        table = g_Info.m_pSchool_B, size = g_Info.m_wSchool_B_Count, index = id - 20000;
    } else if (id > 29999) {
        table = g_Info.m_pSchool_C, size = g_Info.m_wSchool_C_Count, index = id - 30000;
    }
    if (!table || index >= size) {
        QV_LOGW(kTag, "Scene_Rank::init: school %u beyond its table, no school entries", id);
        return;
    }
    const School_Info& mine = table[index];
    for (int i = 0; i < size; ++i) {
        const School_Info& s = table[i];
        if (std::strncmp(s.m_City, mine.m_City, sizeof s.m_City) != 0 ||
            std::strncmp(s.m_District, mine.m_District, sizeof s.m_District) != 0)
            continue;
        auto* e = new Net_Info_Rank();
        e->m_Play_Index = s.m_ID;
        std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "%.*s", static_cast<int>(sizeof e->m_Nickname - 1), s.m_Name);
        g_Info.m_World_List.Add(e);
    }
}

void Scene_Rank::Build_Popups_Rest() {
    const Win_Size win = Win();
    const engine::Rect confirm(226, 51, 113, 51), cancel(0, 102, 113, 51), ok(0, 204, 113, 51);
    const engine::Rect cross(60, 0, 60, 60);
    const float gap = 10.f * m_fScale_X;

    Make_Popup(POP_SHORTAGE, "Pop_common(460x333).png", kPopup_Z + 1);
    Popup_Text(POP_SHORTAGE, g_TEXT.Get_Text(6), 0.5f, 0.54f);
    m_pPopup_Button[POP_SHORTAGE][0] = Button(kButtons, ok, &Scene_Rank::Callback_Shortage_Yes);
    Popup_Menu(m_pPopup[POP_SHORTAGE], {m_pPopup_Button[POP_SHORTAGE][0]}, gap, 0.5f, 0.355f);

    m_pEffect_Card = Scene_Util_Effect_Card::create();
    if (m_pEffect_Card) addChild(m_pEffect_Card, kEffect_Z);

    const int perReward = g_Info.m_Present_Point_Max;
    if (perReward > 0) {
        m_pGift_Count = Digits("0", "No_Common_Tiny(13x20).png", 13, 20);
        m_pGift_Count->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_pGift_Count->setScaleX(m_fScale_X);
        m_pGift_Count->setScaleY(m_fScale_Y);
        m_pGift_Count->setPosition(0.62f * win.w, 0.81f * win.h);
        addChild(m_pGift_Count, 3);
        Gift_Refresh();
    }

    // A cross at (0.89, 0.66) closes each help picture.
    auto help = [&](int popup, const char* picture, void (Scene_Rank::*close)(engine::Ref*)) {
        Make_Popup(popup, picture, kHelp_Z);
        m_pPopup_Button[popup][0] = Button("Btn_x(60x60).png", cross, close);
        m_pPopup_Button[popup][0]->setPosition(0.89f * win.w, 0.66f * win.h);
        Popup_Menu(m_pPopup[popup], {m_pPopup_Button[popup][0]}, -1.f, 0, 0);
    };
    help(POP_WEEK_REWARD, "Weekly_Rank_Reward(446x311).png", &Scene_Rank::Callback_Week_Rank_Close);
    // Built now, added once the rank-list reply has filled it.
    m_pWeek_Box = Util_Week_Rank_Box::create();
    if (m_pWeek_Box) m_pWeek_Box->retain();

    m_pWeek_Time_Label = Text("0일 00시간", 14, engine::Color3B(255, 255, 255));
    m_pWeek_Time_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pWeek_Time_Label->setScaleX(m_fScale_X);
    m_pWeek_Time_Label->setScaleY(m_fScale_Y);
    m_pWeek_Time_Label->setPosition(0.3f * win.w, 0.76f * win.h);
    m_pWeek_Time_Label->setVisible(false);
    addChild(m_pWeek_Time_Label, 2);

    m_pDim_2 = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.w, win.h);
    m_pDim_2->setVisible(false);
    addChild(m_pDim_2, kHelp_Z);
    Build_School_Week_Popup();

    help(POP_PRESENT_HELP, "Choco_Point_Help(446x311).png", &Scene_Rank::Callback_Present_Choco_Close);
    help(POP_DAILY_HELP, "help_daily(446x311).png", &Scene_Rank::Callback_Attendance_Close);

    char text[GAME_INFO_TEXT::TEXT_SIZE + 32];
    Make_Popup(POP_REVIEW, "Pop_common(460x333).png", kPopup_Z);
    engine::Sprite* review = engine::Sprite::create("Img_review(224x120).png");
    review->setScaleX(m_fScale_X);
    review->setScaleY(m_fScale_Y);
    review->setPosition(0.5f * win.w, 0.6f * win.h);
    m_pPopup[POP_REVIEW]->addChild(review, 1);
    g_TEXT.Format_Text(text, sizeof text, 106, g_Info.m_Review_Value[0]);
    Popup_Text(POP_REVIEW, text, 0.5f, 0.47f);
    m_pPopup_Button[POP_REVIEW][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Review_Write_No);
    m_pPopup_Button[POP_REVIEW][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Review_Write_Yes);
    Popup_Menu(m_pPopup[POP_REVIEW], {m_pPopup_Button[POP_REVIEW][0], m_pPopup_Button[POP_REVIEW][1]}, gap, 0.5f, 0.355f);

    Make_Popup(POP_REVIEW_REWARD, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_REVIEW_REWARD, g_TEXT.Get_Text(107), 0.5f, 0.54f);
    m_pPopup_Button[POP_REVIEW_REWARD][0] = Button(kButtons, confirm, &Scene_Rank::Callback_Review_Reward_Close);
    Popup_Menu(m_pPopup[POP_REVIEW_REWARD], {m_pPopup_Button[POP_REVIEW_REWARD][0]}, gap, 0.5f, 0.355f);

    Make_Popup(POP_SALE, "Pop_common(460x333).png", kPopup_Z);
    g_TEXT.Format_Text(text, sizeof text, 108, g_Info.m_Random_Sale_Price);
    Popup_Text(POP_SALE, text, 0.5f, 0.55f);
    m_pSale_Picture = engine::Sprite::create("Img_Card_sale50(410x210).png");
    m_pSale_Picture->setScaleX(m_fScale_X);
    m_pSale_Picture->setScaleY(m_fScale_Y);
    m_pSale_Picture->setPosition(0.5f * win.w, 0.54f * win.h);
    m_pPopup[POP_SALE]->addChild(m_pSale_Picture, 5);
    m_pPopup_Button[POP_SALE][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Random_Sale_No);
    m_pPopup_Button[POP_SALE][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Random_Sale_Yes);
    Popup_Menu(m_pPopup[POP_SALE], {m_pPopup_Button[POP_SALE][0], m_pPopup_Button[POP_SALE][1]}, gap, 0.5f, 0.355f);

    Make_Popup(POP_SALE_RESULT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_SALE_RESULT, g_TEXT.Get_Text(109), 0.5f, 0.55f);
    Popup_Text(POP_SALE_RESULT, g_TEXT.Get_Text(110), 0.5f, 0.47f)->setColor(engine::Color3B(255, 0, 0));
    m_pPopup_Button[POP_SALE_RESULT][0] = Button(kButtons, confirm, &Scene_Rank::Callback_Random_Sale_Ok);
    Popup_Menu(m_pPopup[POP_SALE_RESULT], {m_pPopup_Button[POP_SALE_RESULT][0]}, gap, 0.5f, 0.355f);

    Make_Popup(POP_JEWEL, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL, g_TEXT.Get_Text(8), 0.5f, 0.54f);
    m_pPopup_Button[POP_JEWEL][0] = Button(kButtons, engine::Rect(226, 102, 113, 51), &Scene_Rank::Callback_Jewel_Yes);
    m_pPopup_Button[POP_JEWEL][1] = Button(kButtons, cancel, &Scene_Rank::Callback_Jewel_No);
    Popup_Menu(m_pPopup[POP_JEWEL], {m_pPopup_Button[POP_JEWEL][0], m_pPopup_Button[POP_JEWEL][1]}, 180.f, 0.5f, 0.355f);

    Make_Popup(POP_EXIT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_EXIT, g_TEXT.Get_Text(71), 0.5f, 0.54f);
    m_pPopup_Button[POP_EXIT][0] = Button(kButtons, cancel, &Scene_Rank::Callback_Exit_No);
    m_pPopup_Button[POP_EXIT][1] = Button(kButtons, confirm, &Scene_Rank::Callback_Exit_Yes);
    Popup_Menu(m_pPopup[POP_EXIT], {m_pPopup_Button[POP_EXIT][0], m_pPopup_Button[POP_EXIT][1]}, gap, 0.5f, 0.355f);
}

void Scene_Rank::Build_School_Week_Popup() {
    const Win_Size win = Win();
    engine::Layer* popup = Make_Popup(POP_SCHOOL_WEEK, "Pop_School(460x333).png", kHelp_Z);
    popup->getChildren().front()->setZOrder(10);
    auto put = [&](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x * win.w, y * win.h);
        popup->addChild(n, z);
    };
    put(engine::Sprite::create("Title_School_Result(334x182).png"), 0.5f, 0.76f, 10);
    m_pSchool_Place_Label = Digits("1", "No_Event_Big(46x56).png", 46, 56);
    m_pSchool_Place_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    put(m_pSchool_Place_Label, 0.73f, 0.53f, 11);
    const School_Info* mine = g_Info.Get_SCHOOL_INFO(g_Info.m_wSchool);
    engine::Label* name = Text(mine ? mine->m_Name : "", 22, engine::Color3B(0, 0, 0));
    name->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(name, 0.16f, 0.51f, 11);
    m_pSchool_First_Label = Text("(1등)", 28, engine::Color3B(0, 0, 0));
    m_pSchool_First_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(m_pSchool_First_Label, 0.22f, 0.62f, 11);
    for (int i = 0; i < 2; ++i) {
        m_pSchool_Value_Label[i] = Text("0", 22, engine::Color3B(0, 0, 0));
        m_pSchool_Value_Label[i]->setAnchorPoint(engine::Point(1.f, 0.5f));
        put(m_pSchool_Value_Label[i], i == 0 ? 0.55f : 0.87f, 0.445f, 11);
    }
    m_pPopup_Button[POP_SCHOOL_WEEK][0] =
        Button(kButtons, engine::Rect(0, 204, 113, 51), &Scene_Rank::Callback_School_Week_Rank_Close);
    m_pPopup_Button[POP_SCHOOL_WEEK][0]->setPosition(0.5f * win.w, 0.358f * win.h);
    Popup_Menu(popup, {m_pPopup_Button[POP_SCHOOL_WEEK][0]}, -1.f, 0, 0);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Rank::updateTime_Process(float) {
    Show_CHN_Share_Result();

    if (m_bWorld_Names.exchange(0, std::memory_order_acq_rel) != 0) Send_Rank_World();

    const engine::TimeOfDay t = engine::timeOfDay();
    const unsigned int now = static_cast<unsigned int>(t.sec * 1000 + t.usec / 1000);
    m_fFrame_Dt = m_Last_Frame_Ms != 0 ? static_cast<float>(now - m_Last_Frame_Ms) * 0.001f : 0.f;
    m_Last_Frame_Ms = now;

    // A request that ends without a popup of its own hands the input back.
    if (const int refused = m_Net_Input_Back.exchange(0, std::memory_order_acq_rel)) {
        if (refused == PT_CS_OPTION_CHK) m_pDim->setVisible(false);
        if (refused == PT_CS_PRESENT_CHOCO_REWARD) Gift_Refresh();
        if (refused == PT_CS_PRESENT_CHOCO_PERMISSION && m_bSwitch_Refused.exchange(0) != 0) {
            // The server kept the old switch: so does the lobby.
            g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
            const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
            if (Game_Info_Rank* row = m_Friend_Rows.At(own)) Build_Accept_Switch(*row);
        }
        Self_Run(true);
    }

    if (m_School_List_Network.load(std::memory_order_acquire) == 1) updateTime_SchoolRank(0.f);

    if (m_Rank_List_Network.load(std::memory_order_acquire) == 1) {
        updateTime_GradeRank(0.f);
        Spinner(false);
        if (g_Info.m_Attendance_Count > 0 && g_Info.m_bAttendance_Show == 1 && !m_pAttendance_Box) {
            m_pAttendance_Box = Util_Attendance_Box::create();
            if (m_pAttendance_Box) {
                m_pAttendance_Box->On(g_Info.m_Attendance_Count);
                addChild(m_pAttendance_Box, Util_Attendance_Box::BOX_Z);
            }
            // The board holds the input; the lobby's stays closed.
            CHK_FOCUS();
            Self_Run(false);
        } else {
            // The input goes to a popup the build opened, else to the lobby.
            CHK_FOCUS();
        }
    }

    if (const int gift = m_Gift_Result.exchange(GIFT_IDLE, std::memory_order_acq_rel)) {
        if (gift == GIFT_SENT) {
            Show_Gift_Result(m_bSent_Without_Message ? 112 : 24);
            m_bSent_Without_Message = 0;
        } else if (gift == GIFT_REFUSED) {
            Show_Gift_Result(25);
        }
        Gift_Refresh();
        Action_Refresh();
    }

    if (m_bSchool_Week_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        Set_Number(m_pSchool_Place_Label, m_School_Place + 1);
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
    if (m_bSchool_Popup_Shown == 1 && !m_pPopup[POP_SCHOOL_WEEK]->isVisible()) {
        m_bSchool_Popup_Shown = 0;
        CHK_FOCUS();
    }

    if (m_bWeek_Box_Data.exchange(0, std::memory_order_acq_rel) != 0 && m_pWeek_Box) {
        // The box's list is built from the friend list copy, one weekly entry per row in its order.
        std::vector<Util_Week_Rank_Box::Week_Entry> week;
        for (const Rank_List_Reply::Week_Row& w : m_Week_Rows) week.push_back({w.m_Score, w.m_CHAR_ID, w.m_wCHAR_Lv});
        {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            m_pWeek_Box->Set_Week_Data(g_Info.m_Friend_Rank_List, week, m_Week_Prize);
        }
        m_bWeek_Box_Shown = 1;
    }

    if (m_bReward_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        const int card = m_Reward_CHAR_ID;
        if (m_pEffect_Card) {
            m_pEffect_Card->Effect(this, 1, 0, &card, 1);
            m_bEffect_Running = 1;
        } else {
            Gift_Refresh();
            Self_Run(true);
        }
    }
    if (m_bEffect_Running == 1 && m_pEffect_Card && !m_pEffect_Card->Get_Visible()) {
        m_bEffect_Running = 0;
        Gift_Refresh();
        Self_Run(true);
    }

    // Steps that start a request wait for the one still ending.
    const int go = m_Net.Busy() ? 0 : g_CHK_CHOCO_PRESENT.exchange(0, std::memory_order_acq_rel);
    if (go != 0) {
        if (go == 1) {
            m_bSent_Without_Message = 0;
            Start(&Scene_Rank::do_Socket_Choco_Present, "PT_CS_PRESENT_CHOCO");
        } else {
            Self_Run(true);
            m_pDim->setVisible(false);
            m_pPopup[POP_CHOCO_PRESENT]->setVisible(false);
        }
    }

    if (!m_Net.Busy() && m_bOption_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        if (m_Receiver_Gifts == 1 && m_Receiver_Messages == 1) {
            Send_Share();
            g_CHK_CHOCO_PRESENT.store(1, std::memory_order_release);
        } else if (m_Receiver_Gifts == 1) {
            m_bSent_Without_Message = 1;
            Start(&Scene_Rank::do_Socket_Choco_Present, "PT_CS_PRESENT_CHOCO");
        } else {
            Show_Gift_Result(25);
        }
    }

    if (m_Review_Check == 1 && g_Info.m_Result_Offer == 100) {
        m_Review_Check = 0;
        g_Info.m_Result_Offer = 0;
        Open_Popup(m_pPopup[POP_REVIEW]);
    }
    if (m_bReview_Reward_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        Header_Star();
        Open_Popup(m_pPopup[POP_REVIEW_REWARD]);
    }
    if (m_Offer_Check == 1 && g_Info.m_Random_Sale_Offer == 100) {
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
        if (Game_Info_Rank* row = rows.At(m_Selected_Row)) {
            const Win_Size win = Win();
            struct Slot {
                int id, lv;
                float x, y, scale;
            } slots[3] = {{row->m_CHAR_ID, row->m_CHAR_Lv, 0.248f, 0.427f, 1.f},
                          {m_Profile_CHAR_ID[0], m_Profile_CHAR_Lv[0], 0.575f, 0.473f, 0.55f},
                          {m_Profile_CHAR_ID[1], m_Profile_CHAR_Lv[1], 0.785f, 0.473f, 0.55f}};
            for (int k = 0; k < 3; ++k) {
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
            Self_Run(true);
        }
    }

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
        g_Info.m_bAttendance_Show = 0;
        CHK_FOCUS();
    }

    if (m_Friend_Rows.Built()) m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_High, kGift_Low);

    if (m_Post_Arm == 1 && m_Lists_Ready == 1) {
        m_fPost_Timer -= m_fFrame_Dt;
        if (m_fPost_Timer <= -0.1f) {
            m_Post_Arm = 0;
            Self_Clean();
            Info::Move_Scene(kScene_Lobby, 10);
        }
    }
}

void Scene_Rank::Choco_Update(float) {
    const int choco = g_Info.Get_Choco();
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
        const int m = left / 60 > 0 ? left / 60 : 0, s = left % 60 > 0 ? left % 60 : 0;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
        m_pChoco_Time_Label->setString(text);
    }

    if (m_Friend_Rows.Built() && m_Friend_Rows.Count() > 0) Cool_Down_Display();

    float week = 0.f;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        week = g_Info.m_fWeek_Rank_Time;
    }
    if (week > 0.f) {
        if (!m_pWeek_Time_Label->isVisible()) m_pWeek_Time_Label->setVisible(true);
        char text[GAME_INFO_TEXT::TEXT_SIZE + 64];
        Week_Time_Text(text, sizeof text, week);
        m_pWeek_Time_Label->setString(text);
    }
}

void Scene_Rank::Cool_Down_Display() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const Choco_Present_Info* table = g_Info.m_pChoco_Present;
    int count = table ? g_Info.m_Choco_Present_Count : 0;
    if (count > Info::CHOCO_PRESENT_MAX) count = Info::CHOCO_PRESENT_MAX;
    for (int r = 0; r < m_Friend_Rows.Count(); ++r) {
        Game_Info_Rank& row = m_Friend_Rows.Row(r);
        if (!row.m_pRent_Menu || !row.m_pTime_Label || row.m_Play_Index == g_Info.m_Play_Index) continue;
        engine::MenuItem* button = static_cast<engine::MenuItem*>(row.m_pRent_Menu->getChildByTag(r));
        float left = -1.f;
        bool found = false;
        for (int i = 0; i < count; ++i) {
            if (table[i].m_Play_Index != row.m_Play_Index) continue;
            left = table[i].m_fTime;
            found = true;
            break;
        }
        if (found && left > 0.f) {
            if (!row.m_pTime_Label->isVisible()) {
                row.m_pTime_Label->setVisible(true);
                if (button) button->setEnabled(false);
            }
            const int s = static_cast<int>(left);
            char text[32];
            std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
            row.m_pTime_Label->setString(text);
        } else {
            if (row.m_pTime_Label->isVisible()) row.m_pTime_Label->setVisible(false);
            if (button && !button->isEnabled()) button->setEnabled(true);
        }
    }
}

void Scene_Rank::Gift_Refresh() {
    const int per = g_Info.m_Present_Point_Max;
    if (per <= 0 || !m_pGift_Count) return;
    const int points = g_Info.m_Present_Point;
    Set_Number(m_pGift_Count, points / per);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", points % per, per);
    m_pGift_Gage_Label->setString(text);
    m_pGift_Gage->setRate(static_cast<float>(points % per));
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
    Set_Number(m_pAction_Count, points / cost);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", points % cost, cost);
    m_pAction_Gage_Label->setString(text);
    m_pAction_Gage->setRate(static_cast<float>(points % cost));
}

void Scene_Rank::Header_Star() { Set_Number(m_pStar_Label, g_Info.Get_Star()); }

Rank_Row_List& Scene_Rank::Rows_Of_Tab() { return m_Tab == TAB_SCHOOL ? m_School_Rows : m_Friend_Rows; }

// ===========================================================================
// ranking rows
// ===========================================================================

void Scene_Rank::Build_Filler_Row(Game_Info_Rank& row, int i, engine::Layer* layer) {
    row.m_pBG = Cell(kRow_Sheet, 0, 160, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    layer->addChild(row.m_pBG, kRow_Z);
}

void Scene_Rank::Build_Banner_Row(Game_Info_Rank& row, int i) {
    row.m_Play_Index = Rank_Row_List::PLAY_INDEX_BANNER;
    row.m_CHAR_ID = BANNER_NONE;
    const char* picture = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const int n = g_Info.m_pRank_Banner ? g_Info.m_wRank_Banner_Count : 0;
        if (n > 0) {
            const Rank_Banner_Info& banner = g_Info.m_pRank_Banner[QV_lrand48() % n];
            row.m_CHAR_ID = banner.m_Action;
            char name[sizeof banner.m_Pic + 1];
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof banner.m_Pic), banner.m_Pic);
            if (Patch_Download::Is_Plain_Name(name)) {
                row.m_pBG = Cell(name, 0, 0, 426, 80);
            } else {
                QV_LOGE(kTag, "Scene_Rank::updateTime_GradeRank: banner picture refused (not a plain file name)");
            }
        } else {
            QV_LOGW(kTag, "Scene_Rank::updateTime_GradeRank: no banner in the record, an empty banner row");
        }
    }
    (void)picture;
    if (!row.m_pBG) row.m_pBG = Cell(kRow_Sheet, 0, 160, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    m_pRank_Layer[TAB_FRIEND]->addChild(row.m_pBG, kRow_Z);
}

void Scene_Rank::Build_Row(Game_Info_Rank& row, const Net_Info_Rank& e, int i, int rank, bool friendRow, bool own) {
    engine::Layer* layer = m_pRank_Layer[friendRow ? TAB_FRIEND : TAB_SCHOOL];
    row.m_pBG = Cell(kRow_Sheet, 0, own ? 0 : 80, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    layer->addChild(row.m_pBG, kRow_Z);

    if (!friendRow || e.m_Play_Index >= 0) {
        row.m_Lv = e.m_Lv;
        row.m_CHAR_ID = e.m_CHAR_ID;
        row.m_CHAR_Lv = e.m_wCHAR_Lv;
        if (friendRow) row.m_wSchool_ID = e.m_wSchool_ID;
    }
    row.m_pHead = RankInfo::createHead(e.m_Pic, e.m_User_Type);
    row.m_pHead->setScaleX(0.5f * m_fScale_X);
    row.m_pHead->setScaleY(0.5f * m_fScale_Y);
    layer->addChild(row.m_pHead, kRow_Z);
    if (row.m_CHAR_ID >= 0) {
        if (g_Info.Get_CHAR_INFO(row.m_CHAR_ID)) {
            row.m_CHAR.Init_GAME_INFO_CHAR(layer, kRow_Z, 0, row.m_CHAR_ID, static_cast<unsigned short>(row.m_CHAR_Lv), 0.264f,
                                           GAME_INFO_CHAR::TYPE_PICTURE);
        } else {
            QV_LOGW(kTag, "Scene_Rank: card %d of row %d is not in the card table, shown without", row.m_CHAR_ID, i);
        }
    }
    char name[sizeof e.m_Nickname + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof e.m_Nickname), e.m_Nickname);
    row.m_pNickname_Label = Text(name, 22, friendRow ? engine::Color3B(64, 64, 64) : engine::Color3B(255, 60, 64));
    row.m_pNickname_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.m_pNickname_Label->setScaleX(m_fScale_X);
    row.m_pNickname_Label->setScaleY(m_fScale_Y);
    layer->addChild(row.m_pNickname_Label, kRow_Z);
    row.m_Play_Index = e.m_Play_Index;
    Copy_Text(row.m_Nickname, name);
    if (friendRow) {
        row.m_Group_Index = e.m_Group_Index;
        std::snprintf(row.m_Open_ID, sizeof row.m_Open_ID, "%.*s", static_cast<int>(sizeof e.m_Open_ID), e.m_Open_ID);
    }
    if (rank < 100) {
        row.m_Rank_Num.Init(layer, kRow_Z, true);
        row.m_Rank_Num.Set_Num(rank, 0, 0, true);
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", rank);
        engine::Label* label = Text(text, 30, engine::Color3B(0, 0, 0));
        label->setScaleX(m_fScale_X);
        label->setScaleY(m_fScale_Y);
        layer->addChild(label, kRow_Z);
        row.m_pRank_Label = label;
    }
    engine::DigitLabel* score = Digits(Comma(e.m_Score).c_str(), "No_Common_Middle(17x26).png", 17, 26);
    score->setAnchorPoint(engine::Point(0.f, 0.5f));
    score->setScaleX(m_fScale_X);
    score->setScaleY(m_fScale_Y);
    layer->addChild(score, kRow_Z);
    row.m_pScore_Label = score;
    row.m_Score = e.m_Score;

    if (friendRow) {
        if (own) {
            Build_Accept_Switch(row);
        } else {
            auto cell = [](float y) { return Cell("Btn_Common(81x62).png", 0, y, 81, 62); };
            engine::MenuItem* gift = engine::MenuItem::create(cell(0), cell(0), cell(124), this, &Scene_Rank::Callback_List_Choco);
            gift->setTag(i);
            gift->setEnabled(false);
            Menu_Ex* menu = Menu_Ex::create(gift, nullptr);
            menu->m_Scale_X = 1.f;
            menu->m_Scale_Y = 1.f;
            menu->setAnchorPoint(engine::Point(0, 0));
            menu->setScaleX(m_fScale_X);
            menu->setScaleY(m_fScale_Y);
            layer->addChild(menu, kRow_Z);
            row.m_pRent_Menu = menu;
        }
        row.m_pTime_Label = Digits("00:00", "No_Common_Tiny(13x20).png", 13, 20);
        row.m_pTime_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
        row.m_pTime_Label->setScaleX(m_fScale_X);
        row.m_pTime_Label->setScaleY(m_fScale_Y);
        row.m_pTime_Label->setVisible(false);
        layer->addChild(row.m_pTime_Label, kRow_Z);
    }
    Rank_Row_List::Layout_Row(row);
}

// The own row's accept-gifts switch, in the picture of the record's switch.
void Scene_Rank::Build_Accept_Switch(Game_Info_Rank& row) {
    engine::Layer* layer = m_pRank_Layer[TAB_FRIEND];
    if (row.m_pRent_Menu) row.m_pRent_Menu->removeFromParent();
    const int on = g_Info.m_Option_Choco;
    engine::MenuItem* item = nullptr;
    if (on == 0 || on == 1) {
        auto cell = [on] { return Cell("Btn_Common(81x62).png", on == 0 ? 162.f : 81.f, 124, 81, 62); };
        item = engine::MenuItem::create(cell(), cell(), cell(), this, &Scene_Rank::Callback_List_Choco_Set);
    } else {
        item = engine::MenuItem::create(nullptr, nullptr, nullptr, this, &Scene_Rank::Callback_List_Choco_Set);
    }
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    menu->m_Scale_X = 1.f;
    menu->m_Scale_Y = 1.f;
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setScaleX(m_fScale_X);
    menu->setScaleY(m_fScale_Y);
    menu->setTouchEnabled(m_bInput_Blocked == 0);
    layer->addChild(menu, kRow_Z);
    row.m_pRent_Menu = menu;
    Rank_Row_List::Layout_Row(row);
}

void Scene_Rank::updateTime_GradeRank(float) {
    m_Rank_List_Network.store(0, std::memory_order_release);
    QV_LOGD(kTag, "Scene_Rank::updateTime_Rank: set m_Rank_List_Network = 0");
    if (g_Info.m_New_Post_Count > 0) m_pNew_Post->setVisible(true);

    const int n = m_Rank_List_Count_Max;
    int count = n + 1 < Rank_Row_List::kShown_Rows ? Rank_Row_List::kShown_Rows : n + 1;
    m_Rank_List_Count_Max = count;
    QV_LOGD(kTag, "Scene_Rank::updateTime...: m_rank_List_Count_Max = %d", count);
    m_Friend_Rows.Create(count);

    // Copies of the entries: the rows are built without the record mutex.
    std::vector<Net_Info_Rank> entries;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Friend_List.Short();
        for (const Net_Info_Rank* e = g_Info.m_Friend_List.Get_First(); e; e = e->m_pNext) {
            entries.emplace_back();
            entries.back().Copy(e);
        }
    }
    int i = 0, r = 1;
    size_t k = 0;
    while (i < count) {
        if (i >= n + 1 && n + 1 < Rank_Row_List::kShown_Rows) {
            Build_Filler_Row(m_Friend_Rows.Row(i), i, m_pRank_Layer[TAB_FRIEND]);
            ++i;
            continue;
        }
        if (k >= entries.size()) break;
        const Net_Info_Rank& e = entries[k];
        const bool own = e.m_Play_Index == g_Info.m_Play_Index;
        if (own) {
            Build_Banner_Row(m_Friend_Rows.Row(i), i);
            g_Info.m_My_Friend_Index = i;
            if (++i >= count) break;
        }
        Build_Row(m_Friend_Rows.Row(i), e, i, r, true, own);
        ++k;
        ++r;
        ++i;
    }
    m_Friend_Entries = static_cast<int>(k);
    m_Review_Check = 1;
    m_Offer_Check = 1;

    m_Friend_Rows.Compute_Bounds();
    const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
    if (own >= 0) Set_Rank_List_Index(Rank_Row_List::Start_Index(own, count));
    m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_Build_High, kGift_Build_Low);

    if (m_Rank_Down_Index > 0) Build_Rank_Down_Popup(m_Rank_Down_Index);
    if (g_Info.m_Attendance_Count > 0) CHK_FOCUS();
    if (m_pWeek_Box && m_pWeek_Box->getParent() == this && m_pWeek_Box->isVisible()) CHK_FOCUS();
    Action_Refresh();

    if (g_Info.m_bFirst_Friend_Build == 0) {
        g_Info.m_bFirst_Friend_Build = 1;
        if (!m_bSchool_Rows_Usable && g_Info.m_bSwitch[SW_SCHOOL_RANK] == 1 && g_Info.m_wSchool != 0) {
            Start(&Scene_Rank::do_Socket_School_Rank, "PT_CS_SCHOOL_RANK");
        } else {
            m_Lists_Ready = 1;
        }
    }
    if (g_TAB_RANK_SELECT == 1) {
        g_TAB_RANK_SELECT = 0;
        Set_Tab(TAB_SCHOOL);
    }
}

void Scene_Rank::updateTime_SchoolRank(float) {
    m_School_List_Network.store(0, std::memory_order_release);
    QV_LOGD(kTag, "Scene_Rank::updateTime_SchoolRank...: set m_School_List_Network = 0");
    if (m_bSchool_Rows_Built) return;
    m_bSchool_Rows_Built = true;

    std::vector<Net_Info_Rank> entries;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_World_List.Short();
        for (const Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e; e = e->m_pNext) {
            entries.emplace_back();
            entries.back().Copy(e);
        }
    }
    const int n = static_cast<int>(entries.size());
    const int count = n < Rank_Row_List::kShown_Rows ? Rank_Row_List::kShown_Rows : n;
    m_School_List_Count_Max = count;
    QV_LOGD(kTag, "Scene_Rank::updateTime_SchoolRank...: m_School_List_Count_Max = %d", count);
    m_School_Rows.Create(count);
    for (int i = 0; i < count; ++i) {
        if (i >= n) {
            Build_Filler_Row(m_School_Rows.Row(i), i, m_pRank_Layer[TAB_SCHOOL]);
            continue;
        }
        const Net_Info_Rank& e = entries[static_cast<size_t>(i)];
        const bool own = e.m_Play_Index == g_Info.m_Play_Index;
        if (own) {
            g_Info.m_School_Rank = i + 1;
            g_Info.m_School_Score = e.m_Score;
            QV_LOGD(kTag, "Scene_Rank::updateTime_Schoolrank: my head = %s", e.m_Pic);
        }
        Build_Row(m_School_Rows.Row(i), e, i, i + 1, false, own);
    }
    m_School_Rows.Compute_Bounds();
    const int mine = m_School_Rows.Find(g_Info.m_wSchool);
    if (mine >= 0) Set_School_Rank_List_Index(Rank_Row_List::Start_Index(mine, count));
    if (g_Info.m_Attendance_Count > 0) CHK_FOCUS();
    m_Lists_Ready = 1;
}

void Scene_Rank::Set_Rank_List_Index(int start) { m_Friend_Rows.Place_Index(start); }

void Scene_Rank::Set_School_Rank_List_Index(int start) { m_School_Rows.Place_Index(start); }

void Scene_Rank::Rank_Down_Group(engine::Layer* group, int entry, int rank, float headY, float rowY, float nameY,
                                 float scoreY, float rankY, float bandY) {
    const Win_Size win = Win();
    Net_Info_Rank copy;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* e = g_Info.m_Friend_List.Get_INFO(entry)) {
            copy.Copy(e);
            found = true;
        }
    }
    if (!found) {
        QV_LOGW(kTag, "Scene_Rank: rank-down entry %d not in the friend list, left out", entry);
        return;
    }
    QV_LOGD(kTag, "======self pic up otherface===== %s", copy.m_Pic);
    engine::Sprite* head = RankInfo::createHead(copy.m_Pic, copy.m_User_Type);
    head->setScaleX(0.5f * m_fScale_X);
    head->setScaleY(0.5f * m_fScale_Y);
    head->setPosition(0.312f * win.w, headY * win.h);
    group->addChild(head, 1);
    engine::Sprite* band = Cell("UI_Result_List_Rank(400x80).png", 0, bandY, 400, 80);
    band->setAnchorPoint(engine::Point(0.5f, 0.5f));
    band->setScaleX(m_fScale_X);
    band->setScaleY(m_fScale_Y);
    band->setPosition(0.5f * win.w, rowY * win.h);
    group->addChild(band, 0);
    // The (entry + 1)-th row that is not the banner row.
    const Game_Info_Rank* shown = nullptr;
    for (int r = 0, seen = 0; r < m_Friend_Rows.Count(); ++r) {
        const Game_Info_Rank& row = m_Friend_Rows.Row(r);
        if (row.m_Play_Index == Rank_Row_List::PLAY_INDEX_BANNER) continue;
        if (seen++ == entry) {
            shown = &row;
            break;
        }
    }
    if (shown && shown->m_pHead) {
        engine::Label* name = Text(shown->m_Nickname, 22, engine::Color3B(0, 0, 0));
        name->setAnchorPoint(engine::Point(0.f, 0.5f));
        name->setScaleX(m_fScale_X);
        name->setScaleY(m_fScale_Y);
        name->setPosition(0.4f * win.w, nameY * win.h);
        group->addChild(name, 1);
        engine::DigitLabel* score = Digits(Comma(shown->m_Score).c_str(), "No_Common_Middle(17x26).png", 17, 26);
        score->setAnchorPoint(engine::Point(0.f, 0.5f));
        score->setScaleX(m_fScale_X);
        score->setScaleY(m_fScale_Y);
        score->setPosition(0.4f * win.w, scoreY * win.h);
        group->addChild(score, 1);
    }
    auto* number = new Util_Rank_Num();
    number->Init(group, 1, true);
    number->Set_Num(rank, 0.17f * win.w, rankY * win.h, true);
    number->release();
}

void Scene_Rank::Build_Rank_Down_Popup(int places) {
    const Win_Size win = Win();
    m_Review_Check = 0;
    m_Offer_Check = 0;
    m_pDim->setVisible(true);
    m_pRank_Down = engine::Layer::create();
    m_pRank_Down->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down->setPosition(0, 0);
    addChild(m_pRank_Down, kPopup_Z);
    engine::Sprite* panel = Cell("Pop_common(460x333).png", 0, 0, 460, 333);
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.w, 0.5f * win.h);
    m_pRank_Down->addChild(panel, 0);
    engine::Sprite* title = Cell("UI_Rank_Ttle_02(361x55).png", 0, 0, 361, 55);
    title->setScaleX(m_fScale_X);
    title->setScaleY(m_fScale_Y);
    title->setPosition(0.5f * win.w, 0.74f * win.h);
    m_pRank_Down->addChild(title, 10);
    char text[GAME_INFO_TEXT::TEXT_SIZE + 32];
    g_TEXT.Format_Text(text, sizeof text, 23, places);
    engine::Label* message = Text(text, 20, engine::Color3B(255, 0, 0));
    message->setScaleX(m_fScale_X);
    message->setScaleY(m_fScale_Y);
    message->setPosition(0.5f * win.w, 0.425f * win.h);
    m_pRank_Down->addChild(message, 0);

    const int me = g_Info.m_My_Friend_Index;
    const int other = me - places < 0 ? 0 : me - places;
    m_pRank_Down_Me = engine::Layer::create();
    m_pRank_Down_Me->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down_Me->setPosition(0, 0);
    m_pRank_Down->addChild(m_pRank_Down_Me, 0);
    Rank_Down_Group(m_pRank_Down_Me, me, me + 1, 0.61f, 0.61f, 0.63f, 0.59f, 0.61f, 0.f);
    m_pRank_Down_Other = engine::Layer::create();
    m_pRank_Down_Other->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down_Other->setPosition(0, 0);
    m_pRank_Down->addChild(m_pRank_Down_Other, 0);
    Rank_Down_Group(m_pRank_Down_Other, other, other + 1, 0.501f, 0.5f, 0.52f, 0.48f, 0.51f, 80.f);

    engine::MenuItem* ok = Button(kButtons, engine::Rect(226, 51, 113, 51), &Scene_Rank::Callback_Rank_Down);
    m_pRank_Down_Menu = Menu_Ex::create(ok, nullptr);
    m_pRank_Down_Menu->m_Scale_X = 1.f;
    m_pRank_Down_Menu->m_Scale_Y = 1.f;
    m_pRank_Down_Menu->alignItemsHorizontallyWithPadding(10.f * m_fScale_X);
    m_pRank_Down_Menu->setPosition(0.5f * win.w, 0.355f * win.h);
    m_pRank_Down->addChild(m_pRank_Down_Menu, 10);

    // The popup holds the input from its first frame.
    CHK_FOCUS();
    m_pRank_Down->setScale(0.f);
    m_pRank_Down->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopup_Time, 1.f), engine::CallFunc::create(this, &Scene_Rank::Callback_GO_Rank_UP_Ani_End)}));
}

// ===========================================================================
// tabs, input gate and focus
// ===========================================================================

void Scene_Rank::initGrade() {
    const Win_Size win = Win();
    if (m_pGrade_Sprite) m_pGrade_Sprite->removeFromParent();
    if (m_pGrade_Label) m_pGrade_Label->removeFromParent();
    m_pGrade_Sprite = engine::Sprite::create("gradeinfo_name.png");
    char text[32];
    std::snprintf(text, sizeof text, "%d", g_Info.m_Grade_Index);
    m_pGrade_Label = Digits(text, "gradeinfo_banjihao.png", 19, 29, '0');
    static const engine::Rect kCells[5] = {engine::Rect(0, 0, 152, 33), engine::Rect(0, 35, 152, 33),
                                           engine::Rect(0, 72, 152, 33), engine::Rect(153, 49, 107, 33),
                                           engine::Rect(152, 9, 127, 33)};
    const int type = g_Info.m_Grade_Type;
    if (type >= 1 && type <= 5)
        m_pGrade_Sprite->setTextureRect(kCells[type - 1]);
    else
        QV_LOGE(kTag, "Scene_Rank::init: error gradeType = %d", type);
    const float spriteW = m_pGrade_Sprite->getContentSize().width;
    const float labelW = m_pGrade_Label->getContentSize().width;
    for (engine::Node* n : {static_cast<engine::Node*>(m_pGrade_Sprite), static_cast<engine::Node*>(m_pGrade_Label)}) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        addChild(n, 2);
    }
    m_pGrade_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pGrade_Sprite->setPosition(0.28f * win.w - 0.5f * labelW * m_fScale_X, 0.883f * win.h);
    m_pGrade_Label->setPosition(0.28f * win.w + 0.5f * spriteW * m_fScale_X, 0.883f * win.h);
}

void Scene_Rank::Set_Tab(int tab) {
    QV_LOGD(kTag, "Scene_Rank::Set_Tab: tabindex = %d", tab);
    if (tab != TAB_FRIEND && tab != TAB_SCHOOL) return;
    m_Tab = tab;
    for (int i = 0; i < 2; ++i) {
        m_pTab_Sprite[i]->setTextureRect(engine::Rect(i == tab ? 0 : 214, 0, 214, 56));
        m_pRank_Layer[i]->setVisible(i == tab);
    }
    if (tab == TAB_SCHOOL && !m_bSchool_Rows_Built) m_School_List_Network.store(1, std::memory_order_release);
}

void Scene_Rank::Self_Run(bool run) {
    QV_LOGD(kTag, "Scene_Rank::Self_Run: bRun = %d", run ? 1 : 0);
    m_bInput_Blocked = run ? 0 : 1;
    setKeypadEnabled(run);
    if (m_pMain_Menu) m_pMain_Menu->setTouchEnabled(run);
    for (int r = 0; r < m_Friend_Rows.Count(); ++r) {
        Game_Info_Rank& row = m_Friend_Rows.Row(r);
        if (row.m_pHead && row.m_pRent_Menu) row.m_pRent_Menu->setTouchEnabled(run);
    }
}

void Scene_Rank::Selt_Run_Rank_Down(bool run) {
    if (m_pRank_Down_Menu) m_pRank_Down_Menu->setTouchEnabled(run);
}

void Scene_Rank::CHK_FOCUS() {
    QV_LOGD(kTag, "Scene_Rank::CHK_FOCUS");
    const bool school = m_pPopup[POP_SCHOOL_WEEK] && m_pPopup[POP_SCHOOL_WEEK]->isVisible();
    const bool week = m_pWeek_Box && m_pWeek_Box->getParent() == this && m_pWeek_Box->isVisible();
    const bool attendance = m_pAttendance_Box && m_pAttendance_Box->isVisible();
    const bool rankDown = m_pRank_Down && m_pRank_Down->isVisible();
    if (!school && !week && !attendance && !rankDown) {
        Self_Run(true);
        return;
    }
    // The topmost open box takes the input: school result, weekly box, attendance, rank-down.
    const bool toWeek = !school && week;
    const bool toAttendance = !school && !week && attendance;
    const bool toRankDown = !school && !week && !attendance;
    if (m_pWeek_Box) m_pWeek_Box->Self_Run(toWeek);
    if (m_pAttendance_Box) m_pAttendance_Box->Self_Run(toAttendance);
    Selt_Run_Rank_Down(toRankDown);
    Self_Run(false);
}

void Scene_Rank::keyBackClicked() {
    if (!m_pDim->isVisible() || m_pDim->getScale() == 0.f) clicked_KeyBack();
}

void Scene_Rank::onExit() {
    // Nothing a request or a reply would still show belongs on a lobby that left the screen.
    m_Net.Leave();
    Scene_Base::onExit();
}

void Scene_Rank::Self_Clean() {
    QV_LOGD(kTag, "Scene_Rank::Self_Clean...");
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Rank::Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

// ===========================================================================
// touches
// ===========================================================================

void Scene_Rank::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    for (int which : {INFO_PLAYER, INFO_MY}) {
        engine::Layer* layer = m_Info[which].m_pLayer;
        if (layer->isVisible()) Player_Info_Parts::Flip_Touched_Card(which == INFO_MY ? m_My_CHAR : m_Player_CHAR, layer->convertToNodeSpace(p));
    }
    Info_Layer& mine = m_Info[INFO_MY];
    if (mine.m_pLayer->isVisible()) {
        if (mine.m_pHead->boundingBox().containsPoint(mine.m_pLayer->convertToNodeSpace(p))) {
            mine.m_pLayer->setVisible(false);
            Util_Head* head = Util_Head::create();
            if (head) {
                head->setDelegate(this);
                head->setHead(true, g_Info.m_Head_Pic);
                addChild(head, kPopup_Z);
            }
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: touch icon");
            return;
        }
        if (engine::Rect(0.35f * win.w, 0.63f * win.h, 0.5f * win.w, 0.08f * win.h).containsPoint(p)) {
            mine.m_pLayer->setVisible(false);
            Util_Nickname* name = Util_Nickname::create();
            if (name) {
                name->setDelegate(this);
                name->setName(g_Info.m_Nickname);
                name->setEditMode();
                addChild(name, kPopup_Z);
            }
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: touch name");
            return;
        }
    }
    if (m_bInput_Blocked == 1) return;
    for (int tab : {TAB_FRIEND, TAB_SCHOOL}) {
        if (m_pTab_Sprite[tab]->isVisible() && m_pTab_Sprite[tab]->boundingBox().containsPoint(p)) {
            Set_Tab(tab);
            Play(kClick);
            break;
        }
    }
    if (p.y > kBand_High * win.h || p.y < kBand_Low * win.h) {
        QV_LOGD(kTag, "%f", p.y);
        return;
    }
    m_fTouch_Down_Y = p.y;
    m_bDrag = 0;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        if (m_Friend_Rows.Row_At(p) >= 0) {
            m_bDrag = 1;
            m_fDrag_Offset = m_Friend_Rows.First_Centre() - p.y;
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: grade rank touched");
        }
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: school rank m_School_List_Count_Max = %d, x = %f, y = %f",
                m_School_List_Count_Max, p.x, p.y);
        if (m_School_Rows.Row_At(p) >= 0) {
            m_bDrag = 1;
            m_fDrag_Offset = m_School_Rows.First_Centre() - p.y;
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: school rank touched");
        }
    }
}

void Scene_Rank::ccTouchesMoved(const engine::TouchSet& touches) {
    if (m_bInput_Blocked == 1 || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    if (m_fTouch_Down_Y - p.y > kTap_Slop || p.y - m_fTouch_Down_Y > kTap_Slop) m_fTouch_Down_Y = -1000.f;
    if (m_Friend_Rows.Built()) m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_High, kGift_Low);
    if (p.y < kBand_Low * win.h || p.y > kBand_High * win.h || m_bDrag != 1) return;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        if (m_Friend_Rows.Count() >= Rank_Row_List::kShown_Rows) m_Friend_Rows.Place(p.y + m_fDrag_Offset);
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        if (m_School_Rows.Count() >= Rank_Row_List::kShown_Rows) m_School_Rows.Place(p.y + m_fDrag_Offset);
    }
}

void Scene_Rank::ccTouchesEnded(const engine::TouchSet& touches) {
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded");
    if (m_bInput_Blocked == 1 || touches.empty()) return;
    m_bDrag = 0;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    if (p.y < kBand_Low * win.h || p.y > kBand_High * win.h) return;
    if (m_fTouch_Down_Y - p.y > kTap_Slop || p.y - m_fTouch_Down_Y > kTap_Slop) return;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        for (int r = 0; r < m_Friend_Rows.Count(); ++r) {
            Game_Info_Rank& row = m_Friend_Rows.Row(r);
            if (!row.m_pBG || !row.m_pBG->boundingBox().containsPoint(p)) continue;
            if (row.m_Play_Index == Rank_Row_List::PLAY_INDEX_BANNER) {
                QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: sid = %d", row.m_CHAR_ID);
                Banner_Action(row.m_CHAR_ID);
                if (m_bInput_Blocked == 1 || !isRunning()) return;
                continue;
            }
            if (!row.m_pHead) continue;
            if (row.m_Play_Index == g_Info.m_Play_Index)
                Open_My_Info(r);
            else
                Open_Player_Info(r);
            return;
        }
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        const int r = m_School_Rows.Row_At(p);
        Game_Info_Rank* row = m_School_Rows.At(r);
        if (!row || !row->m_pHead) return;
        if (row->m_Play_Index == g_Info.m_Play_Index)
            Open_My_Info(m_Friend_Rows.Find(g_Info.m_Play_Index));
        else
            Open_Player_Info(r);
    }
}

void Scene_Rank::Banner_Action(int code) {
    switch (code) {
        case BANNER_DAILY_HELP: Open_Popup(m_pPopup[POP_DAILY_HELP]); return;
        case BANNER_NOTICE: openURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE]); return;
        case BANNER_SHOP_JEWEL:
        case BANNER_SHOP_MONEY:
        case BANNER_SHOP_CHOCO:
            Self_Clean();
            g_Scene_Back_ID = 1;
            g_Scene_Shop_Tab = code == BANNER_SHOP_JEWEL ? 1 : code == BANNER_SHOP_MONEY ? 0 : 2;
            Play(kClick);
            Info::Move_Scene(kScene_Lobby, 6);
            return;
        case BANNER_SECOND_TAB: Set_Tab(TAB_SCHOOL); return;
        case BANNER_SCHOOL:
            g_wScene_Student_Rank_School_ID = g_Info.m_wSchool;
            Self_Clean();
            Play(kClick);
            Screen_Util::Show_Scene(Scene_Student_Rank::create());
            return;
        case BANNER_NONE: return;
        default: break;
    }
    if (!Is_Scene_Id(code)) {
        QV_LOGW(kTag, "Scene_Rank: banner action %d is no scene, ignored", code);
        return;
    }
    Leave_To(code);
}

// ===========================================================================
// callbacks: popups
// ===========================================================================

void Scene_Rank::Open_Popup(engine::Node* popup, bool block) {
    if (block) Self_Run(false);
    m_pDim->setVisible(true);
    popup->setVisible(true);
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::ScaleTo::create(kPopup_Time, 1.f));
}

void Scene_Rank::Close_Popup(engine::Node* popup, void (Scene_Rank::*end)(), bool click) {
    if (click) Play(kClick);
    popup->stopAllActions();
    popup->runAction(engine::Sequence::create({engine::ScaleTo::create(kPopup_Time, 0.f), engine::CallFunc::create(this, end)}));
}

void Scene_Rank::Hide_Popup(engine::Node* popup) {
    m_pDim->setVisible(false);
    popup->setVisible(false);
}

void Scene_Rank::Show_Gift_Result(int text) {
    engine::Layer* popup = m_pPopup[POP_CHOCO_RESULT];
    m_pPopup_Label[POP_CHOCO_RESULT]->setString(g_TEXT.Get_Text(text));
    Open_Popup(popup);
}

void Scene_Rank::Leave_For(engine::Node* next) {
    Self_Clean();
    Play(kClick);
    Screen_Util::Show_Scene(next);
}

void Scene_Rank::Leave_To(int scene) {
    Self_Clean();
    Play(kClick);
    Info::Move_Scene(kScene_Lobby, scene);
}

void Scene_Rank::Callback_Jewel_Yes(engine::Ref*) { Close_Popup(m_pPopup[POP_JEWEL], &Scene_Rank::Callback_Jewel_Yes_End); }

void Scene_Rank::Callback_Jewel_Yes_End() {
    Self_Clean();
    Hide_Popup(m_pPopup[POP_JEWEL]);
    g_Scene_Shop_Tab = 1;
    Info::Move_Scene(kScene_Lobby, 6);
}

void Scene_Rank::Callback_Jewel_No(engine::Ref*) {
    Self_Run(true);
    Close_Popup(m_pPopup[POP_JEWEL], &Scene_Rank::Callback_Jewel_No_End);
}

void Scene_Rank::Callback_Jewel_No_End() { Hide_Popup(m_pPopup[POP_JEWEL]); }

void Scene_Rank::On_Box_Shop_Jewel() { Open_Popup(m_pPopup[POP_JEWEL], false); }

void Scene_Rank::Callback_Shortage_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SHORTAGE], &Scene_Rank::Callback_Shortage_Yes_End);
}

void Scene_Rank::Callback_Shortage_Yes_End() {
    Hide_Popup(m_pPopup[POP_SHORTAGE]);
    Self_Run(true);
}

void Scene_Rank::Callback_Review_Write_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW], &Scene_Rank::Callback_Review_Write_Yes_End);
}

void Scene_Rank::Callback_Review_Write_Yes_End() {
    Hide_Popup(m_pPopup[POP_REVIEW]);
    Start(&Scene_Rank::do_Socket_Review_Reward, "PT_CS_REVIEW_REWARD");
    execURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_REVIEW_ANDROID]);
}

void Scene_Rank::Callback_Review_Write_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW], &Scene_Rank::Callback_Review_Write_No_End);
}

void Scene_Rank::Callback_Review_Write_No_End() {
    Hide_Popup(m_pPopup[POP_REVIEW]);
    Self_Run(true);
}

void Scene_Rank::Callback_Review_Reward_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW_REWARD], &Scene_Rank::Callback_Review_Reward_Close_end);
}

void Scene_Rank::Callback_Review_Reward_Close_end() {
    Hide_Popup(m_pPopup[POP_REVIEW_REWARD]);
    Self_Run(true);
}

void Scene_Rank::Callback_Random_Sale_Yes(engine::Ref*) {
    Play(kClick);
    if (m_pSale_Picture->isVisible()) {
        m_pSale_Picture->setVisible(false);
        return;
    }
    if (g_Info.Get_Star() < g_Info.m_Card_Pack_Price / 2) {
        Self_Run(false);
        On_Box_Shop_Jewel();
        return;
    }
    if (g_Info.m_CHAR_Count < g_Info.m_CHAR_Slot) {
        Close_Popup(m_pPopup[POP_SALE], &Scene_Rank::Callback_Random_Sale_Yes_End, false);
        return;
    }
    Open_Popup(m_pPopup[POP_SHORTAGE]);
}

void Scene_Rank::Callback_Random_Sale_Yes_End() {
    Hide_Popup(m_pPopup[POP_SALE]);
    Start(&Scene_Rank::do_Socket_Random_Sale, "PT_CS_RANDOM_SALE");
}

void Scene_Rank::Callback_Random_Sale_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SALE], &Scene_Rank::Callback_Random_Sale_No_End);
}

void Scene_Rank::Callback_Random_Sale_No_End() {
    Hide_Popup(m_pPopup[POP_SALE]);
    Self_Run(true);
}

void Scene_Rank::Callback_Random_Sale_Ok(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SALE_RESULT], &Scene_Rank::Callback_Random_Sale_Ok_end);
}

void Scene_Rank::Callback_Random_Sale_Ok_end() {
    Hide_Popup(m_pPopup[POP_SALE_RESULT]);
    Self_Run(true);
}

void Scene_Rank::Callback_Attendance_Close(engine::Ref*) {
    Play(kClick);
    Hide_Popup(m_pPopup[POP_DAILY_HELP]);
    Self_Run(true);
}

void Scene_Rank::Callback_Week_Rank_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_WEEK_REWARD], &Scene_Rank::Callback_Week_Rank_Close_end);
}

void Scene_Rank::Callback_Week_Rank_Close_end() {
    Hide_Popup(m_pPopup[POP_WEEK_REWARD]);
    Self_Run(true);
}

void Scene_Rank::On_School_Week_Rank() {
    const Win_Size win = Win();
    engine::Layer* popup = m_pPopup[POP_SCHOOL_WEEK];
    Play("SOUND_flash.wav");
    const char* flashes[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* flash = engine::Sprite::create(flashes[i]);
        flash->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        flash->setScaleX(m_fScale_X);
        flash->setScaleY(m_fScale_Y);
        flash->setPosition(0.5f * win.w, 0.76f * win.h);
        flash->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.7f, i == 0 ? 180.f : -180.f)));
        popup->addChild(flash, 1);
    }
    m_pDim_2->setVisible(true);
    Self_Run(false);
    popup->setVisible(true);
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::ScaleTo::create(kPopup_Time, 1.f));
    m_bSchool_Popup_Shown = 1;
}

void Scene_Rank::Callback_School_Week_Rank_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SCHOOL_WEEK], &Scene_Rank::Callback_School_Week_Rank_Close_end);
}

void Scene_Rank::Callback_School_Week_Rank_Close_end() {
    m_pDim_2->setVisible(false);
    m_pPopup[POP_SCHOOL_WEEK]->setVisible(false);
    // An attendance board under it keeps the input.
    if (!m_pAttendance_Box) Self_Run(true);
}

void Scene_Rank::Callback_Exit_Yes(engine::Ref*) { Close_Popup(m_pPopup[POP_EXIT], &Scene_Rank::Callback_Exit_End); }

void Scene_Rank::Callback_Exit_No(engine::Ref*) { Close_Popup(m_pPopup[POP_EXIT], &Scene_Rank::Callback_Exit_End); }

void Scene_Rank::Callback_Exit_End() {
    Hide_Popup(m_pPopup[POP_EXIT]);
    Self_Run(true);
}

void Scene_Rank::Callback_Notice_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_NOTICE], &Scene_Rank::Callback_Notice_Yes_End);
}

void Scene_Rank::Callback_Notice_Yes_End() {
    Hide_Popup(m_pPopup[POP_NOTICE]);
    Self_Run(true);
}

void Scene_Rank::Callback_Rank_Down(engine::Ref*) {
    Play(kClick);
    m_pRank_Down->stopAllActions();
    // The popup holds the input from its first frame.
    CHK_FOCUS();
    m_pRank_Down->setScale(0.f);
    m_pRank_Down->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopup_Time, 0.f), engine::CallFunc::create(this, &Scene_Rank::Callback_Rank_Down_End)}));
}

void Scene_Rank::Callback_Rank_Down_End() {
    Hide_Popup(m_pRank_Down);
    Self_Run(true);
    m_Review_Check = 1;
    m_Offer_Check = 1;
}

void Scene_Rank::Callback_GO_Rank_UP_Ani_End() {
    const float h = Win().h;
    if (m_pRank_Down_Other)
        m_pRank_Down_Other->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::MoveTo::create(0.3f, engine::Point(0, 0.11f * h))}));
    if (m_pRank_Down_Me)
        m_pRank_Down_Me->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::MoveTo::create(0.3f, engine::Point(0, -0.11f * h))}));
    Play("SOUND_Rankdown.wav");
}

// ===========================================================================
// callbacks: navigation
// ===========================================================================

void Scene_Rank::Callback_Start(engine::Ref*) {
    Self_Run(false);
    Leave_For(Scene_Select::create());
}

void Scene_Rank::Callback_Shop(engine::Ref*) { Leave_To(8); }

void Scene_Rank::Callback_Bag(engine::Ref*) { Leave_To(7); }

void Scene_Rank::Callback_Post(engine::Ref*) {
    g_Scene_Back_ID = 1;
    Leave_To(10);
}

void Scene_Rank::Callback_Setting(engine::Ref*) { Leave_To(12); }

void Scene_Rank::Callback_Money_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 0;
    Leave_To(6);
}

void Scene_Rank::Callback_Star_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 1;
    Leave_To(6);
}

void Scene_Rank::Callback_Choco_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 2;
    Leave_To(6);
}

void Scene_Rank::Callback_Event(engine::Ref*) { Leave_For(Scene_Trend_Event::create()); }

void Scene_Rank::Callback_Action_Point(engine::Ref*) { Leave_For(Scene_Action_Point::create()); }

void Scene_Rank::Callback_Friend(engine::Ref*) {
    Play(kClick);
    if (g_Client_Type == 2) JXFriendInvite();
}

void Scene_Rank::Callback_Notice(engine::Ref*) {
    Play(kClick);
    openURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE]);
}

void Scene_Rank::Callback_Week_Rank(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Rank::Callback_Week_Rank");
    Play(kClick);
    Self_Run(false);
    m_pDim->setVisible(true);
    Util_GradeInfo* help = Util_GradeInfo::create();
    if (!help) {
        m_pDim->setVisible(false);
        Self_Run(true);
        return;
    }
    help->setDelegate(this);
    help->setScale(0.f);
    help->runAction(engine::ScaleTo::create(kPopup_Time, 1.f));
    addChild(help, kPopup_Z);
}

void Scene_Rank::Callback_First(engine::Ref*) {
    Play(kClick);
    if (m_pFirst_Popup) return;
    Self_Run(false);
    const Win_Size win = Win();
    m_pFirst_Popup = engine::Layer::create();
    m_pFirst_Popup->addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 180), win.w, win.h), 0);
    engine::Sprite* panel = engine::Sprite::create("UI_Rank_First(480x655).png");
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.w, 0.5f * win.h);
    m_pFirst_Popup->addChild(panel, 1);
    engine::MenuItem* close = Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), &Scene_Rank::Callback_First_x);
    close->setPosition(0.91f * win.w, 0.85f * win.h);
    engine::MenuItem* buy =
        Button("Btn_Recharge(143x51).png", engine::Rect(0, 0, 143, 51), &Scene_Rank::Callback_First_Charge);
    buy->setPosition(0.5f * win.w, 0.2f * win.h);
    Popup_Menu(m_pFirst_Popup, {close, buy}, -1.f, 0, 0);
    addChild(m_pFirst_Popup, 9);
}

void Scene_Rank::Callback_First_x(engine::Ref*) {
    Play(kClick);
    if (!m_pFirst_Popup) return;
    m_pFirst_Popup->removeFromParent();
    m_pFirst_Popup = nullptr;
    Self_Run(true);
}

void Scene_Rank::Callback_First_Charge(engine::Ref* sender) { Callback_Star_Charge(sender); }

// ===========================================================================
// callbacks: gifts
// ===========================================================================

void Scene_Rank::Callback_List_Choco(engine::Ref* sender) {
    const int r = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    Game_Info_Rank* row = m_Friend_Rows.At(r);
    if (!row || !row->m_pHead) {
        QV_LOGE(kTag, "Scene_Rank::Callback_List_Choco: button %d names no friend row", r);
        return;
    }
    m_Selected_Row = r;
    m_Target_Play_Index = row->m_Play_Index;
    m_Target_Group_Index = row->m_Group_Index;
    m_Target_Open_ID = row->m_Open_ID;
    Self_Run(false);
    m_pDim->setVisible(true);
    Callback_Choco_Present_Yes(nullptr);
}

void Scene_Rank::Callback_Choco_Present_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_PRESENT], &Scene_Rank::Callback_Choco_Present_Yes_End);
    m_Gift_Result.store(GIFT_IDLE);
    if (m_Selected_Row >= 0) Start(&Scene_Rank::do_Socket_Option_CHK, "PT_CS_OPTION_CHK");
}

void Scene_Rank::Callback_Choco_Present_Yes_End() { QV_LOGD(kTag, "Scene_Rank::Callback_Choco_Present_Yes_End"); }

void Scene_Rank::Callback_Choco_Present_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_PRESENT], &Scene_Rank::Callback_Choco_Present_No_End);
}

void Scene_Rank::Callback_Choco_Present_No_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
    Self_Run(true);
}

void Scene_Rank::Callback_List_Choco_Set(engine::Ref*) {
    if (g_Info.m_Option_Choco == 0)
        m_pPopup_Label[POP_CHOCO_CHK]->setString(g_TEXT.Get_Text(63));
    else if (g_Info.m_Option_Choco == 1)
        m_pPopup_Label[POP_CHOCO_CHK]->setString(g_TEXT.Get_Text(64));
    Open_Popup(m_pPopup[POP_CHOCO_CHK]);
    Play(kClick);
}

void Scene_Rank::Callback_Choco_CHK_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_CHK], &Scene_Rank::Callback_Choco_CHK_Yes_End);
    g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
    m_Accept_Switch = g_Info.m_Option_Choco;
    const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
    if (Game_Info_Rank* row = m_Friend_Rows.At(own)) Build_Accept_Switch(*row);
    Start(&Scene_Rank::do_Socket_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION");
}

void Scene_Rank::Callback_Choco_CHK_Yes_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_CHK]);
    // The switch request gives the input back when it ends.
    if (!m_Net.Busy()) Self_Run(true);
}

void Scene_Rank::Callback_Choco_CHK_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_CHK], &Scene_Rank::Callback_Choco_CHK_No_End);
}

void Scene_Rank::Callback_Choco_CHK_No_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_CHK]);
    Self_Run(true);
}

void Scene_Rank::Callback_Choco_Present(engine::Ref*) {
    Play(kClick);
    if (g_Info.m_Present_Point >= g_Info.m_Present_Point_Max && g_Info.m_Present_Point_Max > 0) {
        if (g_Info.m_CHAR_Count < g_Info.m_CHAR_Slot) {
            Start(&Scene_Rank::do_Socket_Choco_Present_Reward, "PT_CS_PRESENT_CHOCO_REWARD");
        } else {
            Open_Popup(m_pPopup[POP_SHORTAGE]);
        }
        return;
    }
    Open_Popup(m_pPopup[POP_PRESENT_HELP]);
}

void Scene_Rank::Callback_Present_Choco_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_PRESENT_HELP], &Scene_Rank::Callback_Present_Choco_Close_end);
}

void Scene_Rank::Callback_Present_Choco_Close_end() {
    Hide_Popup(m_pPopup[POP_PRESENT_HELP]);
    Self_Run(true);
}

void Scene_Rank::Callback_Choco_Present_Result_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_RESULT], &Scene_Rank::Callback_Choco_Present_Result_Yes_End);
}

void Scene_Rank::Callback_Choco_Present_Result_Yes_End() {
    Self_Run(true);
    Hide_Popup(m_pPopup[POP_CHOCO_RESULT]);
}

// ===========================================================================
// callbacks: info layers
// ===========================================================================

void Scene_Rank::Fill_Info_Texts(Info_Layer& layer, const Game_Info_Rank& row) {
    if (row.m_pHead) {
        RankInfo::copyHead(layer.m_pHead, row.m_pHead);
        layer.m_pHead->setScaleX(m_fScale_X);
        layer.m_pHead->setScaleY(m_fScale_Y);
    }
    char text[160];
    std::snprintf(text, sizeof text, "Lv.%d\n%s", row.m_Lv, row.m_pNickname_Label ? row.m_pNickname_Label->getString() : "");
    layer.m_pName->setString(text);
    const auto* score = dynamic_cast<const engine::DigitLabel*>(row.m_pScore_Label);
    layer.m_pScore->setString(score ? score->getString() : "");
    if (const School_Info* school = g_Info.Get_SCHOOL_INFO(row.m_wSchool_ID)) {
        layer.m_pSchool->setString(school->m_Name);
        layer.m_pSchool_Button->setVisible(true);
    } else {
        layer.m_pSchool->setString("");
        layer.m_pSchool_Button->setVisible(false);
    }
}

void Scene_Rank::Show_Info_Layer(int which) {
    engine::Layer* layer = m_Info[which].m_pLayer;
    Self_Run(false);
    m_pDim->setVisible(true);
    layer->setVisible(true);
    layer->stopAllActions();
    layer->setScale(0.f);
    layer->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopup_Time, 1.f),
         engine::CallFunc::create(this, which == INFO_MY ? &Scene_Rank::Callback_My_Info_Layer_Show_End
                                                         : &Scene_Rank::Callback_Player_Info_Layer_Show_End)}));
}

void Scene_Rank::Open_My_Info(int) {
    const int r = m_Friend_Rows.Find(g_Info.m_Play_Index);
    Game_Info_Rank* row = m_Friend_Rows.At(r);
    if (!row || !row->m_pHead) return;
    row->m_wSchool_ID = g_Info.m_wSchool;
    Player_Info_Parts::Equip_Cards(m_My_CHAR, m_Info[INFO_MY].m_pLayer, "Scene_Rank");
    Fill_Info_Texts(m_Info[INFO_MY], *row);
    m_My_Row = r;
    Show_Info_Layer(INFO_MY);
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: show m_My_Info_Layer");
}

void Scene_Rank::Open_Player_Info(int r) {
    Game_Info_Rank* row = Rows_Of_Tab().At(r);
    if (!row || !row->m_pHead) return;
    m_Selected_Row = r;
    m_Target_Play_Index = row->m_Play_Index;
    m_Target_Group_Index = row->m_Group_Index;
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: to do do_Socket_Profile");
    Fill_Info_Texts(m_Info[INFO_PLAYER], *row);
    Start(&Scene_Rank::do_Socket_Profile, "PT_CS_PROFILE");
}

void Scene_Rank::Callback_Profile(engine::Ref*) {
    Play(kClick);
    Open_My_Info(-1);
}

void Scene_Rank::Callback_My_Info_Layer_Close(engine::Ref*) {
    Close_Popup(m_Info[INFO_MY].m_pLayer, &Scene_Rank::Callback_My_Info_Layer_Close_End);
}

void Scene_Rank::Callback_My_Info_Layer_Close_End() {
    Hide_Popup(m_Info[INFO_MY].m_pLayer);
    Self_Run(true);
}

void Scene_Rank::Callback_My_Info_Layer_Show_End() { Play(kClick); }

void Scene_Rank::Callback_My_Info_Layer_Score(engine::Ref*) {
    g_MG_Score_Player_Index = g_Info.m_Play_Index;
    g_MG_Score_Back_Scene = 100;
    Leave_For(Scene_MG_Score::create());
}

void Scene_Rank::Callback_My_Info_Layer_School(engine::Ref*) {
    g_wScene_Student_Rank_School_ID = g_Info.m_wSchool;
    Leave_For(Scene_Student_Rank::create());
}

void Scene_Rank::Callback_Player_Info_Layer_Close(engine::Ref*) {
    Close_Popup(m_Info[INFO_PLAYER].m_pLayer, &Scene_Rank::Callback_Player_Info_Layer_Close_End);
}

void Scene_Rank::Callback_Player_Info_Layer_Close_End() {
    Hide_Popup(m_Info[INFO_PLAYER].m_pLayer);
    Self_Run(true);
}

void Scene_Rank::Callback_Player_Info_Layer_Show_End() { Play(kClick); }

void Scene_Rank::Callback_Player_Info_Layer_Score(engine::Ref*) {
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    g_MG_Score_Player_Index = row->m_Play_Index;
    g_MG_Score_Back_Scene = 100;
    Leave_For(Scene_MG_Score::create());
}

void Scene_Rank::Callback_Player_Info_Layer_School(engine::Ref*) {
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    g_wScene_Student_Rank_School_ID = row->m_wSchool_ID;
    Leave_For(Scene_Student_Rank::create());
}

void Scene_Rank::Callback_Player_Info_Layer_Present(engine::Ref*) {
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    engine::Layer* info = m_Info[INFO_PLAYER].m_pLayer;
    info->stopAllActions();
    info->runAction(engine::ScaleTo::create(kPopup_Time, 0.f));
    Play(kClick);
    engine::Layer* popup = m_pPopup[POP_JEWEL_PRESENT];
    char text[GAME_INFO_TEXT::TEXT_SIZE + 64];
    g_TEXT.Format_Text(text, sizeof text, 28, row->m_Nickname);
    m_pPopup_Label[POP_JEWEL_PRESENT]->setString(text);
    m_pDim->setVisible(true);
    popup->setVisible(true);
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopup_Time, 1.f), engine::CallFunc::create(this, &Scene_Rank::Callback_Player_Info_Layer_Present_End)}));
}

void Scene_Rank::Callback_Player_Info_Layer_Present_End() {}

void Scene_Rank::Callback_Jewel_Present_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_PRESENT], &Scene_Rank::Callback_Jewel_Present_Yes_End);
}

void Scene_Rank::Callback_Jewel_Present_Yes_End() {
    Hide_Popup(m_pPopup[POP_JEWEL_PRESENT]);
    m_Info[INFO_PLAYER].m_pLayer->setVisible(false);
    Self_Run(true);
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    const int target = row ? row->m_Play_Index : -1;
    Self_Clean();
    g_Scene_Shop_Tab = 1;
    g_Scene_Shop_Present = target;
    Play(kClick);
    if (target >= 0) Info::Move_Scene(kScene_Lobby, 6);
}

void Scene_Rank::Callback_Jewel_Present_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_PRESENT], &Scene_Rank::Callback_Jewel_Present_No_End);
}

void Scene_Rank::Callback_Jewel_Present_No_End() {
    Hide_Popup(m_pPopup[POP_JEWEL_PRESENT]);
    m_Info[INFO_PLAYER].m_pLayer->setVisible(false);
    Self_Run(true);
}

void Scene_Rank::Callback_Jewel_Want_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_WANT], &Scene_Rank::Callback_Jewel_Want_End);
}

void Scene_Rank::Callback_Jewel_Want_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_WANT], &Scene_Rank::Callback_Jewel_Want_End);
}

void Scene_Rank::Callback_Jewel_Want_End() {
    Hide_Popup(m_pPopup[POP_JEWEL_WANT]);
    Self_Run(true);
}

void Scene_Rank::delegateNickname(bool ok) {
    m_Info[INFO_MY].m_pLayer->setVisible(true);
    if (!ok) return;
    char name[sizeof g_Info.m_Nickname + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof g_Info.m_Nickname), g_Info.m_Nickname);
    const Game_Info_Rank* shown = nullptr;
    for (Rank_Row_List* rows : {&m_Friend_Rows, &m_School_Rows}) {
        Game_Info_Rank* row = rows->At(rows->Find(g_Info.m_Play_Index));
        if (!row || !row->m_pNickname_Label) continue;
        row->m_pNickname_Label->setString(name);
        Copy_Text(row->m_Nickname, name);
        if (!shown) shown = row;
    }
    if (shown) {
        char text[160];
        std::snprintf(text, sizeof text, "Lv.%d\n%s", shown->m_Lv, name);
        m_Info[INFO_MY].m_pName->setString(text);
    }
}

void Scene_Rank::delegateHead(bool changed, const char* head) {
    QV_LOGD(kTag, "Scene_Rank::delegateHead: changed = %d, head = %s", changed ? 1 : 0, head ? head : "");
    m_Info[INFO_MY].m_pLayer->setVisible(true);
    if (!changed) return;
    RankInfo::updateHead(m_Info[INFO_MY].m_pHead, head ? head : "", -1);
    for (Rank_Row_List* rows : {&m_Friend_Rows, &m_School_Rows}) {
        Game_Info_Rank* row = rows->At(rows->Find(g_Info.m_Play_Index));
        if (row && row->m_pHead) RankInfo::copyHead(row->m_pHead, m_Info[INFO_MY].m_pHead);
    }
}

void Scene_Rank::delegateGradeInfo() {
    m_pDim->setVisible(false);
    Self_Run(true);
}

// ===========================================================================
// requests
// ===========================================================================

bool Scene_Rank::Start(void* (*fn)(void*), const char* name) {
    // One lobby request at a time: the running one gives the input back.
    if (m_Net.Busy()) {
        QV_LOGW(kTag, "Scene_Rank: %s not started, another request still runs", name);
        return false;
    }
    Self_Run(false);
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "Scene_Rank: %s could not be started", name);
    Self_Run(true);
    return false;
}

void Scene_Rank::Start_Rank_Chain() {
    --g_Info.m_Request_RankFriends;
    QV_LOGD(kTag, "Scene_Rank::init: m_Request_RankFriends = %d", g_Info.m_Request_RankFriends);
    Spinner(true);
    if (g_Info.m_Request_RankFriends < 1) {
        g_Info.m_Request_RankFriends = 3;
        Send_Rank_Friends();
    } else {
        initGrade();
        Start(&Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST");
    }
}

void Scene_Rank::Send_Rank_Friends() {
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_Rank_List.Reset();
        g_Info.m_Invite_List.Reset();
    }
    Web_Request req("rankAction_rank.action");
    req.Secret_Param("openid", g_Info.m_Open_ID);
    QV_LOGD(kTag, "Scene_Rank::init: request RankFriends url = %s", req.Log_Url().c_str());
    req.Send(Rank_Web::TAG_FRIENDS, this, [this](engine::HttpClient* c, engine::HttpResponse* r) { onHttpRequestCompleted_School(c, r); });
}

void Scene_Rank::Send_Rank_World() {
    Web_Request req(Rank_Web::World_Action());
    QV_LOGD(kTag, "Scene_Rank::updateTime_Process: request rank world url = %s", req.Log_Url().c_str());
    req.Send(Rank_Web::TAG_WORLD, this, [this](engine::HttpClient* c, engine::HttpResponse* r) { onHttpRequestCompleted_School(c, r); });
    QV_LOGD(kTag, "Scene_Rank::updateTime_Process: request rank world");
}

void Scene_Rank::Web_Failed(int which, bool transport) {
    QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: fail");
    m_Web_Failed = which;
    // A reply that never came can be asked again; one that came unreadable cannot.
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Alarm(transport ? 0 : 3, PT_WEB);
}

void Scene_Rank::onHttpRequestCompleted_School(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "%s complete", tag.c_str());
    if (!m_Net.Present()) {
        QV_LOGI(kTag, "Scene_Rank: %s reply after the lobby was left, dropped", tag.c_str());
        return;
    }
    const bool friends = tag == Rank_Web::TAG_FRIENDS;
    if (!friends && tag != Rank_Web::TAG_WORLD) return;
    const int which = friends ? WEB_FRIENDS : WEB_WORLD;
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: %s status %ld", tag.c_str(), response->getResponseCode());
        Web_Failed(which, true);
        return;
    }
    Json::Value root;
    if (!Web_Request::Parse_Reply(response, "Scene_Rank::onHttpRequestCompleted", true, root)) {
        Web_Failed(which, false);
        return;
    }
    if (friends) {
        Rank_Web::Friends_Reply reply;
        if (!Rank_Web::Parse_Friends(root, reply)) {
            Web_Failed(which, false);
            return;
        }
        Rank_Web::Commit_Friends(reply);
        m_Web_Failed = WEB_NONE;
        initGrade();
        Start(&Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST");
        return;
    }
    std::vector<Rank_Web::World_Entry> entries;
    if (!Rank_Web::Parse_World(root, entries)) {
        Web_Failed(which, false);
        return;
    }
    QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_School: list = %zu entries", entries.size());
    Rank_Web::Commit_World(entries);
    m_Web_Failed = WEB_NONE;
    QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_School: rank world over");
    m_Rank_List_Network.store(1, std::memory_order_release);
}

void Scene_Rank::Send_Share() {
    Choco_Share::Post post;
    post.m_App_ID = g_Info.m_Login_Info[1];
    post.m_Open_ID = g_Info.m_Open_ID;
    post.m_Access_Token = g_Info.m_Login_Info[0];
    post.m_Receiver_Open_ID = m_Target_Open_ID;
    const engine::TimeOfDay now = engine::timeOfDay();
    const int32_t stamp = Choco_Share::Time_Stamp(now.sec, now.usec);
    const Choco_Share::Sent sent = Choco_Share::Make(post, stamp);
    const Settings& settings = Settings::instance();
    QV_LOGD(kTag, "Scene_Rank: share post %s",
            Choco_Share::Log_Url(settings.Share_Service_URL(), stamp, post.m_App_ID,
                                 Choco_Share::Signature(settings.Share_App_Key(), stamp), post.m_Open_ID)
                .c_str());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(sent.m_Url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders({Web_Request::CONTENT_TYPE});
    request->setRequestData(sent.m_Body.data(), sent.m_Body.size());
    request->setTag(Choco_Share::TAG);
    request->setResponseCallback(this, &Scene_Rank::onHttpRequestCompleted_CHN);
    engine::HttpClient::instance().send(request);
}

void Scene_Rank::onHttpRequestCompleted_CHN(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "JX : %s complete", tag.c_str());
    const std::vector<char>& body = response->responseData();
    QV_LOGD(kTag, "%.*s", static_cast<int>(body.size()), body.data());
    Json::Value root;
    if (!Json_Parse(body.data(), body.size(), root)) {
        QV_LOGE(kTag, "fail");
        return;
    }
    if (tag == "tarvo" || tag == Choco_Share::TAG) {
        int ret = 0;
        std::string msg;
        Web_Request::Get_Int(root, "ret", ret);
        Web_Request::Get_Text(root, "msg", msg);
        QV_LOGD(kTag, "CHN : %s => %d : %s", tag.c_str(), ret, msg.c_str());
    } else if (tag == "rank_setinfo") {
        QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_CHN: rank_set user info");
    }
}

void Scene_Rank::Result_Alarm_Box(int packetType, int action) {
    Spinner(false);
    if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
        return;
    }
    if (action != Util_Alarm_Box::ACTION_RETRY) return;
    struct Retry {
        int type;
        void* (*fn)(void*);
        const char* name;
    };
    static const Retry kRetry[] = {
        {PT_CS_RANK_LIST, &Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST"},
        {PT_CS_PRESENT_CHOCO_PERMISSION, &Scene_Rank::do_Socket_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION"},
        {PT_CS_PRESENT_CHOCO, &Scene_Rank::do_Socket_Choco_Present, "PT_CS_PRESENT_CHOCO"},
        {PT_CS_PRESENT_CHOCO_REWARD, &Scene_Rank::do_Socket_Choco_Present_Reward, "PT_CS_PRESENT_CHOCO_REWARD"},
        {PT_CS_OPTION_CHK, &Scene_Rank::do_Socket_Option_CHK, "PT_CS_OPTION_CHK"},
        {PT_CS_REVIEW_REWARD, &Scene_Rank::do_Socket_Review_Reward, "PT_CS_REVIEW_REWARD"},
        {PT_CS_RANDOM_SALE, &Scene_Rank::do_Socket_Random_Sale, "PT_CS_RANDOM_SALE"},
        {PT_CS_PROFILE, &Scene_Rank::do_Socket_Profile, "PT_CS_PROFILE"},
    };
    for (const Retry& r : kRetry) {
        if (r.type != packetType) continue;
        Start(r.fn, r.name);
        return;
    }
    if (packetType != PT_WEB) return;
    // The web request that failed goes out again.
    if (m_Web_Failed == WEB_FRIENDS) {
        Spinner(true);
        Send_Rank_Friends();
    } else if (m_Web_Failed == WEB_WORLD) {
        Spinner(true);
        Send_Rank_World();
    }
}

#define QV_LOBBY_THREAD(fn, method, type)                                \
    void* Scene_Rank::fn(void* arg) {                                    \
        auto* self = static_cast<Scene_Rank*>(arg);                      \
        Net_Thread_End(&self->m_Net, self->method(), type);              \
        return nullptr;                                                  \
    }
QV_LOBBY_THREAD(do_Socket_Scene_Rank, NET_RANK_LIST, PT_CS_RANK_LIST)
QV_LOBBY_THREAD(do_Socket_School_Rank, NET_SCHOOL_RANK_LIST, PT_CS_SCHOOL_RANK)
QV_LOBBY_THREAD(do_Socket_Option_CHK, NET_OPTION_CHK, PT_CS_OPTION_CHK)
QV_LOBBY_THREAD(do_Socket_Choco_Present, NET_CHOCO_PRESENT, PT_CS_PRESENT_CHOCO)
QV_LOBBY_THREAD(do_Socket_Choco_Present_Reward, NET_CHOCO_PRESENT_REWARD, PT_CS_PRESENT_CHOCO_REWARD)
QV_LOBBY_THREAD(do_Socket_Choco_CHK, NET_CHOCO_CHK, PT_CS_PRESENT_CHOCO_PERMISSION)
QV_LOBBY_THREAD(do_Socket_Review_Reward, NET_REVIEW_REWARD, PT_CS_REVIEW_REWARD)
QV_LOBBY_THREAD(do_Socket_Random_Sale, NET_RANDOM_SALE, PT_CS_RANDOM_SALE)
QV_LOBBY_THREAD(do_Socket_Profile, NET_PROFILE, PT_CS_PROFILE)
#undef QV_LOBBY_THREAD

int Scene_Rank::NET_RANK_LIST() {
    if (m_Rank_List_Network.load(std::memory_order_acquire) > 0) return Net_Request::OK;
    Rank_List_Reply t;
    bool worldEmpty = true;
    Net_Request req(PT_CS_RANK_LIST, "PT_CS_RANK_LIST", &m_Net);
    const Rank_List_Codec::Sent sent = Rank_List_Codec::Write_Request(req, "Scene_Rank");
    const int room = Rank_List_Codec::World_Room();
    req.Reply_Buffer(Rank_List_Codec::REPLY_BUFFER)
        .Read_Chunk(Rank_List_Codec::READ_CHUNK)
        .Ints_Before_Result(2)
        .With_Spinner(true)  // off once the friend rows stand
        .On_Reply([&](Net_Reply& r) { Rank_List_Codec::Read_Reply(r, sent, true, room, t); })
        .Commit([&](const Net_Reply&) {
            Rank_List_Codec::Commit_Friends(t);
            Rank_List_Codec::Commit_World(t);
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            int i = 0;
            for (const Net_Info_Rank* e = g_Info.m_Friend_List.Get_First(); e && i < sent.m_Friends; e = e->m_pNext, ++i)
                QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST : index = %d, nickname = %s, playindex = %d, lv = %d, charid = %d, charlv = %d",
                        i, e->m_Nickname, e->m_Play_Index, e->m_Lv, e->m_CHAR_ID, e->m_wCHAR_Lv);
            worldEmpty = g_Info.m_World_List.m_Count == 0;
        })
        .Screen([&](const Net_Reply&) {
            m_Rank_List_Count_Max = sent.m_Friends;
            m_Rank_Down_Index = t.m_Rank_Down;
            QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST : m_Rank_Down_Index = %d", m_Rank_Down_Index);
            if (t.m_Weekly == 1) {
                m_Week_Rows = t.m_Week;
                m_Week_Prize = t.m_Prize;
                m_bWeek_Box_Data.store(1, std::memory_order_release);
            }
            QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST: END");
            if (worldEmpty)
                m_Rank_List_Network.store(1, std::memory_order_release);
            else
                m_bWorld_Names.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_SCHOOL_RANK_LIST() {
    struct Entry {
        int score = 0, rank = -1, card = -1;
        unsigned short cardLv = 0;
        char pic[sizeof(Net_Info_Rank::m_Pic)] = "";
    };
    std::vector<Entry> entries;
    int flag = 0, week[4] = {0, 0, 0, 0};
    Net_Request req(PT_CS_SCHOOL_RANK, "PT_CS_SCHOOL_RANK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << g_Info.m_Group_Index << g_Info.m_wSchool;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const int n = g_Info.m_World_List.m_Count < 0xFFFF ? g_Info.m_World_List.m_Count : 0xFFFF;
        req << static_cast<unsigned short>(n);
        int i = 0;
        for (const Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e && i < n; e = e->m_pNext, ++i)
            req << static_cast<unsigned short>(e->m_Play_Index & 0xFFFF);
        entries.resize(static_cast<size_t>(i));
    }
    req.Reply_Buffer(Rank_List_Codec::REPLY_BUFFER)
        .Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            for (Entry& e : entries) {
                r >> e.score >> e.rank;
                if (e.rank >= 0) r >> e.pic >> e.card >> e.cardLv;
            }
            r >> flag;
            if (flag == 1) r >> week[0] >> week[1] >> week[2] >> week[3];
        })
        .Commit([&](const Net_Reply&) {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            size_t i = 0;
            for (Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e && i < entries.size(); e = e->m_pNext, ++i) {
                e->m_Score = entries[i].score;
                if (entries[i].rank < 0) continue;
                Copy_Text(e->m_Pic, entries[i].pic);
                e->m_CHAR_ID = entries[i].card;
                e->m_wCHAR_Lv = entries[i].cardLv;
            }
        })
        .Screen([&](const Net_Reply&) {
            // The second tab's rows are usable from the lobby's creation on.
            m_School_List_Count_Max = static_cast<int>(entries.size());
            if (flag == 1) {
                m_School_Week_First = week[0];
                m_School_Place = week[1];
                m_School_Week_Value[0] = week[2];
                m_School_Week_Value[1] = week[3];
                m_bSchool_Week_Ready.store(1, std::memory_order_release);
            } else {
                m_Net_Input_Back.store(PT_CS_SCHOOL_RANK, std::memory_order_release);
            }
            m_School_List_Network.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_OPTION_CHK() {
    int gifts = 0, messages = 0;
    Net_Request req(PT_CS_OPTION_CHK, "PT_CS_OPTION_CHK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Target_Play_Index << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> gifts >> messages;
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_OPTION_CHK: refused with result %d", r.Result());
                m_Net_Input_Back.store(PT_CS_OPTION_CHK, std::memory_order_release);
                return;
            }
            m_Receiver_Gifts = gifts;
            m_Receiver_Messages = messages;
            m_bOption_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_PRESENT() {
    struct {
        int points = 0, action = 0, seconds = 0;
    } t;
    char nickname[sizeof(Net_Info_Rank::m_Nickname)] = "";
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* me = g_Info.m_Friend_List.Find_INFO(g_Info.m_Play_Index))
            std::snprintf(nickname, sizeof nickname, "%.*s", static_cast<int>(sizeof me->m_Nickname), me->m_Nickname);
    }
    const int receiver = m_Target_Play_Index;
    Net_Request req(PT_CS_PRESENT_CHOCO, "PT_CS_PRESENT_CHOCO", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << static_cast<const char*>(nickname) << receiver << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> t.points >> t.action >> t.seconds;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            g_Info.m_Present_Point = t.points;
            g_Info.m_Action_Point = t.action;
            Set_Choco_Cool_Down(receiver, static_cast<float>(t.seconds));
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO: refused with result %d", r.Result());
            m_Gift_Result.store(r.Result() == 0 ? GIFT_SENT : GIFT_REFUSED, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_PRESENT_REWARD() {
    struct {
        int points = 0, card = -1, unique = 0;
    } t;
    bool shown = false;
    Net_Request req(PT_CS_PRESENT_CHOCO_REWARD, "PT_CS_PRESENT_CHOCO_REWARD", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> t.points >> t.card >> t.unique;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            g_Info.m_Present_Point = t.points;
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            shown = t.card >= 0 && t.card < g_Info.m_CHAR_INFO_Count && g_Info.m_pCHAR_INFO;
            if (!shown) {
                QV_LOGE(kTag, "PT_CS_PRESENT_CHOCO_REWARD: card %d is not in the card table, not kept", t.card);
                return;
            }
            const int n = g_Info.m_CHAR_Count;
            if (g_Info.m_pOWN_CHAR_INFO && n >= 0 && n < g_Info.m_CHAR_Slot && n < g_Info.m_CHAR_Slot_Max) {
                g_Info.m_pOWN_CHAR_INFO[n] = OWN_CHAR_INFO{t.unique, static_cast<unsigned short>(t.card), 0};
                g_Info.m_CHAR_Count = n + 1;
            }
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0 || !shown) {
                m_Net_Input_Back.store(PT_CS_PRESENT_CHOCO_REWARD, std::memory_order_release);
                return;
            }
            m_Reward_CHAR_ID = t.card;
            m_bReward_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_CHK() {
    Net_Request req(PT_CS_PRESENT_CHOCO_PERMISSION, "PT_CS_PRESENT_CHOCO_PERMISSION", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Accept_Switch;
    req.With_Spinner().Screen([&](const Net_Reply& r) {
        if (r.Result() != 0) {
            QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO_PERMISSION: refused with result %d", r.Result());
            m_bSwitch_Refused.store(1, std::memory_order_release);
        }
        m_Net_Input_Back.store(PT_CS_PRESENT_CHOCO_PERMISSION, std::memory_order_release);
    });
    return req.Run();
}

int Scene_Rank::NET_REVIEW_REWARD() {
    int jewels = 0;
    Net_Request req(PT_CS_REVIEW_REWARD, "PT_CS_REVIEW_REWARD", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> jewels;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) g_Info.Set_Star(jewels);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0)
                m_bReview_Reward_Ready.store(1, std::memory_order_release);
            else
                m_Net_Input_Back.store(PT_CS_REVIEW_REWARD, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_RANDOM_SALE() {
    int jewels = 0;
    Net_Request req(PT_CS_RANDOM_SALE, "PT_CS_RANDOM_SALE", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> jewels;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            g_Info.Set_Star(jewels);
            g_Info.m_Random_Sale_Offer = 0;
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0)
                m_bOffer_Result_Ready.store(1, std::memory_order_release);
            else if (r.Result() == 1)
                m_bSale_Shortage.store(1, std::memory_order_release);
            else
                m_Net_Input_Back.store(PT_CS_RANDOM_SALE, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_PROFILE() {
    struct {
        int card[2] = {-1, -1};
        unsigned char lv[2] = {0, 0};
        int school = 0;
    } t;
    QV_LOGD(kTag, "Scene_Rank::NET_PROFILE: PT_CS_PROFILE, playIndex = %d, groupIndex = %d", m_Target_Play_Index,
            m_Target_Group_Index);
    Net_Request req(PT_CS_PROFILE, "PT_CS_PROFILE", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Target_Play_Index << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> t.card[0] >> t.lv[0] >> t.card[1] >> t.lv[1] >> t.school;
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                m_Net_Input_Back.store(PT_CS_PROFILE, std::memory_order_release);
                return;
            }
            for (int k = 0; k < 2; ++k) {
                m_Profile_CHAR_ID[k] = t.card[k];
                m_Profile_CHAR_Lv[k] = t.lv[k];
            }
            m_Profile_School = t.school;
            m_bProfile_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}
