#pragma once
// The message popups of the shop and the settings: the common panel at the
// window centre, a black Arial 24 label at (0.5 W, 0.54 H) and a row of
// "Btn_Etc" buttons at (0.5 W, 0.355 H), 180 points apart; panel, label and
// menu scaled by the design factors. Built hidden; opening shows the dimmer
// and grows the popup from 0 to 1 in 0.2 s; a button clicks, shrinks it in
// 0.2 s and then runs its end.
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

// The dimmer (may be null) and the popup shown, the popup growing in, its
// menu (may be null) enabled.
void Open(engine::Node* dimmer, engine::Node* popup, engine::Node* menu = nullptr);
void Open(engine::Node* dimmer, const Popup& popup);
// Click, the popup's actions stopped, its menu disabled (a second press while
// it shrinks does nothing), shrunk, then end.
void Close(engine::Node* popup, engine::Node* menu, std::function<void()> end);
void Close(const Popup& popup, std::function<void()> end);
// The dimmer (may be null) and the popup hidden.
void Hide(engine::Node* dimmer, engine::Node* popup);
void Hide(engine::Node* dimmer, const Popup& popup);

constexpr float kOpen_Time = 0.2f;
constexpr const char* kClick = "SOUND_UI_Click.wav";

}  // namespace Shop_Popup
