#pragma once
// The title screen (scene 1), between the logo and the lobby. It makes the
// layers every later screen shares, reads the option and tutorial files, plays
// the title animation and runs the whole start-up as a per-frame state machine
// (m_CHK_Auth): patch files, server configuration, platform login, web
// profile, touch to start, authentication, notices, player record and the
// platform jewel charge, then replaces itself by the lobby.
//
// Worker threads, the Java entry points and the web replies only store their
// data and raise flags; updateTime_Process and updateTime_Rank, on the GL
// thread, are the only places where those outcomes change the screen.
#include <pthread.h>

#include <atomic>
#include <string>

#include "Net_Owner.h"
#include "Patch_Download.h"
#include "Scene_Base.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Engine_Fwd.h"
#include "engine/HttpClient.h"
#include "engine/TextInputDelegate.h"

class Menu_Ex;
class TextField_Ex;

class Scene_Title : public Scene_Base,
                    public engine::TextInputDelegate,
                    public Util_Nickname_Delegate,
                    public engine::HttpTarget {
public:
    // Values of m_CHK_Auth.
    enum {
        CHK_AUTH_IDLE = 0,
        CHK_AUTH_LOGIN = 1,
        CHK_AUTH_MAINTENANCE = 100,
        CHK_AUTH_LOGIN_OFFERED = 200,
        CHK_AUTH_SHOW_NOTICE = 400,
        CHK_AUTH_TOUCH_START = 10000,
        CHK_AUTH_GOT_USER_INFO = 20000,
        CHK_AUTH_CHARGE_DONE = 40000,
        CHK_AUTH_FINISHED = 50000,
    };
    // m_CHK_Auth_CHN once the web profile is stored.
    enum { CHK_AUTH_CN_OVER = 200 };
    // Packet types of the screen's requests; the jewel charge answers the alarm box as 119.
    enum { PT_AUTH = 5, PT_USER_INFO = 9, PT_PUSH = 69, PT_JEWEL = 117, PT_JEWEL_ALARM = 119 };
    enum Popup { POP_ACCOUNT, POP_AGREEMENT, POP_NETWORK_DELAY, POP_SERVER_CHK, POP_NOTICE, POP_JEWEL, POP_TOKEN_ERROR, POP_COUNT };

    static Scene_Title* create();
    Scene_Title();
    ~Scene_Title() override;
    bool init() override;

    // The running title screen, null when there is none (the store-channel
    // login addresses its reply to it). GL thread.
    static Scene_Title* Running();

    // ---- input and scene operations
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    void keyboardWillShow(engine::KeyboardNotification&) override {}
    void keyboardWillHide(engine::KeyboardNotification&) override {}
    void keyboardDidShow(engine::KeyboardNotification&) override {}
    void keyboardDidHide(engine::KeyboardNotification&) override {}
    void delegateNickname(bool ok) override;
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) override;

    // ---- per-frame state machine
    void updateTime_Process(float dt);
    void updateTime_Rank(float dt);
    // The platform login succeeded: keep the platform nickname, empty the
    // record's (the web profile fills it) and ask for the web profile.
    void sdkLoginSuccess(const char* nickname, const char* openId);

    // ---- popups
    void On_Network_Delay();
    void On_Server_CHK();
    void On_Notice();
    void On_Jewel();
    void On_Token_Error();

    // ---- callbacks
    void Callback_Login_Mirel(engine::Ref* sender);
    void Callback_Account_Yes(engine::Ref* sender);
    void Callback_Account_Yes_End();
    void Callback_Agree_Yes(engine::Ref* sender);
    void Callback_Agree_Yes_End();
    void Callback_Network_Delay_Yes(engine::Ref* sender);
    void Callback_Network_Delay_Yes_End();
    void Callback_Server_CHK_Yes(engine::Ref* sender);
    void Callback_Server_CHK_Yes_End();
    void Callback_Notice_Yes(engine::Ref* sender);
    void Callback_Notice_Yes_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Token_Error_Yes(engine::Ref* sender);
    void Callback_Token_Error_Yes_End();
    void Callback_BG_Dog_End();
    void Callback_BG_Vix_End();
    void Callback_Text_Touch_End();
    void Callback_QV_End();

    // ---- requests (each thread function ends with the alarm for its outcome)
    int NET_USER_AUTH();
    int NET_USER_INFO();
    int NET_SHOP_JEWEL_CHK_CHN();
    int NET_PUSH_INFO();
    static void* do_Socket_Auth(void* arg);
    static void* do_Socket_User_Info(void* arg);
    static void* do_Socket_Title_Jewel_CHK_CHN(void* arg);
    static void* do_Socket_Push(void* arg);
    // Starts the request of that packet type (5, 9, 69, 117 or 119) on the
    // request thread; while another request runs it is started as soon as
    // that one ends. GL thread.
    void Start_Request(int packetType);

    // ---- patch files, configuration and web requests
    bool Http_Download(const char* name, long size);
    // The store-channel login request for this token, answered to the running title.
    static void fastraLogin(const char* token);

    // ---- state read by the tests and the headless run
    int Get_CHK_Auth() const { return m_CHK_Auth.load(std::memory_order_acquire); }
    bool Request_Running() const { return m_Net.Busy() || m_Push_Net.Busy(); }
    engine::Layer* Get_Popup(int popup) const { return (popup >= 0 && popup < POP_COUNT) ? m_pPopup[popup] : nullptr; }
    engine::Label* Get_Popup_Label(int popup) const { return (popup >= 0 && popup < POP_COUNT) ? m_pPopup_Label[popup] : nullptr; }
    engine::MenuItem* Get_Popup_OK(int popup) const { return (popup >= 0 && popup < POP_COUNT) ? m_pPopup_OK[popup] : nullptr; }
    engine::MenuItem* Get_Login_Button() const { return m_pLogin_Item; }
    engine::Sprite* Get_Press_Any_Touch() const { return m_pPress_Any_Touch; }
    const char* Get_Platform_Nickname() const { return m_Platform_Nickname; }
    const char* Get_User_ID() const { return m_User_ID; }
    int Get_Paid_Amount() const { return m_Paid_Amount; }
    bool Animation_Finished() const { return m_Animation_Finished.load() != 0; }
    const Patch_Download& Get_Patch() const { return m_Patch; }

    // ---- members
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    engine::Sprite* m_pBackground = nullptr;
    std::atomic<int> m_Login_Kind{0};         // 3 after the player record
    int m_Paid_Amount = 0;                    // second value of the jewel charge reply
    int m_Account_Block_Minutes = 0;
    int m_Account_Block_Kind = 0;             // 0 deleted, 1 banned
    pthread_t m_Thread{};                     // the request thread (detached)
    int m_Frame_Time = 0;                     // wall-clock milliseconds, written every frame
    std::atomic<int> m_Animation_Finished{0};
    std::atomic<int> m_CHK_Auth{0};
    std::atomic<int> m_CHK_Auth_CHN{0};
    int m_Account_File = 0;
    int m_Lobby_Moved = 0;
    engine::Layer* m_pLogin_Layer = nullptr;
    char m_User_ID[64] = {};
    engine::Sprite* m_pLumvie = nullptr;
    engine::Sprite* m_pDog = nullptr;
    engine::Sprite* m_pHero = nullptr;
    engine::Sprite* m_pPress_Any_Touch = nullptr;
    Menu_Ex* m_pLogin_Menu = nullptr;
    engine::MenuItem* m_pLogin_Item = nullptr;
    engine::Sprite* m_pCheck_Icon = nullptr;
    int m_Agreement = 0;
    engine::Sprite* m_pPatch_Bar = nullptr;
    engine::Sprite* m_pPatch_Gauge = nullptr;
    engine::Label* m_pPatch_Label = nullptr;
    engine::Label* m_pPercent_Label = nullptr;
    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Layer* m_pPopup[POP_COUNT] = {};
    engine::Label* m_pPopup_Label[POP_COUNT] = {};
    engine::MenuItem* m_pPopup_OK[POP_COUNT] = {};
    Menu_Ex* m_pPopup_Menu[POP_COUNT] = {};
    std::atomic<int> m_Account_Popup_Request{0};
    int m_Game_Out_Done = 0;
    std::atomic<unsigned char> m_Web_Profile_Request{0};
    std::atomic<unsigned char> m_Notices_Done{0};
    std::atomic<unsigned char> m_Nickname_Request{0};
    char m_Platform_Nickname[103] = {};
    TextField_Ex* m_pID_Field = nullptr;      // typed-id login only; not made in this edition

