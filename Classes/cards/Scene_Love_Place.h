#pragma once
// What the two affection places (the dog, scene 13, and the village, scene
// 14) share: five actions that raise the place's love (request 31, free once
// their cool-down is over, for a jewel before), a flying heart per action into
// the love gauge, which fills a point at a time up to 100, and at 100 the
// bonus button: a draw (request 33) revealed by a two-second shuffle, then
// declined (ReLove) or taken into play (Game). The skip, jewel-shortage and
// bonus popups, the chat bubble, the tutorial picture and the ways out. The
// server decides every number; the place shows what its replies say.
//
// The place's own reaction figure and bonus content come from the derived
// scene. Request threads write only g_Info, the reply values below and the
// hand-over record; the per-frame update makes every screen change.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "Love_Rules.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
class Util_Ani_Gage;

// One action row: its icon, title, cool-down clock and button.
struct Town_Action_Info {
    int m_nIndex = 0;
    engine::Sprite* m_pIcon = nullptr;
    engine::Sprite* m_pTitle = nullptr;
    engine::DigitLabel* m_pTime_Label = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    engine::MenuItem* m_pItem = nullptr;
};

class Scene_Love_Place : public Scene_Base {
public:
    enum { PT_CS_LOVE_TALK = 31, PT_CS_LOVE_BONUS = 33 };
    enum { ACTIONS = Love_Rules::kActions };

    // What tells the two places apart on the shared screen (cells are the
    // top-left corners in their pictures; z orders on the scene).
    struct Look {
        int place;
        int scene_id;
        float inside_y, title_y, bonus_button_y, bonus_title_y, tip_y;
        int first_picture;         // the picture number of action row 0
        float button_cells[3][2];  // normal, selected, disabled of "Btn_Common(81x62).png"
        int heart_z, dark_z, skip_z, bonus_z, shortage_z;
        float skip_spacing;
        int skip_text;
        float title_x[ACTIONS];  // of the action title in the skip popup
        float talk_cells[3][2];  // the bubble below 50, from 50 to 99, at 100
        const char* tutorial;
        int tutorial_flag;
        const char* heart_picture;  // the flying heart's first picture
        float heart_cell[4];
    };

    ~Scene_Love_Place() override;
    bool init() override;

    void updateTime_Process(float dt);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    void Self_Run(bool on);
    void Make_Talk();
    void On_Box_Shop_Jewel();

    // ---- buttons
    void Callback_List(engine::Ref* sender);
    void Callback_Jewel_Love(engine::Ref* sender);
    void Callback_Jewel_Love_End();
    void Callback_Jewel_Close(engine::Ref* sender);
    void Callback_Jewel_Close_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();
    virtual void Callback_Heart_Bonus(engine::Ref* sender);
    virtual void Callback_ReLove(engine::Ref* sender);
    void Callback_ReLove_End();
    void Callback_Game(engine::Ref* sender);
    void Callback_Game_End();
    // A flying heart arrived with the love one heart adds.
    void Callback_To_Heart_End(engine::Node* heart, float* loveStep);
    // A reaction is over: the actions come back and the bubble speaks again.
    virtual void Love_Motion_End();

    // ---- requests
    int NET_LOVE_TALK();
    int NET_LOVE_BONUS();

    // ---- screen state
    const Look& m_Look;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    uint32_t m_nTick_Old = 0;
    Love_Rules::Gauge m_Gauge;  // the love as the gauge shows it, and what is still to fill in
    float m_fLove_Step[ACTIONS] = {10.f, 10.f, 10.f, 10.f, 10.f};
    int m_nAction_Index = 0;
    int m_nPay = 0;          // 1: the talk pays to skip its cool-down
    int m_nBonus_Kind = 0;   // of the bonus request: draw, ReLove, Game
    int m_nBonus_Index = 0;  // the bonus of the last bonus reply
    Love_Rules::Reveal m_Reveal;
    float m_fTuto_Time = 0.f;               // -1 while the tutorial shows, counting up
    Town_Action_Info* m_pAction = nullptr;  // ACTIONS rows, owned

