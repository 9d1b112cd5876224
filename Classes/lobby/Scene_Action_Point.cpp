/*
 * Runs the screen that trades action points for a random reward. The pick button leads to a
 * request thread or, when a pick is not possible, to one of two popups. The thread stores the
 * reply in g_Info, leaves the reward in two members and raises an atomic flag; updateTime_Process
 * takes the flag, redraws the points and opens the reward box. The main buttons go off when a
 * request starts or a popup opens, and Input_Back turns them on again once nothing modal is
 * showing.
 */
#include "Scene_Action_Point.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Own_Cards.h"
#include "Popup_Kit.h"
#include "Scene_Rank.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Effect_Tresure_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "Scene_Action_Point";
const char* const kClick = "SOUND_UI_Click.wav";
const int kPopup_Z = 100;
// Far above kPopup_Z, so the reward box lies over the popups.
const int kReward_Z = 99999999;

// The cost of one pick comes from the server; 0 or less means no picks (never a division).
int Cost() { return g_Info.m_Action_Point_Max; }
// With a cost of 30 and 75 points, 15 are left over here and Picks() gives 2.
int Points_Rest() { return Cost() > 0 ? g_Info.m_Action_Point % Cost() : 0; }
int Picks() { return Cost() > 0 ? g_Info.m_Action_Point / Cost() : 0; }
// The test of the cost is needed on its own: at a cost of 0 the comparison alone would hold for 0
// points.
bool Can_Pick() { return Cost() > 0 && g_Info.m_Action_Point >= Cost(); }

}  // namespace

Scene_Action_Point* Scene_Action_Point::create() { return engine::createObject<Scene_Action_Point>(); }

Scene_Action_Point::Scene_Action_Point() : m_Net(this) {}

Scene_Action_Point::~Scene_Action_Point() = default;

// ===========================================================================
// init
// ===========================================================================

bool Scene_Action_Point::init() {
    QV_LOGD(kTag, "Scene_Action_Point::init");
    if (!Scene_Base::init()) return false;
    // Read before anything is built, because the menus, the gauge and the popups use both factors.
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    m_bReply.store(0);
    m_bRefused.store(0);
    m_Reward_Kind = REWARD_NONE;
    m_Reward_Value = 0;
    m_bBox_Showing = 0;

    const engine::Size& win = engine::Director::instance().getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Apoint_Bg(480x800).png"), 0.5f, 0.5f, 1);
    Build_Menu();

    m_pPick_Count = engine::Label::create("0", "Arial", 22);
    m_pPick_Count->setAnchorPoint(engine::Point(0.5f, 0.5f));
    Screen_Place::Put(this, m_pPick_Count, 0.663f, 0.181f, 3);
    m_pProgress = engine::Label::create("0/0", "Arial", 18);
    // Anchored at its left edge, so a longer text grows to the right and its start stays in place.
    m_pProgress->setAnchorPoint(engine::Point(0.f, 0.5f));
    Screen_Place::Put(this, m_pProgress, 0.82f, 0.767f, 3);
    m_pGage = Util_Ani_Gage::create();
    m_pGage->Init(this, 2, "UI_Gauge_Ticket(178x14).png", static_cast<float>(Points_Rest()),
                  static_cast<float>(Cost() > 0 ? Cost() : 0), 178.f, 14.f, m_fScale_X, m_fScale_Y, 1.f, 1);
    m_pGage->setPos(engine::Point(0.43f * win.width, 0.767f * win.height));
    addChild(m_pGage, 2);
    // Replaces the starting texts "0" and "0/0"; it comes after the labels and the gauge because
    // it skips those that do not exist yet.
    Show_Points();

    m_pDimmer = Screen_Place::Dimmer(this, kPopup_Z);
    Build_Points_Popup();
    Build_Bag_Popup();

    // The screen works without the box too: updateTime_Process tests the pointer and then gives
    // the buttons back with no reward shown.
    m_pReward_Box = engine::createObject<Util_Effect_Tresure_Box>();
    if (m_pReward_Box)
        addChild(m_pReward_Box, kReward_Z);
    else
        QV_LOGE(kTag, "reward popup could not be built");
    Screen_Util::Attach_Alarms(this);
    // Scheduled last, so the update finds both popups built; Modal_Open reads them without a null
    // test.
    schedule(&Scene_Action_Point::updateTime_Process);
    return true;
}

// Both buttons share m_pMenu, the one menu Self_Run switches. The popups have menus of their own,
// which is why they can still be closed while these buttons are off.
void Scene_Action_Point::Build_Menu() {
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.825f), this,
                            &Scene_Action_Point::Callback_Close);
    m_pPick = build.Button("Btn_Boltvisage(238x73).png", engine::Rect(0, 0, 238, 73), engine::Point(0.5f, 0.18f), this,
                           &Scene_Action_Point::Callback_Action_Pick);
    m_pMenu = build.Menu(this, 2, {m_pClose, m_pPick});
}

