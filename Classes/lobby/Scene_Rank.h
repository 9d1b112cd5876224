#pragma once
// The lobby (scene 2): the player's header (level, experience, Money, Star,
// Choco and its clock, gift and action-point gauges), the friend ranking and
// the school ranking on two tabs, Choco gifts to friends with their
// cool-downs, the player info layers, the popups (offers, review, shortage,
// help, rank-down) and the buttons that lead to every other screen. Every
// entry runs the load chain: the friends web request every third entry, the
// rank-list request (19), the names of the second list, then the rows.
#include <pthread.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include "Cool_Down_Index.h"
#include "GAME_INFO_CHAR.h"
#include "Net_Owner.h"
#include "Rank_List_Codec.h"
#include "Rank_Row_List.h"
#include "Scene_Base.h"
#include "Util_GradeInfo_Delegate.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Engine_Fwd.h"
#include "engine/Rect.h"

class Menu_Ex;
class Net_Info_Rank;
class Net_Request;
class Scene_Util_Effect_Card;
class Util_Ani_Gage;
class Util_Attendance_Box;
class Util_Week_Rank_Box;

class Scene_Rank : public Scene_Base, public Util_Head_Delegate, public Util_Nickname_Delegate, public Util_GradeInfo_Delegate {
public:
    enum {
        PT_CS_RANK_LIST = 19,
        PT_CS_PRESENT_CHOCO_PERMISSION = 51,
        PT_CS_PRESENT_CHOCO = 53,
        PT_CS_PRESENT_CHOCO_REWARD = 55,
        PT_CS_OPTION_CHK = 73,
        PT_CS_REVIEW_REWARD = 77,
        PT_CS_RANDOM_SALE = 83,
        PT_CS_PROFILE = 85,
        PT_CS_SCHOOL_RANK = 97,
    };
    enum { TAB_FRIEND = 0, TAB_SCHOOL = 1 };
    // The alarm of a failed web reply names no packet.
    enum { PT_WEB = 0 };
    enum { WEB_NONE = 0, WEB_FRIENDS = 1, WEB_WORLD = 2 };
    // Banner actions that are not scene ids.
    enum {
        BANNER_DAILY_HELP = 100, BANNER_NOTICE = 200, BANNER_SHOP_JEWEL = 300, BANNER_SHOP_MONEY = 400,
        BANNER_SHOP_CHOCO = 500, BANNER_SECOND_TAB = 600, BANNER_SCHOOL = 700, BANNER_NONE = 10000
    };
    enum { GIFT_IDLE = 0, GIFT_SENT = 1, GIFT_REFUSED = 2 };

    static Scene_Rank* create();
    // A new engine scene holding a new lobby.
    static engine::Scene* scene();
    Scene_Rank();
    ~Scene_Rank() override;

    bool init() override;
    void onExit() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    void delegateHead(bool changed, const char* head) override;
    void delegateNickname(bool ok) override;
    void delegateGradeInfo() override;

    void initGrade();
    void Set_Tab(int tab);
    void Self_Run(bool run);
    // The input after a popup or box opened or closed: the topmost open box
    // takes it (school result, weekly box, attendance, rank-down), else the
    // popup opened last; the lobby gets it back only when no modal is open.
    void CHK_FOCUS();
    // Every modal open over the lobby: its popups and info layers (closing
    // ones too), the boxes, the head, nickname and grade editors, the card
    // effect. The lobby's input stays off while it is above 0.
    int Open_Modals() const;

    // ---- per frame
    void updateTime_Process(float dt);
    void Choco_Update(float dt);
    void updateTime_GradeRank(float dt);
    void updateTime_SchoolRank(float dt);
    void Set_Rank_List_Index(int start);
    void Set_School_Rank_List_Index(int start);

    // ---- web replies (GL thread)
    void onHttpRequestCompleted_School(engine::HttpClient* sender, engine::HttpResponse* response);
    void onHttpRequestCompleted_CHN(engine::HttpClient* sender, engine::HttpResponse* response);

