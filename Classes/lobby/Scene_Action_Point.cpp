#include "Scene_Action_Point.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

Scene_Action_Point* Scene_Action_Point::create() { return engine::createObject<Scene_Action_Point>(); }

bool Scene_Action_Point::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Action_Point: action points");
    return true;
}
