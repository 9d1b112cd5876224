#pragma once
// Stand-in for the game selection screen (scene 3) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Select : public Scene_Base {
public:
    static Scene_Select* create();
    bool init() override;
};
