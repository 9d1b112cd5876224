#pragma once
// The shop (scene 6): coins and Choco bought with jewels (requests 23 and 25),
// jewels bought through the platform's payment (the balance query and request
// 117) or a store receipt (requests 27 and 101), and the jewel price page of
// the web pay client. Three tabs, a gift view for a friend chosen by the
// opener, message popups, and the way back to the scene that opened it.
//
// Request threads and the Java entry points only store values and raise
// flags; updateTime_Process, on the GL thread, makes every screen change.
#include <pthread.h>

#include <atomic>
#include <string>

#include "Net_Owner.h"
#include "Scene_Base.h"
#include "Shop_Popup.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
struct Pay_Order;

class Scene_Shop : public Scene_Base {
public:
    enum {
        PT_CS_SHOP_MONEY = 23,
        PT_CS_SHOP_CHOCO = 25,
        PT_CS_SHOP_JEWEL = 27,
        PT_CS_SHOP_JEWEL_CHK = 101,
        PT_CS_SHOP_JEWEL_CHN = 117,
    };
    enum { TAB_MONEY = 0, TAB_JEWEL = 1, TAB_CHOCO = 2, TAB_COUNT = 3 };
    enum { ROWS = 6 };
    enum Popup_Id {
        POP_SHORTAGE,
        POP_MONEY_CONFIRM,
        POP_MONEY_DONE,
        POP_CHOCO_CONFIRM,
        POP_CHOCO_DONE,
        POP_JEWEL_CONFIRM,
        POP_JEWEL_DONE,
        POP_AGAIN,
        POP_TOKEN_ERROR,
        POP_COUNT
    };

    static Scene_Shop* create();
    static engine::Scene* scene();
    Scene_Shop();
    ~Scene_Shop() override;
    bool init() override;

    // The shop on screen, null when none (left or freed). GL thread.
    static Scene_Shop* Running();

    // 0..2 selects that tab, -1 disables the three tab menus, others nothing.
    void Set_Tab(int tab);
    // The active switch: tab touches, tab menus and the back button together.
    void Self_Run(bool on);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void updateTime_Process(float dt);
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    // ---- products and popups
    void Callback_List_Money(engine::Ref* sender);
    void Callback_List_Choco(engine::Ref* sender);
    void Callback_List_Payment(engine::Ref* sender);
    void On_Box_Shop_Jewel();
    void On_Box_Again_Please();
    void On_Token_Error();
    void Callback_Jewel_Shop_Yes(engine::Ref* sender);
    void Callback_Jewel_Shop_Yes_End();
    void Callback_Jewel_Shop_No(engine::Ref* sender);
    void Callback_Jewel_Shop_No_End();
    void Callback_Money_Yes(engine::Ref* sender);
    void Callback_Money_Yes_End();
    void Callback_Money_No(engine::Ref* sender);
    void Callback_Money_No_End();
    void Callback_Money_Ok(engine::Ref* sender);
    void Callback_Money_Ok_End();
    void Callback_Choco_Yes(engine::Ref* sender);
    void Callback_Choco_Yes_End();
    void Callback_Choco_No(engine::Ref* sender);
    void Callback_Choco_No_End();
    void Callback_Choco_Ok(engine::Ref* sender);
    void Callback_Choco_Ok_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();
    void Callback_Jewel_Ok(engine::Ref* sender);
    void Callback_Jewel_Ok_End();
    void Callback_Again_Please_Close(engine::Ref* sender);
    void Callback_Again_Please_Close_End();
    void Callback_Token_Error_Yes(engine::Ref* sender);
    void Callback_Token_Error_Yes_End();
    void Callback_Back(engine::Ref* sender);

    // ---- the jewel price page (no button opens it)
    void Callback_changePay1(engine::Ref* sender);
    void Callback_changePay2(engine::Ref* sender);
    void Callback_List_Jewel(engine::Ref* sender);
    void Callback_List_Jewel2(engine::Ref* sender);
    void Callback_clickToJifenQiang(engine::Ref* sender) { (void)sender; }

    // ---- payments
    // Starts the balance query unless one is running.
    void Send_Packet_SHOP_JEWEL_CHN();
    // The end of a web payment (the Java side's payCallBack), on the GL thread.
    static void Pay_Call_Back(int code);
    // The web service gave the jewels of a web payment: the shop is left.
    void Leave_After_Payment();

    // ---- requests (each thread function ends with the alarm for its outcome)
    int NET_SHOP_MONEY();
    int NET_SHOP_CHOCO();
    int NET_SHOP_JEWEL();
    int NET_SHOP_JEWEL_CHK();
    int NET_SHOP_JEWEL_CHN();
    static void* do_Socket_Scene_Shop_Money(void* arg);
    static void* do_Socket_Scene_Shop_Choco(void* arg);
    static void* do_Socket_Scene_Shop_Jewel(void* arg);
    static void* do_Socket_Scene_Shop_Jewel_CHK(void* arg);
    static void* do_Socket_Scene_Shop_Jewel_CHN(void* arg);
    // Starts the request of packet type 23, 25, 27, 101 or 117 on its thread,
    // with the shop's input taken away. GL thread.
    bool Start_Request(int packetType);

