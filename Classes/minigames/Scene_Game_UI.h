#pragma once
// The in-game frame: a layer each mini-game creates as its own child. It owns
// the READY / GO / FINISH banners, the clock, the score, the combo, the fever
// stages and bonus time, shields and boost items, the reversal-ticket and
// time-extension offers, mission messages during play, the pause and
// tutorial overlays, and the hand-over to the tip screen at the end.
//
// A game, in order: create() the frame in its init, Set_Game_Base(this, id),
// add the frame above its play field; take input only while m_Game_State is
// 1; report hits with Set_Score (and Correct_Effect), misses with Miss_Touch
// (asking TZ_CHK_Miss first when it punishes misses itself); in bonus time
// (m_Fever_Stage 3) call CHK_Bonus_Time_Target / CHK_Bonus_Time_Select; call
// Net_Send_Trend_Event when its special item is used; in Game_Over call
// Info::Set_Last_Game_ID with its id and then GAME_END().
//
// Everything here runs on the GL thread, except the request methods, which
// run on their own threads and hand results over through atomics.
#include <atomic>
#include <pthread.h>
#include <vector>

#include "GAME_INFO_CHAR.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "Util_Ani_Gage.h"
#include "engine/Engine_Fwd.h"

class LabelAtlas_Ex;
class Menu_Ex;
class Scene_Game_Base;
struct Bonus_Sources;
class Scene_Game_UI_Tutorial;

// One score-bonus source of the running game: slots 0-2 the equipped cards,
// 3 the rented friend card, 4 the dog bonus (index 10000).
struct Bonus_Card_Slot {
    int slot = -1;
    int index = -1;  // card-table index, -1 empty, DOG_INDEX the dog record
    int level = 0;
    int dog = -1;    // with DOG_INDEX: the dog bonus record (0-5) in effect when the game started
};

class Scene_Game_UI : public Scene_Base {
public:
    enum { STATE_READY = 0, STATE_PLAYING = 1, STATE_TIME_ADD = 2, STATE_FINISHED = 3 };
    enum { GAME_COUNT = 15, SLOT_COUNT = 5, BONUS_STAGE = 3, DOG_INDEX = 10000 };
    // Packet types of the frame's requests.
    enum { PT_CS_GAME_TIME_INCREASE = 81, PT_CS_TREND_EVENT = 107, PT_CS_REVERSAL_TICKET = 113 };

    // Constructs (g_InGame = true), runs init, hands the frame to the release
    // pool; null when init fails.
    static Scene_Game_UI* create();
    Scene_Game_UI();
    ~Scene_Game_UI() override;  // g_InGame = false

    bool init() override;
    void onExit() override;

    // Binds the game and its id 0-14 (once, right after create()): sets the
    // bonus-time length, builds the tutorial layer and shows it on a first play.
    void Set_Game_Base(Scene_Game_Base* game, int id);

    float Get_Time() const { return m_fTime; }
    void Set_Time(float seconds) { m_fTime = seconds; }
    int Get_Score() const { return m_Score; }

    // One hit worth points at screen point (x, y); the gain label stays hold
    // seconds, then fades in 0.1 s.
    void Set_Score(int points, float x, float y, float hold);
    // Star burst at (x, y): kind 0 small, 1 large, others the default burst.
    void Correct_Effect(float x, float y, int kind);
    // True when no shield will absorb the next miss. No side effect.
    bool TZ_CHK_Miss() const;
    // One miss (the coordinates are not used).
    void Miss_Touch(float x, float y);
    // In bonus time: counts one offered bonus target; false otherwise.
    bool CHK_Bonus_Time_Target();
    // In bonus time: counts one taken bonus target, ends bonus time at zero;
    // false otherwise.
    bool CHK_Bonus_Time_Select();
    // Starts the trend-event request (107) and returns at once; silent.
    void Net_Send_Trend_Event();

    // Opening: card bonuses, then READY.
    void GAME_READY();
    // Leaves the game for the tip screen (which then shows the result).
    void GAME_END();
    // The game's final score, taken once: stored as the last game's score and
    // checked against the missions of the game's end. At FINISH, or at
    // Game_Over for a game that scores after time is over
    // (Scene_Game_Base::Scores_After_Finish).
    void Record_Final_Score();

