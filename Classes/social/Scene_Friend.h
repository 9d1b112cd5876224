#pragma once
// The friend invitations (scene 9): the player's messenger friends who do not
// play yet in a two-column grid that scrolls, the invite button of each
// friend already invited greyed out, and the number invited. Opening asks for
// the friends already invited (request 63). An invitation is confirmed, handed
// to the Java side, and once the Java side reports it sent, counted by the
// game server (request 65), which grants a gift in the mailbox. Close and back
// return to the scene that opened it.
#include <pthread.h>

#include <atomic>
#include <string>
#include <vector>

#include "Java_Wait.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;

// One place of the grid; a place without a friend has none of its nodes.
struct FRIEND_CELL {
    int s_nValue = 0;
    engine::Sprite* s_pBg = nullptr;
    engine::Sprite* s_pHead = nullptr;
    engine::Label* s_pName = nullptr;
    Menu_Ex* s_pMenu = nullptr;
};

struct FRIEND_ROW {
    FRIEND_CELL s_Cell[2];  // left, right
};

class Scene_Friend : public Scene_Base {
public:
    enum { PT_CS_FRIEND_INVATE_LIST = 63, PT_CS_FRIEND_INVATE = 65 };
    enum { REWARD_POPUP = 20 };
    // Game seconds the screen stays locked waiting for the Java side's answer
    // to an invitation; the answer is still taken after it.
    static constexpr float ANSWER_WAIT = Java_Wait::LIMIT;

    // A friend of the grid, as the invitable friends list held it on opening.
    struct Friend {
        std::string m_Open_ID;
        std::string m_Nickname;
        std::string m_Pic;
    };

    static Scene_Friend* create();
    Scene_Friend();
    ~Scene_Friend() override;
    bool init() override;

    void updateTime_Process(float dt);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override { Callback_Back(nullptr); }
    void keyMenuClicked() override {}

    // Touch, keys, the close button and every invite button, together; on
    // only while no popup is open.
    void Self_Run(bool on);
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Callback_Back(engine::Ref* sender);
    void Callback_Invate(engine::Ref* sender);
    void Callback_Invate_Yes(engine::Ref* sender);
    void Callback_Invate_Yes_End();
    void Callback_Invate_No(engine::Ref* sender);
    void Callback_Invate_No_End();
    void Callback_Reward_Yes(engine::Ref* sender);
    void Callback_Reward_Yes_End();
    // Greys out the invite button of every friend already invited.
    void CHK_Friend_Account();

    // Request threads; outcome as Net_Request::Run.
    int NET_FRIEND_INVATE_LIST();
    int NET_FRIEND_INVATE();
    static void* do_Socket_Scene_Friend_Invate_List(void* arg);
    static void* do_Socket_Scene_Friend_Invate(void* arg);

    // ---- read by tests
    int Friend_Count() const { return static_cast<int>(m_Friends.size()); }
    int Row_Count() const { return static_cast<int>(m_Rows.size()); }
    const FRIEND_CELL& Cell(int k) const { return m_Rows[static_cast<size_t>(k / 2)].s_Cell[k % 2]; }
    const FRIEND_CELL& Cell(int row, int column) const { return m_Rows[static_cast<size_t>(row)].s_Cell[column]; }
    engine::MenuItem* Invite_Button(int k) const;
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::DigitLabel* Invited_Count() const { return m_pInvited_Count; }
    engine::Label* Own_Name() const { return m_pOwn_Name; }
    engine::ColorLayer* Dimmer() const { return m_pDimmer; }
    engine::Layer* Confirm_Popup() const { return m_pConfirm_Popup; }
    engine::Label* Confirm_Text() const { return m_pConfirm_Text; }
    engine::MenuItem* Yes_Button() const { return m_pYes; }
    engine::MenuItem* No_Button() const { return m_pNo; }
    engine::Layer* Reward_Popup() const { return m_pReward_Popup; }
    engine::MenuItem* Reward_OK() const { return m_pReward_OK; }
    float Low_Bound() const { return m_fDrag_Low; }
    float High_Bound() const { return m_fDrag_High; }
    bool Answer_Waiting() const { return m_Answer_Wait.Waiting(); }
    bool Request_Running() const { return m_Net.Busy(); }
    bool Input_On() const;

private:
    void Build_Frame();
    void Build_Grid();
    void Build_Cell(int k);
    void Build_Confirm_Popup();
    void Build_Reward_Popup();
    // Every row laid out from the first row's centre height.
    void Place_Rows(float firstY);
    // Invite menus of cells outside the grid's band take no touch (while no popup shows).
    void Band_Menus();
    void Show_Invited_Count();

    void Start_List();
    void Start_Invite();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    bool m_bDrag = false;
    float m_fDrag_Offset = 0.f;
    float m_fDrag_Low = 0.f;
    float m_fDrag_High = 0.f;

    std::vector<Friend> m_Friends;
    std::vector<FRIEND_ROW> m_Rows;
    Menu_Ex* m_pClose_Menu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::Label* m_pOwn_Name = nullptr;
    engine::DigitLabel* m_pInvited_Count = nullptr;
    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Layer* m_pConfirm_Popup = nullptr;
    engine::Label* m_pConfirm_Text = nullptr;
    engine::MenuItem* m_pYes = nullptr;
    engine::MenuItem* m_pNo = nullptr;
    engine::Layer* m_pReward_Popup = nullptr;
    engine::MenuItem* m_pReward_OK = nullptr;

    // The friend of the last invite button pressed, and the invitation whose
    // answer is awaited (empty: none): an answer acts only on that one.
    std::string m_Open_ID;
    std::string m_Invite_Open_ID;
    Java_Wait m_Answer_Wait;
    // The friend request 65 reports (read by the request thread; kept for Reconnect).
    std::string m_Request_Open_ID;

    // Set by the request threads.
    std::atomic<int> m_nReward_Popup_State{0};
    std::atomic<int> m_bInvited_List_Ready{0};
    std::atomic<int> m_bInvite_Refused{0};

    pthread_t m_Thread{};
    Net_Owner m_Net;
};
