#pragma once
// What every full screen does with the layers that outlive it (the loading
// spinner and the alarm box) and to hand over to the next screen.
#include "engine/Engine_Fwd.h"
#include "engine/Node.h"

class Scene_Base;

namespace Screen_Util {

// Above anything a screen builds itself.
constexpr int kShared_Z = 99999;

// Hangs a long-lived layer on screen; one still hanging on the screen being
// left is taken over. A null layer is skipped.
void Attach_Shared(engine::Node* layer, engine::Node* screen, int z = kShared_Z);

// Takes the layer off screen, only if it still hangs there.
void Detach_Shared(engine::Node* layer, engine::Node* screen);

// Points the spinner and the alarm box at screen and hangs both on it.
void Attach_Alarms(Scene_Base* screen);

// Takes both off screen again.
void Detach_Alarms(engine::Node* screen);

// A new scene that holds screen (an empty one when screen is null).
engine::Scene* Scene_With(engine::Node* screen);

// Runs a new scene that shows screen (an empty one when screen is null).
void Show_Scene(engine::Node* screen);

}  // namespace Screen_Util
