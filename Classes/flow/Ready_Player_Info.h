#pragma once
// The pre-game screen's player info layer: head picture, level and nickname,
// school, score and the three equipped cards, with the head and nickname
// popups, card flips, and the ways to the school ranking and the score page.
// The screen owns one, calls Build from init, forwards its touches while the
// layer is open and the popups' delegate calls.
#include "My_Info_Panel.h"

using Ready_Player_Info_Host = My_Info_Host;

class Ready_Player_Info : public My_Info_Panel {
public:
    // Builds dimmer and layer (both z 100, hidden) on parent.
    void Build(engine::Layer* parent, Ready_Player_Info_Host* host);

    void Callback_Profile(engine::Ref* sender = nullptr);
    // First touch of a set while the layer is open; true if it was used.
    bool Touch_Began(engine::Touch* touch);
};
