#pragma once
// The pause layer of the in-game frame: one instance for the whole process
// (made by the title screen), attached by every frame to itself and opened by
// the frame's pause button, the back key and the application going to the
// background. While it is open the director is paused, so actions and timers
// of the game stand still and the frame's clock counts nothing.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Scene_Game_UI;

class Scene_Game_UI_Pause : public engine::Layer {
public:
    // Values of UI_Pause_Btn_Type.
    enum { BTN_NONE = 0, BTN_CONTINUE = 10, BTN_QUIT = 20, BTN_HELP = 30 };

    bool init() override;

    // The frame the layer is attached to (each frame's init).
    void SetBase(Scene_Game_UI* base) { m_pBase = base; }
    // The frame, while the layer is still its child; null otherwise, so a
    // frame that is gone is never called.
    Scene_Game_UI* GetBase() const;

    // true: shows the popup, sets g_Pause, turns the game's input off and
    // pauses the director once the popup has grown (0.1 s). false: clears
    // g_Pause, resumes the director (not for Help) and the music, shrinks the
    // popup, then gives input back or, after Quit, ends the game.
    void SetPauseOn(bool on);
    void Callback_Pause_On_End();
    void Callback_Pause_Off_End();

    // Popup buttons. They take a touch only while the popup is open, not
    // closing, and no tutorial lies over it.
    void Callback_Continue(engine::Ref* sender);
    void Callback_Quit(engine::Ref* sender);
    void Callback_Help(engine::Ref* sender);

    // What the frame's pause button and back key do, here next to the flags
    // they read.
    void Frame_Pause_Button();
    void Frame_Back_Key();

    // Leaving its frame (the game ended, perhaps while the popup was still
    // opening) closes the layer, so the next game does not start paused.
    void onExit() override;

    // The layer's touch does nothing: only its buttons answer.
    void ccTouchesBegan(const engine::TouchSet& touches) override { (void)touches; }

    // True from SetPauseOn(true) until the popup has closed.
    bool Is_Shown() const;
    // The buttons on or off by the rule above (the frame's input guard runs it).
    void Refresh_Menu();
    engine::Node* Get_Popup() const { return m_pPopup; }
    engine::Menu* Get_Menu() const { return m_pMenu; }

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;

private:
    void Show(bool shown);
    // The frame's input guard, or the buttons alone without a frame.
    void Refresh_Input();
    // The bound frame's tutorial layer when it is on screen.
    bool Tutorial_Shown() const;

    Scene_Game_UI* m_pBase = nullptr;
    engine::Node* m_pPopup = nullptr;
    engine::ColorLayer* m_pDark = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::Sprite* m_pBackground = nullptr;
};

extern Scene_Game_UI_Pause* gp_Scene_Game_UI_Pause;
// The mini-game is paused by the pause layer (or waits in it behind the tutorial).
extern bool g_Pause;
// The frame's next clock step counts no time; the frame's clock clears it.
extern bool g_Pause_Time;
// The tutorial on screen was opened by the pause layer's Help.
extern bool g_gotoHelp;
// The popup is opening or closing: pause requests are ignored meanwhile.
extern bool doingPause;
// Last pause button pressed (Scene_Game_UI_Pause::BTN_*).
extern int UI_Pause_Btn_Type;
