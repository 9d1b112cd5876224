#include "Scene_Ready.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

Scene_Ready* Scene_Ready::create() { return engine::createObject<Scene_Ready>(); }

bool Scene_Ready::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Ready: pre-game");
    return true;
}
