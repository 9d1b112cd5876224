#pragma once
// The message popups of the shop and the settings: the common panel at the
// window centre, a black Arial 24 label at (0.5 W, 0.54 H) and a row of
// "Btn_Etc" buttons at (0.5 W, 0.355 H), 180 points apart; panel, label and
// row scaled by the design factors. Built hidden; they open and close through
// Popup_Kit.
#include <functional>
#include <initializer_list>
#include "engine/Engine_Fwd.h"

class Menu_Ex;

namespace Shop_Popup {

// Cells of "Btn_Etc(113x51).png".
enum Button_Cell { CELL_OK, CELL_NO };

struct Button {
    Button_Cell cell;
    std::function<void(engine::Ref*)> callback;
};

// A button's callback: target's method.
template <class T>
std::function<void(engine::Ref*)> On(T* target, void (T::*method)(engine::Ref*)) {
    return [target, method](engine::Ref* sender) { (target->*method)(sender); };
}

struct Popup {
    engine::Layer* m_pNode = nullptr;
    engine::Label* m_pLabel = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    engine::MenuItem* m_pButton[2] = {};
};

Popup Build(engine::Node* parent, int z, const char* text, float sx, float sy, std::initializer_list<Button> buttons);

}  // namespace Shop_Popup