void Scene_Action_Point::Build_Points_Popup() {
    m_pPoints_Popup = engine::Layer::create();
    Screen_Place::Put(m_pPoints_Popup,
                      engine::Sprite::create("help_Apoint(446x311).png", engine::Rect(0, 0, 446, 311)), 0.5f, 0.5f, 0);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pPoints_Close = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.89f, 0.66f), this,
                                   &Scene_Action_Point::Callback_Action_Point_Yes);
    build.Menu(m_pPoints_Popup, 1, {m_pPoints_Close});
    m_pPoints_Popup->setVisible(false);
    addChild(m_pPoints_Popup, kPopup_Z);
}

void Scene_Action_Point::Build_Bag_Popup() {
    m_pBag_Popup = engine::Layer::create();
    Screen_Place::Put(m_pBag_Popup, engine::Sprite::create("Pop_common(460x333).png"), 0.5f, 0.5f, 0);
    engine::Label* text = engine::Label::create(g_TEXT.Get_Text(6), "Arial", 24);
    text->setColor(engine::Color3B(0, 0, 0));
    Screen_Place::Put(m_pBag_Popup, text, 0.5f, 0.54f, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pBag_OK = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 204, 113, 51), engine::Point(0.5f, 0.355f), this,
                             &Scene_Action_Point::Callback_Shortage_Yes);
    build.Menu(m_pBag_Popup, 1, {m_pBag_OK});
    m_pBag_Popup->setVisible(false);
    addChild(m_pBag_Popup, kPopup_Z);
}

