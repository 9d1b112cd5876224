/*
 * Takes the player from the intro animation to the lobby: patch check, server configuration,
 * platform login, authentication, notices, player record and the crediting of a platform balance.
 * The steps are joined by state values and flags, m_CHK_Auth above all: callbacks and request
 * replies set them, and the two per-frame handlers read them and start the next step. Requests go
 * through Start_Request, which runs one at a time on m_Net and remembers one more; pushes use
 * m_Push_Net. Popups take the input away, and their OK handlers decide where the road continues.
 * Self_Clean has to run before another screen is shown.
 */
#include "Scene_Title.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Info.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Thread.h"
#include "Random_Draw.h"
#include "Patch_Download.h"
#include "Popup_Kit.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Logo.h"
#include "Server_Config.h"
#include "Jewel_Charge_Request.h"
#include "Option_File.h"
#include "Push_Msg_Request.h"
#include "User_Auth_Request.h"
#include "User_Info_Request.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Core_Time.h"
#include "Util_Nickname.h"
#include "Web_Login.h"
#include "GAME_INFO_TEXT.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

int g_Guest_LogIn = 0;

namespace {

const char* const kTag = "Scene_Title";
// Above the download display at 10 and the pictures at 0 and 1, so the popups, the dimmer, the
// nickname popup and the typed-id layer cover them.
constexpr int kPopup_Z = 100;

// The title that can still receive a login, or null when there is none. init sets it; Self_Clean
// and the destructor clear it.
Scene_Title* s_pRunning = nullptr;

// The shared layers are made once and kept by their globals for the whole process.
void Create_Shared_Layers() {
    if (!gp_Scene_Game_UI_Pause) {
        Scene_Game_UI_Pause* pause = new Scene_Game_UI_Pause();
        pause->init();  // whatever it returns, the layer is kept
        gp_Scene_Game_UI_Pause = pause;
    }
    if (!gp_Util_Alarm_Loading) {
        Util_Alarm_Loading* spinner = new Util_Alarm_Loading();
        spinner->init();
        gp_Util_Alarm_Loading = spinner;
    }
    if (!gp_Util_Alarm_Box) {
        Util_Alarm_Box* box = new Util_Alarm_Box();
        box->init();
        gp_Util_Alarm_Box = box;
    }
    // Not initialised here: the player-record reply starts the timer.
    if (!gp_Util_Core_Time) gp_Util_Core_Time = new Util_Core_Time();
}

// True for the two cases that get the wide login button in Build_Screen and whose back key ends
// the program directly in keyBackClicked.
bool Empty_Channel_Or_JX() { return info_PlatFormName.empty() || info_PlatFormName == "JX"; }

// Stretches the picture by the screen's own two factors, so it keeps its share of the window. The
// factors must already be set, which is why init computes them before Build_Screen. The caller
// still has to position the sprite and add it to a parent.
engine::Sprite* Design_Sprite(const Scene_Title* t, const char* picture, const engine::Rect& rect) {
    engine::Sprite* s = engine::Sprite::create(picture, rect);
    s->setScaleX(t->m_fScale_X);
    s->setScaleY(t->m_fScale_Y);
    return s;
}

}  // namespace

// ===========================================================================
// Initialisation
// ===========================================================================

Scene_Title* Scene_Title::create() { return engine::createObject<Scene_Title>(); }

// Two separate request slots, so a push can be sent while a login, record or charge request
// occupies m_Net.
Scene_Title::Scene_Title() : m_Net(this), m_Push_Net(this) {}

// The comparison matters when a newer title has already registered itself before this one is
// destroyed: its pointer must not be wiped.
Scene_Title::~Scene_Title() {
    if (s_pRunning == this) s_pRunning = nullptr;
}

// Null from Self_Clean on, even while the old screen object still exists, so callers have to test
// the result.
Scene_Title* Scene_Title::Running() { return s_pRunning; }

// Prepares state before nodes and nodes before timers. The saved options are read ahead of the
// music start, the shared layers are made before they are attached, and the scale factors are
// known before the first sprite is built. A failing base initialisation stops before anything is
// put on the screen.
bool Scene_Title::init() {
    QV_LOGD(kTag, "Scene_Title.init....");
    s_pRunning = this;
    m_Web_Profile_Request = 0;
    m_Notices_Done = 0;
    m_Nickname_Request = 0;
    g_Info.m_World_List.Reset();

    Read_Option_File();
    Read_Tutorial_File();

    QV_LOGD(kTag, "Scene_Title.init: ==> %s", info_Android_files.c_str());
    g_Guest_LogIn = 0;
    m_Paid_Amount = 0;
    m_Frame_Time = 0;
    m_Animation_Finished = 0;
    m_CHK_Auth = 0;
    m_CHK_Auth_CHN = 0;
    m_Account_Popup_Request = 0;
    m_Game_Out_Done = 0;
    m_Account_Block_Minutes = 0;
    m_Account_Block_Kind = 0;
    // This flag and the notice counters below are globals that outlive the screen. Clearing them
    // keeps a game-out or the notices of an earlier title from being acted on by this one; with a
    // count of 0 the notice step goes straight to the player record.
    g_CHK_GameOut.store(0, std::memory_order_release);
    g_CHK_Shop_Product = 0;
    g_NOTICE_TEXT_INFO_Count_Max = 0;
    g_NOTICE_TEXT_INFO_Index = 0;

    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    Create_Shared_Layers();
    // Needs the layers from Create_Shared_Layers. Self_Clean holds the matching detach, since
    // these layers outlive the screen.
    Screen_Util::Attach_Alarms(this);

    const engine::Size& win = engine::Director::instance().getWinSize();
    // The layout is designed for 480 by 800 and each axis is scaled on its own: a window of 720 by
    // 1280 gives 1.5 across and 1.6 down.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    QV_srand48(static_cast<long>(engine::clock().nowMicros() / 1000000));

    Build_Screen();
    Build_Popups();

    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_Title.mp3", true);
    // Registered last, because both handlers use nodes made by Build_Screen and Build_Popups.
    schedule(&Scene_Title::updateTime_Process);
    schedule(&Scene_Title::updateTime_Rank);
    return true;
}

void Scene_Title::Read_Option_File() {
    // Fills both switches from the file. Further down a switch at 0 silences its volume, while one
    // that is on leaves the volume as it stands.
    Option_File_Read(info_Android_files, g_Info.m_Sound_ON, g_Info.m_Music_ON);
    if (info_PlatFormName == "mobile") {
        const std::string on = getAndroidSDK_SoundOn();
        QV_LOGD(kTag, "Scene_Title::init: soundOn = %s", on.c_str());
        // On this channel the platform's answer replaces the music switch read from the file: "1"
        // turns it on, and any other answer, an empty one included, turns it off. The effects
        // switch keeps the value from the file.
        g_Info.m_Music_ON = on == "1" ? 1 : 0;
    }
    engine::SoundEngine& sound = engine::SoundEngine::instance();
    if (g_Info.m_Sound_ON == 0) sound.setEffectsVolume(0.f);
    if (g_Info.m_Music_ON == 0) sound.setBackgroundMusicVolume(0.f);
}

