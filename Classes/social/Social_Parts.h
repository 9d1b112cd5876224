#pragma once
// What the social screens build alike: their popups (a hidden layer with the
// common panel, opened and closed over the black dimmer through Popup_Kit)
// and text labels.
#include "engine/Color.h"
#include "engine/Engine_Fwd.h"

namespace Social_Parts {

extern const char* const kClick;

void Play(const char* sound);

// A hidden popup layer with the common panel at the centre, added at z.
engine::Layer* Make_Popup(engine::Node* parent, int z);
// A label in "Arial" of that size and colour, scaled by the design scale.
engine::Label* Text(const char* text, float size, const engine::Color3B& color);

}  // namespace Social_Parts