private:
    void Read_Option_File();
    void Read_Tutorial_File();
    void Build_Screen();
    void Build_Popups();
    void Open_Popup(int popup);
    void Close_Popup(int popup, void (Scene_Title::*end)());
    void Hide_Popup(int popup);
    // A popup of the screen, the nickname popup or the alarm box is open.
    bool Modal_Open() const;
    void Input(bool on);
    void Spinner(bool on);
    void Leave_For_Lobby();
    void Restart_At_Logo();
    void Charge_Balance_Answer();
    void Check_Patch();
    void Show_Patch_Progress();
    void Read_Server_Config();
    void Send_Web_Profile_Request();
    bool Start_Now(int packetType);

    Net_Owner m_Net;
    // Request 69 runs beside the others: a push text never holds back the
    // player record or the charge.
    Net_Owner m_Push_Net;
    pthread_t m_Push_Thread{};
    bool m_bRecord_Input_Back = false;  // the record's input given back once
    Patch_Download m_Patch;      // the download display state (0 idle, 1 downloading, 100 finished) lives here
    int m_Pending_Request = 0;   // packet type waiting for the request thread
    std::atomic<bool> m_bAuthenticated{false};  // play index and game servers known
};

// 1 for the guest login of the other edition; always 0 here.
extern int g_Guest_LogIn;