void Scene_Title::Read_Tutorial_File() {
    unsigned char flags[Info::TUTORIAL_COUNT];
    // Without a files directory the flags are neither read nor saved, because the path would
    // otherwise be relative to the working directory.
    if (info_Android_files.empty()) return;
    const std::string path = info_Android_files + "Tutorial.txt";
    // This mode opens an existing file and never creates one, so a missing file gives null and
    // control falls through to Tutorial_Save. The read goes to a local array first, so the flags
    // in g_Info change as a whole or not at all.
    if (FILE* fp = std::fopen(path.c_str(), "r+b")) {
        // A short file keeps the flags as they are rather than half of them.
        const bool whole = std::fread(flags, 1, sizeof flags, fp) == sizeof flags;
        std::fclose(fp);
        if (whole)
            std::memcpy(g_Info.m_Tutorial, flags, sizeof flags);
        else
            QV_LOGE(kTag, "Scene_Title::init: %s is short, tutorial flags kept", path.c_str());
        return;
    }
    Tutorial_Save();
}

void Scene_Title::Build_Screen() {
    // Positions are fractions of the real window size, so they need no scale factor; the pictures
    // get theirs from Design_Sprite. Nodes needed later are built here hidden and are shown by the
    // per-frame steps.
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    m_pBackground = Design_Sprite(this, "Bg_title(480x800).png", engine::Rect(0, 0, 480, 800));
    m_pBackground->setPosition(0.5f * w, 0.5f * h);
    addChild(m_pBackground, 0);

    char version[64];
    std::snprintf(version, sizeof version, "版本 %s", "1.1.0");
    engine::Label* versionLabel = engine::Label::create(version, "Arial", 18);
    versionLabel->setColor(engine::Color3B(0, 0, 0));
    versionLabel->setAnchorPoint(engine::Point(0, 0.5f));
    versionLabel->setPosition(0.025f * w, 0.978f * h);
    addChild(versionLabel, 0);

    m_pPress_Any_Touch = Design_Sprite(this, "Text_touch(311x35).png", engine::Rect(0, 0, 311, 35));
    m_pPress_Any_Touch->setAnchorPoint(engine::Point(0.5f, 0));
    m_pPress_Any_Touch->setPosition(0.5f * w, 0.07f * h);
    // The visibility of this text also works as a state: steps 6 and 7 of updateTime_Process leave
    // for the lobby only while it is shown, and step 10 shows it once the web profile is stored.
    // Hiding it for looks alone would hold the player on the title.
    m_pPress_Any_Touch->setVisible(false);
    m_pPress_Any_Touch->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.3f), engine::FadeOut::create(0.3f)})));
    addChild(m_pPress_Any_Touch, 10);

    m_pLumvie = Design_Sprite(this, "Obj_Lumvie(128x145).png", engine::Rect(0, 0, 128, 145));
    m_pLumvie->setAnchorPoint(engine::Point(0.5f, 0));
    m_pLumvie->setPosition(0.13f * w, 0.12f * h);
    m_pLumvie->setScale(0);
    // First link of the intro chain, in which each callback builds the next picture: this one
    // takes 0.2 s, the second figure 0.2 s, the logo 1.1 s and the hero 0.4 s. About 1.9 s after
    // the start Callback_QV_End sets m_Animation_Finished. Removing a link would stop the chain,
    // and the patch check would not begin.
    m_pLumvie->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, m_fScale_X, m_fScale_Y),
                                                   engine::CallFunc::create(this, &Scene_Title::Callback_BG_Dog_End)}));
    addChild(m_pLumvie, 0);

    // The same picture serves both cases, and the rectangle decides how much of it the button
    // shows: 314 wide for an empty channel or JX, 182 for the others.
    const engine::Rect loginRect = Empty_Channel_Or_JX() ? engine::Rect(0, 0, 314, 54) : engine::Rect(0, 0, 182, 54);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pLogin_Item = build.Button("Btn_Login_Mirel(314x54).png", loginRect, engine::Point(0.5f, 0.1f), this,
                                 &Scene_Title::Callback_Login_Mirel);
    m_pLogin_Menu = build.Menu(this, 1, {m_pLogin_Item});
    // Stays hidden until the platform reports 10 in g_CHK_LogIn, which step 8 answers by offering
    // the button.
    m_pLogin_Menu->setVisible(false);

    m_pCheck_Icon = Design_Sprite(this, "Icon_check_small(38x36).png", engine::Rect(0, 0, 38, 36));
    m_pCheck_Icon->setPosition(0.25f * w, 0.265f * h);
    m_pCheck_Icon->setVisible(false);
    addChild(m_pCheck_Icon, 2);

    // Download display.
    m_pPatch_Bar = Design_Sprite(this, "Patch_Bg(452x34).png", engine::Rect(0, 0, 452, 34));
    m_pPatch_Bar->setPosition(0.5f * w, 0.08f * h);
    // Starts with an empty rectangle, so no bar is drawn before there is progress to show.
    // Show_Patch_Progress hands this node and the three other display nodes to m_Patch on each
    // call.
    m_pPatch_Gauge = Design_Sprite(this, "Patch_Gauge(450x14).png", engine::Rect(0, 0, 0, 0));
    m_pPatch_Gauge->setAnchorPoint(engine::Point(0, 0.5f));
    m_pPatch_Gauge->setPosition(0.03f * w, 0.07f * h);
    m_pPatch_Label = engine::Label::create(g_TEXT.Get_Text(132), "Arial", 16);
    m_pPatch_Label->setAnchorPoint(engine::Point(0, 0.5f));
    m_pPatch_Label->setPosition(0.05f * w, 0.087f * h);
    m_pPercent_Label = engine::Label::create("100%(0/0)", "Arial", 16);
    m_pPercent_Label->setAnchorPoint(engine::Point(1, 0.5f));
    m_pPercent_Label->setPosition(0.95f * w, 0.087f * h);
    engine::Node* patch[] = {m_pPatch_Bar, m_pPatch_Gauge, m_pPatch_Label, m_pPercent_Label};
    for (engine::Node* n : patch) {
        n->setVisible(false);
        addChild(n, 10);
    }

    // Typed-id login of the other edition: built hidden, never shown here.
    m_pLogin_Layer = engine::Layer::create();
    engine::Sprite* loginBg = Design_Sprite(this, "Login_bg.png", engine::Rect(0, 0, 480, 800));
    loginBg->setPosition(0.5f * w, 0.5f * h);
    m_pLogin_Layer->addChild(loginBg, 0);
    engine::Sprite* loginBtn = Design_Sprite(this, "Btn_Login(235x72).png", engine::Rect(0, 0, 235, 72));
    loginBtn->setPosition(0.5f * w, 0.59f * h);
    m_pLogin_Layer->addChild(loginBtn, 1);
    engine::Label* loginMsg = engine::Label::create("", "Arial", 22);
    loginMsg->setColor(engine::Color3B(255, 0, 0));
    loginMsg->setPosition(0.5f * w, 0.81f * h);
    m_pLogin_Layer->addChild(loginMsg, 1);
    m_pLogin_Layer->setVisible(false);
    addChild(m_pLogin_Layer, kPopup_Z);

    m_pDimmer = Screen_Place::Dimmer(this, kPopup_Z);
}

