#pragma once
// How a screen builds its buttons and their menu: each button from one cell of
// a picture (that cell as its normal, selected and disabled image) at one
// scale, most placed at a fraction of the window, and the screen's Menu_Ex of
// them at the origin, which presses them by that same scale, so a pressed
// button grows from the size it was built at and shrinks back to it.
#include <vector>

#include "engine/Engine_Fwd.h"
#include "engine/MenuItem.h"
#include "engine/Point.h"
#include "engine/Rect.h"

class Menu_Ex;

class Menu_Builder {
public:
    // The items' scale: the design scale (window / 480 x 800), or 1 for
    // buttons drawn at their picture's size.
    Menu_Builder(float scaleX, float scaleY) : m_Scale_X(scaleX), m_Scale_Y(scaleY) {}

    // A button of picture's cell at `at`, fractions of the window's width and height.
    engine::MenuItem* Button(const char* picture, const engine::Rect& cell, const engine::Point& at,
                             const engine::MenuItem::Callback& callback) const;
    template <class T>
    engine::MenuItem* Button(const char* picture, const engine::Rect& cell, const engine::Point& at, T* target,
                             void (T::*method)(engine::Ref*)) const {
        return Button(picture, cell, at, Bind(target, method));
    }

    // The same button for a place that is no fraction of the window (the end
    // of a list row, one of a pair about the centre): the caller places it.
    engine::MenuItem* Button(const char* picture, const engine::Rect& cell,
                             const engine::MenuItem::Callback& callback) const;
    template <class T>
    engine::MenuItem* Button(const char* picture, const engine::Rect& cell, T* target,
                             void (T::*method)(engine::Ref*)) const {
        return Button(picture, cell, Bind(target, method));
    }

    // The game menu of items, which are at this scale, at the origin, added
    // to parent at z.
    Menu_Ex* Menu(engine::Node* parent, int z, const std::vector<engine::MenuItem*>& items) const;

    // The same menu with its items side by side, `padding` points apart
    // (between their edges), about `at` (fractions of the window), as a
    // popup's button line. A row drawn at a scale of its own (buttons at their
    // picture's size in a row at the design scale) is scaled about `at`, its
    // padding then in the row's points.
    Menu_Ex* Row(engine::Node* parent, int z, const std::vector<engine::MenuItem*>& items, const engine::Point& at,
                 float padding, float rowScaleX = 1.f, float rowScaleY = 1.f) const;

private:
    // A game menu of items pressing them by this scale.
    Menu_Ex* Pressing(const std::vector<engine::MenuItem*>& items) const;

    template <class T>
    static engine::MenuItem::Callback Bind(T* target, void (T::*method)(engine::Ref*)) {
        return [target, method](engine::Ref* sender) { (target->*method)(sender); };
    }

    float m_Scale_X;
    float m_Scale_Y;
};
