#pragma once
// Stand-in for the mission board screen (scene 15) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Mission : public Scene_Base {
public:
    static Scene_Mission* create();
    bool init() override;
};
