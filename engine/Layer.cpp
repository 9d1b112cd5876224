/*
 * Keeps a window-sized node's touch, key and tilt registrations in step with whether it is
 * running. Each setter records a flag and goes to a dispatcher only while the node runs; onEnter
 * and onExit apply the recorded flags. The destructor removes the layer from all three, since they
 * are handed a bare `this`.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() { return createObject<Layer>(); }

Layer::~Layer() {
    Director& d = Director::instance();
    d.getTouchDispatcher().delegateDestroyed(this);
    d.getKeypadDispatcher().removeDelegate(this);
    d.getAccelerometer().removeDelegate(this);
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() { Director::instance().getTouchDispatcher().addStandardDelegate(this, this); }

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged flag ends here, so a repeated call does not register the layer twice.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!m_running) return;
    if (enabled) registerWithTouchDispatcher();
    else Director::instance().getTouchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled) Director::instance().getKeypadDispatcher().addDelegate(this, this);
    else Director::instance().getKeypadDispatcher().removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (!m_running) return;
    if (enabled) Director::instance().getAccelerometer().setDelegate(this);
    else Director::instance().getAccelerometer().removeDelegate(this);
}

void Layer::onEnter() {
    Director& d = Director::instance();
    // Registration comes before Node::onEnter, which enters the children. The call is virtual, so
    // a menu registers in its own way.
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) d.getKeypadDispatcher().addDelegate(this, this);
    if (m_accelerometerEnabled) d.getAccelerometer().setDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // The flags stay set, so the next onEnter registers the same inputs again.
    unregisterAll();
    Node::onExit();
}

void Layer::unregisterAll() {
    Director& d = Director::instance();
    if (m_touchEnabled) d.getTouchDispatcher().removeDelegate(this);
    if (m_keypadEnabled) d.getKeypadDispatcher().removeDelegate(this);
    if (m_accelerometerEnabled) d.getAccelerometer().removeDelegate(this);
}

}  // namespace engine
