#pragma once
// Body shared by the profile popups: a full-screen layer with a black dimmer
// (opacity 200) under a panel that opens and closes through the popup kit
// (grown from 0 to full size in 0.2 s when the popup enters); Self_Run gives
// or takes its input.
#include <functional>

#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Popup : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    // Every menu of the panel, touch and keypad together.
    void Self_Run(bool on);

    float m_fScale_X;
    float m_fScale_Y;
    engine::ColorLayer* m_pDim;
    engine::Layer* m_pPanel;

protected:
    Util_Popup();
    // Input off at once, the panel shrunk to 0, then end.
    void Close_Panel(std::function<void()> end);
};
