#pragma once
// The game selection screen (scene 3): top bar with level, experience and the
// three currencies, the featured game, the scrolling two-column game list with
// unlock levels, the navigation buttons, the bonus shortcuts, the player panel
// and the mission list request. Choosing a game stores its id in the record
// and opens the pre-game screen.
#include <pthread.h>

#include "Mission_List_Request.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Rect.h"

class Menu_Ex;
class Select_Player_Info;
class Util_Ani_Gage;

// Level at which a game opens; 10000 (never) for ids outside 0..14.
int getUnlockLV(int id);
bool isLocked(int level, int id);

// One button of the list.
struct GAME_INFO_SLOT {
    int s_ID;
    engine::Sprite* s_pButton;
    engine::Sprite* s_pLock;
    engine::Sprite* s_pIcon;
    engine::Sprite* s_pTitle;
    engine::Sprite* s_pMark;
    engine::Sprite* s_pPlus;
    engine::Sprite* s_pRank_Bg;
    engine::Label* s_pRank;
    engine::DigitLabel* s_pScore;
    unsigned char s_bPress;
};

// One row of the list: left and right slot.
struct GAME_INFO_SELECT {
    GAME_INFO_SLOT s_GAME_INFO_SLOT[2];
};

class Scene_Select : public Scene_Base {
public:
    enum { PT_CS_MISSION_LIST = 87 };
    // Tag of the lock's level digits (the notice reads the level from them).
    enum { TAG_LOCK_LEVEL = 99199 };
    // The screen's buttons, in the order of the main menu.
    enum Button {
        BTN_BACK, BTN_SHOP, BTN_BAG, BTN_PROFILE, BTN_POST, BTN_MISSION, BTN_SETTING,
        BTN_STAR_CHARGE, BTN_CHOCO_CHARGE, BTN_MONEY_CHARGE, BTN_WHITE_DOG, BTN_FERN_VILLAGE, BTN_COUNT
    };

    static Scene_Select* create();
    Scene_Select();
    ~Scene_Select() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Self_Run(bool on);
    void Choco_Update(float dt);

    void Callback_Back(engine::Ref* sender);
    void Callback_Shop(engine::Ref* sender);
    void Callback_Bag(engine::Ref* sender);
    void Callback_Profile(engine::Ref* sender);
    void Callback_Post(engine::Ref* sender);
    void Callback_Mission(engine::Ref* sender);
    void Callback_Setting(engine::Ref* sender);
    void Callback_Star_Charge(engine::Ref* sender);
    void Callback_Choco_Charge(engine::Ref* sender);
    void Callback_Money_Charge(engine::Ref* sender);
    void Callback_White_Dog(engine::Ref* sender);
    void Callback_Fern_Village(engine::Ref* sender);
    void Callback_MG_New_End();
    void Callback_MG_End();
    void Callback_x(engine::Ref* sender);

    // kind 0 creates nothing; 1..5 a pulsing state mark stored in out.
    void Make_MG_State_Effet(int kind, engine::Sprite** out, const engine::Point& at, int z);

