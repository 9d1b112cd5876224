#pragma once
// Window-sized node that can take touch sets, keys and tilt.
#include "engine/AccelerometerDelegate.h"
#include "engine/KeypadDelegate.h"
#include "engine/Node.h"
#include "engine/TouchDelegate.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate, public AccelerometerDelegate {
public:
    static Layer* create();
    ~Layer() override;
    // Content size = window, anchor (0.5, 0.5) ignored for position.
    bool init() override;

    // Registration follows the running state: on in onEnter, off in onExit.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    // The layer's touch registration; a menu overrides it to take single touches.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

protected:
    void unregisterAll();

    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
};

}  // namespace engine
