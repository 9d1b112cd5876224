/*
 * Builds the settings screen and runs the ways out of it: back, logout and account deletion.
 * Switch buttons change g_Info at once, while init keeps the values found on entry, so that
 * leaving can tell what has to be saved or sent. Work that finishes in a request thread or on the
 * Java side comes back as an atomic flag, which updateTime_Process polls each frame. While a
 * popup, the coupon box or a pending logout is up, Self_Run refuses to turn the menu back on.
 * m_bLeft records that an exit has begun, and the polled exits check it before they act.
 */
#include "Scene_Setting.h"

#include <cstdio>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Option_File.h"
#include "Popup_Kit.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Server_Config.h"
#include "Shop_Java_Entry.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Coupon_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "Scene_Setting";
const char* const kClick = "SOUND_UI_Click.wav";
// The background and the menu sit at 0, the dimmer covers them, the popups lie over the dimmer and
// the coupon box over all of these.
const int kDim_Z = 9;
const int kPopup_Z = 10;
const int kCoupon_Z = 99999;
// The seventh switch byte of the player record shows the coupon button.
const int kCoupon_Switch = 6;

// The cells of an option switch.
const char* const kSwitch_Picture = "Btn_Common(81x62).png";
// Cells are 81 wide and 62 high, so y 124 is the third row, and x 81 and 162 are its second and
// third columns.
const engine::Rect kSwitch_On(81, 124, 81, 62);
const engine::Rect kSwitch_Off(162, 124, 81, 62);

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

void Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

}  // namespace

// ===========================================================================
// init
// ===========================================================================

Scene_Setting* Scene_Setting::create() { return engine::createObject<Scene_Setting>(); }

engine::Scene* Scene_Setting::scene() { return Screen_Util::Scene_With(create()); }

Scene_Setting::Scene_Setting() : m_Net(this) {}

Scene_Setting::~Scene_Setting() = default;

bool Scene_Setting::init() {
    QV_LOGD(kTag, "Scene_Setting::init");
    if (!Scene_Base::init()) return false;
    setKeypadEnabled(true);
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    // The layout is drawn for 480 by 800: a window 720 wide gives a horizontal scale of 1.5. The
    // two axes scale independently.
    m_fScale_X = w / 480.f;
    m_fScale_Y = h / 800.f;

    // These two flags are globals that outlive the screen. A report left over from before would
    // otherwise send the player to the logo on the first frame.
    g_CHK_LogOut.store(0, std::memory_order_release);
    g_CHK_GameOut.store(0, std::memory_order_release);
    // Callback_Back compares against these five values. The first two decide whether the option
    // file is written, the other three whether request 71 is sent.
    m_Entry_Music = g_Info.m_Music_ON;
    m_Entry_Sound = g_Info.m_Sound_ON;
    m_Entry_Choco = g_Info.m_Option_Choco;
    m_Entry_Relnu = g_Info.m_Option_Message;
    m_Entry_Info_Open = g_Info.m_Option_Info_Open;
    m_Unregist_Done.store(0);
    m_Coupon_Open = 0;
    m_Leave.store(0);

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    using Screen_Place::Put;
    Put(this, Cell("UI_Sub_Bg(480x800).png", 0, 0, 480, 800), 0.5f, 0.5f, 0);
    Put(this, Cell("UI_Sub_Title(256x28).png", 0, 140, 256, 28), 0.33f, 0.82f, 0);
    Put(this, Cell("UI_Sub_Option_Bg(392x367).png", 0, 0, 392, 367), 0.5f, 0.5f, 0);
    if (g_Client_Type == 2) {
        char number[16], text[GAME_INFO_TEXT::TEXT_SIZE];
        // A player index of 176 shows as 12281000.
        std::snprintf(number, sizeof number, "%08d", g_Info.m_Play_Index + kMember_Base);
        g_TEXT.Format_Text(text, sizeof text, 158, number);
        m_pMember_Label = engine::Label::create(text, "Arial", 20);
        m_pMember_Label->setColor(engine::Color3B(0, 0, 0));
        // Anchored at its left edge, the text keeps its starting point however long it is.
        m_pMember_Label->setAnchorPoint(engine::Point(0, 0.5f));
        Put(this, m_pMember_Label, 0.13f, 0.37f, 0);
    }
    Build_Buttons();
    Build_Popups();

    schedule(&Scene_Setting::updateTime_Process);
    m_pCoupon_Box = engine::createObject<Util_Coupon_Box>();
    // The screen works without the box: each later use tests the pointer, and the coupon button
    // then does nothing.
    if (m_pCoupon_Box) {
        m_pCoupon_Box->Set_Owner(this);
        addChild(m_pCoupon_Box, kCoupon_Z);
    } else {
        QV_LOGE(kTag, "the coupon box could not be built");
    }
    Screen_Util::Attach_Alarms(this);
    return true;
}

