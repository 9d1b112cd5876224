#pragma once
// The school ranking (scene 16): one school's name, place in its region,
// score and students, ranked, with each student's info layer and cards. On
// the player's own school the rows carry Choco gifts to schoolmates (with
// their cool-downs) and the player's gift switch, and the invite box asks
// messenger friends to the school; on any other school the player joins or
// changes school. The school is g_wScene_Student_Rank_School_ID; the close
// button always leads to the lobby's world tab.
#include <pthread.h>

#include <atomic>
#include <vector>

#include "Cool_Down_Index.h"
#include "GAME_INFO_CHAR.h"
#include "Net_Info_Rank.h"
#include "NET_INFO_MGR.h"
#include "Net_Owner.h"
#include "Row_Window.h"
#include "Scene_Base.h"
#include "School_Requests.h"
#include "engine/Engine_Fwd.h"

class Game_Info_Rank;
class Menu_Ex;
class Util_School_Invite_Box;

class Scene_Student_Rank : public Scene_Base {
public:
    enum {
        PT_CS_PRESENT_CHOCO_PERMISSION = School_Requests::PT_CS_PRESENT_CHOCO_PERMISSION,
        PT_CS_PRESENT_CHOCO = School_Requests::PT_CS_PRESENT_CHOCO,
        PT_CS_OPTION_CHK = School_Requests::PT_CS_OPTION_CHK,
        PT_CS_PROFILE = School_Requests::PT_CS_PROFILE,
        PT_CS_SCHOOL_ADMISSION = School_Requests::PT_CS_SCHOOL_ADMISSION,
        PT_CS_STUDENT_RANK = 99,
    };
    enum { LEAVE_STAY = 0, LEAVE_NOW = 1, LEAVE_GOING = 10 };
    enum { GIFT_NONE = 0, GIFT_SENT = 1, GIFT_REFUSED = 2 };
    enum Popup {
        POP_ADMISSION,      // join or change: confirmation
        POP_PRICE,          // the change price
        POP_JEWEL,          // too few jewels: to the shop
        POP_CHOCO_SET,      // the gift switch
        POP_CHOCO_PRESENT,  // gift confirmation
        POP_CHOCO_RESULT,   // gift outcome
        POP_JEWEL_PRESENT,  // jewel gift to a schoolmate
        POP_COUNT
    };
    enum Info_Layer { LAYER_PLAYER = 0, LAYER_MY = 1, LAYER_COUNT = 2 };
    enum { CARD_COUNT = 3, VISIBLE_ROWS = 5, PLAIN_RANK_INDEX = 99 };
    static constexpr float ROW_HEIGHT = 80.f;       // design points
    static constexpr float BAND_LOW = 0.255f;       // the list band, of the screen height
    static constexpr float BAND_HIGH = 0.74f;
    static constexpr float GIFT_BAND_LOW = 0.275f;  // where gift buttons work
    static constexpr float GIFT_BAND_HIGH = 0.72f;
    static constexpr float TAP_SLOP = 10.f;         // points a tap may move

    static Scene_Student_Rank* create();
    Scene_Student_Rank();
    ~Scene_Student_Rank() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    // The back and menu keys do nothing here.
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void updateTime_Process(float dt);
    // The close/invite menu and the rows' gift menus; on only while no popup,
    // info layer or invite box is open.
    void Self_Run(bool active);
    void Set_Rank_List_Index(int index);

