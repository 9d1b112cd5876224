#pragma once
// Stand-in for the dog screen (scene 13) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_White_Dog : public Scene_Base {
public:
    static Scene_White_Dog* create();
    bool init() override;
    // Back button and back key: Info::Back_Scene(13), to the remembered scene.
    void Callback_Back(engine::Ref* sender);
    void keyBackClicked() override { Callback_Back(nullptr); }
};
