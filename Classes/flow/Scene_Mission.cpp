#include "Scene_Mission.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

Scene_Mission* Scene_Mission::create() { return engine::createObject<Scene_Mission>(); }

bool Scene_Mission::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Mission: mission board");
    return true;
}