void Scene_Title::Build_Popups() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    struct Row {
        int text;  // -1: none at creation
        const char* fixed;
        void (Scene_Title::*ok)(engine::Ref*);
    };
    // A row's position is the popup's number, so the rows must stay in the order of the POP_
    // values. A value added without a row would get text 0 and a null OK handler. A row with text
    // -1 needs its fixed string, which is what the label is created from.
    const Row rows[POP_COUNT] = {
        {133, nullptr, &Scene_Title::Callback_Account_Yes},
        {134, nullptr, &Scene_Title::Callback_Agree_Yes},
        {137, nullptr, &Scene_Title::Callback_Network_Delay_Yes},
        {156, nullptr, &Scene_Title::Callback_Server_CHK_Yes},
        {-1, "", &Scene_Title::Callback_Notice_Yes},
        {-1, "결제 완료", &Scene_Title::Callback_Jewel_Yes},
        {177, nullptr, &Scene_Title::Callback_Token_Error_Yes},
    };
    for (int i = 0; i < POP_COUNT; ++i) {
        engine::Layer* popup = engine::Layer::create();
        engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333));
        panel->setPosition(0.5f * w, 0.5f * h);
        popup->addChild(panel, 0);

        // The popups are drawn at their pictures' size.
        const Menu_Builder unscaled(1.f, 1.f);
        // The rectangle picks one button from a sheet: 226 is two widths of 113 and 51 is one
        // height, so it is the third column of the second row.
        m_pPopup_OK[i] = unscaled.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51),
                                         engine::Point(0.5f, 0.355f), this, rows[i].ok);
        m_pPopup_Menu[i] = unscaled.Menu(popup, 10, {m_pPopup_OK[i]});

        const char* text = rows[i].text >= 0 ? g_TEXT.Get_Text(rows[i].text) : rows[i].fixed;
        m_pPopup_Label[i] = engine::Label::create(text, "Arial", 24);
        m_pPopup_Label[i]->setColor(engine::Color3B(0, 0, 0));
        m_pPopup_Label[i]->setPosition(0.5f * w, 0.54f * h);
        popup->addChild(m_pPopup_Label[i], 1);

        popup->setVisible(false);
        m_pPopup[i] = popup;
        addChild(popup, kPopup_Z);
    }
    if (g_NOTICE_TEXT_INFO_Index < g_NOTICE_TEXT_INFO_Count_Max && g_pNOTICE_TEXT_INFO)
        m_pPopup_Label[POP_NOTICE]->setString(g_pNOTICE_TEXT_INFO[g_NOTICE_TEXT_INFO_Index]);
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Title::updateTime_Process(float) {
    // 1. The platform balance, acted on once the player record is in.
    if (m_Login_Kind == 3 && g_CHK_SIG.load(std::memory_order_acquire) != 0) {
        // An answer that comes early waits in g_CHK_SIG, since m_Login_Kind becomes 3 when the
        // player record arrives. The return ends this frame, so the later steps first see the new
        // state in the next one.
        Charge_Balance_Answer();
        return;
    }

    // 2.
    m_Frame_Time = static_cast<int>(engine::clock().nowMicros() / 1000);

    // A request refused while another ran starts once that one has ended.
    if (m_Pending_Request && !m_Net.Busy()) {
        // Copied and cleared before the call, because Start_Request writes the number back when
        // the thread cannot be started. Clearing it afterwards would lose that retry.
        const int type = m_Pending_Request;
        m_Pending_Request = 0;
        Start_Request(type);
    }

    // 3. Account popup after a refused authentication.
    if (m_Account_Popup_Request.exchange(0) == 1) {
        // NET_USER_AUTH stores the minutes and the kind before it raises the request flag, so both
        // are complete here. A block of 125 minutes is passed to the text as 2 and 5. A kind other
        // than 0 or 1 leaves the message empty.
        char text[256] = "";
        const int minutes = m_Account_Block_Minutes;
        if (m_Account_Block_Kind == 0)
            g_TEXT.Format_Text(text, sizeof text, 135, minutes / 60, minutes % 60);
        else if (m_Account_Block_Kind == 1)
            g_TEXT.Format_Text(text, sizeof text, 136, minutes / 60, minutes % 60);
        m_pPopup_Label[POP_ACCOUNT]->setString(text);
        Open_Popup(POP_ACCOUNT);
        m_Account_Block_Kind = 0;
    }

    // 4. Push text: it goes to a game server, so it waits for the authentication.
    // It has a thread of its own: the flag stays up while an earlier push runs.
    if (m_bAuthenticated && !m_Push_Net.Busy() && g_CHK_Push_Msg.load(std::memory_order_acquire) == 1) {
        // Lowered before the thread starts, so a message announced from then on raises it again
        // and is not lost. If the thread cannot start, the flag goes back up and a later frame
        // tries again.
        g_CHK_Push_Msg.store(0, std::memory_order_release);
        if (!Net_Start(&m_Push_Net, &Scene_Title::do_Socket_Push, this, &m_Push_Thread)) g_CHK_Push_Msg.store(1, std::memory_order_release);
    }

    // 5. Download display.
    Show_Patch_Progress();

    // 6.
    if (m_Animation_Finished.load() == 1) {
        Check_Patch();
    } else {
        // States handled in one step are cleared as they are taken, so the step runs once.
        // CHK_AUTH_GOT_USER_INFO stays until the touch text is visible and is looked at again each
        // frame until then.
        switch (m_CHK_Auth.load(std::memory_order_acquire)) {
        case CHK_AUTH_LOGIN:
            // Cleared before the call, since Read_Server_Config may set CHK_AUTH_MAINTENANCE,
            // which a later clearing would wipe out.
            m_CHK_Auth = 0;
            Read_Server_Config();
            break;
        case CHK_AUTH_SHOW_NOTICE:
            m_CHK_Auth = 0;
            if (g_NOTICE_TEXT_INFO_Count_Max < 1) {
                Start_Request(PT_USER_INFO);
            } else {
                QV_LOGD(kTag, "Scene_Title.updateTime...: CHK_AUTH_SHOW_NOTICE On_Notice");
                On_Notice();
            }
            break;
        case CHK_AUTH_GOT_USER_INFO:
            // The record may have come in after step 1 read the login kind:
            // a balance answer waiting is acted on before the lobby.
            if (m_Login_Kind == 3 && g_CHK_SIG.load(std::memory_order_acquire) != 0) {
                Charge_Balance_Answer();
                return;
            }
            if (!m_bRecord_Input_Back) {
                // Gives back the input that Start_Now took for the record request. The flag makes
                // it happen once, although this state can last for many frames; repeating it could
                // switch input on again beneath a popup opened in the meantime.
                m_bRecord_Input_Back = true;
                Input(true);
            }
            if (m_pPress_Any_Touch->isVisible()) {
                m_CHK_Auth = 0;
                if (!m_Lobby_Moved) {
                    // Keeps the lobby from being opened twice should this state come up again
                    // before the screen is gone.
                    m_Lobby_Moved = 1;
                    const std::string index = std::to_string(g_Info.m_Play_Index);
                    JXSavePrefs("A", "0", index.c_str());
                    QV_LOGD(kTag, "JX PAYMENT : GET BALANCE!!");
                    Leave_For_Lobby();
                }
            }
            break;
        default:
            break;
        }
    }

    // 7. Charge handled.
    if (m_CHK_Auth.load() == CHK_AUTH_CHARGE_DONE && m_pPress_Any_Touch->isVisible()) {
        // An amount of 1 or more is announced first, and the popup's OK then leads to the lobby.
        // With 0, which stands for no balance or a refused credit, the lobby opens at once. The
        // state moves to CHK_AUTH_FINISHED in both cases, so this step does not repeat.
        if (m_Paid_Amount >= 1) {
            char text[256];
            g_TEXT.Format_Text(text, sizeof text, 176, m_Paid_Amount);
            m_pPopup_Label[POP_JEWEL]->setString(text);
            On_Jewel();
        } else {
            Leave_For_Lobby();
        }
        m_CHK_Auth = CHK_AUTH_FINISHED;
    }

    // 8. Platform login result.
    const int login = g_CHK_LogIn.load(std::memory_order_acquire);
    if (login == 1) {
        g_CHK_LogIn.store(0, std::memory_order_release);
        Spinner(false);
        // Local copies are needed because sdkLoginSuccess empties g_Info.m_Nickname and formats
        // the open ID back into g_Info.m_Open_ID. Passing the global arrays would make source and
        // destination of that snprintf the same memory, which is undefined. The last byte is
        // forced to zero so that both copies end within their arrays.
        char nickname[sizeof g_Info.m_Nickname];
        char openId[sizeof g_Info.m_Open_ID];
        std::memcpy(nickname, g_Info.m_Nickname, sizeof nickname);
        std::memcpy(openId, g_Info.m_Open_ID, sizeof openId);
        nickname[sizeof nickname - 1] = openId[sizeof openId - 1] = '\0';
        sdkLoginSuccess(nickname, openId);
    } else if (login == 10) {
        // The value 10 leads to the login button: input returns, the spinner stops and the state
        // becomes CHK_AUTH_LOGIN_OFFERED, one of the two states that step 9 may move on from.
        g_CHK_LogIn.store(0, std::memory_order_release);
        m_pLogin_Menu->setVisible(true);
        if (m_Agreement == 1) m_pCheck_Icon->setVisible(true);
        m_CHK_Auth = CHK_AUTH_LOGIN_OFFERED;
        Spinner(false);
        Input(true);
        m_pLogin_Item->setEnabled(true);
    }

    // 9. Game out: back to touch-to-start, but never over a state that a
    // request has just moved on, nor while a request runs.
    if (g_CHK_GameOut.load(std::memory_order_acquire) == 1) {
        if (!m_Net.Busy()) {
            // The first exchange succeeds from CHK_AUTH_IDLE. When it fails it writes the real
            // state into expected, and the second is tried if that is CHK_AUTH_LOGIN_OFFERED. Any
            // other state, such as CHK_AUTH_GOT_USER_INFO, stays untouched. A plain store could
            // overwrite a value set between the test and the write.
            int expected = CHK_AUTH_IDLE;
            if (!m_CHK_Auth.compare_exchange_strong(expected, CHK_AUTH_TOUCH_START) && expected == CHK_AUTH_LOGIN_OFFERED)
                m_CHK_Auth.compare_exchange_strong(expected, CHK_AUTH_TOUCH_START);
        }
        Input(true);
        // g_CHK_GameOut is not lowered in this step, so the block runs again on later frames; this
        // mark limits mirelGAMEOUT to a single call.
        if (!m_Game_Out_Done) {
            m_Game_Out_Done = 1;
            mirelGAMEOUT();
        }
    }

    // 10. Web profile stored.
    if (m_CHK_Auth_CHN.load(std::memory_order_acquire) == CHK_AUTH_CN_OVER) {
        m_CHK_Auth_CHN = 0;
        // An open ID of "NONE" means there is no account to go on with, so the screen stays as it
        // is. Any other ID becomes m_User_ID, which the authentication, record and push requests
        // are built with, and the next touch can start the authentication.
        if (std::strcmp(g_Info.m_Open_ID, "NONE") != 0) {
            std::snprintf(m_User_ID, sizeof m_User_ID, "%s", g_Info.m_Open_ID);
            m_pLogin_Layer->setVisible(false);
            m_pLogin_Menu->setVisible(false);
            m_pCheck_Icon->setVisible(false);
            m_CHK_Auth = CHK_AUTH_TOUCH_START;
            m_pPress_Any_Touch->setVisible(true);
            Spinner(false);
            Input(true);
        }
    }
}

