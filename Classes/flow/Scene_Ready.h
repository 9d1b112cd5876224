#pragma once
// Stand-in for the pre-game screen (scene 4) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Ready : public Scene_Base {
public:
    static Scene_Ready* create();
    bool init() override;
};
