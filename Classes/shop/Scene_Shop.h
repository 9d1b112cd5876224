#pragma once
// Stand-in for the shop screen (scene 6) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_Shop : public Scene_Base {
public:
    static Scene_Shop* create();
    bool init() override;
    int Get_Tab() const { return m_Tab; }
    int Get_Present() const { return m_Present; }
    // Back button and back key: Info::Back_Scene(6), to the remembered scene.
    void Callback_Back(engine::Ref* sender);
    void keyBackClicked() override { Callback_Back(nullptr); }

private:
    int m_Tab = 0;
    int m_Present = -1;
};

// The tab the shop opens on: 0 Money, 1 jewels, 2 Choco.
extern int g_Scene_Shop_Tab;
// -1 opens the shop normally; 0 or more opens the gift view for that play index (reset to -1 on opening).
extern int g_Scene_Shop_Present;