    // ---- main menu
    void Callback_Start(engine::Ref* sender);
    void Callback_Choco_Present(engine::Ref* sender);
    void Callback_Notice(engine::Ref* sender);
    void Callback_Event(engine::Ref* sender);
    void Callback_Shop(engine::Ref* sender);
    void Callback_Bag(engine::Ref* sender);
    void Callback_Profile(engine::Ref* sender);
    void Callback_Post(engine::Ref* sender);
    void Callback_Friend(engine::Ref* sender);
    // Opens the school picker; no button is bound to it (schools are joined from the school ranking).
    void Callback_Admission(engine::Ref* sender);
    void Callback_Setting(engine::Ref* sender);
    void Callback_Star_Charge(engine::Ref* sender);
    void Callback_Money_Charge(engine::Ref* sender);
    void Callback_Choco_Charge(engine::Ref* sender);
    void Callback_Action_Point(engine::Ref* sender);
    void Callback_Week_Rank(engine::Ref* sender);
    void Callback_First(engine::Ref* sender);
    void Callback_First_x(engine::Ref* sender);
    void Callback_First_x_End();
    void Callback_First_Charge(engine::Ref* sender);

    // ---- gifts
    void Callback_List_Choco(engine::Ref* sender);
    void Callback_List_Choco_Set(engine::Ref* sender);
    void Callback_Choco_CHK_Yes(engine::Ref* sender);
    void Callback_Choco_CHK_Yes_End();
    void Callback_Choco_CHK_No(engine::Ref* sender);
    void Callback_Choco_CHK_No_End();
    void Callback_Choco_Present_Yes(engine::Ref* sender);
    void Callback_Choco_Present_Yes_End();
    void Callback_Choco_Present_No(engine::Ref* sender);
    void Callback_Choco_Present_No_End();
    void Callback_Choco_Present_Result_Yes(engine::Ref* sender);
    void Callback_Choco_Present_Result_Yes_End();
    void Callback_Present_Choco_Close(engine::Ref* sender);
    void Callback_Present_Choco_Close_end();
    void Callback_Shortage_Yes(engine::Ref* sender);
    void Callback_Shortage_Yes_End();

    // ---- popups
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();
    void Callback_Review_Write_Yes(engine::Ref* sender);
    void Callback_Review_Write_Yes_End();
    void Callback_Review_Write_No(engine::Ref* sender);
    void Callback_Review_Write_No_End();
    void Callback_Review_Reward_Close(engine::Ref* sender);
    void Callback_Review_Reward_Close_end();
    void Callback_Random_Sale_Yes(engine::Ref* sender);
    void Callback_Random_Sale_Yes_End();
    void Callback_Random_Sale_No(engine::Ref* sender);
    void Callback_Random_Sale_No_End();
    void Callback_Random_Sale_Ok(engine::Ref* sender);
    void Callback_Random_Sale_Ok_end();
    void Callback_Attendance_Close(engine::Ref* sender);
    void Callback_Week_Rank_Close(engine::Ref* sender);
    void Callback_Week_Rank_Close_end();
    void Callback_School_Week_Rank_Close(engine::Ref* sender);
    void Callback_School_Week_Rank_Close_end();
    void Callback_Exit_Yes(engine::Ref* sender);
    void Callback_Exit_No(engine::Ref* sender);
    void Callback_Exit_End();
    void Callback_Notice_Yes(engine::Ref* sender);
    void Callback_Notice_Yes_End();
    void Callback_Rank_Down(engine::Ref* sender);
    void Callback_Rank_Down_End();
    void Callback_GO_Rank_UP_Ani_End();
    void Selt_Run_Rank_Down(bool run);
    void On_Box_Shop_Jewel();
    void On_School_Week_Rank();

    // ---- info layers
    void Callback_My_Info_Layer_Close(engine::Ref* sender);
    void Callback_My_Info_Layer_Close_End();
    void Callback_My_Info_Layer_Show_End();
    void Callback_My_Info_Layer_Score(engine::Ref* sender);
    void Callback_My_Info_Layer_School(engine::Ref* sender);
    void Callback_Player_Info_Layer_Close(engine::Ref* sender);
    void Callback_Player_Info_Layer_Close_End();
    void Callback_Player_Info_Layer_Show_End();
    void Callback_Player_Info_Layer_Score(engine::Ref* sender);
    void Callback_Player_Info_Layer_School(engine::Ref* sender);
    void Callback_Player_Info_Layer_Present(engine::Ref* sender);
    void Callback_Player_Info_Layer_Present_End();
    void Callback_Jewel_Present_Yes(engine::Ref* sender);
    void Callback_Jewel_Present_Yes_End();
    void Callback_Jewel_Present_No(engine::Ref* sender);
    void Callback_Jewel_Present_No_End();
    void Callback_Jewel_Want_Yes(engine::Ref* sender);
    void Callback_Jewel_Want_No(engine::Ref* sender);
    void Callback_Jewel_Want_End();

