#pragma once
// The friend ranking of one mini-game, opened from the pre-game screen: the
// game server gives each playing friend's best score in that game (request
// 21), the list shows them sorted with the player's row in view and scrolls;
// closing always returns to the pre-game screen.
#include <pthread.h>

#include <atomic>

#include "Net_Owner.h"
#include "Rank_List.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Rank_Sub : public Scene_Base {
public:
    enum { PT_CS_RANK_SUB_LIST = 21 };
    // Friends one request frame can name (after the fixed fields, 8 bytes each).
    enum { FRIEND_MAX = 1020 };
    // A frame's payload length is a u16: the largest reply fits.
    enum { REPLY_BUFFER = 4 + 65535 };

    static Scene_Rank_Sub* create();
    Scene_Rank_Sub();
    ~Scene_Rank_Sub() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override { Callback_Back(nullptr); }
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void updateTime_Process(float dt);
    // Touch and back key.
    void Self_Run(bool on);
    void Set_Rank_List_Index(int index) { m_List.Set_Index(index); }
    // The close sprite and the back key: always to a new pre-game screen.
    void Callback_Back(engine::Ref* sender);

    // Request thread: the friends' best scores in g_MG_Rank_Sub_ID; outcome as Net_Request::Run.
    int NET_RANK_SUB_LIST();
    static void* do_Socket_Scene_Rank_Sub(void* arg);

    // ---- read by tests
    const Rank_List& List() const { return m_List; }
    engine::Sprite* Close_Sprite() const { return m_pClose; }
    engine::Sprite* Game_Title() const { return m_pTitle; }
    bool Request_Running() const { return m_Net.Busy(); }

private:
    void Start_Request();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    engine::Sprite* m_pClose = nullptr;
    engine::Sprite* m_pTitle = nullptr;
    // Copies of the playing friends; the request thread writes their scores
    // before the flag that announces them.
    Rank_List m_List;
    std::atomic<int> m_bData_Ready{0};
    std::atomic<int> m_bRefused{0};
    pthread_t m_Thread{};
    Net_Owner m_Net;
};
