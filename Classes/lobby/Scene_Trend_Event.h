#pragma once
// Stand-in for the event notice screen (scene 19) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

class Scene_Trend_Event : public Scene_Base {
public:
    static Scene_Trend_Event* create();
    bool init() override;
};
