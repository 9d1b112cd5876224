#pragma once
// Stand-in for the result screen (scene 5) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Result : public Scene_Base {
public:
    static Scene_Result* create();
    bool init() override;
};

// Set to 1 when the result screen opens the card-pack shop; that shop's back button clears it.
extern int g_CHK_Game_Result;
// Result code of a platform share, written by the Java side; read and cleared by the result screen and the lobby.
extern int g_CHK_CHN_Share_Result;
