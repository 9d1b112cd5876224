#include "Scene_Select.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

Scene_Select* Scene_Select::create() { return engine::createObject<Scene_Select>(); }

bool Scene_Select::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Select: game selection");
    return true;
}
