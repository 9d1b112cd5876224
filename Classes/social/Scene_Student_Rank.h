#pragma once
// Stand-in for the school ranking screen (scene 16) until its subsystem is built:
// a labelled screen with the ways in and out the other screens rely on.
#include "Scene_Base.h"

namespace engine {
class Ref;
}

class Scene_Student_Rank : public Scene_Base {
public:
    static Scene_Student_Rank* create();
    bool init() override;
    // Close: never back to the caller, always the lobby on its world tab.
    void Callback_Back(engine::Ref* sender);
};

// The school whose students the school ranking lists.
extern unsigned short g_wScene_Student_Rank_School_ID;
