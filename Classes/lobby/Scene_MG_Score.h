#pragma once
// Stand-in for the best scores of one player screen (reached directly) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_MG_Score : public Scene_Base {
public:
    static Scene_MG_Score* create();
    bool init() override;
    // Close button: back by g_MG_Score_Back_Scene; any other value stays here.
    void Callback_Back(engine::Ref* sender);
};

// Play index of the player whose best scores Scene_MG_Score shows.
extern int g_MG_Score_Player_Index;
// Where Scene_MG_Score returns: 100 lobby, 200 school ranking, 300 pre-game, 400 game selection.
extern int g_MG_Score_Back_Scene;