void Scene_Setting::Build_Buttons() {
    struct Button {
        int id;
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        int tag;
        void (Scene_Setting::*callback)(engine::Ref*);
    };
    // The switches start on the off cell; Show_Switch draws their state right after.
    const char* const sw = kSwitch_Picture;
    const engine::Rect off = kSwitch_Off;
    // A tag of -1 means that the button gets none. The id, not the position in this table, chooses
    // the slot in m_pButton.
    const Button buttons[] = {
        {BTN_BACK, "Btn_x(60x60).png", {0, 0, 60, 60}, {0.91f, 0.825f}, -1, &Scene_Setting::Callback_Back},
        {BTN_MUSIC, sw, off, {0.8f, 0.683f}, TAG_MUSIC, &Scene_Setting::Callback_Music_Set},
        {BTN_SOUND, sw, off, {0.38f, 0.683f}, TAG_SOUND, &Scene_Setting::Callback_Sound_Set},
        {BTN_CHOCO, sw, off, {0.38f, 0.584f}, TAG_CHOCO, &Scene_Setting::Callback_Choco_Set},
        {BTN_RELNU, sw, off, {0.8f, 0.584f}, TAG_RELNU, &Scene_Setting::Callback_Relnu_Set},
        {BTN_INFO_OPEN, sw, off, {0.38f, 0.485f}, TAG_INFO_OPEN, &Scene_Setting::Callback_Info_Open_Set},
        {BTN_LOGOUT, "Btn_Logout(182x52).png", {0, 0, 182, 52}, {0.3f, 0.311f}, -1,
         &Scene_Setting::Callback_Mirel_Log_Out},
        {BTN_DROPOUT, "Btn_Dropout(74x30).png", {0, 0, 74, 30}, {0.48f, 0.768f}, -1,
         &Scene_Setting::Callback_Mirel_Account},
        {BTN_COUPON, "Btn_Coupon(182x58).png", {0, 0, 182, 58}, {0.5f, 0.787f}, -1, &Scene_Setting::Callback_Coupon},
        {BTN_CUSTOMER, "Btn_Center(156x30).png", {0, 0, 156, 30}, {0.222f, 0.768f}, -1,
         &Scene_Setting::Callback_Customer},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    for (const Button& b : buttons) {
        engine::MenuItem* item = build.Button(b.picture, b.cell, b.at, this, b.callback);
        if (b.tag >= 0) item->setTag(b.tag);
        // The slot holds a counted reference, so a button that the edition leaves out of the menu
        // stays alive for Show_Switch and Get_Button.
        m_pButton[b.id] = item;
    }
    Show_Switch(m_pButton[BTN_MUSIC].get(), g_Info.m_Music_ON);
    Show_Switch(m_pButton[BTN_SOUND].get(), g_Info.m_Sound_ON);
    Show_Switch(m_pButton[BTN_CHOCO].get(), g_Info.m_Option_Choco);
    Show_Switch(m_pButton[BTN_RELNU].get(), g_Info.m_Option_Message);
    Show_Switch(m_pButton[BTN_INFO_OPEN].get(), g_Info.m_Option_Info_Open);
    // The button stays in the menu's list even when the server switch is 0, so it has to be both
    // disabled and hidden here.
    if (g_Info.m_bSwitch[kCoupon_Switch] == 0) {
        m_pButton[BTN_COUPON]->setEnabled(false);
        m_pButton[BTN_COUPON]->setVisible(false);
    }

    // The edition chooses what the menu holds; the other buttons exist but are never shown.
    std::vector<int> shown;
    // For a type other than 0 or 2 the list stays empty and the menu has no items; the back key
    // still reaches Callback_Back.
    if (g_Client_Type == 2)
        shown = {BTN_BACK, BTN_MUSIC, BTN_SOUND, BTN_LOGOUT, BTN_COUPON};
    else if (g_Client_Type == 0)
        shown = {BTN_BACK, BTN_MUSIC, BTN_SOUND, BTN_COUPON, BTN_CUSTOMER};
    std::vector<engine::MenuItem*> items;
    for (int id : shown) items.push_back(m_pButton[id].get());
    m_pMenu = build.Menu(this, 0, items);
}

void Scene_Setting::Build_Popups() {
    m_pDim = Screen_Place::Dimmer(this, kDim_Z);
    using Shop_Popup::Button;
    using Shop_Popup::CELL_NO;
    using Shop_Popup::CELL_OK;
    using Shop_Popup::On;
    const float sx = m_fScale_X, sy = m_fScale_Y;
    // All four popups are built in every edition, because Open_Popup and Modal_Open go through
    // them by index.
    m_Popup[POP_RELNU] = Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(126), sx, sy, {Button{CELL_OK, On(this, &Scene_Setting::Callback_Relnu_Yes)}});
    m_Popup[POP_INFO_OPEN] =
        Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(148), sx, sy, {Button{CELL_OK, On(this, &Scene_Setting::Callback_Info_Open_Yes)}});
    m_Popup[POP_LOGOUT] = Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(72), sx, sy,
                                            {Button{CELL_NO, On(this, &Scene_Setting::Callback_LogOut_No)},
                                             Button{CELL_OK, On(this, &Scene_Setting::Callback_LogOut_Yes)}});
    m_Popup[POP_GAMEOUT] = Shop_Popup::Build(this, kPopup_Z, g_TEXT.Get_Text(127), sx, sy,
                                             {Button{CELL_NO, On(this, &Scene_Setting::Callback_GameOut_No)},
                                              Button{CELL_OK, On(this, &Scene_Setting::Callback_GameOut_Yes)}});
}