// A cost of 30 and 75 points show "15/30", a gauge at 15 and a count of 2; a cost of 0 or less
// shows "0/0" and 0.
void Scene_Action_Point::Show_Points() {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", Points_Rest(), Cost() > 0 ? Cost() : 0);
    if (m_pProgress) m_pProgress->setString(text);
    if (m_pGage) m_pGage->setRate(static_cast<float>(Points_Rest()));
    std::snprintf(text, sizeof text, "%d", Picks());
    if (m_pPick_Count) m_pPick_Count->setString(text);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Action_Point::updateTime_Process(float) {
    // The end of the reward box is found by polling its layer, which relies on On() having made it
    // visible by the next update. The flag is cleared before Input_Back because Modal_Open would
    // otherwise still report the box as open.
    if (m_bBox_Showing == 1 && m_pReward_Box && !m_pReward_Box->m_pBox_Layer->isVisible()) {
        m_bBox_Showing = 0;
        Input_Back();
    }
    if (m_bRefused.exchange(0, std::memory_order_acquire) != 0) {
        // Nothing was granted: the screen is usable again as it was.
        Input_Back();
    }
    // The exchange reads and clears the flag in one step, so a reply is handled once. Its acquire
    // pairs with the release store in NET_ACTION_PICK, which makes the reward kind and value
    // written before that store visible here.
    if (m_bReply.exchange(0, std::memory_order_acquire) == 0) return;
    // Done even when there is no reward to show, since the reply has changed the points in either
    // case.
    Show_Points();
    if (m_Reward_Kind == REWARD_NONE || !m_pReward_Box) {
        Input_Back();
        return;
    }
    Self_Run(false);
    m_bBox_Showing = 1;
    m_pReward_Box->On(m_Reward_Kind, m_Reward_Value, 0);
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Action_Point::Self_Run(bool on) {
    if (m_pMenu) m_pMenu->setEnabled(on);
}

void Scene_Action_Point::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// The spinner goes off whatever the choice was. A retry sends a completely new request through
// Start_Pick, which turns the buttons off again.
void Scene_Action_Point::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_ACTION_PICK) {
        Start_Pick();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// The request is let go before the next scene is shown, and the buttons go off so that a second
// tap cannot start a pick or another scene change.
void Scene_Action_Point::Callback_Close(engine::Ref*) {
    Self_Clean();
    engine::SoundEngine::instance().playEffect(kClick);
    Self_Run(false);
    Screen_Util::Show_Scene(Scene_Rank::create());
}

// Points are judged before the bag. Enough points and a free slot start the request, enough points
// with m_CHAR_Count at m_CHAR_Slot open the bag popup, and too few points open the points popup
// even if the bag is full as well.
void Scene_Action_Point::Callback_Action_Pick(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Action_Point::Callback_Action_Pick");
    if (Can_Pick() && g_Info.m_CHAR_Count < g_Info.m_CHAR_Slot) {
        Start_Pick();
        return;
    }
    Open_Popup(Can_Pick() ? m_pBag_Popup : m_pPoints_Popup);
}

void Scene_Action_Point::Open_Popup(engine::Layer* popup) {
    Self_Run(false);
    Popup_Kit::Open(m_pDimmer, popup);
}

// Closing takes two steps: Popup_Kit::Close gets end as its callback, and end then calls
// Hide_Popup. The callback holds a bare this, so the screen has to be alive when it runs.
void Scene_Action_Point::Close_Popup(engine::Layer* popup, void (Scene_Action_Point::*end)()) {
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
    engine::SoundEngine::instance().playEffect(kClick);
}

// The popup must be hidden first: Input_Back looks at its visibility and would leave the buttons
// off while it still shows.
void Scene_Action_Point::Hide_Popup(engine::Layer* popup) {
    Popup_Kit::Hide(m_pDimmer, popup);
    Input_Back();
}

bool Scene_Action_Point::Modal_Open() const {
    return m_pPoints_Popup->isVisible() || m_pBag_Popup->isVisible() || m_bBox_Showing == 1;
}

// Worked out from what is open at the moment, so callers need not know whether another modal is
// still up.
void Scene_Action_Point::Input_Back() { Self_Run(!Modal_Open()); }

void Scene_Action_Point::Callback_Action_Point_Yes(engine::Ref*) {
    Close_Popup(m_pPoints_Popup, &Scene_Action_Point::Callback_Action_Point_Yes_End);
}

void Scene_Action_Point::Callback_Action_Point_Yes_End() { Hide_Popup(m_pPoints_Popup); }

void Scene_Action_Point::Callback_Shortage_Yes(engine::Ref*) {
    Close_Popup(m_pBag_Popup, &Scene_Action_Point::Callback_Shortage_Yes_End);
}

void Scene_Action_Point::Callback_Shortage_Yes_End() { Hide_Popup(m_pBag_Popup); }

// ===========================================================================
// requests
// ===========================================================================

void Scene_Action_Point::Start_Pick() {
    // Off before the thread exists, so a second tap cannot start another pick. After a successful
    // start the way back is a flag read in updateTime_Process or the choice in the alarm box.
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_Action_Point::do_Socket_Action_Pick, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_ACTION_PICK: request not started");
    Input_Back();
}

// Thread entry; arg is the screen passed to Net_Start. The request runs to its end first, as its
// outcome is an argument of Net_Thread_End, and self is not used after that call.
void* Scene_Action_Point::do_Socket_Action_Pick(void* arg) {
    auto* self = static_cast<Scene_Action_Point*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_ACTION_PICK(), PT_CS_ACTION_PICK);
    return nullptr;
}

// Runs on the request thread and so touches no nodes. The reply is read into the local t, Commit
// writes it to g_Info and settles shown, and Screen passes shown on, so Commit has to come before
// Screen. The lambdas refer to these locals, which live until Run returns.
int Scene_Action_Point::NET_ACTION_PICK() {
    struct {
        int points = 0, kind = 0, value = 0, total = 0;
    } t;
    // What the reward box can show of the reward; none for a kind it does not
    // know or a card index outside the card table.
    int shown = REWARD_NONE;
    Net_Request req(PT_CS_ACTION_PICK, "PT_CS_ACTION_PICK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.Read_Chunk(8019)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // The order of the reads is the order of the fields in the reply; a refused reply has
            // none of them read.
            if (r.Result() == 0) r >> t.points >> t.kind >> t.value >> t.total;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            // The reply gives the points that remain, so they are stored as they are and no cost
            // is subtracted here.
            g_Info.m_Action_Point = t.points;
            switch (t.kind) {
            // The total goes into the record and the value goes to the box: value 500 with total
            // 12500 sets the money to 12500 and shows 500.
            case REWARD_MONEY: g_Info.Set_Money(t.total); shown = REWARD_MONEY; break;
            case REWARD_STAR: g_Info.Set_Star(t.total); shown = REWARD_STAR; break;
            case REWARD_CHAR: {
                // For a card the value is its index in the card table and the total its unique id.
                // An index without a table entry leaves shown at REWARD_NONE: the new points stay
                // stored, but no card is added and no box opens.
                if (!g_Info.Get_CHAR_INFO(t.value)) {
                    QV_LOGE(kTag, "PT_CS_ACTION_PICK: card index %d outside the card table, not added", t.value);
                    break;
                }
                shown = REWARD_CHAR;
                OWN_CHAR_INFO card{};
                card.m_Unique_ID = t.total;
                card.m_CHAR_Index = static_cast<unsigned short>(t.value);
                card.m_Lv = 0;
                Own_Cards::Append(card);
                break;
            }
            default: QV_LOGE(kTag, "PT_CS_ACTION_PICK: reward kind %d unknown, nothing shown", t.kind); break;
            }
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_ACTION_PICK: refused with result %d", r.Result());
                m_bRefused.store(1, std::memory_order_release);
                return;
            }
            m_Reward_Kind = shown;
            m_Reward_Value = t.value;
            m_bReply.store(1, std::memory_order_release);
        });
    return req.Run();
}
