#pragma once
// What the social screens build alike: their popups (a hidden layer with the
// common panel over the black dimmer, grown from 0 in 0.2 s, shrunk back
// before its button's work is done) and text labels.
#include <functional>

#include "engine/Color.h"
#include "engine/Engine_Fwd.h"

namespace Social_Parts {

constexpr float kPopup_Time = 0.2f;
extern const char* const kClick;

void Play(const char* sound);

// A hidden popup layer with the common panel at the centre, added at z.
engine::Layer* Make_Popup(engine::Node* parent, int z);
// A label in "Arial" of that size and colour, scaled by the design scale.
engine::Label* Text(const char* text, float size, const engine::Color3B& color);

// Dimmer and popup shown, the popup growing from 0.
void Open_Popup(engine::ColorLayer* dimmer, engine::Layer* popup);
// The click, the popup shrinking to 0, then end.
void Close_Popup(engine::Layer* popup, std::function<void()> end);
void Hide_Popup(engine::ColorLayer* dimmer, engine::Layer* popup);

}  // namespace Social_Parts
