#include "Scene_Rank.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

int g_TAB_RANK_SELECT = 0;

Scene_Rank* Scene_Rank::create() { return engine::createObject<Scene_Rank>(); }

bool Scene_Rank::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Rank: lobby");
    return true;
}
