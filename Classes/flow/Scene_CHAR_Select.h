#pragma once
// The friend-card overlay of the pre-game screen: one row per friend showing
// a card, a rent button on each (free, or for Star while the friend's last
// rent cools down, through request 79), a card-info popup on a tap, and a
// start button without a friend card. Built hidden by the pre-game screen.
#include <atomic>
#include <pthread.h>

#include "GAME_INFO_CHAR.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Game_Info_Rank;
class Scene_Ready;

class Scene_CHAR_Select : public Scene_Base {
public:
    enum { PT_CS_CARD_RENT = 79, VISIBLE_ROWS = 5 };
    enum Rent_Reply { RENT_NONE = 0, RENT_DONE = 1, RENT_SHORT = 2, RENT_OTHER = 3 };

    static Scene_CHAR_Select* create(Scene_Ready* owner);
    ~Scene_CHAR_Select() override;

    using Scene_Base::init;
    bool init(Scene_Ready* owner);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override {}
    void Result_Alarm_Box(int packetType, int action) override;
    void onExit() override;

    void Self_Run(bool run);

    // Per-frame.
    void updateTime_Process(float dt);

    // Buttons and popups.
    void Callback_List_Friend(engine::Ref* sender);
    void Callback_Start(engine::Ref* sender);
    void Callback_Start_Effect();
    void Callback_Back(engine::Ref* sender);
    void Callback_Jewel_Close(engine::Ref* sender);
    void Callback_Jewel_Close_End();
    void Callback_Jewel_Love(engine::Ref* sender);
    void Callback_Jewel_Love_End();
    void Callback_CHAR_Info_Close(engine::Ref* sender);
    void Callback_CHAR_Info_Close_End();
    void Friend_Start();

    // Request 79.
    void createThread_Card_Rent();
    int NET_CARD_RENT();
    static void* do_Socket_Card_Rent(void* arg);

    float m_fScale_X = 0.f, m_fScale_Y = 0.f;
    bool m_bTouch_On_Row = false;
    float m_fTouch_Offset = 0.f;
    float m_fScroll_Min = 0.f, m_fScroll_Max = 0.f;
    engine::Sprite* m_pStart_Effect = nullptr;
    engine::Menu* m_pMenu = nullptr;
    Scene_Ready* m_pReady = nullptr;
    int m_Row_Count = 0;
    Game_Info_Rank* m_pRows = nullptr;
    // Each row's cool-down digits (a plain digit label: no thousands commas).
    engine::DigitLabel** m_pRow_Time = nullptr;
    int m_Filled_Rows = 0;
    pthread_t m_Thread{};
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPay_Popup = nullptr;
    int m_Pay_Flag = 0;
    std::atomic<int> m_Rent_Done{RENT_NONE};
    int m_Select_Play_Index = 0;
    engine::Layer* m_pInfo_Popup = nullptr;
    GAME_INFO_CHAR m_Info_CHAR;
    int m_Current_Select_Index = -1;
    float m_fTouch_Start_Y = 0.f;

    Net_Owner m_Net{this};

private:
    void Build_Row(int r, const class Net_Info_Rank* f);
    void Place_Rows(float firstCentreY);
    void Band_Buttons();
    bool In_Band(float y) const;
    int Row_At(const engine::Point& p) const;
    void Open_Popup(engine::Node* popup);
    void Close_Popup(engine::Node* popup, void (Scene_CHAR_Select::*end)());
    void Play_Start_Effect(void (Scene_CHAR_Select::*end)());
    void Clear_Rent_Fields();
    void To_Jewel_Shortage();
};
