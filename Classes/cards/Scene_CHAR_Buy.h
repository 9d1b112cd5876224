#pragma once
// The card bag (scene 7): the player's owned cards in a scrolling list of rows
// of four under three tabs, equip (Save, request 41), intensify (request 43)
// and combine (request 45), each with its slots and action buttons; the card
// information popup with Select and Sell (request 115), bag places bought for
// jewels (request 67), the coin and jewel shortage popups that lead to the
// shop, first-visit tutorials per tab, and the capsule path that no button
// reaches. The server decides every outcome; the bag shows what its replies
// say.
//
// The members are the screen's state as its tests read it. Request threads
// write only g_Info, the result values below and the hand-over record; the
// per-frame update makes every screen change.
#include <pthread.h>

#include <atomic>

#include "Card_Rules.h"
#include "GAME_INFO_CHAR.h"
#include "Net_Owner.h"
#include "Row_Window.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class Menu_Ex;

// One card place: a bag cell or a slot.
struct Char_Item_Info {
    Char_Item_Info();
    int m_nUID;    // unique id of the owned card, -1 none
    int m_nKind;   // card definition index, -1 none
    int m_nLevel;
    int m_nFlag;   // 1: the card is equipped
    GAME_INFO_CHAR m_Card;
    // Bag cell: the in-slot mark and the equipped mark. Slot: the remove mark and null.
    engine::Sprite* m_pUsed_Mark;
    engine::Sprite* m_pMark_2;
    unsigned char m_bPress;
};

// One row of the bag list.
struct Char_Slot_Info {
    int m_nIndex;
    engine::Sprite* m_pSlot_Bg;
    Char_Item_Info* m_pItem;  // four places, owned by the scene
};

class Scene_CHAR_Buy : public Scene_Base {
public:
    enum {
        PT_CS_CHAR_BUY = 17,
        PT_CS_CHAR_SAVE = 41,
        PT_CS_CHAR_INTEN = 43,
        PT_CS_CHAR_COMBI = 45,
        PT_CS_SLOT_EXPEND = 67,
        PT_CS_CARD_SELL = 115,
    };
    enum { SLOT_EQUIP = 0, SLOT_TARGET = 3, SLOT_MATERIAL = 4, SLOT_COMBI = 5, SLOT_COUNT = 8 };
    enum { NET_DONE_CARDS = 1, NET_DONE_SOLD = 3 };
    enum { COLS = 4 };

    static Scene_CHAR_Buy* create();
    // An engine scene holding a new card bag (nothing calls it).
    static engine::Scene* scene();
    Scene_CHAR_Buy();
    ~Scene_CHAR_Buy() override;
    bool init() override;

    // ---- list, touches and per-frame update
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void updateTime_Process(float dt);
    void Self_Run(bool on);
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Callback_CHAR_Info(engine::Ref* sender);
    void Callback_Back(engine::Ref* sender);
    void Callback_CHAR_Buy(engine::Ref* sender);
    void Callback_Book(engine::Ref* sender);
    void Callback_Content_1_Inten_Max(engine::Ref* sender);
    void Callback_Content_1_Inten_Minus(engine::Ref* sender);
    void Callback_Content_1_Inten_Plus(engine::Ref* sender);
    void Callback_List(engine::Ref* sender);
    void Callback_CHAR_Info_BG_End();
    void Make_CHAR_Bonus(int kind, int level);

    // ---- slots and selection
    void On_CARD_INFO(int type, int row, int column);
    void Set_CARD_INFO_TYPE(int type);
    void Set_CHAR_Content_Tap(int tab);
    void Callback_CHAR_Info_Select(engine::Ref* sender);
    void Callback_CHAR_Info_Select_End();
    void Callback_CHAR_Info_Close(engine::Ref* sender);
    void Callback_CHAR_Info_Close_End();
    void Callback_CHAR_Alarm_Close(engine::Ref* sender);
    void Callback_CHAR_Alarm_Close_End();
    void Callback_Alarm_Inten_Close(engine::Ref* sender);
    void Callback_Alarm_Inten_Close_End();

