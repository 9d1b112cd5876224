#pragma once
// The pre-game screen's player info layer: head picture, level and nickname,
// school, score and the three equipped cards, with the head and nickname
// popups, card flips, and the ways to the school ranking and the score page.
// The screen owns one, calls Build from init, forwards its touches while the
// layer is open and the popups' delegate calls.
#include "GAME_INFO_CHAR.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
class Util_Head_Delegate;
class Util_Nickname_Delegate;

class Ready_Player_Info_Host {
public:
    virtual ~Ready_Player_Info_Host() = default;
    virtual void Info_Self_Run(bool on) = 0;
    virtual void Info_Self_Clean() = 0;                     // before leaving the screen
    virtual Util_Head_Delegate* Info_Head_Delegate() = 0;   // the screen
    virtual Util_Nickname_Delegate* Info_Nickname_Delegate() = 0;
};

class Ready_Player_Info {
public:
    // Builds dimmer and layer (both z 100, hidden) on parent.
    void Build(engine::Layer* parent, Ready_Player_Info_Host* host);

    bool Is_Open() const;
    void Callback_Profile(engine::Ref* sender = nullptr);
    void Callback_My_Info_Layer_Close(engine::Ref* sender = nullptr);
    void Callback_My_Info_Layer_School(engine::Ref* sender = nullptr);
    void Callback_My_Info_Layer_Score(engine::Ref* sender = nullptr);
    // First touch of a set while the layer is open; true if it was used.
    bool Touch_Began(engine::Touch* touch);
    void delegateHead(bool changed, const char* head);
    void delegateNickname(bool success);

    engine::ColorLayer* m_pInfo_Dim = nullptr;
    engine::Layer* m_My_Info_Layer = nullptr;
    GAME_INFO_CHAR m_Info_Card[3];
    engine::Label* m_pName = nullptr;
    engine::Label* m_pScore = nullptr;
    engine::Label* m_pSchool = nullptr;
    engine::MenuItem* m_pSchool_Button = nullptr;
    engine::Sprite* m_pHead = nullptr;

private:
    void Close_End();

    engine::Layer* m_pParent = nullptr;
    Ready_Player_Info_Host* m_pHost = nullptr;
};
