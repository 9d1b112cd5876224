#pragma once
// Stand-in for the profile screen (scene 11) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_Profile : public Scene_Base {
public:
    static Scene_Profile* create();
    bool init() override;
    // Back button and back key: Info::Back_Scene(11), to the remembered scene.
    void Callback_Back(engine::Ref* sender);
    void keyBackClicked() override { Callback_Back(nullptr); }
};
