#pragma once
// Small builders the lobby's boxes and side screens share: a node placed at a
// fraction of the screen with the design scale, and a one-button menu.
#include "engine/MenuItem.h"
#include "engine/Rect.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class Menu_Ex;

namespace Side_Parts {

// Screen width / 480 and height / 800.
float Scale_X();
float Scale_Y();

// Scales n by the design scale, puts it at (fx, fy) of the screen and adds it
// to parent at z; returns n.
engine::Node* Put(engine::Node* parent, engine::Node* n, float fx, float fy, int z);

// The three images of a button: one cell of picture each.
engine::MenuItem* Cell_Button(const char* picture, const engine::Rect& cell, const engine::MenuItem::Callback& callback);
template <class T>
engine::MenuItem* Cell_Button(const char* picture, const engine::Rect& cell, T* target, void (T::*method)(engine::Ref*)) {
    return Cell_Button(picture, cell, [target, method](engine::Ref* sender) { (target->*method)(sender); });
}

// item at (fx, fy) of the screen with the design scale, alone in a game menu
// at the origin whose normal item scale is the design scale; added to parent at z.
Menu_Ex* Add_Button_Menu(engine::Node* parent, int z, engine::MenuItem* item, float fx, float fy);

}  // namespace Side_Parts
