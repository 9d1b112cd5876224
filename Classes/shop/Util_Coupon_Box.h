#pragma once
// The coupon box of the settings screen: the coupon kinds (request 59), a
// 16-character code typed on a keypad of 38 keys and redeemed (request 61),
// the rewards shown in the egg popup, and a failure popup for a refused code.
// The device's text input is never used. Request threads only store values
// and raise flags; updateTime_Process, on the GL thread, changes the screen.
#include <pthread.h>

#include <atomic>
#include <string>
#include <vector>

#include "Coupon_Reply.h"
#include "Net_Owner.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Menu_Ex;
class Scene_Base;
class Util_Effect_Egg_Box;

class Util_Coupon_Box : public engine::Layer {
public:
    enum { PT_CS_COUPON_LIST = 59, PT_CS_COUPON_CHK = 61 };
    enum { CODE_LENGTH = 16, KEY_COUNT = 38, KEY_CASE = 36, KEY_DELETE = 37 };

    Util_Coupon_Box();
    ~Util_Coupon_Box() override;
    bool init() override;
    void Set_Owner(Scene_Base* owner) { m_pOwner = owner; }

    // Opens the box (nothing while it is open): the kinds are asked for.
    void On();
    bool Is_Open() const { return m_bOpen; }
    void Self_Run(bool) {}
    // The owner's alarm answers for packet types 59 and 61.
    void Result_Alarm_Box(int packetType, int action);
    // The owner is left: what the requests would still show is dropped.
    void Leave() { m_Net.Leave(); }
    void updateTime_Process(float dt);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;

    void Callback_List(engine::Ref* sender);
    void Callback_List_End();
    void Callback_Close(engine::Ref* sender);
    void Callback_Close_End();
    void Callback_INPUT_Change(engine::Ref* sender);
    void Callback_INPUT_Change_End();
    void Callback_INPUT_Close(engine::Ref* sender);
    void Callback_INPUT_Close_End();
    void Callback_Alarm_Close(engine::Ref* sender);
    void Callback_Alarm_Close_End();

    int NET_COUPON_LIST();
    int NET_COUPON_CHK();
    static void* do_Socket_Coupon_List(void* arg);
    static void* do_Socket_Coupon_CHK(void* arg);

    // ---- state read by tests and the headless run
    engine::Layer* Get_List_Panel() const { return m_pList_Panel; }
    engine::Layer* Get_Code_Panel() const { return m_pCode_Panel; }
    engine::Layer* Get_Failure_Popup() const { return m_pFailure_Popup; }
    engine::ColorLayer* Get_Dim() const { return m_pDim; }
    Util_Effect_Egg_Box* Get_Egg_Box() const { return m_pEgg_Box; }
    engine::Sprite* Get_Key(int k) const { return (k >= 0 && k < KEY_COUNT) ? m_pKey[k] : nullptr; }
    engine::Sprite* Get_Input_Box(int p) const { return (p >= 0 && p < CODE_LENGTH) ? m_pInput_Box[p] : nullptr; }
    engine::Sprite* Get_Cell(int p) const { return (p >= 0 && p < CODE_LENGTH) ? m_pCell[p] : nullptr; }
    engine::Sprite* Get_Cursor() const { return m_pCursor; }
    engine::MenuItem* Get_OK() const { return m_pOK; }
    engine::MenuItem* Get_Code_Close() const { return m_pCode_Close; }
    engine::MenuItem* Get_List_Close() const { return m_pList_Close; }
    engine::MenuItem* Get_Failure_OK() const { return m_pFailure_OK; }
    int Row_Count() const { return static_cast<int>(m_Rows.size()); }
    engine::MenuItem* Get_Row_Button(int i) const;
    engine::Label* Get_Row_Label(int i) const;
    const char* Get_Code() const { return m_Code; }
    int Get_Cursor_Position() const { return m_Cursor; }
    int Get_Page() const { return m_Page; }
    int Get_Chosen_Kind() const { return m_Kind; }
    int Get_Reward_Count() const { return m_Reward_Count; }
    bool Request_Running() const { return m_Net.Busy(); }

private:
    struct Row {
        int m_Kind;
        engine::Label* m_pLabel;
        Menu_Ex* m_pMenu;
        engine::MenuItem* m_pButton;
    };
    void Build_List_Panel();
    void Build_Code_Panel();
    void Build_Failure_Popup();
    void Build_Rows();
    void Open_Panel(engine::Node* panel);
    void Shrink(engine::Node* panel, void (Util_Coupon_Box::*end)());
    void Press_Key(int k);
    // Keys 10 to 35 show the letters of the page.
    void Show_Page();
    void Move_Cursor(int position);
    void Clear_Code();
    bool Start(int packetType);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Base* m_pOwner = nullptr;
    engine::ColorLayer* m_pDim = nullptr;
    bool m_bOpen = false;
    int m_Kind = 0;
    char m_Code[20] = {};
    // Written by the request threads, the data before the flag.
    std::atomic<int> m_List_Received{0};
    std::atomic<int> m_Check_Received{0};
    std::atomic<int> m_Check_Refused{0};   // 1: the failure popup
    std::atomic<int> m_Other_Result{0};    // a result nothing else answers: 59 or 61
    pthread_t m_Thread{};
    engine::MenuItem* m_pOK = nullptr;
    engine::MenuItem* m_pCode_Close = nullptr;
    engine::MenuItem* m_pList_Close = nullptr;
    engine::MenuItem* m_pFailure_OK = nullptr;
    Menu_Ex* m_pCode_Menu = nullptr;
    Menu_Ex* m_pList_Menu = nullptr;
    Menu_Ex* m_pFailure_Menu = nullptr;
    engine::Layer* m_pList_Panel = nullptr;
    std::vector<Row> m_Rows;
    engine::Layer* m_pCode_Panel = nullptr;
    engine::Sprite* m_pKey[KEY_COUNT] = {};
    engine::Sprite* m_pInput_Box[CODE_LENGTH] = {};
    engine::Sprite* m_pCell[CODE_LENGTH] = {};
    engine::Sprite* m_pCursor = nullptr;
    int m_Page = 1;
    int m_Cursor = 0;
    engine::Layer* m_pFailure_Popup = nullptr;
    Util_Effect_Egg_Box* m_pEgg_Box = nullptr;
    // The last check's rewards for the egg popup.
    int m_Reward_Count = 0;
    int m_Reward_Type[Coupon_Check::SHOWN_MAX] = {};
    int m_Reward_Value[Coupon_Check::SHOWN_MAX] = {};
    int m_Egg_Open = 0;
    // What request 61 sends, taken on the GL thread before its thread starts.
    int m_Send_Kind = 0;
    std::string m_Send_Code;
    Net_Owner m_Net;
};