    // ---- header and leaving
    void Callback_Close(engine::Ref* sender);
    // ---- admission and change
    void Callback_Change_School(engine::Ref* sender);
    void Callback_Change_School_Yes(engine::Ref* sender);
    void Callback_Change_School_Yes_End();
    void Callback_Change_School_No(engine::Ref* sender);
    void Callback_Change_School_Price_Yes(engine::Ref* sender);
    void Callback_Change_School_Price_Yes_End();
    void Callback_Change_School_Price_No(engine::Ref* sender);
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void On_Box_Shop_Jewel();
    // ---- invite box
    void Callback_Invite(engine::Ref* sender);
    // ---- gifts
    void Callback_List_Choco_Set(engine::Ref* sender);
    void Callback_Choco_CHK_Yes(engine::Ref* sender);
    void Callback_Choco_CHK_No(engine::Ref* sender);
    void Callback_List_Choco(engine::Ref* sender);
    void Callback_Choco_Present_Yes(engine::Ref* sender);
    void Callback_Choco_Present_No(engine::Ref* sender);
    void Callback_Choco_Present_Result_Yes(engine::Ref* sender);
    // ---- info layers
    void Callback_My_Info_Layer_Close(engine::Ref* sender);
    void Callback_My_Info_Layer_Score(engine::Ref* sender);
    void Callback_Player_Info_Layer_Close(engine::Ref* sender);
    void Callback_Player_Info_Layer_Score(engine::Ref* sender);
    void Callback_Player_Info_Layer_Present(engine::Ref* sender);
    void Callback_Jewel_Present_Yes(engine::Ref* sender);
    void Callback_Jewel_Present_Yes_End();
    void Callback_Jewel_Present_No(engine::Ref* sender);
    void Callback_Info_Layer_Show_End();
    // The end of a popup's closing: popup and dim layer hidden, input back.
    void Callback_Popup_Closed_End(engine::Node* popup);

    // Request threads; outcomes as Net_Request::Run.
    int NET_STUDENT_RANK_LIST();
    int NET_PROFILE();
    int NET_CHOCO_CHK();
    int NET_OPTION_CHK();
    int NET_CHOCO_PRESENT();
    int NET_SCHOOL_ADMISSION();
    static void* do_Socket_Student_Rank(void* arg);
    static void* do_Socket_Student_Profile(void* arg);
    static void* do_Socket_Student_Choco_CHK(void* arg);
    static void* do_Socket_Student_Option_CHK(void* arg);
    static void* do_Socket_Student_Choco_Present(void* arg);
    static void* do_Socket_School_Change(void* arg);

    // The screen's requests run against this owner (the invite box's too).
    Net_Owner& Net() { return m_Net; }

