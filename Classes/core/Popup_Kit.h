#pragma once
// The one way every popup and box of the game opens and closes: shown over
// its dimmer and grown from 0 to full size in 0.2 s, or shrunk back to 0
// before its button's work is done. From the first frame of its closing none
// of its menus takes a touch (a second press of Yes while it shrinks does
// nothing); opening switches them back on.
#include <functional>

#include "engine/Engine_Fwd.h"

namespace Popup_Kit {

constexpr float kTime = 0.2f;

// The dimmer (may be null) and the popup shown, the popup's menus on, the
// popup growing from 0 to scale in time. A popup whose menus depend on more
// (a list's band) sets them after this.
void Open(engine::Node* dimmer, engine::Node* popup, float scale = 1.f, float time = kTime);
// The popup's menus off at once, its actions stopped, the popup shrunk to 0
// in time, then end (may be empty).
void Close(engine::Node* popup, std::function<void()> end, float time = kTime);
// The dimmer (may be null) and the popup hidden.
void Hide(engine::Node* dimmer, engine::Node* popup);
// Every menu in node's tree (node included) switched on or off.
void Menus_On(engine::Node* node, bool on);

}  // namespace Popup_Kit
