#pragma once
// Stand-in for the pause layer of the in-game frame until the mini-game frame
// is built: one instance for the whole process (made by the title screen),
// opened by the frame and by the application going to the background.
#include "engine/Layer.h"

class Scene_Game_UI_Pause : public engine::Layer {
public:
    bool init() override;
    // true: shows the popup, sets g_Pause and pauses the director once the
    // popup has grown (0.1 s); false: clears g_Pause, resumes the director
    // and the background music, and hides the popup.
    void SetPauseOn(bool on);
    void Callback_Pause_On_End();

    engine::Node* Get_Popup() const { return m_pPopup; }

private:
    engine::Node* m_pPopup = nullptr;
};

extern Scene_Game_UI_Pause* gp_Scene_Game_UI_Pause;
// The mini-game is paused by the pause layer.
extern bool g_Pause;
// The frame's next clock step counts no time; the frame's clock clears it.
extern bool g_Pause_Time;
// The popup is opening or closing: pause requests are ignored meanwhile.
extern bool doingPause;
