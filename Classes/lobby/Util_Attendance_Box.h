#pragma once
// The attendance board of the lobby: a grid of up to 20 stamps, one per day
// of attendance the server counted, the newest pressed on with a stamp sound.
// The lobby creates it once the friend ranking stands (when the player record
// asks for it), opens it with the count, and watches it until it is hidden.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Menu_Ex;

class Util_Attendance_Box : public engine::Layer {
public:
    enum { STAMP_MAX = 20, COLUMNS = 4, BOX_Z = 200 };

    static Util_Attendance_Box* create();
    Util_Attendance_Box() = default;
    ~Util_Attendance_Box() override;
    bool init() override;

    // Shows the board with count stamps (at most 20); a count below 1 does nothing.
    void On(int count);
    // Touch, back key and the close button's touch (the lobby's focus rule).
    void Self_Run(bool on);
    // The close button: hides the board.
    void Callback_Close(engine::Ref* sender);
    void Callback_Stamp_Sound();

    // ---- read by tests
    int Stamp_Kind(int i) const { return m_Stamp_Kind[i]; }
    engine::Sprite* Stamp(int i) const { return m_pStamp[i]; }
    Menu_Ex* Close_Menu() const { return m_pClose_Menu; }

private:
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Stamp_Kind[STAMP_MAX] = {};
    engine::Sprite* m_pStamp[STAMP_MAX] = {};
    Menu_Ex* m_pClose_Menu = nullptr;
};