void Scene_Title::updateTime_Rank(float) {
    // At most one flag is served per frame, in this order, and the others stay raised for later
    // frames. Taking a flag by exchange reads and clears it in one operation, so a request raised
    // in between is not lost.
    if (m_Web_Profile_Request.exchange(0)) {
        Send_Web_Profile_Request();
    } else if (m_Notices_Done.exchange(0)) {
        QV_LOGD(kTag, "Scene_Title::updateTime_Rank: request user info from game server");
        Start_Request(PT_USER_INFO);
    } else if (m_Nickname_Request.exchange(0)) {
        Util_Nickname* popup = Util_Nickname::create();
        if (!popup) {
            QV_LOGE(kTag, "Scene_Title::updateTime_Rank: the nickname popup could not be made");
            return;
        }
        // The name is the one sdkLoginSuccess kept from the platform. The popup answers through
        // delegateNickname.
        popup->setName(m_Platform_Nickname);
        popup->setDelegate(this);
        addChild(popup, kPopup_Z);
    }
}

void Scene_Title::Charge_Balance_Answer() {
    // Reads and clears the answer in one operation, so it is handled once; a value other than 1 or
    // 10 is dropped. With a balance of 0 the state goes straight to CHK_AUTH_CHARGE_DONE and step
    // 7 opens the lobby without a popup. With a balance of 30 the charge request runs first, and
    // its reply sets that state.
    const int sig = g_CHK_SIG.exchange(0);
    if (sig == 1) {
        QV_LOGD(kTag, "JX PAYMENT : CHK COMPLETE!!");
        if (g_Info.m_Balance < 1) {
            m_CHK_Auth = CHK_AUTH_CHARGE_DONE;
        } else {
            // Nothing moves on until the charge reply: the lobby waits for its popup.
            m_CHK_Auth = CHK_AUTH_IDLE;
            Start_Request(PT_JEWEL);
        }
        QV_LOGD(kTag, "JX PAYMENT : BALANCE (%d) PROCESS START!!", g_Info.m_Balance);
    } else if (sig == 10) {
        QV_LOGD(kTag, "JX PAYMENT : CHK ERROR!!");
        // The popup's OK restarts at the logo: the lobby must not open beneath it.
        m_CHK_Auth = CHK_AUTH_IDLE;
        On_Token_Error();
    }
}

