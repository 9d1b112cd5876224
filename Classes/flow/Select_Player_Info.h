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
#include "My_Info_Panel.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"
#include "engine/Point.h"

class Scene_Base;

class Select_Player_Info : public engine::Layer,
                           public Util_Head_Delegate,
                           public Util_Nickname_Delegate,
                           private My_Info_Host {
public:
    enum { CARD_COUNT = 3 };

    // screen: where the popups go and what is cleaned before leaving; selfRun:
    // the screen's input switch. Null when the layer cannot be made.
    static Select_Player_Info* create(Scene_Base* screen, std::function<void(bool)> selfRun);
    bool init() override;

    // The profile button: input off, dimmer and panel up, the panel grows in 0.2 s.
    void Open() { m_Panel.Open(); }
    // True while the dimmer is up (the panel or one of its popups).
    bool Is_Open() const { return m_Panel.Is_Open(); }
    // First look at a touch began (screen coordinates): true when the panel is
    // up, so the screen's list must not react.
    bool Touch_Began(const engine::Point& p) { return m_Panel.Touch_Began(p); }

    void Callback_My_Info_Layer_Close(engine::Ref* sender) { m_Panel.Callback_My_Info_Layer_Close(sender); }
    void Callback_My_Info_Layer_Close_End() { m_Panel.Callback_My_Info_Layer_Close_End(); }
    void Callback_My_Info_Layer_School(engine::Ref* sender) { m_Panel.Callback_My_Info_Layer_School(sender); }
    void Callback_My_Info_Layer_Score(engine::Ref* sender) { m_Panel.Callback_My_Info_Layer_Score(sender); }

    void delegateHead(bool changed, const char* head) override { m_Panel.delegateHead(changed, head); }
    void delegateNickname(bool ok) override { m_Panel.delegateNickname(ok); }

    // Parts, for the screen and tests.
    engine::ColorLayer* Dimmer() const { return m_Panel.m_pInfo_Dim; }
    engine::Layer* Panel() const { return m_Panel.m_My_Info_Layer; }
    engine::Sprite* Head() const { return m_Panel.m_pHead; }
    engine::Label* Name_Label() const { return m_Panel.m_pName; }
    engine::Label* Score_Label() const { return m_Panel.m_pScore; }
    engine::Label* School_Label() const { return m_Panel.m_pSchool; }
    engine::MenuItem* School_Button() const { return m_Panel.m_pSchool_Button; }
    GAME_INFO_CHAR& Card(int i) { return m_Panel.m_Info_Card[i]; }

    Select_Player_Info();
    ~Select_Player_Info() override;

private:
    void Info_Self_Run(bool on) override;
    void Info_Self_Clean() override;
    Util_Head_Delegate* Info_Head_Delegate() override { return this; }
    Util_Nickname_Delegate* Info_Nickname_Delegate() override { return this; }

    Scene_Base* m_pScreen = nullptr;
    std::function<void(bool)> m_Self_Run;
    My_Info_Panel m_Panel;
};