    // ---- read by tests
    bool Input_Locked() const { return m_bInput_Lock != 0; }
    bool Request_Busy() const { return m_Net.Busy(); }
    int Row_Count() const { return m_Row_Count; }
    int List_Count() const { return m_MG_List_Count; }
    const GAME_INFO_SLOT& Slot(int row, int col) const { return m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT[col]; }
    engine::Sprite* Pick_Button() const { return m_pPick_Button; }
    engine::Sprite* Pick_Plus() const { return m_pPick_Plus; }
    engine::Sprite* Pick_Rank_Bg() const { return m_pPick_Rank_Bg; }
    float List_Y_Min() const { return m_fList_Y_Min; }
    float List_Y_Max() const { return m_fList_Y_Max; }
    engine::Node* Notice() const { return m_pNotice; }
    engine::Label* Notice_Label() const { return m_pNotice_Label; }
    engine::MenuItem* Notice_OK() const { return m_pNotice_OK; }
    engine::MenuItem* Button_Item(int b) const { return (b >= 0 && b < BTN_COUNT) ? m_pButton[b] : nullptr; }
    engine::Label* Tab_Label() const { return m_pTab_Label; }
    engine::Label* Choco_Label() const { return m_pChoco_Label; }
    engine::Label* Choco_Time_Label() const { return m_pChoco_Time_Label; }
    engine::Sprite* Choco_Time_Plate() const { return m_pChoco_Time_Plate; }
    engine::DigitLabel* Money_Label() const { return m_pMoney_Label; }
    engine::DigitLabel* Star_Label() const { return m_pStar_Label; }
    engine::Sprite* Bonus_Plate(int dog) const { return dog ? m_pWD_Plate : m_pFv_Plate; }
    engine::Label* Bonus_Label(int dog) const { return dog ? m_pWD_Label : m_pFv_Label; }
    Util_Ani_Gage* Bonus_Gage(int dog) const { return dog ? m_pWD_Gage : m_pFv_Gage; }
    Select_Player_Info* Player_Info() const { return m_pPlayer_Info; }

private:
    void Build_Top_Bar();
    void Build_Buttons();
    void Build_Bonus(int dog);
    void Build_Pick();
    void Build_List();
    void Build_Choco();
    void Compute_Top_Five();
    // Top-five plus mark for a game shown on the screen, or null.
    engine::Sprite* Make_Plus(int id, const engine::Point& at, int z);
    // Moves a slot's button to (x, y) and its marks to the same places on it.
    void Layout_Slot(GAME_INFO_SLOT& slot, float x, float y);
    void Layout_Rows(float firstY);
    float Column_X(int col) const;
    void Release_Slot(GAME_INFO_SLOT& slot);
    void Build_Lock_Notice();
    void Open_Lock_Notice(GAME_INFO_SLOT& slot);
    // Input off, clean up and replace the screen by the pre-game screen.
    void Leave_For_Ready();
    void Move_To(int scene);
    void Show_Bonus_Time(engine::Sprite* plate, engine::Label* label, float t);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_bInput_Lock = 0;
    unsigned char m_bList_Drag = 0;
    float m_fDrag_Gap = 0.f;
    float m_fList_Y_Min = 0.f;
    float m_fList_Y_Max = 0.f;
    float m_fTouch_Begin_Y = 0.f;

    engine::Sprite* m_pExp_Bar = nullptr;
    engine::DigitLabel* m_pLv_Label = nullptr;
    engine::DigitLabel* m_pExp_Label = nullptr;
    engine::DigitLabel* m_pMoney_Label = nullptr;
    engine::DigitLabel* m_pStar_Label = nullptr;
    engine::Sprite* m_pChoco_Time_Plate = nullptr;
    engine::Label* m_pChoco_Time_Label = nullptr;
    engine::Label* m_pChoco_Label = nullptr;
    engine::Label* m_pTab_Label = nullptr;

    Menu_Ex* m_pMenu = nullptr;
    engine::MenuItem* m_pButton[BTN_COUNT] = {};

    int m_bPick_Press = 0;
    int m_MG_List[15] = {};
    unsigned char m_MG_List_State[15] = {};
    int m_MG_List_Count = 0;
    int m_Row_Count = 0;
    int m_Press_Row = -1;
    int m_Press_Col = -1;
    GAME_INFO_SELECT* m_GAME_INFO_SELECT = nullptr;

    engine::Sprite* m_pFv_Plate = nullptr;
    engine::Label* m_pFv_Label = nullptr;
    engine::Sprite* m_pWD_Plate = nullptr;
    engine::Label* m_pWD_Label = nullptr;
    Util_Ani_Gage* m_pFv_Gage = nullptr;
    Util_Ani_Gage* m_pWD_Gage = nullptr;

    Select_Player_Info* m_pPlayer_Info = nullptr;

    pthread_t m_Thread{};
    Net_Owner m_Net;
    Mission_List_Request m_Mission_List;

    // Top five best scores (ids and scores, highest first) and how many of
    // the shown games already carry the plus mark.
    int m_Top_ID[15] = {};
    int m_Top_Score[15] = {};
    int m_Plus_Count = 0;

    int m_Pick_ID = 0;
    engine::Sprite* m_pPick_Button = nullptr;
    engine::Sprite* m_pPick_Icon = nullptr;
    engine::Sprite* m_pPick_Title = nullptr;
    engine::Sprite* m_pPick_Title_2 = nullptr;
    engine::Sprite* m_pPick_Mark = nullptr;
    engine::Sprite* m_pPick_Plus = nullptr;
    engine::Sprite* m_pPick_Rank_Bg = nullptr;
    engine::Label* m_pPick_Rank = nullptr;
    engine::DigitLabel* m_pPick_Score = nullptr;

    // The locked-game notice, built hidden: its dimmer holds the popup.
    engine::ColorLayer* m_pNotice_Dim = nullptr;
    engine::Layer* m_pNotice_Popup = nullptr;
    // The open notice (its dimmer), null when none.
    engine::Node* m_pNotice = nullptr;
    engine::Label* m_pNotice_Label = nullptr;
    engine::MenuItem* m_pNotice_OK = nullptr;
};
