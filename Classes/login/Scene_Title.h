#pragma once
// Stand-in for the title screen (scene 1) until the start-up subsystem is
// built: it creates the layers shared by every later screen, as the real title
// screen does, and stays on screen (no login yet).
#include "Scene_Base.h"

class Scene_Title : public Scene_Base {
public:
    static Scene_Title* create();
    bool init() override;
    // Detaches the shared alarm box and loading spinner (they live on).
    void Self_Clean() override;
};