    // ---- requests: outcome as Net_Request::Run
    int NET_RANK_LIST();
    int NET_SCHOOL_RANK_LIST();
    int NET_OPTION_CHK();
    int NET_CHOCO_PRESENT();
    int NET_CHOCO_PRESENT_REWARD();
    int NET_CHOCO_CHK();
    int NET_REVIEW_REWARD();
    int NET_RANDOM_SALE();
    int NET_PROFILE();
    static void* do_Socket_Scene_Rank(void* arg);
    static void* do_Socket_School_Rank(void* arg);
    static void* do_Socket_Option_CHK(void* arg);
    static void* do_Socket_Choco_Present(void* arg);
    static void* do_Socket_Choco_Present_Reward(void* arg);
    static void* do_Socket_Choco_CHK(void* arg);
    static void* do_Socket_Review_Reward(void* arg);
    static void* do_Socket_Random_Sale(void* arg);
    static void* do_Socket_Profile(void* arg);

    bool Request_Running() const { return m_Net.Busy(); }

    // ---- state (read by tests; written as the comments say)
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    unsigned int m_Last_Frame_Ms = 0;
    float m_fFrame_Dt = 0.f;
    int m_Selected_Row = -1;
    int m_My_Row = -1;
    int m_bInput_Blocked = 0;
    float m_fTouch_Down_Y = -1000.f;
    int m_bDrag = 0;
    float m_fDrag_Offset = 0.f;
    int m_Tab = TAB_FRIEND;
    int m_Rank_List_Count_Max = 0;    // friend entries when reply 19 came, then the friend row count
    int m_School_List_Count_Max = 0;
    int m_Friend_Entries = 0;         // friend-list entries the rows were built from
    int m_Rank_Down_Index = 0;
    bool m_bSchool_Rows_Usable = false;
    bool m_bSchool_Rows_Built = false;
    Rank_Row_List m_Friend_Rows;
    Rank_Row_List m_School_Rows;
    // The entries the rows come from; per row, the entry (-1: built at once,
    // or none) and the rank of a row whose nodes wait until it comes on screen.
    struct Row_Source {
        int entry = -1;
        int rank = 0;
    };
    std::vector<Net_Info_Rank> m_Friend_Copies;
    std::vector<Net_Info_Rank> m_School_Copies;
    std::vector<Row_Source> m_Friend_Source;
    std::vector<Row_Source> m_School_Source;

    // Raised by request threads and web replies (data first), cleared by the per-frame process.
    std::atomic<int> m_Rank_List_Network{0};
    std::atomic<int> m_School_List_Network{0};
    std::atomic<int> m_bWorld_Names{0};
    std::atomic<int> m_Gift_Result{GIFT_IDLE};
    std::atomic<int> m_bOption_Ready{0};
    std::atomic<int> m_bReward_Ready{0};
    std::atomic<int> m_bReview_Reward_Ready{0};
    std::atomic<int> m_bOffer_Result_Ready{0};
    std::atomic<int> m_bSale_Shortage{0};
    std::atomic<int> m_bProfile_Ready{0};
    std::atomic<int> m_bWeek_Box_Data{0};
    std::atomic<int> m_bSchool_Week_Ready{0};
    // Packet type of a request that ended without a popup: its input comes back in the next frame (0 none).
    std::atomic<int> m_Net_Input_Back{0};
    std::atomic<int> m_bSwitch_Refused{0};

    // Written by the request threads before their flags.
    int m_Receiver_Gifts = 0;
    int m_Receiver_Messages = 0;
    int m_bSent_Without_Message = 0;
    int m_Reward_CHAR_ID = -1;
    int m_bEffect_Running = 0;
    int m_Profile_CHAR_ID[2] = {-1, -1};
    unsigned char m_Profile_CHAR_Lv[2] = {0, 0};
    int m_Profile_School = 0;
    std::vector<Rank_List_Reply::Week_Row> m_Week_Rows;
    int m_Week_Prize = 0;
    int m_bWeek_Box_Shown = 0;
    int m_School_Place = 0;
    int m_School_Week_First = 0;
    int m_School_Week_Value[2] = {0, 0};
    int m_bSchool_Popup_Shown = 0;
    // What a gift, a profile or a jewel gift is about: the row's ids, taken when it starts.
    int m_Target_Play_Index = -1;
    // The receiver of the Choco gift under way until its request 53 starts (-1 none).
    int m_Gift_Receiver = -1;
    int m_Target_Group_Index = 0;
    std::string m_Target_Open_ID;
    std::string m_Own_Nickname;
    int m_Accept_Switch = 0;   // the switch value packet 51 sends
    int m_Review_Check = 0;
    int m_Offer_Check = 0;
    int m_Lists_Ready = 0;
    int m_Post_Arm = 0;
    float m_fPost_Timer = 0.f;
    int m_Web_Failed = WEB_NONE;

