/*
 * Scales the 480 x 800 design to the window and puts a dimmer under a panel, to which subclasses
 * add their content once init has returned true. Entering the scene again opens the panel again.
 */
#include "Util_Popup.h"

#include <utility>

#include "Popup_Kit.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"

Util_Popup::Util_Popup() : m_fScale_X(1), m_fScale_Y(1), m_pDim(nullptr), m_pPanel(nullptr) {}

bool Util_Popup::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.0f;
    m_fScale_Y = win.height / 800.0f;
    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200));
    addChild(m_pDim, 0);
    m_pPanel = engine::Layer::create();
    addChild(m_pPanel, 10);
    return true;
}

void Util_Popup::onEnter() {
    engine::Layer::onEnter();
    Popup_Kit::Open(m_pDim, m_pPanel);
}

void Util_Popup::Self_Run(bool on) {
    Popup_Kit::Menus_On(m_pPanel, on);
    setTouchEnabled(on);
    setKeypadEnabled(on);
}

void Util_Popup::Close_Panel(std::function<void()> end) {
    // Input goes first so that no button answers while the panel is closing.
    Self_Run(false);
    Popup_Kit::Close(m_pPanel, std::move(end));
}
