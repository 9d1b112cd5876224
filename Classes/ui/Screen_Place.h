#pragma once
// Where most of a screen's pictures and labels go: at the design scale
// (window / 480 x 800), at a fraction of the window.

#include "engine/Engine_Fwd.h"

namespace Screen_Place {

// Screen width / 480 and height / 800.
float Scale_X();
float Scale_Y();

// Scales n by the design scale, puts it at (fx, fy) of the screen and adds it
// to parent at z; returns n.
engine::Node* Put(engine::Node* parent, engine::Node* n, float fx, float fy, int z);

// The black dimmer of opacity 200 over the whole window, hidden, added to
// parent at z.
engine::ColorLayer* Dimmer(engine::Node* parent, int z);

}  // namespace Screen_Place