    // ---- save, intensify and combine
    void Callback_Content_0_Save(engine::Ref* sender);
    void Callback_Card_Info_Save_Ok(engine::Ref* sender);
    void Callback_Card_Info_Save_Ok_End();
    void Callback_Card_Info_Save_Cancle(engine::Ref* sender);
    void Callback_Card_Info_Save_Cancle_End();
    void Callback_Content_1_Inten(engine::Ref* sender);
    void Callback_Card_Info_Inten_Ok(engine::Ref* sender);
    void Callback_Card_Info_Inten_Ok_End();
    void Callback_Card_Info_Inten_Cancle(engine::Ref* sender);
    void Callback_Card_Info_Inten_Cancle_End();
    void Callback_Content_1_Inten_Luck(engine::Ref* sender);
    void Callback_Card_Info_Inten_Luck_Ok(engine::Ref* sender);
    void Callback_Card_Info_Inten_Luck_Ok_End();
    void Callback_Card_Info_Inten_Luck_Cancle(engine::Ref* sender);
    void Callback_Card_Info_Inten_Luck_Cancle_End();
    void Callback_Content_2_Combi_Normal(engine::Ref* sender);
    void Callback_Card_Info_Combi_Normal_Ok(engine::Ref* sender);
    void Callback_Card_Info_Combi_Normal_Ok_End();
    void Callback_Card_Info_Combi_Normal_Cancle(engine::Ref* sender);
    void Callback_Card_Info_Combi_Normal_Cancle_End();
    void Callback_Content_2_Combi_Luck(engine::Ref* sender);
    void Callback_Card_Info_Combi_Luck_Ok(engine::Ref* sender);
    void Callback_Card_Info_Combi_Luck_Ok_End();
    void Callback_Card_Info_Combi_Luck_Cancle(engine::Ref* sender);
    void Callback_Card_Info_Combi_Luck_Cancle_End();
    void Callback_Card_Info_Inten_Result_Info(engine::Ref* sender);
    void Callback_Card_Info_Inten_Result_Ok(engine::Ref* sender);
    void Callback_Card_Info_Inten_Result_Ok_End();
    void Callback_Card_Info_Combi_Result_Info(engine::Ref* sender);
    void Callback_Card_Info_Combi_Result_Ok(engine::Ref* sender);
    void Callback_Card_Info_Combi_Result_Ok_End();
    void Callback_Card_Info_Inten_Effect_End();
    void Callback_Card_Combi_Reselt_Show_End(engine::Node* sender = nullptr);

    // ---- selling, bag places and shortages
    void Callback_CHAR_Info_Sell(engine::Ref* sender);
    void Callback_CHAR_Info_Sell_End();
    void Callback_Card_Sell_Yes(engine::Ref* sender);
    void Callback_Card_Sell_Yes_End();
    void Callback_Card_Sell_No(engine::Ref* sender);
    void Callback_Card_Sell_No_End();
    void Callback_Add_Slot(engine::Ref* sender);
    void Callback_Card_Slot_Buy_Yes(engine::Ref* sender);
    void Callback_Card_Slot_Buy_Yes_End();
    void Callback_Card_Slot_Buy_No(engine::Ref* sender);
    void Callback_Card_Slot_Buy_No_End();
    void Callback_Alarm_Close(engine::Ref* sender);
    void Callback_Alarm_Close_End();
    void On_Box_Shop_Money();
    void On_Box_Shop_Jewel();
    void Callback_Money_Yes(engine::Ref* sender);
    void Callback_Money_Yes_End();
    void Callback_Money_No(engine::Ref* sender);
    void Callback_Money_No_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();

    // ---- capsules (no button is bound to them)
    void Callback_Capsule_0(engine::Ref* sender);
    void Callback_Capsule_1(engine::Ref* sender);
    void Callback_Capsule_2(engine::Ref* sender);
    void Callback_CHAR_Info_Effect_End();
    void Callback_Ok(engine::Ref* sender);
    void Callback_Ok_End();

    // ---- requests: run on the request thread; outcome as Net_Request::Run
    int NET_CHAR_SAVE();
    int NET_CHAR_INTEN();
    int NET_CHAR_COMBI();
    int NET_SLOT_EXPEND();
    int NET_CHAR_SELL();
    int NET_CHAR_BUY();
    static void* do_Socket_Scene_CHAR_Save(void* arg);
    static void* do_Socket_Scene_CHAR_Inten(void* arg);
    static void* do_Socket_Scene_CHAR_Combi(void* arg);
    static void* do_Socket_Scene_Slot_Expend(void* arg);
    static void* do_Socket_Scene_CHAR_Sell(void* arg);
    static void* do_Socket_Scene_CHAR_Buy2(void* arg);

