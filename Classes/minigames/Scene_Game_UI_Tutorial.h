#pragma once
// The tutorial layer of the in-game frame: the last game's tutorial picture
// over a dark screen. Shown on a first play of a game (the opening waits
// behind it) and from the pause layer's Help; any touch closes it.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Scene_Game_UI;

class Scene_Game_UI_Tutorial : public engine::Layer {
public:
    // Allocates the layer and hands it to the release pool without running
    // init: the frame does that.
    static Scene_Game_UI_Tutorial* create();
    bool init() override;

    void SetBase(Scene_Game_UI* base) { m_pBase = base; }
    // true: shown with touch on, director paused, the game's input off.
    // false: director resumed and the game's input back on (the layer itself
    // is hidden by Close). The frame's input guard does the input.
    void SetTutorialOn(bool on);

    // Any touch, and the back key while Help shows it: a first-play tutorial
    // lets the game run; one opened by Help goes back to the pause menu.
    void Close();
    void ccTouchesBegan(const engine::TouchSet& touches) override;

    engine::Sprite* Get_Picture() const { return m_pPicture; }

private:
    Scene_Game_UI* m_pBase = nullptr;
    engine::Sprite* m_pPicture = nullptr;
    engine::ColorLayer* m_pDark = nullptr;
};
