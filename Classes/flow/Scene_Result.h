#pragma once
// The result screen (scene 5): turns the last game's score into its total,
// experience and Money, credits them, shows the title and the level-up and
// rank-up popups, then submits the result (request 13), reloads the friends'
// ranking rows (request 19) and leaves for the game selection or the card-pack
// shop.
#include <pthread.h>

#include <atomic>

#include "GAME_INFO_CHAR.h"
#include "Net_Owner.h"
#include "Rank_List_Codec.h"
#include "Scene_Base.h"
#include "Util_Rank_Num.h"
#include "engine/Engine_Fwd.h"

class LabelAtlas_Ex;
class Menu_Ex;
struct Bonus_Sources;

class Scene_Result : public Scene_Base {
public:
    enum { PT_CS_GAME_RESULT = 13, PT_CS_RANK_LIST = 19 };
    enum { RANK_COUNT = 15 };
    enum { RANK_LIST_REPLY_BUFFER = Rank_List_Codec::REPLY_BUFFER, RANK_LIST_READ_CHUNK = Rank_List_Codec::READ_CHUNK };

    Scene_Result();
    ~Scene_Result() override;
    static Scene_Result* create();
    bool init() override;

    // The screen takes no touch of its own and ignores the back and menu keys.
    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    // Touch input of the button menu.
    // A popup is up (once one has opened, one stays up until the screen is left).
    bool Popup_Shown() const;
    void Self_Run(bool on);

    void updateTime_Process(float dt);

    void Callback_GO_Game(engine::Ref* sender);
    void Callback_GO_Boast(engine::Ref* sender);
    void Callback_GO_Rank(engine::Ref* sender);
    void Callback_GO_Rank_Lv_Up(engine::Ref* sender);
    void Callback_GO_Rank_Rank_Up(engine::Ref* sender);
    void Callback_GO_Rank_UP_Ani_End();
    void Callback_Title_Level_Up_End();
    void Callback_Title_Rank_Up_End();
    void Callback_Title_Best_Score_End();

    // Card-bonus steps: a card landed, all landed, a splash grew, an icon left,
    // a Money icon landed, an experience icon landed.
    void Callback_Effect_Card_00(engine::Node* card);
    void Callback_Effect_Card_01();
    void Callback_Effect_Card_02(engine::Node* splash);
    void Callback_Effect_Card_03();
    void Callback_To_Card_Bonus_00_End(engine::Node* icon);
    void Callback_To_Card_Bonus_01_End(engine::Node* icon);

    int NET_GAME_RESULT();
    int NET_RANK_LIST();
    static void* do_Socket_Scene_Result(void* arg);

    int Get_Total_Score() const { return m_Total_Score; }
    void Set_Total_Score(int v) { m_Total_Score = v; }
    int Get_Total_Money() const { return m_Total_Money; }
    void Set_Total_Money(int v) { m_Total_Money = v; }
    int Get_Total_Money_Display() const { return m_Total_Money_Display; }
    void Set_Total_Money_Display(int v) { m_Total_Money_Display = v; }