    // ---- nodes (children of the lobby)
    engine::Sprite* m_pTab_Sprite[2] = {};
    engine::Layer* m_pRank_Layer[2] = {};
    engine::Sprite* m_pGrade_Sprite = nullptr;
    engine::DigitLabel* m_pGrade_Label = nullptr;
    engine::Sprite* m_pExp_Bar = nullptr;
    engine::DigitLabel* m_pLv_Label = nullptr;
    engine::DigitLabel* m_pExp_Label = nullptr;
    engine::DigitLabel* m_pMoney_Label = nullptr;
    engine::DigitLabel* m_pStar_Label = nullptr;
    engine::Sprite* m_pChoco_Time_Bg = nullptr;
    engine::Label* m_pChoco_Time_Label = nullptr;
    engine::Label* m_pChoco_Label = nullptr;
    Menu_Ex* m_pMain_Menu = nullptr;
    engine::MenuItem* m_pStart_Button = nullptr;
    engine::MenuItem* m_pGift_Button = nullptr;
    engine::MenuItem* m_pEvent_Button = nullptr;
    engine::MenuItem* m_pFriend_Button = nullptr;
    engine::MenuItem* m_pAction_Button = nullptr;
    engine::MenuItem* m_pFirst_Button[2] = {};
    engine::Label* m_pGift_Gage_Label = nullptr;
    Util_Ani_Gage* m_pGift_Gage = nullptr;
    engine::DigitLabel* m_pGift_Count = nullptr;
    engine::Label* m_pAction_Gage_Label = nullptr;
    Util_Ani_Gage* m_pAction_Gage = nullptr;
    engine::DigitLabel* m_pAction_Count = nullptr;
    engine::Sprite* m_pNew_Post = nullptr;
    engine::Label* m_pWeek_Time_Label = nullptr;
    engine::ColorLayer* m_pDim = nullptr;
    engine::ColorLayer* m_pDim_2 = nullptr;
    engine::Layer* m_pRank_Down = nullptr;
    Menu_Ex* m_pRank_Down_Menu = nullptr;
    engine::Layer* m_pRank_Down_Me = nullptr;
    engine::Layer* m_pRank_Down_Other = nullptr;
    Scene_Util_Effect_Card* m_pEffect_Card = nullptr;
    engine::Layer* m_pFirst_Popup = nullptr;   // built hidden when the offer is in the menu
    Util_Week_Rank_Box* m_pWeek_Box = nullptr;       // retained by the lobby; a child once filled
    Util_Attendance_Box* m_pAttendance_Box = nullptr;

    // Popups, built hidden.
    enum Popup {
        POP_CHOCO_CHK, POP_CHOCO_PRESENT, POP_CHOCO_RESULT, POP_JEWEL_PRESENT, POP_JEWEL_WANT, POP_SHORTAGE,
        POP_WEEK_REWARD, POP_SCHOOL_WEEK, POP_PRESENT_HELP, POP_DAILY_HELP, POP_REVIEW, POP_REVIEW_REWARD,
        POP_SALE, POP_SALE_RESULT, POP_JEWEL, POP_EXIT, POP_NOTICE, POP_COUNT
    };
    engine::Layer* m_pPopup[POP_COUNT] = {};
    engine::Label* m_pPopup_Label[POP_COUNT] = {};
    engine::MenuItem* m_pPopup_Button[POP_COUNT][2] = {};
    engine::Sprite* m_pSale_Picture = nullptr;
    engine::DigitLabel* m_pSchool_Place_Label = nullptr;
    engine::Label* m_pSchool_First_Label = nullptr;
    engine::Label* m_pSchool_Value_Label[2] = {};