    // ---- read by tests and the headless tour
    unsigned short School_ID() const { return m_wSchool_ID; }
    bool Own_School() const { return m_bOwn_School; }
    bool Inactive() const { return m_nInactive != 0; }
    int Leave_State() const { return m_nLeave; }
    int Row_Count() const { return m_nRow_Count; }
    int Student_Count() const { return m_nReal_Count; }
    const Game_Info_Rank& Row(int i) const;
    // The gift cool-down label of a row (own school), or null.
    engine::DigitLabel* Countdown(int i) const;
    int Selected_Row() const { return m_nSelected_Row; }
    int School_Score() const { return m_nSchool_Score; }
    int Schools_Ahead() const { return m_nSchools_Ahead; }
    int Student_Total() const { return m_nStudent_Total; }
    float Scroll_Min() const { return m_fScroll_Min; }
    float Scroll_Max() const { return m_fScroll_Max; }
    bool Request_Running() const { return m_Net.Busy(); }
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::MenuItem* Invite_Button() const { return m_pInvite; }
    engine::MenuItem* Admission_Button() const { return m_pAdmission; }
    Menu_Ex* Main_Menu() const { return m_pMain_Menu; }
    engine::DigitLabel* Score_Label() const { return m_pScore_Label; }
    engine::Label* Region_Label() const { return m_pRegion_Label; }
    engine::Label* Total_Label() const { return m_pTotal_Label; }
    engine::Label* Name_Label() const { return m_pName_Label; }
    engine::Label* Place_Label() const { return m_pPlace_Label; }
    engine::ColorLayer* Dim_Layer() const { return m_pDim; }
    engine::Layer* Popup_Layer(int popup) const { return popup >= 0 && popup < POP_COUNT ? m_pPopup[popup] : nullptr; }
    engine::Label* Popup_Label(int popup) const { return popup >= 0 && popup < POP_COUNT ? m_pPopup_Label[popup] : nullptr; }
    // Buttons of a popup: 0 Yes (or OK), 1 No.
    engine::MenuItem* Popup_Button(int popup, int button) const;
    engine::Layer* Info_Layer_Of(int layer) const { return layer >= 0 && layer < LAYER_COUNT ? m_pInfo[layer].layer : nullptr; }
    engine::Label* Info_Name(int layer) const { return layer >= 0 && layer < LAYER_COUNT ? m_pInfo[layer].name : nullptr; }
    engine::Label* Info_Score(int layer) const { return layer >= 0 && layer < LAYER_COUNT ? m_pInfo[layer].score : nullptr; }
    engine::Sprite* Info_Head(int layer) const { return layer >= 0 && layer < LAYER_COUNT ? m_pInfo[layer].head : nullptr; }
    // 0 close, 1 score, 2 jewel gift (schoolmate's layer only).
    engine::MenuItem* Info_Button(int layer, int button) const;
    engine::Sprite* Gift_Bubble() const { return m_pGift_Bubble; }
    const GAME_INFO_CHAR& Info_Card(int layer, int i) const { return m_Info_Card[layer][i]; }
    Util_School_Invite_Box* Invite_Box() const { return m_pInvite_Box; }
    bool Invite_Box_Open() const { return m_nInvite_Box_Open != 0; }
    // The row a gift is under way for (-1 none).
    int Gift_Row() const { return m_nGift_Row; }

private:
    // ---- init
    void Build_Header();
    void Build_Main_Menu();
    void Build_Popups();
    void Build_Popup(int popup, int text);
    void Build_Admission_Popups();
    void Build_Info_Layer(int layer);
    // ---- list
    void Build_List();
    void Clear_Rows(bool detach = true);
    // A row's record from its entry; its nodes (placed for the first row's
    // centre at top) when it first comes on screen.
    void Fill_Row(int i, const Net_Info_Rank& s);
    void Build_Row(int i, float top);
    void Build_Head(int i, const Net_Info_Rank& s);
    void Build_Gift_Menu(int i);
    void Set_Choco_Switch_Item(int i);
    void Place_Rows(float top);
    void Place_Row(int i, float top);
    // The rows on screen (or within two rows of it) for the first row's centre at top.
    void Rows_Shown(float top, int& first, int& last) const;
    // The gift menus take touches as the screen does: those on screen at once, the others as they come on.
    void Touch_Rows();
    void Touch_Row(int i);
    void Gift_Menus_By_Band();
    void Gift_Menu_By_Band(int i);
    void Update_Header();
    void Update_Countdowns();
    // The row index of a gift item, a row with a student; -1 otherwise.
    int Row_Of(engine::Ref* sender) const;
    // Row i holds a student and its nodes stand.
    bool Has_Student(int i) const;
    // ---- popups
    // A popup, an info layer or the invite box covers the screen.
    bool Modal_Open() const;
    void Open_Popup(engine::Layer* popup);
    // Scales popup to 0, then runs end (none: popup and dim hidden, input back).
    void Close_Popup(engine::Layer* popup, void (Scene_Student_Rank::*end)(), bool click = true);
    void Hide_Popup(engine::Layer* popup);
    void Open_Layer(engine::Layer* layer);
    void Show_Choco_Result(int text);
    // ---- info layers
    void Open_My_Info();
    void Fill_Info(int layer, const Game_Info_Rank& row);
    void Open_Player_Info();
    void Flip_Cards(const engine::Point& p);
    // ---- gifts
    void Update_Gift_Flags();
    void Give_Up_Gift(const char* why);
    // ---- requests
    // Input away and fn on its thread; false (input back) when not started.
    bool Start(void* (*fn)(void*), const char* name);
    void Start_Student_Rank();
    void Start_Choco_Present();
    void Start_Admission();
    void Leave_For(engine::Node* next);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    unsigned short m_wSchool_ID = 0;
    bool m_bOwn_School = false;
    int m_nInactive = 0;
    bool m_bInput_Owed = false;  // Self_Run(true) came while a modal was open
    int m_nLeave = LEAVE_STAY;

