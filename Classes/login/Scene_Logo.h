#pragma once
// First screen of the process and the target of every full restart: asks the
// Java side for the channel, pay-platform and package names, sets the files
// directory, shows a short splash and fades into the title screen.
#include "Scene_Base.h"

namespace engine {
class Scene;
}

class Scene_Logo : public Scene_Base {
public:
    static Scene_Logo* create();
    // A new engine scene holding a new logo screen (the launch starts with it).
    static engine::Scene* scene();
    bool init() override;
    void Callback_Go_Title();

    // Splash length before the title screen, in seconds.
    static constexpr float SPLASH_SECONDS = 1.f;
};
