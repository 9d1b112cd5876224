/*
 * Moves the shared loading and alarm layers from one screen to the next and wraps screens in
 * scenes to run them. The layers are reached through global pointers, and a null one is skipped.
 */
#include "Screen_Util.h"

#include "Scene_Base.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace Screen_Util {

void Attach_Shared(engine::Node* layer, engine::Node* screen, int z) {
    if (!layer) return;
    // A node has one parent at a time, so the old one must let go first; no cleanup, as the layer
    // lives on.
    if (layer->getParent()) layer->removeFromParentAndCleanup(false);
    screen->addChild(layer, z);
}

void Detach_Shared(engine::Node* layer, engine::Node* screen) {
    // A layer the next screen has already taken over is left there.
    if (layer && layer->getParent() == screen) layer->removeFromParentAndCleanup(false);
}

void Attach_Alarms(Scene_Base* screen) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Base(screen);
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Base(screen);
    Attach_Shared(gp_Util_Alarm_Loading, screen);
    Attach_Shared(gp_Util_Alarm_Box, screen);
}

void Detach_Alarms(engine::Node* screen) {
    Detach_Shared(gp_Util_Alarm_Loading, screen);
    Detach_Shared(gp_Util_Alarm_Box, screen);
}

engine::Scene* Scene_With(engine::Node* screen) {
    engine::Scene* s = engine::Scene::create();
    if (screen) s->addChild(screen);
    return s;
}

void Show_Scene(engine::Node* screen) { engine::Director::instance().replaceScene(Scene_With(screen)); }

}  // namespace Screen_Util