    // ---- state read by tests and the headless run
    int Get_Tab() const { return m_Tab; }
    int Get_Present() const { return m_Present; }
    bool Is_Active() const { return m_bShop_Active; }
    bool Has_Gift_Friend() const { return m_Gift_Play_Index >= 0; }
    int Get_Selected_Row() const { return m_Selected_Row; }
    int Get_Pending_Payment() const { return m_Pending_Payment; }
    bool Request_Running() const { return m_Net.Busy(); }
    engine::Sprite* Get_Tab_Sprite(int tab) const { return (tab >= 0 && tab < TAB_COUNT) ? m_pTab_Sprite[tab] : nullptr; }
    engine::Layer* Get_Tab_Layer(int tab) const { return (tab >= 0 && tab < TAB_COUNT) ? m_pTab_Layer[tab] : nullptr; }
    Menu_Ex* Get_Tab_Menu(int tab) const { return (tab >= 0 && tab < TAB_COUNT) ? m_pTab_Menu[tab] : nullptr; }
    engine::MenuItem* Get_Product(int tab, int row) const;
    engine::MenuItem* Get_Payment_Button() const { return m_pPayment_Button; }
    Menu_Ex* Get_Back_Menu() const { return m_pBack_Menu; }
    engine::ColorLayer* Get_Dim() const { return m_pDim; }
    const Shop_Popup::Popup& Get_Popup(int popup) const { return m_Popup[popup < 0 || popup >= POP_COUNT ? 0 : popup]; }
    engine::Layer* Get_Price_Page() const;
    engine::Label* Get_Gift_Label() const { return m_pGift_Label; }
    const char* Get_Check_Text() const { return m_Check_Text; }

private:
    void Build_Background();
    void Build_Tabs();
    void Build_Product_Layer(int tab, const int cells[ROWS][2], const int* prices, void (Scene_Shop::*callback)(engine::Ref*));
    void Build_Jewel_Layer();
    void Build_Back_Button();
    void Build_Popups();
    void Build_Gift_View();
    void Open_Popup(int popup);
    void Close_Popup(int popup, void (Scene_Shop::*end)());
    void Hide_Popup(int popup);
    // One of the popups is shown (also while it shrinks).
    bool Popup_Open() const;
    // A coin or Choco row tapped: the price check and the confirm popup.
    void Product_Tap(engine::Ref* sender, bool choco);
    // The confirmed coin or Choco row: its request.
    void Buy_End(bool choco);
    // Requests 23 and 25 differ only in type, names, balance and popup.
    int Net_Exchange(bool choco);
    // A price-page row pressed: its order asked of the web service.
    void Ask_Order(engine::Ref* sender, bool second);
    void Step_Payment();
    void Leave();

    // What a request sends, taken on the GL thread before its thread starts.
    struct Send_Values {
        int row = 0;
        int friend_play = -1;
        int friend_group = -1;
        std::string open_id;
        std::string nickname;
        std::string receipt;
        std::string signature;
    };

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Tab = -1;
    int m_Present = -1;                       // the play index the opener asked for
    unsigned char m_bTab_Selected[TAB_COUNT] = {};
    engine::Sprite* m_pTab_Sprite[TAB_COUNT] = {};
    engine::Layer* m_pTab_Layer[TAB_COUNT] = {};
    Menu_Ex* m_pTab_Menu[TAB_COUNT] = {};
    engine::MenuItem* m_pProduct[TAB_COUNT][ROWS] = {};
    Menu_Ex* m_pPayment_Menu = nullptr;
    engine::MenuItem* m_pPayment_Button = nullptr;
    int m_Selected_Row = 0;
    bool m_bShop_Active = true;
    int m_Pending_Payment = 0;
    std::atomic<int> m_Net_Done_Guard{0};     // request-done guard of 23, 25 and 27
    // The gift friend, copied from the friend list when the shop opened.
    int m_Gift_Play_Index = -1;
    int m_Gift_Group_Index = -1;
    char m_Gift_Nickname[64] = {};
    engine::Label* m_pGift_Label = nullptr;
    char m_Check_Text[64] = {};               // written by request 101's thread only
    engine::ColorLayer* m_pDim = nullptr;
    Shop_Popup::Popup m_Popup[POP_COUNT];
    Menu_Ex* m_pBack_Menu = nullptr;

    // Written by the request threads, the data before the flag.
    std::atomic<int> m_Net_Done_Popup{-1};    // a done popup to open
    std::atomic<int> m_Net_Input_Back{0};     // a refusal: the input comes back
    Send_Values m_Send;
    engine::Layer* m_pPrice_Page = nullptr;

    pthread_t m_Thread{};
    Net_Owner m_Net;
};
