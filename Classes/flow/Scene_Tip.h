#pragma once
// Stand-in for the tip screen until its subsystem is built: a labelled screen
// and the flag that says what follows it (100 start the chosen mini-game,
// 200 show the result of the game just played).
#include "Scene_Base.h"

class Scene_Tip : public Scene_Base {
public:
    static Scene_Tip* create();
    bool init() override;
};

extern int g_Tip_Type;