void Scene_Title::sdkLoginSuccess(const char* nickname, const char* openId) {
    // Logs the length of the open ID instead of the ID itself. Null arguments count as empty
    // strings throughout this method.
    QV_LOGD(kTag, "Scene_Title::sdkLoginSuccess: openID = (%zu bytes), sdkNickname = %s", std::strlen(openId ? openId : ""),
            nickname ? nickname : "");
    std::snprintf(m_Platform_Nickname, sizeof m_Platform_Nickname, "%s", nickname ? nickname : "");
    // Emptied because NET_USER_AUTH takes an empty nickname after a successful reply as the sign
    // that the player still has to choose one. The platform's name is kept apart in
    // m_Platform_Nickname.
    g_Info.m_Nickname[0] = '\0';
    std::snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "%s", openId ? openId : "");
    QV_LOGD(kTag, "Scene_Title::sdkLoginSuccess: m_Open_ID = (%zu bytes)", std::strlen(g_Info.m_Open_ID));
    m_Web_Profile_Request = 1;
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Title::Input(bool on) {
    // Screen touches and the back key are switched together. The login button has an enabled state
    // of its own, which callers set separately.
    setTouchEnabled(on);
    setKeypadEnabled(on);
}

void Scene_Title::Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

void Scene_Title::Open_Popup(int popup) {
    // Nothing under the popup may react while it is open. The handler behind its OK button has to
    // give back whatever the player needs next.
    Input(false);
    m_pLogin_Item->setEnabled(false);
    Popup_Kit::Open(m_pDimmer, m_pPopup[popup]);
}

void Scene_Title::Close_Popup(int popup, void (Scene_Title::*end)()) {
    // Closing has two halves: the OK handler starts it here, and the function passed along runs
    // the matching _End handler when Popup_Kit calls it. Those handlers begin with Hide_Popup and
    // then carry on with the flow. The function holds this screen's pointer, so the screen must
    // still exist at that moment.
    Popup_Kit::Close(m_pPopup[popup], [this, end] { (this->*end)(); });
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
}

void Scene_Title::Hide_Popup(int popup) { Popup_Kit::Hide(m_pDimmer, m_pPopup[popup]); }

bool Scene_Title::Modal_Open() const {
    if (m_pDimmer != nullptr && m_pDimmer->isVisible()) return true;
    for (engine::Layer* popup : m_pPopup)
        if (popup != nullptr && popup->isVisible()) return true;
    // The nickname popup is not in m_pPopup and no pointer to it is kept, so it is found by its
    // type among the children.
    for (engine::Node* child : getChildren())
        if (dynamic_cast<Util_Nickname*>(child) != nullptr) return true;
    return gp_Util_Alarm_Box != nullptr && gp_Util_Alarm_Box->isVisible();
}

// The popup chosen fixes the way out: network delay and token error restart at the logo, the
// server check ends the program, and the jewel popup leads to the lobby.
void Scene_Title::On_Network_Delay() { Open_Popup(POP_NETWORK_DELAY); }
void Scene_Title::On_Server_CHK() { Open_Popup(POP_SERVER_CHK); }
void Scene_Title::On_Jewel() { Open_Popup(POP_JEWEL); }
void Scene_Title::On_Token_Error() { Open_Popup(POP_TOKEN_ERROR); }

void Scene_Title::On_Notice() {
    const int index = g_NOTICE_TEXT_INFO_Index;
    if (!g_pNOTICE_TEXT_INFO || index < 0 || index >= g_NOTICE_TEXT_INFO_Count_Max) {
        // Nothing to show: the road goes on to the player record.
        m_Notices_Done = 1;
        return;
    }
    // A backslash and the letter after it become a blank and a line break.
    char* text = g_pNOTICE_TEXT_INFO[index];
    // The replacement is made in place and keeps the length: A, backslash, n, B becomes A, blank,
    // line break, B. Whatever letter follows the backslash is replaced, and a backslash at the
    // very end stays. The bound keeps text[i + 1] inside the array even if the text has no
    // terminator.
    for (size_t i = 0; i + 1 < sizeof(NOTICE_TEXT) && text[i]; ++i) {
        if (text[i] == '\\' && text[i + 1]) {
            text[i] = ' ';
            text[++i] = '\n';
        }
    }
    QV_LOGD(kTag, "Scene_Title::On_Notice: %s", text);
    m_pPopup_Label[POP_NOTICE]->setString(text);
    Open_Popup(POP_NOTICE);
}

// Self_Clean comes before g_Info.Reset, so this screen has let go of its requests by the time the
// shared data is cleared. The logo then begins the whole start-up again.
void Scene_Title::Restart_At_Logo() {
    Input(true);
    m_pLogin_Item->setEnabled(true);
    if (g_Client_Type == 2) mirelLOGOUT();
    Self_Clean();
    g_Info.Reset();
    Screen_Util::Show_Scene(Scene_Logo::create());
}

// Reached from steps 6 and 7 and from the jewel popup's end, so it hides the dimmer and that popup
// whether or not they were shown.
void Scene_Title::Leave_For_Lobby() {
    m_pDimmer->setVisible(false);
    m_pPopup[POP_JEWEL]->setVisible(false);
    Self_Clean();
    Screen_Util::Show_Scene(Info::Make_Screen(2));
}

void Scene_Title::Callback_Login_Mirel(engine::Ref*) {
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    // Runs until step 8 sees 1 or 10 in g_CHK_LogIn and switches it off.
    Spinner(true);
    mirelLOGIN();
}

