#include "Scene_Tip.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

int g_Tip_Type = 0;

Scene_Tip* Scene_Tip::create() { return engine::createObject<Scene_Tip>(); }

bool Scene_Tip::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Tip: tip");
    return true;
}
