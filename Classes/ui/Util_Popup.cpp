#include "Util_Popup.h"

#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"

Util_Popup::Util_Popup() : m_fScale_X(1), m_fScale_Y(1), m_pDim(nullptr), m_pPanel(nullptr), m_pRun_Menu(nullptr) {}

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
    m_pPanel->stopAllActions();
    m_pPanel->setScale(0);
    m_pPanel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.0f), engine::CallFunc::create(this, &Util_Popup::Callback_Open_End)}));
}

void Util_Popup::Self_Run(bool on) {
    if (m_pRun_Menu != nullptr) m_pRun_Menu->setEnabled(on);
    setTouchEnabled(on);
    setKeypadEnabled(on);
}
