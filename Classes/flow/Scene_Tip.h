#pragma once
// The interlude on both sides of a played game: one tip picture drawn at
// random for two seconds, then the scene g_Tip_Type names (100 the last
// chosen mini-game, 200 the result screen). No input is taken meanwhile.
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Tip : public Scene_Base {
public:
    enum { TIP_GAME = 100, TIP_RESULT = 200, TIP_PICTURES = 10 };

    static Scene_Tip* create();
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}

    // The two seconds are over: the next scene replaces this one.
    void Callback_Notice_End();

    // The layer that follows for a tip type and game id; for a value no
    // screen answers to, the game selection screen (logged), so the player
    // never lands on an empty scene.
    static engine::Layer* Next_Layer(int tipType, int gameId);

    float m_fScale_X = 0.f, m_fScale_Y = 0.f;
};

extern int g_Tip_Type;
