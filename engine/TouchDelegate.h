#pragma once
// Touch receiver. Layers take whole sets; menus take one touch at a time.
#include "engine/Touch.h"

namespace engine {

class TouchDispatcher;

class TouchDelegate {
public:
    TouchDelegate() = default;
    TouchDelegate(const TouchDelegate&) = delete;
    TouchDelegate& operator=(const TouchDelegate&) = delete;
    virtual ~TouchDelegate() = default;
    // One-by-one handlers: returning true claims the touch for its later phases.
    virtual bool ccTouchBegan(Touch* touch) { (void)touch; return false; }
    virtual void ccTouchMoved(Touch* touch) { (void)touch; }
    virtual void ccTouchEnded(Touch* touch) { (void)touch; }
    virtual void ccTouchCancelled(Touch* touch) { (void)touch; }
    // All-at-once handlers.
    virtual void ccTouchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void ccTouchesCancelled(const TouchSet& touches) { (void)touches; }

private:
    // The dispatcher's records of this delegate, so that it finds them at once.
    friend class TouchDispatcher;
    int m_touchHandler = -1;  // its registration
    int m_touchChange = -1;   // its last change asked during a dispatch
};

}  // namespace engine