    // ---- state
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    unsigned char m_bList_Drag = 0;
    float m_fList_Drag_Anchor = 0.f;
    float m_fList_Top_Limit = 0.f;
    float m_fList_Bottom_Limit = 0.f;
    int m_nTick_Old = 0;
    bool m_bTick_Started = false;
    engine::Point m_Touch_Begin;
    Menu_Ex* m_pMenu_Main = nullptr;
    engine::MenuItem* m_pBtn_Back = nullptr;
    engine::MenuItem* m_pBtn_Card_Back = nullptr;
    engine::MenuItem* m_pBtn_Card_Shop = nullptr;
    engine::MenuItem* m_pBtn_Add_Slot = nullptr;
    unsigned char m_bTouch_Enable = 1;
    unsigned char m_bCard_Back = 0;
    int m_nContent_Tap = 0;
    engine::Sprite* m_pTap_Sprite[3] = {};
    engine::Layer* m_pContent_Layer[3] = {};
    engine::Sprite* m_pTip_Sprite[3] = {};
    int m_nSlot_UID[SLOT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1};
    Char_Item_Info m_Save_Slot[3];
    Char_Item_Info m_Inten_Target;
    Char_Item_Info m_Inten_Material;
    Char_Item_Info m_Combi_Slot[3];
    engine::Sprite* m_pInten_Target_Glow = nullptr;
    engine::Sprite* m_pInten_Target_Tip = nullptr;
    engine::Sprite* m_pInten_Material_Glow = nullptr;
    engine::Sprite* m_pInten_Material_Tip = nullptr;
    Menu_Ex* m_pMenu_Save = nullptr;
    Menu_Ex* m_pMenu_Inten = nullptr;
    Menu_Ex* m_pMenu_Combi = nullptr;
    engine::MenuItem* m_pBtn_Inten = nullptr;
    engine::MenuItem* m_pBtn_Inten_Luck = nullptr;
    engine::Label* m_pInten_Price_Label = nullptr;
    engine::Sprite* m_pSave_Chat = nullptr;
    engine::Sprite* m_pInten_Chat = nullptr;
    engine::Sprite* m_pInten_Luck_Chat = nullptr;
    engine::Sprite* m_pCombi_Chat = nullptr;
    engine::Sprite* m_pCombi_Luck_Chat = nullptr;
    engine::Label* m_pBag_Count_Label = nullptr;
    int m_nList_Rebuild = 0;
    int m_nInten_Mode = 0;
    int m_nCombi_Mode = 0;
    int m_nNet_Done = 0;
    int m_nInten_Success = 0;
    int m_nInten_Target_Index = 0;
    int m_nCombi_Result_UID = 0;
    GAME_INFO_CHAR m_Inten_Result_Card;
    GAME_INFO_CHAR m_Combi_Result_Card;
    GAME_INFO_CHAR m_Info_Card;
    float m_fCombi_Reveal_Time = 0.f;
    float m_fCombi_Shuffle_Time = 0.f;
    int* m_pCombi_Shuffle_List = nullptr;
    int m_nCombi_Shuffle_Count = 0;
    int m_nCombi_Shuffle_Index = 0;
    int m_nInfo_Row = -1;
    int m_nInfo_Col = -1;
    int m_nInfo_UID = -1;
    int m_nInfo_Kind = -1;
    int m_nInfo_Level = -1;
    Char_Slot_Info* m_pSlot_List = nullptr;
    int m_nSlot_Room = 0;  // rows the list array holds
    int m_nSlot_Count = 0;
    // A move places the rows on screen and those it takes off; a card's view
    // is made when its row first comes on screen (every card's before the
    // cards are turned, so that all turn as one).
    Row_Window m_Placed;
    float m_fRow_0_Centre = 0.f;  // row 0's centre as the rows stand
    pthread_t m_Thread{};
    int m_nCapsule_Kind = 0;
    unsigned short m_wCapsule_Result = 0;
    unsigned short m_wCapsule_Count = 0;
    engine::Sprite* m_pTuto_Select = nullptr;
    engine::Sprite* m_pTuto_Inten = nullptr;
    engine::Sprite* m_pTuto_Combi = nullptr;
    float m_fTuto_Select_Time = 0.f;
    float m_fTuto_Inten_Time = 0.f;
    float m_fTuto_Combi_Time = 0.f;
    int m_nTuto_Select_Page = 0;
    int m_nTuto_Inten_Page = 0;
    int m_nTuto_Combi_Page = 0;

