#pragma once
// Stand-in for the card-pack shop screen (scene 8) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_CHAR_Book : public Scene_Base {
public:
    static Scene_CHAR_Book* create();
    bool init() override;
    // Back button: to game selection once after the result screen sent the player here.
    void Callback_Back(engine::Ref* sender);
    // Back key: always the remembered scene; g_CHK_Game_Result stays as it is.
    void keyBackClicked() override;
};