    // Pause button on or off (it also stays off while a modal covers it).
    void Self_Run(bool enable);
    // Touch on the frame and on the bound game.
    void Touch_Enable(bool enable);
    // The frame's input guard. Modals over the play: the pause layer, the
    // tutorial and the alarm box (over the frame's popups too), and the
    // frame's dimmed offers. While one is open the pause button takes no
    // touch; while one of the first three is, neither the frame, its game nor
    // its popups do, and the pause layer's buttons take none under the
    // tutorial. Run whenever one of them opens or closes (and every clock
    // step, for the alarm box a request opens).
    int Modals_Open() const;
    void Refresh_Input();
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    // Pause button, back key (both open the pause layer), menu key (nothing).
    void Callback_Pause(engine::Ref* sender);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // Offer buttons.
    void Callback_Reversal_Yes(engine::Ref* sender);
    void Callback_Reversal_Close(engine::Ref* sender);
    void Callback_Box_Random_Close(engine::Ref* sender);
    void Callback_TA_Jewel(engine::Ref* sender);
    void Callback_TA_Close(engine::Ref* sender);

    // Banner and animation ends.
    void Ready_End();
    void Start_End();
    void Finish_End();
    void Callback_Reversal_Yes_End();
    void Callback_Reversal_Close_End();
    void Callback_TA_Jewel_End();
    void Callback_TA_Close_End();
    void Callback_TA_Expired_End();
    void Callback_Card_Arrive(engine::Node* card);
    void Callback_Splash_Full(engine::Node* splash);
    void Callback_Icon_Arrive(engine::Node* icon);
    void Callback_Mission_Hide();

    // Clock, every frame.
    void updateTime(float dt);

    // Requests, on their own threads; each returns the outcome of Net_Request.
    int NET_GAME_TIME_INCREASE();
    int NET_TREND_EVENT();
    int NET_REVERSAL_TICKET();
    static void* do_Socket_Game_Time_Increase(void* arg);
    static void* do_Socket_Trend_Event(void* arg);
    static void* do_Socket_Reversal_Ticket(void* arg);

    // Bonus value of kind k (2 start score, 3-5 fever stages 1-3) of slot i.
    float Slot_Bonus(int i, int kind) const;