void Scene_Title::Callback_Account_Yes(engine::Ref*) { Close_Popup(POP_ACCOUNT, &Scene_Title::Callback_Account_Yes_End); }
void Scene_Title::Callback_Account_Yes_End() {
    Hide_Popup(POP_ACCOUNT);
    m_CHK_Auth = CHK_AUTH_TOUCH_START;
    Input(true);
    // Marks the game-out as already done, so step 9 will not call mirelGAMEOUT after a refused
    // account. The state set above lets the player touch to try again.
    m_Game_Out_Done = 1;
}

void Scene_Title::Callback_Agree_Yes(engine::Ref*) { Close_Popup(POP_AGREEMENT, &Scene_Title::Callback_Agree_Yes_End); }
void Scene_Title::Callback_Agree_Yes_End() {
    Hide_Popup(POP_AGREEMENT);
    Input(true);
}

void Scene_Title::Callback_Network_Delay_Yes(engine::Ref*) {
    Close_Popup(POP_NETWORK_DELAY, &Scene_Title::Callback_Network_Delay_Yes_End);
}
void Scene_Title::Callback_Network_Delay_Yes_End() {
    Hide_Popup(POP_NETWORK_DELAY);
    Restart_At_Logo();
}

void Scene_Title::Callback_Token_Error_Yes(engine::Ref*) {
    Close_Popup(POP_TOKEN_ERROR, &Scene_Title::Callback_Token_Error_Yes_End);
}
void Scene_Title::Callback_Token_Error_Yes_End() {
    Hide_Popup(POP_TOKEN_ERROR);
    Restart_At_Logo();
}

void Scene_Title::Callback_Server_CHK_Yes(engine::Ref*) {
    Close_Popup(POP_SERVER_CHK, &Scene_Title::Callback_Server_CHK_Yes_End);
}
void Scene_Title::Callback_Server_CHK_Yes_End() {
    Hide_Popup(POP_SERVER_CHK);
    Input(true);
    m_pLogin_Item->setEnabled(true);
    engine::Director::instance().end();
}

void Scene_Title::Callback_Notice_Yes(engine::Ref*) { Close_Popup(POP_NOTICE, &Scene_Title::Callback_Notice_Yes_End); }
void Scene_Title::Callback_Notice_Yes_End() {
    Hide_Popup(POP_NOTICE);
    // With two notices, the first OK moves the index to 1 and opens the second; the next OK moves
    // it to 2, which equals the count, and m_Notices_Done lets updateTime_Rank ask for the player
    // record.
    ++g_NOTICE_TEXT_INFO_Index;
    if (g_NOTICE_TEXT_INFO_Index < g_NOTICE_TEXT_INFO_Count_Max)
        On_Notice();
    else
        m_Notices_Done = 1;
}

void Scene_Title::Callback_Jewel_Yes(engine::Ref*) { Close_Popup(POP_JEWEL, &Scene_Title::Callback_Jewel_Yes_End); }
void Scene_Title::Callback_Jewel_Yes_End() {
    Hide_Popup(POP_JEWEL);
    Leave_For_Lobby();
}

void Scene_Title::Callback_BG_Dog_End() {
    // The horizontal factor is used for both axes, so the figures keep their proportions while
    // they pulse. At 1.5 the size swings between 1.575 and 1.425, and one swing up and down takes
    // 0.4 s.
    const float s = m_fScale_X;
    auto pulse = [s]() {
        return engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.05f * s), engine::ScaleTo::create(0.2f, 0.95f * s)}));
    };
    m_pLumvie->runAction(pulse());
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pDog = engine::Sprite::create("Obj_fluffkin(128x145).png", engine::Rect(0, 0, 128, 145));
    m_pDog->setAnchorPoint(engine::Point(0.5f, 0));
    m_pDog->setPosition(0.84f * win.width, 0.07f * win.height);
    m_pDog->setScale(0);
    m_pDog->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, s), engine::CallFunc::create(this, &Scene_Title::Callback_BG_Vix_End)}));
    addChild(m_pDog, 0);
}

void Scene_Title::Callback_BG_Vix_End() {
    const float s = m_fScale_X;
    m_pDog->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.05f * s), engine::ScaleTo::create(0.2f, 0.95f * s)})));
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Sprite* logo = engine::Sprite::create("Logo(395x254).png", engine::Rect(0, 0, 395, 254));
    logo->setPosition(0.5f * win.width, 0.81f * win.height);
    logo->setScale(0);
    // Waits 0.2 s, grows past its size to 1.2 times, settles back and holds for 0.5 s, 1.1 s in
    // all, before the next link of the chain starts.
    logo->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 1.2f * s),
                                              engine::ScaleTo::create(0.2f, s), engine::DelayTime::create(0.5f),
                                              engine::CallFunc::create(this, &Scene_Title::Callback_Text_Touch_End)}));
    addChild(logo, 1);
    engine::SoundEngine::instance().playEffect("SOUND_title.wav");
}

void Scene_Title::Callback_Text_Touch_End() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pHero = Design_Sprite(this, "Obj_Kettlowe(512x512).png", engine::Rect(0, 0, 512, 512));
    m_pHero->setAnchorPoint(engine::Point(0.5f, 0));
    // The anchor is the bottom edge, so minus one scaled picture height puts the hero just below
    // the window. He rises past his place and drops back: in a window 800 high, to 168 and then to
    // 88.
    m_pHero->setPosition(0.5f * win.width, -512.f * m_fScale_Y);
    m_pHero->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Point(0.5f * win.width, 0.21f * win.height)),
                                                 engine::MoveTo::create(0.2f, engine::Point(0.5f * win.width, 0.11f * win.height)),
                                                 engine::CallFunc::create(this, &Scene_Title::Callback_QV_End)}));
    addChild(m_pHero, 1);
}

void Scene_Title::Callback_QV_End() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Sprite* copyright = Design_Sprite(this, "Text_copyright(480x42).png", engine::Rect(0, 0, 480, 42));
    copyright->setAnchorPoint(engine::Point(0.5f, 0));
    copyright->setPosition(0.5f * win.width, 0);
    addChild(copyright, 1);
    m_pHero->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, m_fScale_X, m_fScale_Y),
                                  engine::ScaleTo::create(0.2f, 0.98f * m_fScale_X, 0.98f * m_fScale_Y)})));
    // Lets step 6 run Check_Patch. The login steps follow from that check, so they do not begin
    // while the intro is still playing.
    m_Animation_Finished = 1;
    QV_LOGD(kTag, "Scene_Title.Callback_QV_End....");
}