void Scene_Setting::Show_Switch(engine::MenuItem* button, int value) {
    // The picture is made anew on each call, since the three button states each need a node of
    // their own. A value other than 0 or 1 gives an empty sprite, so the button shows nothing.
    auto image = [value]() -> engine::Node* {
        if (value == 1) return engine::Sprite::create(kSwitch_Picture, kSwitch_On);
        if (value == 0) return engine::Sprite::create(kSwitch_Picture, kSwitch_Off);
        return engine::Sprite::create();
    };
    button->setNormalImage(image());
    button->setSelectedImage(image());
    button->setDisabledImage(image());
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Setting::updateTime_Process(float dt) {
    // The exchange reads and clears in one step, so a report is handled once and one raised
    // between a read and a clear cannot be lost. This comes before the time limit, so an answer
    // arriving in the same frame as the limit still counts as an answer.
    if (g_CHK_LogOut.exchange(0, std::memory_order_acq_rel) == 1) {
        Restart_At_Logo();
        return;
    }
    // The record is gone already: without an answer the screen would stay dimmed for good.
    if (m_Logout_Wait.Gave_Up(dt)) {
        QV_LOGW(kTag, "Scene_Setting: no logout answer within %.0f s: restarting at the logo", kLogout_Wait);
        Restart_At_Logo();
        return;
    }
    if (g_CHK_GameOut.exchange(0, std::memory_order_acq_rel) == 1) {
        Restart_At_Logo();
        return;
    }
    // The box closes by itself, so its closing is noticed by polling. Clearing m_Coupon_Open first
    // makes the menu come back once per opening.
    if (m_Coupon_Open == 1 && m_pCoupon_Box && !m_pCoupon_Box->Is_Open()) {
        m_Coupon_Open = 0;
        Self_Run(true);
    }
    // The acquire pairs with the release store in NET_GAMEOUT's reply handler, which runs on
    // behalf of the request thread.
    if (m_Unregist_Done.exchange(0, std::memory_order_acquire) == 1) {
        Restart_At_Logo();
        return;
    }
    if (m_Option_Failed.exchange(0, std::memory_order_acquire) == 1) {
        // The player may leave again, which sends the switches again.
        Spinner(false);
        Self_Run(true);
    }
    // Leaving comes last: the restarts above return early, so they win when both are due in one
    // frame. Self_Clean runs before the scene change, so that a late answer finds nothing to show
    // here. 12 is this screen's own scene number.
    if (m_Leave.exchange(0, std::memory_order_acquire) == 1 && !m_bLeft) {
        m_bLeft = true;
        Self_Clean();
        Info::Back_Scene(12);
    }
}

void Scene_Setting::Restart_At_Logo() {
    // Several reports can ask for a restart, for instance a late Java answer after the time limit;
    // the first one acts and the rest end here.
    if (m_bLeft) return;
    m_bLeft = true;
    Util_Alarm_Box::Give_Up(this);
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Setting::Self_Run(bool on) {
    // The settings stay off under any open popup, the coupon box and a logout
    // that waits for its answer.
    if (on && Modal_Open()) on = false;
    if (m_pMenu) m_pMenu->setEnabled(on);
}

bool Scene_Setting::Modal_Open() const {
    // The logout and deletion popups count too, although an edition's menu may not offer them. A
    // popup that was not built has a null node and is skipped.
    for (const Shop_Popup::Popup& p : m_Popup)
        if (p.m_pNode && p.m_pNode->isVisible()) return true;
    return m_Logout_Wait.Waiting() || (m_pCoupon_Box && m_pCoupon_Box->Is_Open());
}

void Scene_Setting::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    if (m_pCoupon_Box) m_pCoupon_Box->Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Setting::Result_Alarm_Box(int packetType, int action) {
    // The coupon box sends its own requests, so the player's choice on their alarms goes back to
    // it, and the spinner and exit handling below are left alone.
    if (packetType == Util_Coupon_Box::PT_CS_COUPON_LIST || packetType == Util_Coupon_Box::PT_CS_COUPON_CHK) {
        if (m_pCoupon_Box) m_pCoupon_Box->Result_Alarm_Box(packetType, action);
        return;
    }
    Spinner(false);
    // Only the deletion is sent again from here. Request 71 never opens the alarm box; its failure
    // comes back through m_Option_Failed instead.
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_UNREGIST) {
        Start_Game_Out();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        m_bLeft = true;
        Util_Alarm_Box::Give_Up(this);
    }
}

void Scene_Setting::Open_Popup(int popup) {
    // The menu goes off before the popup appears, so a second tap cannot reach a button under the
    // dimmer.
    Self_Run(false);
    Popup_Kit::Open(m_pDim, m_Popup[popup].m_pNode);
}

void Scene_Setting::Close_Popup(int popup, void (Scene_Setting::*end)()) {
    Play(kClick);
    // The popup stays visible until end runs, and it is end that hides it. Each Yes and No button
    // therefore has a partner ending in _End, which does the real work.
    Popup_Kit::Close(m_Popup[popup].m_pNode, [this, end] { (this->*end)(); });
}

void Scene_Setting::Hide_Popup(int popup) { Popup_Kit::Hide(m_pDim, m_Popup[popup].m_pNode); }

void Scene_Setting::Flip(int& value, engine::MenuItem* button) {
    // The value is a reference into g_Info, so the change takes effect at once and outlasts this
    // screen. 0 becomes 1, and anything else becomes 0.
    value = value == 0 ? 1 : 0;
    Show_Switch(button, value);
}

void Scene_Setting::Callback_Music_Set(engine::Ref*) {
    // The volume is worked out from the value before the flip: at 1 the music is on, so the volume
    // drops to 0 and Flip then stores 0. Swapping the two lines would reverse the switch.
    engine::SoundEngine::instance().setBackgroundMusicVolume(g_Info.m_Music_ON == 1 ? 0.f : 1.f);
    Flip(g_Info.m_Music_ON, m_pButton[BTN_MUSIC].get());
}

void Scene_Setting::Callback_Sound_Set(engine::Ref*) {
    // The same order holds for the effects: volume from the old value, then the flip.
    engine::SoundEngine::instance().setEffectsVolume(g_Info.m_Sound_ON == 1 ? 0.f : 1.f);
    Flip(g_Info.m_Sound_ON, m_pButton[BTN_SOUND].get());
}

// Nothing is sent here; the new value goes out with request 71 when the player leaves.
void Scene_Setting::Callback_Choco_Set(engine::Ref*) { Flip(g_Info.m_Option_Choco, m_pButton[BTN_CHOCO].get()); }

void Scene_Setting::Callback_Relnu_Set(engine::Ref*) {
    Flip(g_Info.m_Option_Message, m_pButton[BTN_RELNU].get());
    // The notice appears only when the switch has just been turned on, so this test has to follow
    // the flip.
    if (g_Info.m_Option_Message == 1) Open_Popup(POP_RELNU);
}

void Scene_Setting::Callback_Info_Open_Set(engine::Ref*) {
    Flip(g_Info.m_Option_Info_Open, m_pButton[BTN_INFO_OPEN].get());
    if (g_Info.m_Option_Info_Open == 1) Open_Popup(POP_INFO_OPEN);
}

void Scene_Setting::Callback_Relnu_Yes(engine::Ref*) { Close_Popup(POP_RELNU, &Scene_Setting::Callback_Relnu_Yes_End); }
void Scene_Setting::Callback_Relnu_Yes_End() {
    // Hiding comes first: while the popup is still visible, Modal_Open is true and Self_Run(true)
    // would leave the menu off. The other _End handlers that restore the menu keep the same order.
    Hide_Popup(POP_RELNU);
    Self_Run(true);
}

void Scene_Setting::Callback_Info_Open_Yes(engine::Ref*) { Close_Popup(POP_INFO_OPEN, &Scene_Setting::Callback_Info_Open_Yes_End); }
void Scene_Setting::Callback_Info_Open_Yes_End() {
    Hide_Popup(POP_INFO_OPEN);
    Self_Run(true);
}

void Scene_Setting::Callback_Coupon(engine::Ref*) {
    if (!m_pCoupon_Box || m_pCoupon_Box->Is_Open()) return;
    Self_Run(false);
    m_pCoupon_Box->On();
    // From now on updateTime_Process watches for the box to close and then restores the menu.
    m_Coupon_Open = 1;
}

void Scene_Setting::Callback_Mirel_Log_Out(engine::Ref*) { Open_Popup(POP_LOGOUT); }

void Scene_Setting::Callback_LogOut_No(engine::Ref*) { Close_Popup(POP_LOGOUT, &Scene_Setting::Callback_LogOut_No_End); }
void Scene_Setting::Callback_LogOut_No_End() {
    Hide_Popup(POP_LOGOUT);
    Self_Run(true);
}

void Scene_Setting::Callback_LogOut_Yes(engine::Ref*) { Close_Popup(POP_LOGOUT, &Scene_Setting::Callback_LogOut_Yes_End); }
void Scene_Setting::Callback_LogOut_Yes_End() {
    // The dimmer stays and the menu stays off until the Java side answers.
    Popup_Kit::Hide(nullptr, m_Popup[POP_LOGOUT].m_pNode);
    // While this wait runs, Modal_Open keeps the menu off and Callback_Back refuses to act, so the
    // record cleared on the next line is not written to the option file.
    m_Logout_Wait.Start();
    g_Info.Reset();
    // Type 2 is the edition whose menu holds the logout button. The answer arrives as
    // g_CHK_LogOut; failing that, the time limit ends the wait.
    if (g_Client_Type == 2) mirelLOGOUT();
}

void Scene_Setting::Callback_Mirel_Account(engine::Ref*) { Open_Popup(POP_GAMEOUT); }

void Scene_Setting::Callback_GameOut_No(engine::Ref*) { Close_Popup(POP_GAMEOUT, &Scene_Setting::Callback_GameOut_No_End); }
void Scene_Setting::Callback_GameOut_No_End() {
    Hide_Popup(POP_GAMEOUT);
    Self_Run(true);
}

void Scene_Setting::Callback_GameOut_Yes(engine::Ref*) { Close_Popup(POP_GAMEOUT, &Scene_Setting::Callback_GameOut_Yes_End); }
void Scene_Setting::Callback_GameOut_Yes_End() {
    // The popup must be hidden before the request: if its thread cannot start, Start_Game_Out
    // calls Self_Run(true), which works only with no popup up.
    Hide_Popup(POP_GAMEOUT);
    Start_Game_Out();
}

void Scene_Setting::Callback_Customer(engine::Ref*) {
    // The address comes from the server configuration: only http or https is opened.
    char url[sizeof g_Info.m_Config_Text[0] + 1];
    // The precision stops the copy at the field's size, so a field filled to its last byte with no
    // terminator is not read past its end. The extra byte in url leaves room for the terminator.
    std::snprintf(url, sizeof url, "%.*s", static_cast<int>(sizeof g_Info.m_Config_Text[0]),
                  g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER]);
    openURLJNI(url);
}

