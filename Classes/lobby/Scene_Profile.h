#pragma once
// The profile placeholder (scene 11), reached from a lobby banner: a
// background that a tap, or the back key after a tap, leaves again for the
// scene that opened it.
#include "Scene_Base.h"

class Scene_Profile : public Scene_Base {
public:
    static Scene_Profile* create();
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    // Leaves only once the screen was touched without a move.
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    bool Tapped() const { return m_bTap != 0; }

private:
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    unsigned char m_bTap = 0;
};
