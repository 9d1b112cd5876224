#pragma once
// Stand-in for the friend ranking of one mini-game screen (reached directly) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_Rank_Sub : public Scene_Base {
public:
    static Scene_Rank_Sub* create();
    bool init() override;
    // Back key and back button: always to a new pre-game screen.
    void Callback_Back(engine::Ref* sender);
    void keyBackClicked() override { Callback_Back(nullptr); }
};

// The mini-game (0 to 14) whose friend ranking Scene_Rank_Sub shows.
extern int g_MG_Rank_Sub_ID;
