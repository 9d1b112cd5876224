#pragma once
// The action points screen (scene 18): every full cost of action points buys
// one pick (request 103) of a random reward (Money, Star or a character card)
// shown in the treasure-box reward popup; a help popup when the points are
// short and a bag-full popup when the card bag is full. Closes to the lobby.
#include <pthread.h>

#include <atomic>

#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
class Util_Ani_Gage;
class Util_Effect_Tresure_Box;

class Scene_Action_Point : public Scene_Base {
public:
    enum { PT_CS_ACTION_PICK = 103 };
    enum { REWARD_NONE = 0, REWARD_MONEY = 1, REWARD_STAR = 2, REWARD_CHAR = 3 };

    static Scene_Action_Point* create();
    Scene_Action_Point();
    ~Scene_Action_Point() override;
    bool init() override;

    // The screen takes its touches only through its menus.
    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    // The close and pick buttons.
    void Self_Run(bool on);
    void updateTime_Process(float dt);

    void Callback_Close(engine::Ref* sender);
    void Callback_Action_Pick(engine::Ref* sender);
    void Callback_Action_Point_Yes(engine::Ref* sender);
    void Callback_Action_Point_Yes_End();
    void Callback_Shortage_Yes(engine::Ref* sender);
    void Callback_Shortage_Yes_End();

    // Request thread: one pick; outcome as Net_Request::Run.
    int NET_ACTION_PICK();
    static void* do_Socket_Action_Pick(void* arg);

    // ---- read by tests
    Menu_Ex* Menu() const { return m_pMenu; }
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::MenuItem* Pick_Button() const { return m_pPick; }
    engine::Label* Progress_Label() const { return m_pProgress; }
    engine::Label* Pick_Count_Label() const { return m_pPick_Count; }
    Util_Ani_Gage* Gage() const { return m_pGage; }
    engine::ColorLayer* Dimmer() const { return m_pDimmer; }
    engine::Layer* Points_Popup() const { return m_pPoints_Popup; }
    engine::Layer* Bag_Popup() const { return m_pBag_Popup; }
    engine::MenuItem* Points_Close() const { return m_pPoints_Close; }
    engine::MenuItem* Bag_OK() const { return m_pBag_OK; }
    Util_Effect_Tresure_Box* Reward_Box() const { return m_pReward_Box; }
    bool Request_Running() const { return m_Net.Busy(); }

private:
    void Build_Menu();
    void Build_Points_Popup();
    void Build_Bag_Popup();
    // Progress label, gauge and pick count from the record's points.
    void Show_Points();
    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, void (Scene_Action_Point::*end)());
    void Hide_Popup(engine::Layer* popup);
    // A popup or the reward box is open: the buttons stay off.
    bool Modal_Open() const;
    // The buttons back unless a modal is still open.
    void Input_Back();
    void Start_Pick();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Menu_Ex* m_pMenu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::MenuItem* m_pPick = nullptr;
    engine::Label* m_pProgress = nullptr;
    Util_Ani_Gage* m_pGage = nullptr;
    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Label* m_pPick_Count = nullptr;
    Util_Effect_Tresure_Box* m_pReward_Box = nullptr;
    // Written by the request thread before the flag that announces them.
    std::atomic<int> m_bReply{0};
    std::atomic<int> m_bRefused{0};
    int m_Reward_Kind = REWARD_NONE;
    int m_Reward_Value = 0;
    int m_bBox_Showing = 0;
    engine::Layer* m_pPoints_Popup = nullptr;
    engine::MenuItem* m_pPoints_Close = nullptr;
    engine::Layer* m_pBag_Popup = nullptr;
    engine::MenuItem* m_pBag_OK = nullptr;
    pthread_t m_Thread{};
    Net_Owner m_Net;
};