void Scene_Setting::Callback_Back(engine::Ref*) {
    // The record was reset by the logout: nothing may be written from it now.
    if (m_Logout_Wait.Waiting()) {
        QV_LOGW(kTag, "Scene_Setting: logout under way, the back key waits for its answer");
        return;
    }
    // Switches are compared with their state on entry, so one flipped twice causes no write. Sound
    // goes before music, as the file has them.
    if (g_Info.m_Music_ON != m_Entry_Music || g_Info.m_Sound_ON != m_Entry_Sound)
        Option_File_Write(info_Android_files, g_Info.m_Sound_ON, g_Info.m_Music_ON);
    Self_Run(false);
    // With the three server switches unchanged the screen leaves on the next update. Otherwise the
    // request goes out first, and its reply raises the same m_Leave flag.
    if (g_Info.m_Option_Choco == m_Entry_Choco && g_Info.m_Option_Message == m_Entry_Relnu &&
        g_Info.m_Option_Info_Open == m_Entry_Info_Open)
        m_Leave.store(1, std::memory_order_release);
    else
        Start_Option();
    Play(kClick);
}

// The key works even while the menu is disabled, so Callback_Back carries its own check for a
// pending logout.
void Scene_Setting::keyBackClicked() { Callback_Back(nullptr); }

