#pragma once
// The event notice (scene 19): the event picture with the player's trend-event
// count in large digits and a close button back to the lobby.
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;

class Scene_Trend_Event : public Scene_Base {
public:
    static Scene_Trend_Event* create();
    bool init() override;

    // The screen takes its touches only through its menu.
    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}

    // Close button: a new lobby.
    void Callback_Back(engine::Ref* sender);

    // ---- read by tests
    engine::DigitLabel* Count_Label() const { return m_pCount; }
    Menu_Ex* Close_Menu() const { return m_pMenu; }

private:
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Menu_Ex* m_pMenu = nullptr;
    engine::DigitLabel* m_pCount = nullptr;
};