    // The two info layers: 0 the own, 1 the other player's.
    enum { INFO_MY = 0, INFO_PLAYER = 1 };
    struct Info_Layer {
        engine::Layer* m_pLayer = nullptr;
        engine::Sprite* m_pHead = nullptr;
        engine::Label* m_pName = nullptr;
        engine::Label* m_pScore = nullptr;
        engine::Label* m_pSchool = nullptr;
        engine::MenuItem* m_pSchool_Button = nullptr;
        engine::MenuItem* m_pScore_Button = nullptr;
        engine::MenuItem* m_pClose_Button = nullptr;
        engine::MenuItem* m_pPresent_Button = nullptr;
    };
    Info_Layer m_Info[2];
    engine::Layer*& m_My_Info_Layer = m_Info[INFO_MY].m_pLayer;
    GAME_INFO_CHAR m_Player_CHAR[3];
    GAME_INFO_CHAR m_My_CHAR[3];

private:
    // ---- init
    void Build_Header();
    void Build_Main_Menu();
    void Build_Marks();
    void Build_Choco_Display();
    void Build_Popups_Gift();
    void Build_Info_Layer(int which);
    void Build_Popups_Rest();
    void Build_School_Week_Popup();
    void Build_First_Popup();
    void Compute_School_List();

    // ---- popups
    engine::Layer* Make_Popup(int popup, const char* panel, int z);
    engine::Label* Popup_Text(int popup, const char* text, float x, float y, float size = 24.f);
    // The popup's buttons of the common sheet side by side, `padding` points
    // apart, about (0.5, 0.355) of the screen; the first two are kept in
    // m_pPopup_Button.
    struct Popup_Button {
        engine::Rect cell;
        void (Scene_Rank::*callback)(engine::Ref*);
    };
    void Popup_Row(int popup, std::initializer_list<Popup_Button> buttons, float padding);
    // Every popup of the lobby opens, closes and hides through these (the
    // kit's rule: no button of a closing popup takes a touch); the open ones
    // are stacked, last opened on top, for the focus rule.
    void Open_Popup(engine::Node* popup);
    void Show_Modal(engine::Node* dimmer, engine::Node* popup);
    void Close_Popup(engine::Node* popup, void (Scene_Rank::*end)(), bool click = true);
    // Hidden at once; its dimmer stays while another popup it dims is open.
    void Hide_Popup(engine::Node* popup);
    engine::Node* Dimmer_Of(const engine::Node* popup) const;
    bool Closing(const engine::Node* popup) const;
    void Show_Gift_Result(int text);

    // ---- rows
    // A row's record from its entry (every row at once), then its nodes: the
    // first row, the player's own and the banner at once, the others as they
    // come on screen.
    void Fill_Row(Game_Info_Rank& row, const Net_Info_Rank& e, bool friendRow);
    void Build_Row(Game_Info_Rank& row, const Net_Info_Rank& e, int i, int rank, bool friendRow, bool own);
    void Build_Waiting_Row(bool friendRow, int i);
    void Build_Banner_Row(Game_Info_Rank& row, int i);
    void Build_Filler_Row(Game_Info_Rank& row, int i, engine::Layer* layer);
    void Build_Accept_Switch(Game_Info_Rank& row);
    void Build_Rank_Down_Popup(int places);
    void Rank_Down_Group(engine::Layer* group, int entry, int rank, float y, float rowY, float nameY, float scoreY, float rankY, float bandY);
    void Gift_Refresh();
    void Action_Refresh();
    void Cool_Down_Display();
    void Header_Star();
    bool Sale_Offered() const;
    Rank_Row_List& Rows_Of_Tab();

    // ---- taps
    void Banner_Action(int code);
    void Open_My_Info(int row);
    void Open_Player_Info(int row);
    void Fill_Info_Texts(Info_Layer& layer, const Game_Info_Rank& row);
    void Show_Info_Layer(int which);
    void Leave_For(engine::Node* next);
    void Leave_To(int scene);

    // ---- requests
    bool Start(void* (*fn)(void*), const char* name);
    bool Start_Gift();
    void Start_Rank_Chain();
    void Send_Rank_Friends();
    void Send_Rank_World();
    void Send_Share();
    void Web_Failed(int which, bool transport);
    void Spinner(bool on);

    // The open popups, bottom to top, and those among them that are closing.
    std::vector<engine::Node*> m_Popup_Stack;
    std::vector<engine::Node*> m_Closing;
    Cool_Down_Index m_Cool_Downs;
    pthread_t m_Thread{};
    Net_Owner m_Net;
};

// Written 1 by the lobby before it opens the shop or the mailbox.
extern int g_Scene_Back_ID;