    // ---- popups
    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Layer* m_pPopup_Slot_Buy = nullptr;
    engine::Label* m_pSlot_Buy_Label = nullptr;
    engine::Layer* m_pPopup_Slot_Max = nullptr;
    engine::Layer* m_pPopup_Save = nullptr;
    engine::Layer* m_pPopup_Inten = nullptr;
    engine::Layer* m_pPopup_Inten_Alarm = nullptr;
    engine::Layer* m_pPopup_Inten_Luck = nullptr;
    engine::Layer* m_pPopup_Result = nullptr;
    engine::Sprite* m_pResult_Title = nullptr;
    engine::Sprite* m_pInten_Result_Title = nullptr;
    engine::Sprite* m_pInten_Fail_Sprite = nullptr;
    Menu_Ex* m_pMenu_Inten_Result = nullptr;
    engine::Sprite* m_pCard_Ani = nullptr;
    engine::Sprite* m_pInten_Flash = nullptr;
    engine::Layer* m_pPopup_Combi = nullptr;
    engine::Layer* m_pPopup_Combi_Luck = nullptr;
    engine::Layer* m_pPopup_Combi_Result = nullptr;
    Menu_Ex* m_pMenu_Combi_Result = nullptr;
    engine::Sprite* m_pCombi_Flash = nullptr;
    engine::Layer* m_pPopup_Card_Info = nullptr;
    engine::MenuItem* m_pInfo_Btn_Sell = nullptr;
    engine::MenuItem* m_pInfo_Btn_Close = nullptr;
    engine::MenuItem* m_pInfo_Btn_Select = nullptr;
    engine::Layer* m_pPopup_Sell = nullptr;
    engine::Label* m_pSell_Price_Label = nullptr;
    engine::Layer* m_pPopup_Alarm = nullptr;
    engine::Label* m_pAlarm_Label = nullptr;
    engine::Layer* m_pPopup_Money = nullptr;
    engine::Layer* m_pPopup_Jewel = nullptr;
    engine::Layer* m_pPopup_Ok = nullptr;
    engine::Label* m_pOk_Label[2] = {};
    engine::Sprite* m_pOk_Flash_1 = nullptr;
    engine::Sprite* m_pOk_Flash_2 = nullptr;

    // ---- hand-over from the request thread: the reply's result values are
    // stored first, then the packet type of the handled reply (0: none).
    std::atomic<int> m_nReply_Type{0};
    int m_nReply_Result = -1;
    int m_nReply_Mode = 0;
    int m_nReply_Combi_UID = 0;

    Net_Owner m_Net{this};

private:
    // init
    void Compute_Start_Values();
    void Build_Tutorial_Pages();
    void Build_Backgrounds();
    void Build_List();
    void Build_Row(int r);
    void Compute_List_Limits();
    void Build_Tabs();
    void Build_Tab_Panel(int tab);
    void Build_Inten_Highlights();
    void Build_Count_Label();
    void Build_Main_Menu();
    void Build_Popups();
    engine::Layer* Build_Popup(const char* background, float bgW, float bgH);
    Menu_Ex* Build_Centred_Row(engine::Layer* popup, int z, engine::MenuItem* left, engine::MenuItem* right);
    void Build_Result_Popups();
    void Build_Info_Popup();
    void Build_Sell_Popup();
    void Build_Ok_Popup();

    // list
    float Row_Y(int r, float centre0) const;
    void Place_Item(int r, int k);
    void Layout_Rows(float centre0);
    // Rows whose centre lies on screen or within two rows of it, for row 0's centre at centre0.
    void Rows_Shown(float centre0, int& first, int& last) const;
    // The view of the card at (r, k), made if it has none yet.
    void Build_Card_View(int r, int k);
    void Refill_List();
    void Rebuild_List();
    void Show_Equipped_Marks();
    void Show_Count_Label();
    void Turn_Cards_Back();
    Char_Item_Info* Bag_Item(int row, int column);
    Char_Item_Info* Bag_Item_Of(int uid);
    void Release_Pressed(Char_Item_Info& item);

    // slots
    void Apply_Tap(int row, int column);
    void Open_Notice(int text);
    bool Take_Out(const engine::Point& p);
    Card_Rules::Slots Current_Slots() const;
    void Fill_Slot(Char_Item_Info& slot, int slotIndex, const Char_Item_Info& from);
    void Empty_Slot(Char_Item_Info& slot, int slotIndex);
    void Build_Slot_View(Char_Item_Info& slot, int slotIndex);
    void Show_Save_Button();
    void Hide_Inten_Buttons();
    void Hide_Combi_Buttons();
    int Filled_Combi_Slots() const;

    // actions and results
    void Start_Inten_Result();
    void Start_Combi_Reveal();
    void Combi_Reveal_Step(float dt);
    void Empty_Inten_Slots();
    void Empty_Combi_Slots();
    void Flash(engine::Sprite* flash);
    void Confirm_Inten(int mode);
    void Confirm_Combi(int mode);
    void Give_Input_Back();

    // popups
    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, void (Scene_CHAR_Buy::*end)());
    void Hide_Popup(engine::Layer* popup);
    // A popup (also while it shrinks or waits for its request) or a tutorial page is up.
    bool Modal_Open() const;
    void Open_Shop(int tab);

    // tutorials
    void Start_Tutorial(int tab);
    bool Turn_Tutorial_Page();

    // requests
    void Start_Request(int packetType);
    void Hand_Over(int packetType, int result);
    void Apply_Reply(int packetType, int result);
    void Leave_To(int scene);
};
