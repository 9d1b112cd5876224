#pragma once
// The pre-game screen (scene 4): the chosen game with the player's rank in it,
// the card row with its strength gauge, the top bar, the Start button with
// the game-start request (11) and the box-buy request (15), the shortage
// popups and the ways to the shops and card screens. A successful game start
// leads to the tip screen, which opens the game.
#include <atomic>
#include <pthread.h>

#include "Net_Owner.h"
#include "Ready_Items.h"
#include "Ready_Player_Info.h"
#include "Scene_Base.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Engine_Fwd.h"

class GAME_INFO_CHAR;
class Menu_Ex;
class Scene_CHAR_Select;
class Util_Ani_Gage;
class Util_Ani_Number;

class Scene_Ready : public Scene_Base,
                    public Util_Head_Delegate,
                    public Util_Nickname_Delegate,
                    public Ready_Items_Host,
                    public Ready_Player_Info_Host {
public:
    enum { CARD_SLOTS = 4, DOG_PLATES = 4 };
    enum Net_Outcome { NET_NONE = 0, NET_TIP = 1, NET_CHOCO_SHORT = 2, NET_MONEY_SHORT = 3 };
    enum Popup { POP_CHOCO, POP_MONEY, POP_JEWEL, POP_COUNT };

    static Scene_Ready* create();
    Scene_Ready();
    ~Scene_Ready() override;

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Self_Run(bool run);
    // Takes input and sends the game-start request (also the rent overlay's way in).
    void Statr_Game();
    void On_Box_Shop_Choco() { Open_Shortage(POP_CHOCO); }
    void On_Box_Shop_Money() { Open_Shortage(POP_MONEY); }
    void On_Box_Shop_Jewel() { Open_Shortage(POP_JEWEL); }
    // Sends the box purchase (kind 0 box, 1 upgrade) with input taken.
    void Start_Box_Buy(int kind);

    // What the boost items and the box ask of the screen.
    void Items_Self_Run(bool on) override { Self_Run(on); }
    void Items_Money_Shortage() override { On_Box_Shop_Money(); }
    void Items_Jewel_Shortage() override { On_Box_Shop_Jewel(); }
    void Items_Show_Dim(bool on) override;
    bool Items_Start_Box_Buy() override;
    void Items_Top_Bar_Update() override { Write_Balances(); }

    // What the player info layer asks of the screen, and its popups' answers.
    void Info_Self_Run(bool on) override { Self_Run(on); }
    void Info_Self_Clean() override { Self_Clean(); }
    Util_Head_Delegate* Info_Head_Delegate() override { return this; }
    Util_Nickname_Delegate* Info_Nickname_Delegate() override { return this; }
    void delegateHead(bool changed, const char* head) override { m_Info.delegateHead(changed, head); }
    void delegateNickname(bool success) override { m_Info.delegateNickname(success); }

    // Per-frame.
    void updateTime_Process(float dt);
    void Choco_Update(float dt);

    // Buttons.
    void Callback_Start(engine::Ref* sender);
    void Callback_Back(engine::Ref* sender);
    void Callback_Shop(engine::Ref* sender);
    void Callback_Bag(engine::Ref* sender);
    void Callback_Profile(engine::Ref* sender);
    void Callback_Post(engine::Ref* sender);
    void Callback_Setting(engine::Ref* sender);
    void Callback_Star_Charge(engine::Ref* sender);
    void Callback_Choco_Charge(engine::Ref* sender);
    void Callback_Money_Charge(engine::Ref* sender);
    void Callback_Character_Info(engine::Ref* sender);
    void Callback_List_Sub(engine::Ref* sender);
    void Callback_Shortage_Yes(engine::Ref* sender);
    void Callback_Shortage_No(engine::Ref* sender);
    void Callback_Shortage_Yes_End();
    void Callback_Shortage_No_End();

    // Requests (request threads).
    int NET_GAME_START();
    int NET_BOX_BUY();
    static void* do_Socket_Scene_Ready(void* arg);
    static void* do_Socket_Scene_Box_Buy(void* arg);

    // Sum of (level + 1) x (grade + 1) over the equipped cards that are owned.
    static int Card_Power();
    // Friends other than the player who show a card (the rent overlay's choice).
    static int Rent_Candidates();

    float m_fScale_X = 0.f, m_fScale_Y = 0.f;
    bool m_bCard_Drag = false;
    float m_fCard_Drag_Gap = 0.f;
    float m_fCard_X_Max = 0.f, m_fCard_X_Min = 0.f;
    unsigned int m_Tic_Time_Old = 0;
    bool m_bDog_Card_Evert = false;
    int m_bInput_Lock = 0;
    GAME_INFO_CHAR* m_pCard_List = nullptr;  // CARD_SLOTS views; slot 0 is the dog
    float m_fTouch_Begin_X = 0.f;
    pthread_t m_Thread{};
    std::atomic<int> m_Net_Result{NET_NONE};
    // The boost items and the random box; also the box purchase state.
    Ready_Items m_Items;
    // The player info layer with its dimmer and cards.
    Ready_Player_Info m_Info;
    // The friend-card overlay (hidden until Start offers it).
    Scene_CHAR_Select* m_pCHAR_Select = nullptr;
    int m_bCard_Auto_Scroll = 1;
    float m_fCard_Scroll_X = 64.f;
    unsigned char m_bCard_Scroll_Left = 1;

    Net_Owner m_Net{this};

    // Nodes later steps change.
    Menu_Ex* m_pMenu = nullptr;
    engine::Sprite* m_pSlot_Picture[CARD_SLOTS] = {};
    engine::Sprite* m_pSlot_Hint[CARD_SLOTS] = {};
    engine::Sprite* m_pDog_Back = nullptr;
    engine::Sprite* m_pDog_Level = nullptr;
    engine::Sprite* m_pDog_Plate[DOG_PLATES] = {};
    Util_Ani_Number* m_pDog_Number[DOG_PLATES] = {};
    float m_Dog_Values[6] = {};
    engine::DigitLabel* m_pDog_Time = nullptr;
    Util_Ani_Gage* m_pPower_Gage = nullptr;
    engine::DigitLabel* m_pLv_Label = nullptr;
    engine::DigitLabel* m_pExp_Label = nullptr;
    engine::DigitLabel* m_pMoney_Label = nullptr;
    engine::DigitLabel* m_pStar_Label = nullptr;
    engine::DigitLabel* m_pRank_Label = nullptr;
    engine::Sprite* m_pChoco_Time_Bg = nullptr;
    engine::Label* m_pChoco_Time = nullptr;
    engine::Label* m_pChoco_Count = nullptr;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPopup[POP_COUNT] = {};
    int m_Open_Popup = -1;
    engine::Sprite* m_pMail_Badge = nullptr;

private:
    void Build_Top_Bar();
    void Build_Card_Row();
    void Build_Menu();
    void Build_Choco();
    void Build_Popups();
    void Place_Card_Row(float x);
    void Drift_Card_Row(float dt);
    void Update_Dog_Time();
    void Net_Outcome_Process();
    void Write_Balances();
    void Open_Shortage(int popup);
    void Close_Shortage(void (Scene_Ready::*end)());
    // The open shortage popup and the dimmer hidden; which popup it was (-1 none).
    int Hide_Shortage();
    // A shortage popup, the box popup, the rent overlay or the info layer is up
    // (a popup also while it shrinks).
    bool Modal_Open() const;
    // Leaves for scene `to` through the navigation (scene 4 is remembered).
    void Leave_To(int to, bool takeInput);
    int Slot_At(const engine::Point& p) const;
    bool Start_Request(void* (*fn)(void*));
};