    engine::Sprite* m_pClose = nullptr;
    engine::Sprite* m_pHeart_Icon = nullptr;
    Util_Ani_Gage* m_pGage = nullptr;
    engine::DigitLabel* m_pPercent_Label = nullptr;
    Menu_Ex* m_pMenu_Bonus = nullptr;
    engine::Sprite* m_pChat = nullptr;
    engine::ColorLayer* m_pDark = nullptr;
    engine::Layer* m_pPopup_Skip = nullptr;
    engine::Sprite* m_pSkip_Icon = nullptr;
    engine::Sprite* m_pSkip_Title = nullptr;
    engine::Layer* m_pBonus_Layer = nullptr;
    Menu_Ex* m_pMenu_Result = nullptr;
    engine::Layer* m_pPopup_Jewel = nullptr;
    engine::Sprite* m_pTutorial = nullptr;

    pthread_t m_Thread{};
    Net_Owner m_Net{this};

protected:
    explicit Scene_Love_Place(const Look& look);

    // ---- what each place adds
    // The reaction figure (the dog, the village's NPC) on the scene.
    virtual void Build_Reaction() = 0;
    // The place's part of the bonus layer, and the result menu's items in order.
    virtual void Build_Bonus_Content() = 0;
    virtual void Result_Items(std::vector<engine::MenuItem*>& items) = 0;
    // The reaction to action i; Love_Motion_End follows when it is over.
    virtual void Play_Reaction(int action) = 0;
    // The dog barks at a touch on it; true when the touch was its.
    virtual bool Touch_Reaction(const engine::Point& p) {
        (void)p;
        return false;
    }
    // A drawn bonus: the shuffle's first frame and its range, what shows at
    // once, each shuffle frame, and the end on the drawn bonus.
    virtual int Reveal_Start() = 0;
    virtual int Reveal_First() const = 0;
    virtual int Reveal_Last() const = 0;
    virtual void Reveal_Begin(int bonus) { (void)bonus; }
    virtual void Reveal_Frame(int frame) = 0;
    virtual void Reveal_End(int bonus) = 0;
    // After a bonus reply of a kind (the bubble's update differs).
    virtual void After_Bonus(int kind) = 0;
    // The close button and the back key.
    virtual void Leave_By_Close() = 0;
    virtual void Leave_By_Back_Key() = 0;
    // The thread entries of the two requests.
    virtual void* (*Talk_Thread() const)(void*) = 0;
    virtual void* (*Bonus_Thread() const)(void*) = 0;

    // ---- shared with the places
    void Leave_For_Select_By_Id();
    void Start_Heart(int action);
    void Fade_Chat(bool in);
    void Action_Items(bool on);
    void Play(const char* sound) const;
    engine::Sprite* Scaled(engine::Sprite* s, float x, float y) const;
    static void Thread_Talk(Scene_Love_Place* self);
    static void Thread_Bonus(Scene_Love_Place* self);
    float W() const;
    float H() const;

private:
    // init, in order.
    void Build_Backdrop();
    void Build_Frame();
    void Build_Action_Rows();
    void Build_Gauge();
    void Build_Popups();
    void Build_Tutorial();

    void Start_Request(int packetType);
    void Hand_Over(int packetType, int result);
    void Apply_Reply(int packetType, int result);
    void Apply_Bonus(int kind);
    void Show_Gauge();
    void Show_Clocks();
    // A popup (also while it shrinks), the bonus layer or the tutorial is up.
    bool Modal_Open() const;
    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, void (Scene_Love_Place::*end)());
    void Bonus_Button_After_Reply(int love);

    // Reply values written by the request thread before the hand-over.
    int m_nReply_Love = 0;
    int m_nReply_Result = 0;
    std::atomic<int> m_nReply_Type{0};
};
