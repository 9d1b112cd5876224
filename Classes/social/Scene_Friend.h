#pragma once
// Stand-in for the friend invitations screen (scene 9) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_Friend : public Scene_Base {
public:
    static Scene_Friend* create();
    bool init() override;
    // Back button and back key: Info::Back_Scene(9), to the remembered scene.
    void Callback_Back(engine::Ref* sender);
    void keyBackClicked() override { Callback_Back(nullptr); }
};
