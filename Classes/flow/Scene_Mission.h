#pragma once
// The mission board (scene 15): the player's current missions, a stamp on each
// completed one (newly completed ones are stamped with an animation that adds
// their points), the points gauge and the mission lottery (request 93), with
// the standard draw and the lucky draw that costs jewels and doubles the coins.
// An open mission's play button leads to the pre-game screen of its game.
#include <pthread.h>

#include <atomic>

#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
class Util_Ani_Gage;
class Util_Effect_Jewel_Box;

// One row of the board.
struct MISSION_ROW {
    short s_ID;
    engine::Sprite* s_pRow;
    engine::Label* s_pText;
    engine::Sprite* s_pStamp;  // null while the mission is open
    Menu_Ex* s_pMenu;          // the play button's menu; null once completed
};

class Scene_Mission : public Scene_Base {
public:
    enum { PT_CS_MISSION_PICK = 93 };
    enum { PICK_STANDARD = 0, PICK_LUCKY = 1 };

    static Scene_Mission* create();
    Scene_Mission();
    ~Scene_Mission() override;
    bool init() override;

    void updateTime_Process(float dt);

    void Self_Run(bool on);
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Callback_Close(engine::Ref* sender);
    void Callback_Stand(engine::Ref* sender);
    void Callback_Luck(engine::Ref* sender);
    void Callback_List_Just(engine::Ref* sender);
    void Callback_Pick_Close(engine::Ref* sender);
    void Callback_Pick_Close_End();
    void Callback_Pick_Luck(engine::Ref* sender);
    void Callback_Pick_Luck_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();
    void Callback_Mission_Point_Close(engine::Ref* sender);
    void Callback_Mission_Point_Close_End();
    void Callback_Point_Mark_End(engine::Node* stamp);
    void Callback_Point_Move_End(engine::Node* point);
    void On_Box_Shop_Jewel();

    // Request thread: the lottery draw of m_Pick_Kind; outcome as Net_Request::Run.
    int NET_MISSION_PICK();
    static void* do_Socket_Mission_Pick(void* arg);

    // ---- read by tests
    int Row_Count() const { return m_Row_Count; }
    const MISSION_ROW& Row(int i) const { return m_pRow[i]; }
    Menu_Ex* Main_Menu() const { return m_pMain_Menu; }
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::MenuItem* Stand_Button() const { return m_pStand; }
    engine::MenuItem* Luck_Button() const { return m_pLuck; }
    engine::MenuItem* Pick_Luck_Button() const { return m_pPick_Luck; }
    engine::MenuItem* Pick_Close_Button() const { return m_pPick_Close; }
    engine::MenuItem* Jewel_Yes_Button() const { return m_pJewel_Yes; }
    engine::MenuItem* Jewel_No_Button() const { return m_pJewel_No; }
    engine::MenuItem* Help_Close_Button() const { return m_pHelp_Close; }
    engine::Label* Time_Label() const { return m_pTime_Label; }
    engine::Label* Point_Label() const { return m_pPoint_Label; }
    Util_Ani_Gage* Point_Gage() const { return m_pPoint_Gage; }
    engine::DigitLabel* Pick_Count_Label() const { return m_pPick_Count_Label; }
    engine::ColorLayer* Dim_Layer() const { return m_pDim_Layer; }
    engine::Layer* Pick_Popup() const { return m_pPick_Popup; }
    engine::Layer* Jewel_Popup() const { return m_pJewel_Popup; }
    engine::Layer* Help_Popup() const { return m_pHelp_Popup; }
    Util_Effect_Jewel_Box* Reward_Box() const { return m_pReward_Box; }
    int Stamp_Running() const { return m_Stamp_Running; }
    int Pick_Kind() const { return m_Pick_Kind; }
    bool Request_Running() const { return m_Net.Busy(); }

private:
    void Build_Row(int i);
    void Build_Main_Menu();
    void Build_Pick_Popup();
    void Build_Jewel_Popup();
    void Build_Help_Popup();
    // Points label, gauge and draw-count label from the record's points.
    void Show_Points();
    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, void (Scene_Mission::*end)());
    void Hide_Popup(engine::Layer* popup);
    // A popup (also while it shrinks) or the reward box is up.
    bool Modal_Open() const;
    // Input off and the lottery request on its thread, for m_Pick_Kind.
    void Start_Pick();
    void Leave_For(engine::Node* next);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;

    MISSION_ROW* m_pRow = nullptr;
    int m_Row_Count = 0;

    Menu_Ex* m_pMain_Menu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::MenuItem* m_pStand = nullptr;
    engine::MenuItem* m_pLuck = nullptr;
    engine::Label* m_pTime_Label = nullptr;
    engine::Label* m_pPoint_Label = nullptr;
    Util_Ani_Gage* m_pPoint_Gage = nullptr;
    engine::DigitLabel* m_pPick_Count_Label = nullptr;

    engine::ColorLayer* m_pDim_Layer = nullptr;
    engine::Layer* m_pPick_Popup = nullptr;
    engine::MenuItem* m_pPick_Close = nullptr;
    engine::MenuItem* m_pPick_Luck = nullptr;
    engine::Layer* m_pJewel_Popup = nullptr;
    engine::MenuItem* m_pJewel_Yes = nullptr;
    engine::MenuItem* m_pJewel_No = nullptr;
    engine::Layer* m_pHelp_Popup = nullptr;
    engine::MenuItem* m_pHelp_Close = nullptr;
    Util_Effect_Jewel_Box* m_pReward_Box = nullptr;

    int m_Pick_Kind = PICK_STANDARD;
    // Written by the request thread (before the flag that announces them).
    std::atomic<int> m_bPick_Result{0};
    std::atomic<int> m_bPick_Refused{0};
    int m_Pick_Reward = 0;
    int m_bReward_Wait = 0;
    int m_Stamp_Running = 0;

    pthread_t m_Thread{};
    Net_Owner m_Net;
};