// ===========================================================================
// requests
// ===========================================================================

void Scene_Setting::Start_Option() {
    // A second press of the back key while a request runs ends here.
    if (m_Net.Busy()) return;
    Self_Run(false);
    m_Send_Switch[0] = g_Info.m_Option_Choco;
    m_Send_Switch[1] = g_Info.m_Option_Message;
    m_Send_Switch[2] = g_Info.m_Option_Info_Open;
    // Without a thread no flag would ever be raised, so the menu has to come back right away.
    if (!Net_Start(&m_Net, &Scene_Setting::do_Socket_Option, this, &m_Thread)) Self_Run(true);
}

void Scene_Setting::Start_Game_Out() {
    if (m_Net.Busy()) return;
    // Once answered, the account is gone: nothing is sent again.
    if (m_Unregist_Done.load() == 1) return;
    Self_Run(false);
    if (!Net_Start(&m_Net, &Scene_Setting::do_Socket_Game_Out, this, &m_Thread)) Self_Run(true);
}

void* Scene_Setting::do_Socket_Option(void* arg) {
    auto* self = static_cast<Scene_Setting*>(arg);
    const int outcome = self->NET_OPTION();
    // The flag is raised before Net_Thread_End, the last use of self in this thread. The GL thread
    // then removes the spinner and gives the menu back.
    if (outcome == Net_Request::CONNECT_FAILED) self->m_Option_Failed.store(1, std::memory_order_release);
    // It never opens the alarm box.
    Net_Thread_End(&self->m_Net, outcome, PT_CS_OPTION, true);
    return nullptr;
}

