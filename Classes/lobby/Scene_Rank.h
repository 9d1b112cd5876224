#pragma once
// Stand-in for the lobby screen (scene 2) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Rank : public Scene_Base {
public:
    static Scene_Rank* create();
    bool init() override;
};

// Set to 1 before the lobby is created: it then switches to its world tab; the lobby clears it.
extern int g_TAB_RANK_SELECT;
