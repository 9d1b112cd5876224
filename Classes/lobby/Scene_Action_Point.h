#pragma once
// Stand-in for the action points screen (scene 18) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Action_Point : public Scene_Base {
public:
    static Scene_Action_Point* create();
    bool init() override;
};
