#pragma once
// The network error box: one instance for the whole process
// (gp_Util_Alarm_Box). A failed request opens it with a kind and its packet
// type; the player's choice goes back to the base screen through
// Scene_Base::Result_Alarm_Box (1 retry, 2 give up, 3 tip acknowledged).
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Scene_Base;

class Util_Alarm_Box : public engine::Layer {
public:
    enum { KIND_COUNT = 6 };
    enum Action { ACTION_RETRY = 1, ACTION_GIVE_UP = 2, ACTION_TIP = 3 };

    bool init() override;

    void Set_Base(Scene_Base* screen) { m_pBase = screen; }
    Scene_Base* Get_Base() const { return m_pBase; }
    // Opens the box; from another thread than the GL thread the opening is
    // handed to the GL thread, in the order asked.
    void Set_Alarm(int kind, int packetType);
    // Opens the box with kind 5, packet type 0 and this text in the tip label.
    void Set_Alarm_Tip(const char* text);

    // The give-up answer: the screen (if any) cleans up, the player record is
    // reset and the game restarts at the logo screen. GL thread.
    static void Give_Up(Scene_Base* screen);

    void Callback_Reconnect(engine::Ref* sender);
    void Callback_Quit(engine::Ref* sender);
    void Callback_Version(engine::Ref* sender);
    void Callback_Tip(engine::Ref* sender);
    void Callback_Reconnect_End() {}
    void Callback_Quit_End() {}
    void Callback_Version_End() {}
    void Callback_Tip_End() {}
    void Callback_Visible_On_End();

    // Reads the touch and lets it through to the screen below.
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;

    int Get_Kind() const { return m_Kind; }
    int Get_Packet_Type() const { return m_Packet_Type; }
    engine::Sprite* Get_Panel() const { return m_pPanel; }
    engine::Label* Get_Label(int kind) const { return (kind >= 0 && kind < KIND_COUNT) ? m_pLabel[kind] : nullptr; }
    engine::MenuItem* Get_Reconnect() const { return m_pReconnect; }
    engine::MenuItem* Get_Quit() const { return m_pQuit; }
    engine::MenuItem* Get_Tip() const { return m_pTip; }
    engine::MenuItem* Get_Version() const { return m_pVersion; }

private:
    void Open(int kind, int packetType);
    void Hide_Box();
    // The label of label_kind and the buttons of button_kind shown, every
    // other hidden (-1: none).
    void Show_Kind(int label_kind, int button_kind);
    void Answer(int action);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Kind = 0;
    int m_Packet_Type = 0;
    // The last kind from the table whose buttons the box showed: a kind
    // outside the table keeps them (-1: none yet).
    int m_Button_Kind = -1;
    Scene_Base* m_pBase = nullptr;
    engine::Sprite* m_pPanel = nullptr;
    engine::Label* m_pLabel[KIND_COUNT] = {};
    engine::MenuItem* m_pReconnect = nullptr;
    engine::MenuItem* m_pQuit = nullptr;
    engine::MenuItem* m_pTip = nullptr;
    engine::MenuItem* m_pVersion = nullptr;
    engine::Point m_Touch;
};

extern Util_Alarm_Box* gp_Util_Alarm_Box;