    // --- state -------------------------------------------------------------
    int m_Game_ID = 0;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Score = 0;
    engine::Sprite* m_pCard_Picture[SLOT_COUNT] = {};
    Bonus_Card_Slot m_Bonus_Card_Slot[SLOT_COUNT];
    GAME_INFO_CHAR m_Card_View[SLOT_COUNT];
    engine::Sprite* m_pFever_Heart[SLOT_COUNT] = {};
    char m_Target_Nickname[36] = {};
    engine::Node* m_pTarget_Rank = nullptr;
    engine::Node* m_pTarget_Rank_Suffix = nullptr;
    engine::Node* m_pTarget_Score = nullptr;
    int m_Game_State = STATE_READY;
    bool m_bFinal_Recorded = false;
    LabelAtlas_Ex* m_pScore_Label = nullptr;
    float m_fBonus_Time_Max = 0.f;
    float m_fBonus_Target = 0.f;
    float m_fBonus_Select = 0.f;
    Util_Ani_Gage m_Fever_Gage;
    engine::Texture* m_pGauge_Texture[3] = {};
    int m_Stage_Change = 0;  // 0, or 10 / 20 / 30 when the last hit raised the stage
    engine::Sprite* m_pFever_Mark = nullptr;
    engine::DigitLabel* m_pFever_Rate_Label = nullptr;
    float m_fFever_Rate[4] = {1.f, 2.f, 3.f, 4.f};
    int m_Fever_Count = 0;
    int m_Fever_Stage = 0;
    float m_fTime = 50.f;
    float m_fLast_Tick = 0.f;
    engine::DigitLabel* m_pTime_Label = nullptr;
    engine::Sprite* m_pTime_Gauge = nullptr;
    long long m_Last_Frame_Time = 0;  // ms of the previous clock step, 0 before the first
    engine::Sprite* m_pItem_Bar = nullptr;
    engine::Sprite* m_pItem_Icon[5] = {};  // items 0-2, prize 0, prize 1
    engine::Sprite* m_pShield_Banner = nullptr;
    bool m_bItem_Fever_Bonus = false;
    Menu_Ex* m_pPause_Menu = nullptr;
    Scene_Game_Base* m_pGame_Base = nullptr;
    engine::Sprite* m_pFever_Picture = nullptr;
    engine::Sprite* m_pCombo_Digits = nullptr;
    engine::Sprite* m_pCombo_Word = nullptr;
    float m_fCombo_Time = 1.5f;
    int m_Combo = 0;
    engine::Texture* m_pCombo_Sheet[8] = {};
    int m_Item_Time = 0;
    int m_Shield_Count = 0;
    Scene_Game_UI_Tutorial* m_pTutorial = nullptr;
    engine::Node* m_pTarget_Head = nullptr;
    engine::Node* m_pTime_Add_Popup = nullptr;
    engine::DigitLabel* m_pTime_Add_Count = nullptr;
    float m_fTime_Add_Wait = 5.f;
    int m_bTime_Add_Offered = 0;
    engine::DigitLabel* m_pGain_Label = nullptr;
    engine::Sprite* m_pFever_Flash = nullptr;
    int m_Fever_Stage_Max[GAME_COUNT][4] = {};
    engine::Texture* m_pCard_Effect_Texture = nullptr;
    pthread_t m_Thread{};
    int m_Card_Arrivals = 0;
    int m_Card_Count = 0;
    engine::Sprite* m_pMission_Slide = nullptr;
    engine::Label* m_pMission_Label = nullptr;
    engine::ColorLayer* m_pDark_Layer = nullptr;
    engine::Node* m_pReversal_Popup = nullptr;
    std::atomic<int> m_Reversal_Kind{0};
    std::atomic<int> m_bReversal_Done{0};
    engine::Node* m_pNotice_Popup = nullptr;
    bool m_bSelf_Run = true;
    bool m_bCovered = false;  // an overlay was open at the last Refresh_Input
    std::vector<engine::Node*> m_Open_Popups;

    // Request owners: the reversal ticket (with alarm box), the time
    // extension and the trend events (silent), so one never blocks another.
    Net_Owner m_Net;
    Net_Owner m_Net_Time;
    Net_Owner m_Net_Trend;
    // Trend events asked for and not yet sent; sent one after another.
    std::atomic<int> m_Trend_Pending{0};

private:
    void Apply_Items();
    void Fill_Bonus_Slots(const Bonus_Sources& sources);
    void Build_Target_Box();
    void Build_Offers();
    // The frame's popups through the kit; the open ones (not closing) are
    // listed for the input guard.
    void Open_Popup(engine::ColorLayer* dimmer, engine::Node* popup);
    void Close_Popup(engine::Node* popup, void (Scene_Game_UI::*end)());
    void Hide_Popup(engine::ColorLayer* dimmer, engine::Node* popup);
    // The pause layer, the tutorial and the alarm box that are open over this frame.
    int Overlays_Open() const;
    void Open_Reversal_Offer();
    void Open_Notice();
    void Reversal_Reward();
    void Time_Add_Countdown(float elapsed);
    bool Time_Add_Allowed() const;
    void Open_Time_Add();
    void Finish();
    void Raise_Stage();
    void End_Bonus_Time();
    void Show_Fever_Stage(int stage);
    void Set_Gauge_Stage(int stage);
    void Show_Combo();
    void Hide_Combo();
    void Pop_Score(bool separators);
    void Show_Time();
    void Update_Hearts();
    void Show_Mission(int missionId);
    void Start_Trend_Thread();
};

// True while an in-game frame exists.
extern bool g_InGame;
// Trend events confirmed by the server in this game (zeroed by the frame's init).
extern int g_MG_Trend_Event_Point;
// Random-box prizes read by the result screen.
extern bool g_bItem_Money_Bonus;
extern bool g_bItem_Exp_Bonus;
// What a finished game hands over to (the interlude before the result
// screen): made above the games, installed at start-up; none, an empty scene.
extern Scene_Base* (*g_Game_End_Screen)();
