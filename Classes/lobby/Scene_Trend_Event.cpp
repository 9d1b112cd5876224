#include "Scene_Trend_Event.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

Scene_Trend_Event* Scene_Trend_Event::create() { return engine::createObject<Scene_Trend_Event>(); }

bool Scene_Trend_Event::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Trend_Event: event notice");
    return true;
}