void* Scene_Setting::do_Socket_Game_Out(void* arg) {
    auto* self = static_cast<Scene_Setting*>(arg);
    // The request runs to its end while the arguments are evaluated. Unlike request 71, this call
    // leaves out the final true, so a failure may open the alarm box, whose answer reaches
    // Result_Alarm_Box.
    Net_Thread_End(&self->m_Net, self->NET_GAMEOUT(), PT_CS_UNREGIST);
    return nullptr;
}

int Scene_Setting::NET_OPTION() {
    Net_Request req(PT_CS_OPTION, "PT_CS_OPTION", &m_Net);
    // No player byte follows the version here.
    req << g_Info.m_Play_Index << m_Send_Switch[0] << m_Send_Switch[1] << m_Send_Switch[2];
    // The reply's content is not looked at: its arrival is enough to raise m_Leave, and the scene
    // change is left to updateTime_Process.
    req.Without_Result().With_Spinner().Screen([this](const Net_Reply&) { m_Leave.store(1, std::memory_order_release); });
    return req.Run();
}

int Scene_Setting::NET_GAMEOUT() {
    // This repeats the test in Start_Game_Out on the request thread, so an account already
    // reported as deleted is not sent again.
    if (m_Unregist_Done.load() == 1) return 0;
    Net_Request req(PT_CS_UNREGIST, "PT_CS_UNREGIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    // Only the flag is set here; the restart at the logo happens in updateTime_Process.
    req.Without_Result().With_Spinner().Screen([this](const Net_Reply&) { m_Unregist_Done.store(1, std::memory_order_release); });
    return req.Run();
}
