#pragma once
// The player panel of the game selection screen: head, level and nickname,
// ranking score, school and the three equipped cards (which turn over when
// touched), with ways to change head and nickname, to the school ranking and
// to the best-score page. Built hidden; the screen opens it from its profile
// button and gives it the first look at every touch.
//
//   m_pPlayer_Info = Select_Player_Info::create(this, [this](bool on) { Self_Run(on); });
//   addChild(m_pPlayer_Info, 100);                    // in init, after the Choco display
//   Callback_Profile:  m_pPlayer_Info->Open();
//   ccTouchesBegan:    if (m_pPlayer_Info->Touch_Began(point)) return;  // before the list
//   delegateHead / delegateNickname: forward to the panel (it is also the
//   popups' delegate itself, so forwarding is only needed if the screen is).
#include <functional>

#include "GAME_INFO_CHAR.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"
#include "engine/Point.h"

class Menu_Ex;
class Net_Info_Rank;
class Scene_Base;

class Select_Player_Info : public engine::Layer, public Util_Head_Delegate, public Util_Nickname_Delegate {
public:
    enum { CARD_COUNT = 3 };

    // screen: where the popups go and what is cleaned before leaving; selfRun:
    // the screen's input switch. Null when the layer cannot be made.
    static Select_Player_Info* create(Scene_Base* screen, std::function<void(bool)> selfRun);
    bool init() override;

    // The profile button: input off, dimmer and panel up, the panel grows in 0.2 s.
    void Open();
    // True while the dimmer is up (the panel or one of its popups).
    bool Is_Open() const;
    // First look at a touch began (screen coordinates): true when the panel is
    // up, so the screen's list must not react.
    bool Touch_Began(const engine::Point& p);

    void Callback_My_Info_Layer_Close(engine::Ref* sender);
    void Callback_My_Info_Layer_Close_End();
    void Callback_My_Info_Layer_School(engine::Ref* sender);
    void Callback_My_Info_Layer_Score(engine::Ref* sender);

    void delegateHead(bool changed, const char* head) override;
    void delegateNickname(bool ok) override;

    // Parts, for the screen and tests.
    engine::ColorLayer* Dimmer() const { return m_pInfo_Dim; }
    engine::Layer* Panel() const { return m_My_Info_Layer; }
    engine::Sprite* Head() const { return m_pHead; }
    engine::Label* Name_Label() const { return m_pName; }
    engine::Label* Score_Label() const { return m_pScore; }
    engine::Label* School_Label() const { return m_pSchool; }
    engine::MenuItem* School_Button() const { return m_pSchool_Button; }
    GAME_INFO_CHAR& Card(int i) { return m_Info_Card[i]; }

    Select_Player_Info();
    ~Select_Player_Info() override;

private:
    void Build_Player();

    Scene_Base* m_pScreen = nullptr;
    std::function<void(bool)> m_Self_Run;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    engine::ColorLayer* m_pInfo_Dim = nullptr;
    engine::Layer* m_My_Info_Layer = nullptr;
    GAME_INFO_CHAR m_Info_Card[CARD_COUNT];
    engine::Label* m_pName = nullptr;
    engine::Label* m_pScore = nullptr;
    engine::Label* m_pSchool = nullptr;
    engine::Sprite* m_pHead = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    engine::MenuItem* m_pSchool_Button = nullptr;
};
