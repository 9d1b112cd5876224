#pragma once
// The player's own info layer of the game selection and the pre-game screen:
// dimmer and panel with head, level and nickname, school, score and the three
// equipped cards, the head and nickname popups, card flips, and the ways to
// the school ranking and the score page. The two screens differ only in the
// look below and in who owns the layer; the owner answers through the host.
#include "GAME_INFO_CHAR.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class Util_Head_Delegate;
class Util_Nickname_Delegate;

class My_Info_Host {
public:
    virtual ~My_Info_Host() = default;
    virtual void Info_Self_Run(bool on) = 0;                // the screen's input switch
    virtual void Info_Self_Clean() = 0;                     // before leaving the screen
    virtual Util_Head_Delegate* Info_Head_Delegate() = 0;   // asked when the popup opens
    virtual Util_Nickname_Delegate* Info_Nickname_Delegate() = 0;
};

// What one screen's layer does its own way.
struct My_Info_Look {
    const char* screen;     // the log tag and the prefix of its lines
    int score_back;         // where the score page returns: an MG_SCORE_BACK_ value
    int dim_z, panel_z;     // on the owner
    bool background_cell;   // the background cut to its whole cell, not taken as a picture
    float pen_scale;        // the two pen pictures, times the design scale
    bool scale_labels;      // labels at the design scale, not at their font's size
    bool scale_head;        // the head at the design scale
    float head_y;           // the head's height, a fraction of the window
    bool log_head;          // the head entry's picture in the log when built
    bool log_touches;       // which part a touch hit in the log
};

class My_Info_Panel {
public:
    // Builds dimmer and panel on owner, the panel hidden and filled from the
    // player's own entry (placeholders when the friend list lacks it); the
    // head and nickname popups go onto popups.
    void Build(engine::Node* owner, engine::Node* popups, My_Info_Host* host, const My_Info_Look& look);

    // True while the dimmer is up (the panel or one of its popups).
    bool Is_Open() const;
    // Input off, dimmer and panel up, the panel grows in 0.2 s; Close takes
    // its buttons' and its parts' touches away at once.
    void Open();
    // First look at a touch began (screen coordinates): true while open, so
    // the screen must not react.
    bool Touch_Began(const engine::Point& p);

    void Callback_My_Info_Layer_Close(engine::Ref* sender = nullptr);
    void Callback_My_Info_Layer_Close_End();
    void Callback_My_Info_Layer_School(engine::Ref* sender = nullptr);
    void Callback_My_Info_Layer_Score(engine::Ref* sender = nullptr);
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
    void Build_Player(float scaleX, float scaleY);

    engine::Node* m_pPopups = nullptr;
    My_Info_Host* m_pHost = nullptr;
    bool m_bClosing = false;  // from Close until the panel has shrunk
    My_Info_Look m_Look{};
};