void Scene_Title::ccTouchesBegan(const engine::TouchSet&) {
    QV_LOGD(kTag, "Scene_Title::ccTouchesBegan");
    // A second touch while a request runs would start a second one; a touch
    // under a popup or the alarm box belongs to it.
    if (m_Net.Busy() || m_Pending_Request || Modal_Open()) return;
    const int state = m_CHK_Auth.load(std::memory_order_acquire);
    if (state == CHK_AUTH_MAINTENANCE) {
        On_Server_CHK();
    } else if (state == CHK_AUTH_TOUCH_START) {
        // Cleared at once, so a further touch does not find the start state and begin a second
        // authentication. A refused account brings the state back through its popup.
        m_CHK_Auth = 0;
        QV_LOGD(kTag, "Scene_Title::pressStart: READ_QV_Pac begin");
        g_Info.Read_QV_Pac();
        QV_LOGD(kTag, "Scene_Title::pressStart: READ_QV_Pac end");
        Start_Request(PT_AUTH);
    }
}

void Scene_Title::keyBackClicked() {
    // On a named channel other than JX the key is passed to clicked_KeyBack; otherwise the program
    // ends here.
    if (!Empty_Channel_Or_JX())
        clicked_KeyBack();
    else
        engine::Director::instance().end();
}

// Cuts the ties that could reach this screen after it has been replaced: running requests, the
// pointer behind Running and the shared alarm layers. Restart_At_Logo and Leave_For_Lobby both
// call it before they show the next screen.
void Scene_Title::Self_Clean() {
    // What the requests would still show on this screen is dropped from now on.
    m_Net.Leave();
    m_Push_Net.Leave();
    if (s_pRunning == this) s_pRunning = nullptr;
    Screen_Util::Detach_Alarms(this);
}

void Scene_Title::Result_Alarm_Box(int packetType, int action) {
    Spinner(false);
    Input(true);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        // Repeats the requests whose numbers this screen's threads report on m_Net. Any other
        // number, a push for instance, just gets the input back.
        if (packetType == PT_AUTH || packetType == PT_USER_INFO || packetType == PT_JEWEL_ALARM) Start_Request(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        // When the authentication failed over a version difference, giving up also opens the
        // address held in configuration text 5.
        const bool store = packetType == PT_AUTH && CHK_Version_Diff == 1;
        Util_Alarm_Box::Give_Up(this);
        if (store) execURLJNI(g_Info.m_Config_Text[5]);
    }
}

void Scene_Title::delegateNickname(bool ok) {
    QV_LOGD(kTag, "Scene_Title::delegateNickname success = %d", ok ? 1 : 0);
    // Joins the same path as an account that already had a name in NET_USER_AUTH. Without success
    // the state is left as it was.
    if (ok) m_CHK_Auth = CHK_AUTH_SHOW_NOTICE;
}

// ===========================================================================
// Requests
// ===========================================================================

void Scene_Title::Start_Request(int packetType) {
    // There is room for one waiting request, and a later one replaces it. Step 2 of
    // updateTime_Process starts it once m_Net is free, which also covers a thread that could not
    // be created.
    if (m_Net.Busy()) {
        m_Pending_Request = packetType;
        return;
    }
    if (!Start_Now(packetType)) m_Pending_Request = packetType;
}

bool Scene_Title::Start_Now(int packetType) {
    void* (*fn)(void*) = nullptr;
    switch (packetType) {
    case PT_AUTH:
        // The screen takes its input away before the thread starts.
        Input(false);
        Spinner(true);
        fn = &Scene_Title::do_Socket_Auth;
        break;
    case PT_USER_INFO:
        // Given back on the GL thread once the record is in (or by the alarm box).
        Input(false);
        fn = &Scene_Title::do_Socket_User_Info;
        break;
    // Both numbers run the same charge request. Its thread reports under PT_JEWEL_ALARM, so a
    // retry from the alarm box arrives with that number.
    case PT_JEWEL:
    case PT_JEWEL_ALARM:
        fn = &Scene_Title::do_Socket_Title_Jewel_CHK_CHN;
        break;
    default:
        // An unknown number counts as started; returning false would make Start_Request store it
        // and try it again frame after frame.
        return true;
    }
    return Net_Start(&m_Net, fn, this, &m_Thread);
}

// Body of a request thread; Net_Start was given the screen as its argument. The request runs to
// its end here, and the outcome goes to Net_Thread_End together with the packet number that
// Result_Alarm_Box tests for a retry. The other thread functions follow the same pattern.
void* Scene_Title::do_Socket_Auth(void* arg) {
    auto* self = static_cast<Scene_Title*>(arg);
    const int outcome = self->NET_USER_AUTH();
    QV_LOGD(kTag, "Scene_Title.do_Socket_Auth: result = %d", outcome);
    Net_Thread_End(&self->m_Net, outcome, PT_AUTH);
    return nullptr;
}

void* Scene_Title::do_Socket_User_Info(void* arg) {
    auto* self = static_cast<Scene_Title*>(arg);
    const int outcome = self->NET_USER_INFO();
    QV_LOGD(kTag, "Scene_Title.do_Socket: Result = %d", outcome);
    Net_Thread_End(&self->m_Net, outcome, PT_USER_INFO);
    return nullptr;
}

void* Scene_Title::do_Socket_Title_Jewel_CHK_CHN(void* arg) {
    auto* self = static_cast<Scene_Title*>(arg);
    QV_LOGD(kTag, "JX PAYMENT : 1 do_Socket_Title_Jewel_CHK_CHN!!");
    const int outcome = self->NET_SHOP_JEWEL_CHK_CHN();
    QV_LOGD(kTag, "JX PAYMENT : 2 do_Socket_Title_Jewel_CHK_CHN!!");
    Net_Thread_End(&self->m_Net, outcome, PT_JEWEL_ALARM);
    return nullptr;
}

void* Scene_Title::do_Socket_Push(void* arg) {
    auto* self = static_cast<Scene_Title*>(arg);
    // Reports on m_Push_Net, so the end of a push does not mix with a request running on m_Net.
    Net_Thread_End(&self->m_Push_Net, self->NET_PUSH_INFO(), PT_PUSH, true);
    return nullptr;
}

// The reply leads to one of three ways on: the notices for an account with a name, the nickname
// popup for one without, or the account popup when the result is not 0. Success also sets
// m_bAuthenticated, which step 4 waits for before it sends a push.
int Scene_Title::NET_USER_AUTH() {
    User_Auth_Request auth(m_User_ID, &m_Net);
    auth.Procedure().Screen([&](const Net_Reply&) {
        const User_Auth_Reply& r = auth.Reply();
        if (r.m_Result == 0) {
            m_bAuthenticated = true;
            bool named = false;
            {
                // The nickname is shared data, so it is read under the table lock. The inner block
                // releases the lock before the state is changed.
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                named = g_Info.m_Nickname[0] != '\0';
            }
            if (named) {
                m_CHK_Auth = CHK_AUTH_SHOW_NOTICE;
            } else {
                QV_LOGD(kTag, "Scene_Title::ccTouchesBegan: nickname is empty");
                m_Nickname_Request = 1;
            }
        } else {
            m_Account_Block_Minutes = r.m_Block_Minutes;
            m_Account_Block_Kind = r.m_Block_Kind;
            // Raised last, because step 3 reads the minutes and the kind as soon as it sees this
            // flag.
            m_Account_Popup_Request = 1;
        }
    });
    return auth.Run();
}

