#pragma once
// Body shared by the profile popups: a full-screen layer with a black dimmer
// (opacity 200) under a panel that grows from 0 to full size in 0.2 s when the
// popup enters; Self_Run gives or takes its input.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Popup : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    // The popup's menu, touch and keypad together.
    void Self_Run(bool on);
    void Callback_Open_End() {}

    float m_fScale_X;
    float m_fScale_Y;
    engine::ColorLayer* m_pDim;
    engine::Layer* m_pPanel;

protected:
    Util_Popup();
    // The menu Self_Run switches (set by the derived popup).
    engine::Menu* m_pRun_Menu;
};
