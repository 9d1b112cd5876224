#pragma once
// The settings (scene 12): the music and sound switches (kept in "Option.txt"
// when the player leaves), the member number, logout with its confirmation,
// the coupon box, and the back button; the server-side switches (request 71
// when one changed), the account deletion (request 75) and the customer
// service are built but the platform edition's menu does not hold them. The
// Java side's logout and game-out reports restart the game at the logo, and so
// does a confirmed logout whose report does not come within a few seconds.
//
// Request threads and the Java entry points only store values and raise
// flags; updateTime_Process, on the GL thread, makes every screen change.
#include <pthread.h>

#include <atomic>

#include "Java_Wait.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "Shop_Popup.h"
#include "engine/Engine_Fwd.h"
#include "engine/Ref.h"

class Menu_Ex;
class Util_Coupon_Box;

class Scene_Setting : public Scene_Base {
public:
    enum { PT_CS_OPTION = 71, PT_CS_UNREGIST = 75 };
    enum Popup_Id { POP_RELNU, POP_INFO_OPEN, POP_LOGOUT, POP_GAMEOUT, POP_COUNT };
    enum Button_Id { BTN_BACK, BTN_MUSIC, BTN_SOUND, BTN_CHOCO, BTN_RELNU, BTN_INFO_OPEN, BTN_LOGOUT, BTN_DROPOUT, BTN_COUPON, BTN_CUSTOMER, BTN_COUNT };
    enum { TAG_MUSIC = 100, TAG_SOUND = 200, TAG_CHOCO = 300, TAG_RELNU = 400, TAG_INFO_OPEN = 500 };
    // Added to the player index for the member number.
    static constexpr int kMember_Base = 12280824;
    // Seconds a confirmed logout waits for the Java side's answer before it
    // restarts at the logo without it.
    static constexpr float kLogout_Wait = Java_Wait::LIMIT;

    static Scene_Setting* create();
    static engine::Scene* scene();
    Scene_Setting();
    ~Scene_Setting() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    // The main menu as a whole (the back key is not affected).
    void Self_Run(bool on);
    void updateTime_Process(float dt);

    void Callback_Back(engine::Ref* sender);
    void Callback_Music_Set(engine::Ref* sender);
    void Callback_Sound_Set(engine::Ref* sender);
    void Callback_Choco_Set(engine::Ref* sender);
    void Callback_Relnu_Set(engine::Ref* sender);
    void Callback_Relnu_Yes(engine::Ref* sender);
    void Callback_Relnu_Yes_End();
    void Callback_Info_Open_Set(engine::Ref* sender);
    void Callback_Info_Open_Yes(engine::Ref* sender);
    void Callback_Info_Open_Yes_End();
    void Callback_Mirel_Log_Out(engine::Ref* sender);
    void Callback_LogOut_No(engine::Ref* sender);
    void Callback_LogOut_No_End();
    void Callback_LogOut_Yes(engine::Ref* sender);
    void Callback_LogOut_Yes_End();
    void Callback_Mirel_Account(engine::Ref* sender);
    void Callback_GameOut_No(engine::Ref* sender);
    void Callback_GameOut_No_End();
    void Callback_GameOut_Yes(engine::Ref* sender);
    void Callback_GameOut_Yes_End();
    void Callback_Coupon(engine::Ref* sender);
    void Callback_Customer(engine::Ref* sender);

    int NET_OPTION();
    int NET_GAMEOUT();
    static void* do_Socket_Option(void* arg);
    static void* do_Socket_Game_Out(void* arg);

    // ---- state read by tests and the headless run
    // Every button is built; the menu holds those of the edition.
    engine::MenuItem* Get_Button(int button) const {
        return (button >= 0 && button < BTN_COUNT) ? m_pButton[button].get() : nullptr;
    }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    engine::ColorLayer* Get_Dim() const { return m_pDim; }
    const Shop_Popup::Popup& Get_Popup(int popup) const { return m_Popup[popup < 0 || popup >= POP_COUNT ? 0 : popup]; }
    engine::Label* Get_Member_Label() const { return m_pMember_Label; }
    Util_Coupon_Box* Get_Coupon_Box() const { return m_pCoupon_Box; }
    bool Request_Running() const { return m_Net.Busy(); }
    bool Logout_Pending() const { return m_Logout_Wait.Waiting(); }

private:
    void Build_Buttons();
    void Build_Popups();
    // A switch button's three images for a value (none for a value other than 0 or 1).
    void Show_Switch(engine::MenuItem* button, int value);
    void Flip(int& value, engine::MenuItem* button);
    void Open_Popup(int popup);
    void Close_Popup(int popup, void (Scene_Setting::*end)());
    void Hide_Popup(int popup);
    // A popup (also while it shrinks), the coupon box or a pending logout is up.
    bool Modal_Open() const;
    void Restart_At_Logo();
    void Start_Option();
    void Start_Game_Out();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Menu_Ex* m_pMenu = nullptr;
    engine::RefPtr<engine::MenuItem> m_pButton[BTN_COUNT];
    engine::ColorLayer* m_pDim = nullptr;
    Shop_Popup::Popup m_Popup[POP_COUNT];
    engine::Label* m_pMember_Label = nullptr;
    std::atomic<int> m_Unregist_Done{0};
    // g_Info's switches when the screen was built.
    int m_Entry_Music = 1;
    int m_Entry_Sound = 1;
    int m_Entry_Choco = 1;
    int m_Entry_Relnu = 1;
    int m_Entry_Info_Open = 1;
    Util_Coupon_Box* m_pCoupon_Box = nullptr;
    int m_Coupon_Open = 0;
    pthread_t m_Thread{};
    std::atomic<int> m_Leave{0};
    // Request 71 could not connect: the spinner goes and the menu comes back.
    std::atomic<int> m_Option_Failed{0};
    // Logout confirmed: the record is reset, the Java side's answer awaited
    // for at most kLogout_Wait seconds of frames.
    Java_Wait m_Logout_Wait;
    // What request 71 sends, taken on the GL thread before its thread starts.
    int m_Send_Switch[3] = {};
    bool m_bLeft = false;
    Net_Owner m_Net;
};