int Scene_Title::NET_USER_INFO() {
    User_Info_Request info(m_User_ID, &m_Net);
    bool refused = false;
    info.Procedure().Screen([&](const Net_Reply&) {
        if (info.Succeeded()) {
            // Set before the state, so a frame that sees CHK_AUTH_GOT_USER_INFO also finds the
            // login kind at 3 and handles a waiting balance answer ahead of the lobby.
            m_Login_Kind = 3;
            m_CHK_Auth = CHK_AUTH_GOT_USER_INFO;
            QV_LOGD(kTag, "Scene_Title::NET_USER_INFO: set m_CHK_Auth CHK_AUTH_GOT_USER_INFO");
        }
    });
    const int outcome = info.Run();
    // A refusal counts only when the exchange itself went through; a failed connection keeps its
    // own outcome for the alarm box.
    refused = outcome == Net_Request::OK && info.Refused();
    // A refusal has no answer of its own: shown as an information error
    // (reconnect asks again) instead of leaving the title waiting.
    return refused ? Net_Request::INFO_ERROR : outcome;
}

int Scene_Title::NET_SHOP_JEWEL_CHK_CHN() {
    QV_LOGD(kTag, "JX PAYMENT : 1 NET_SHOP_JEWEL_CHK_CHN() !!");
    Jewel_Charge_Request charge(&m_Net);
    // The game server is picked as the request starts.
    QV_LOGD(kTag, "JX PAYMENT : 2 NET_SHOP_JEWEL_CHK_CHN() !!");
    charge.Procedure().Screen([&](const Net_Reply&) {
        if (charge.Succeeded()) {
            // Stored ahead of the state, since step 7 reads the amount once it sees
            // CHK_AUTH_CHARGE_DONE. If the request neither succeeds nor is refused, the state
            // stays as it is and the outcome travels on to Net_Thread_End.
            m_Paid_Amount = charge.Paid();
            m_CHK_Auth = CHK_AUTH_CHARGE_DONE;
        } else if (charge.Refused()) {
            // A refused credit costs the player nothing else: the balance
            // stays as it was and the title goes on to the lobby, no popup.
            m_Paid_Amount = 0;
            m_CHK_Auth = CHK_AUTH_CHARGE_DONE;
        }
    });
    return charge.Run();
}

int Scene_Title::NET_PUSH_INFO() {
    Push_Msg_Request push(m_User_ID, &m_Push_Net);
    return push.Run();
}

// ===========================================================================
// Requests: patch files, server configuration and web requests
// ===========================================================================

void Scene_Title::Check_Patch() {
    // Cleared first, so the check runs once per intro and step 6 turns to the login states from
    // the next frame on.
    m_Animation_Finished = 0;
    QV_LOGD(kTag, "Scene_Title.updateTime_Process: check Patch");
    // A refused package name leaves no files directory: nothing may be
    // written relative to wherever the process happens to run.
    if (info_Android_files.empty()) {
        QV_LOGE(kTag, "Scene_Title: no files directory, the patch files cannot be checked");
        On_Network_Delay();
        return;
    }
    switch (m_Patch.Check()) {
    case Patch_Download::CHECK_FAILED:
        On_Network_Delay();
        break;
    case Patch_Download::CHECK_EQUAL:
        m_CHK_Auth = CHK_AUTH_LOGIN;
        QV_LOGD(kTag, "Scene_Title::updateTime...: set as CHK_AUTH_LOGIN");
        break;
    // Nothing to set yet: Show_Patch_Progress follows the download each frame and moves to
    // CHK_AUTH_LOGIN when it is done, the same state that matching files reach directly.
    case Patch_Download::CHECK_STARTED:
        break;
    }
}

void Scene_Title::Show_Patch_Progress() {
    switch (m_Patch.Show_Progress(m_pPatch_Bar, m_pPatch_Gauge, m_pPatch_Label, m_pPercent_Label)) {
    case Patch_Download::STEP_DONE:
        m_CHK_Auth = CHK_AUTH_LOGIN;
        break;
    case Patch_Download::STEP_FAILED:
        On_Network_Delay();
        break;
    case Patch_Download::STEP_NONE:
        break;
    }
}

bool Scene_Title::Http_Download(const char* name, long size) {
    // The directory is tested first, so without one no download is attempted. Either failure opens
    // the network popup here, and the caller only has to stop.
    if (!info_Android_files.empty() && Patch_Download::Http_Download(name, size)) return true;
    On_Network_Delay();
    return false;
}

void Scene_Title::Read_Server_Config() {
    QV_LOGD(kTag, "Scene_Title.updateTime_Process: check CHK_AUTH_LOGIN");
    // The configuration is fetched before it is loaded. If that fails the popup is already open,
    // and its OK restarts at the logo.
    if (!Http_Download(Server_Config::FILE_NAME, -1)) return;
    if (Server_Config::Load().Maintenance()) {
        const engine::Size& win = engine::Director::instance().getWinSize();
        engine::Sprite* picture = Design_Sprite(this, "Obj_Lumvie(128x145).png", engine::Rect(0, 0, 128, 145));
        picture->setPosition(0.5f * win.width, 0.5f * win.height);
        addChild(picture, 0);
        // In this state a touch opens the server popup instead of starting the authentication, and
        // mirelLOGIN_CHK is not called.
        m_CHK_Auth = CHK_AUTH_MAINTENANCE;
        return;
    }
    Spinner(true);
    mirelLOGIN_CHK();
}

void Scene_Title::Send_Web_Profile_Request() { Web_Login::Send_Rank_Userinfo(g_Info.m_Open_ID, this); }

void Scene_Title::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // This screen is handed to both web requests, the profile and the Fastra login, so Web_Login
    // is asked what has finished. A stored profile alone raises the state that step 10 waits for.
    if (Web_Login::Completed(response) != Web_Login::PROFILE_STORED) return;
    m_CHK_Auth_CHN = CHK_AUTH_CN_OVER;
    Input(true);
}

void Scene_Title::fastraLogin(const char* token) {
    // The screen is looked up through Running because the token may arrive after the title has
    // been left; in that case it is logged as dropped and no request is sent.
    Scene_Title* title = Running();
    if (!title) {
        QV_LOGE(kTag, "Scene_Title::fastraLogin: no title screen, the login is dropped");
        return;
    }
    Web_Login::Send_Fastra_Login(token, title);
}