    // ---- header
    engine::DigitLabel* m_pScore_Label = nullptr;
    engine::Label* m_pRegion_Label = nullptr;
    engine::Label* m_pTotal_Label = nullptr;
    engine::Label* m_pName_Label = nullptr;
    engine::Label* m_pPlace_Label = nullptr;
    Menu_Ex* m_pMain_Menu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::MenuItem* m_pInvite = nullptr;
    engine::MenuItem* m_pAdmission = nullptr;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPopup[POP_COUNT] = {};
    engine::Label* m_pPopup_Label[POP_COUNT] = {};
    engine::MenuItem* m_pPopup_Button[POP_COUNT][2] = {};

    // ---- request 99: written by its thread before the flag
    std::vector<unsigned short> m_Region;
    std::vector<Net_Info_Rank> m_Received;
    bool m_bRank_Shown = true;
    int m_nSchool_Score = 0;
    int m_nSchools_Ahead = 0;
    int m_nStudent_Total = 0;
    std::atomic<int> m_nList_Ready{0};

    // ---- the list
    NET_INFO_MGR m_Students;
    Game_Info_Rank* m_pRows = nullptr;
    std::vector<const Net_Info_Rank*> m_Entry;  // per row with a student: its entry of m_Students
    std::vector<engine::DigitLabel*> m_Countdown;  // per row, own school only
    // A row's nodes are built when it first comes on screen. A move places
    // the rows on screen and those it takes off; the gift band and the input
    // switch reach those and the ones they reached last.
    float m_fRows_Top = 0.f;  // the first row's centre as the rows stand
    Row_Window m_Placed;
    Row_Window m_Judged;
    Row_Window m_Touched;
    Cool_Down_Index m_Cool_Downs;
    int m_nRow_Count = 0;
    int m_nReal_Count = 0;
    bool m_bList_Grabbed = false;
    float m_fGrab_Offset = 0.f;
    float m_fScroll_Min = 0.f;
    float m_fScroll_Max = 0.f;
    float m_fTouch_Down = -1000.f;
    int m_nSelected_Row = -1;

    // ---- info layers
    struct Info_Parts {
        engine::Layer* layer = nullptr;
        engine::Sprite* head = nullptr;
        engine::Label* name = nullptr;
        engine::Label* score = nullptr;
        engine::MenuItem* button[3] = {};
    };
    Info_Parts m_pInfo[LAYER_COUNT];
    GAME_INFO_CHAR m_Info_Card[LAYER_COUNT][CARD_COUNT];
    engine::Sprite* m_pGift_Bubble = nullptr;
    int m_nProfile_Row = -1;  // the row request 85 was sent for
    School_Requests::Target m_Profile_Target;
    School_Requests::Profile_Reply m_Profile;
    std::atomic<int> m_nProfile_Ready{0};

    // ---- gifts: the row a gift was started for, its receiver, its stage
    int m_nGift_Row = -1;
    School_Requests::Target m_Gift_Target;
    bool m_bGift_Wait_Post = false;  // accepted: waiting for the go-ahead of the gift post
    School_Requests::Option_Reply m_Option;
    std::atomic<int> m_nOption_Ready{0};
    std::atomic<int> m_nGift_Outcome{GIFT_NONE};
    int m_nSent_Without_Post = 0;
    char m_Gift_Nickname[64] = "";
    int m_nChoco_Switch_Sent = 1;
    // A request ended without a popup of its own: its packet type; the update gives the input back.
    std::atomic<int> m_nInput_Back{0};

    // ---- admission
    School_Requests::Admission m_Admission;
    std::atomic<int> m_nAdmitted{0};
    int m_nChange_Price = 0;  // the price the screen was built with

    // ---- invite box
    Util_School_Invite_Box* m_pInvite_Box = nullptr;
    int m_nInvite_Box_Open = 0;

    pthread_t m_Thread{};
    Net_Owner m_Net;
};
