#pragma once
// The burst of sixteen stars that marks where something arrived or vanished
// (a heart reaching its gauge, a changed game object, points landing on their
// gauge); it removes itself. scaleX and scaleY: the burst's scale.
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

void Util_Star_Burst(engine::Node* layer, const engine::Point& at, int z = 11, float scaleX = 1.f,
                     float scaleY = 1.f);