    // What the screen decided, for its owner and tests.
    bool Is_New_Best() const { return m_bNew_Best; }
    bool Level_Up_Pending() const { return m_bCHK_LV_UP; }
    bool Rank_Up_Pending() const { return m_bCHK_RANK_UP; }
    int Get_New_Rank_Index() const { return m_New_Rank_Index; }
    int Get_Places_Gained() const { return m_Places_Gained; }
    int Get_Exp_Gained() const { return m_Exp_Gained; }
    int Get_Next_Scene_ID() const { return m_Next_Scene_ID; }
    bool Goes_To_Card_Shop() const { return m_bGo_Card_Shop; }
    int Get_Net_Done() const { return m_Net_Done.load(std::memory_order_acquire); }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    engine::Layer* Get_Level_Up_Popup() const { return m_pPop_Lv_Up; }
    engine::Layer* Get_Rank_Up_Popup() const { return m_pPop_Rank_Up; }
    engine::Node* Get_My_Row() const { return m_pRow_Me; }
    engine::Node* Get_Friend_Row() const { return m_pRow_Friend; }
    const Util_Rank_Num& Get_My_Rank_Num() const { return m_Rank_Num_Me; }
    const Util_Rank_Num& Get_Friend_Rank_Num() const { return m_Rank_Num_Friend; }
    int Get_Card_Count() const { return m_Card_Count; }
    int Get_Exp_Bonus_Sum() const { return m_Exp_Bonus_Sum; }
    const GAME_INFO_CHAR& Get_Card_View(int slot) const { return m_Card_View[slot]; }
    engine::Sprite* Get_Card_Sprite(int slot) const { return m_pCard_Sprite[slot]; }
    // What one card slot's bonus k (0 Money, 1 experience) added so far; 0 outside the slots.
    int Get_Card_Credit(int slot, int k) const {
        return slot >= 0 && slot < CARD_SLOTS && (k == 0 || k == 1) ? m_Card_Credit[slot][k] : 0;
    }
    // The dog bonus in a card slot.
    enum { CARD_DOG = 10000, CARD_SLOTS = 5 };
    // The number lines of the score block (the village line only while that bonus runs).
    enum Number_Line { LINE_SCORE, LINE_BONUS, LINE_VILLAGE, LINE_EXP, LINE_MONEY, LINE_BEST, LINE_COUNT };
    engine::DigitLabel* Get_Number_Line(Number_Line line) const { return m_pNumber_Line[line]; }

private:
    void Compute_Score();
    void Compute_Exp_And_Money();
    void Compute_Rank_Up();
    void Build_Score_Block();
    void Build_Title_And_Menu();
    void Build_Level_Up_Popup(bool fromInit);
    void Build_Rank_Up_Popup();
    engine::Layer* Make_Popup(engine::Sprite** title, int titleCell);
    void Add_Pulse_And_Flashes(engine::Node* parent, engine::Sprite* title, int flashZ, float flashScale);
    // The button steps shared by the screen's buttons.
    void Open_Next_Popup_Or_Send(int nextScene);
    void Show_Level_Up_Popup();
    void Show_Rank_Up_Popup();
    void Start_Requests();
    // Both requests are in, or the screen has left: the request functions send nothing.
    bool Requests_Done() const;
    void Show_Share_Result();
    void Leave_After_Requests();
    void Fill_Card_Slots(const Bonus_Sources& sources);
    void Place_Cards();
    // Bonus k (0 Money, 1 experience) of a slot: its table value, and its rate.
    float Card_Bonus_Value(int slot, int k) const;
    float Card_Bonus_Rate(int slot, int k) const;
    void Icon_Landed(engine::Node* icon);
    void Credit(int slot, int k, int bonus);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;

    engine::DigitLabel* m_pNumber_Line[LINE_COUNT] = {};
    LabelAtlas_Ex* m_pTotal_Label = nullptr;

    engine::Sprite* m_pTitle = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    pthread_t m_Thread{};
    std::atomic<int> m_Net_Done{0};
    int m_Next_Scene_ID = 0;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPop_Lv_Up = nullptr;
    engine::Sprite* m_pPop_Lv_Up_Title = nullptr;
    bool m_bCHK_LV_UP = false;
    int m_New_Rank_Index = -1;
    int m_Places_Gained = 0;
    int m_Old_Rank_Index = -1;
    engine::Layer* m_pPop_Rank_Up = nullptr;
    engine::Sprite* m_pPop_Rank_Up_Title = nullptr;
    bool m_bCHK_RANK_UP = false;
    engine::Node* m_pRow_Me = nullptr;
    engine::Node* m_pRow_Friend = nullptr;
    Util_Rank_Num m_Rank_Num_Me;
    Util_Rank_Num m_Rank_Num_Friend;
    bool m_bGo_Card_Shop = false;
    bool m_bNew_Best = false;
    bool m_bLeft = false;

    int m_Total_Score = 0;
    int m_Total_Money = 0;
    int m_Total_Money_Display = 0;
    int m_Exp_Gained = 0;

    struct Card_Slot {
        int m_Slot = -1;
        int m_Index = -1;  // card-table index; CARD_DOG the dog bonus
        int m_Lv = 0;
    };
    // The dog bonus record and the village prize in effect when the screen
    // opened (-1 none): what it shows and credits, whatever the timer ends meanwhile.
    int m_Dog_Index = -1;
    int m_Village_Prize = -1;
    int m_Exp_Bonus_Sum = 0;
    int m_Card_Step = 0;
    int m_Last_Card_Slot = 0;
    int m_Last_Icon_Slot = -1;
    int m_Card_Count = 0;
    engine::Sprite* m_pCard_Sprite[CARD_SLOTS] = {};
    Card_Slot m_Card_Slot[CARD_SLOTS];
    GAME_INFO_CHAR m_Card_View[CARD_SLOTS];
    int m_Card_Credit[CARD_SLOTS][2] = {};

    Net_Owner m_Net;
};

