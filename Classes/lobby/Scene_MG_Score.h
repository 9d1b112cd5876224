#pragma once
// The score page: one player's best score in every game of the game
// selection, one row per game (the featured game first). The player's own
// scores come from the record; anyone else's from the game server (request
// 109). Opened from the lobby's info layers, the school ranking, the pre-game
// screen and the game selection, each of which sets the player shown and its
// own return code first.
#include <pthread.h>

#include <atomic>

#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;

class Scene_MG_Score : public Scene_Base {
public:
    enum { PT_CS_MG_SCORE = 109, ROW_MAX = 15, VISIBLE_ROWS = 10 };
    enum { BACK_LOBBY = MG_SCORE_BACK_LOBBY, BACK_SCHOOL = MG_SCORE_BACK_SCHOOL, BACK_READY = MG_SCORE_BACK_READY,
           BACK_SELECT = MG_SCORE_BACK_SELECT };
    static constexpr float ROW_STEP = 40.f;  // design points between rows

    struct Score_Row {
        unsigned short s_ID = 0;
        engine::Sprite* s_pBar = nullptr;
        engine::Sprite* s_pIcon = nullptr;
        engine::Sprite* s_pTitle = nullptr;
        engine::Label* s_pScore = nullptr;
    };

    static Scene_MG_Score* create();
    Scene_MG_Score();
    ~Scene_MG_Score() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void updateTime_Process(float dt);
    // Close button: back by g_MG_Score_Back_Scene; any other value stays here.
    void Callback_Back(engine::Ref* sender);
    // Touch, back key and the close button's touch.
    void Self_Run(bool run);

    // Request thread: the best scores of g_MG_Score_Player_Index; outcome as Net_Request::Run.
    int NET_MG_SCORE();
    static void* do_Socket_Scene_MG_Score(void* arg);

    // ---- read by tests
    int Row_Count() const { return m_Row_Count; }
    const Score_Row& Row(int i) const { return m_Rows[i]; }
    float Lowest() const { return m_fLowest; }
    float Highest() const { return m_fHighest; }
    bool Request_Running() const { return m_Net.Busy(); }
    Menu_Ex* Back_Menu() const { return m_pBack_Menu; }

private:
    void Build_Frame();
    void Build_Game_List();
    void Build_Row(int i);
    // Lays every row out from the first bar's centre height.
    void Place_Rows(float firstY);
    void Start_Request();
    void Show_Scores(const int* scores);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    bool m_bDragging = false;
    float m_fDrag_Offset = 0.f;
    float m_fLowest = 0.f;
    float m_fHighest = 0.f;
    Menu_Ex* m_pBack_Menu = nullptr;
    Score_Row m_Rows[ROW_MAX];
    int m_Row_Count = 0;
    unsigned short m_Game_ID[ROW_MAX] = {};
    // Written by the request thread before the flag that announces them.
    int m_Scores[ROW_MAX] = {};
    std::atomic<int> m_bScores_Ready{0};
    std::atomic<int> m_bRefused{0};
    pthread_t m_Thread{};
    Net_Owner m_Net;
};
