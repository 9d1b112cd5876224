#pragma once
// Touch receiver. Layers take whole sets; menus take one touch at a time.
#include "engine/Touch.h"

namespace engine {

class TouchDelegate {
public:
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
};

}  // namespace engine
