/*
 * Tracks one touch over the menu's items and runs the animation first, the action second.
 * ccTouchBegan selects and enlarges the item hit, ccTouchMoved follows the finger, and
 * ccTouchEnded queues a shrink with TouchBegan_End behind it, which activates the item. m_state,
 * m_trackedTouchId and m_selectedItem carry the touch from call to call.
 */
#include "Menu_Ex.h"

#include <cstdarg>

#include "engine/CallFuncN.h"
#include "engine/MenuItem.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"

namespace {
const float kPressTime = 0.05f;
const float kPressScale = 1.1f;
}  // namespace

Menu_Ex* Menu_Ex::create(engine::MenuItem* item, ...) {
    std::vector<engine::MenuItem*> items;
    va_list ap;
    va_start(ap, item);
    // A null first item ends the loop at once, and the menu is made from an empty list.
    for (engine::MenuItem* i = item; i != nullptr; i = va_arg(ap, engine::MenuItem*)) {
        items.push_back(i);
    }
    va_end(ap);
    return createWithItems(items);
}

Menu_Ex* Menu_Ex::createWithItems(const std::vector<engine::MenuItem*>& items) {
    return engine::createWith<Menu_Ex>([&items](Menu_Ex* m) { return m->initWithItems(items); });
}

Menu_Ex* Menu_Ex::createWithArray(engine::Array* items) {
    return engine::createWith<Menu_Ex>([items](Menu_Ex* m) { return m->initWithArray(items); });
}

void Menu_Ex::Scale_Item(engine::MenuItem* item, float factor) {
    // Also stops a release sequence still running on this item, together with its pending
    // TouchBegan_End: a second press within 0.05 s of the release drops the first press's action.
    item->stopAllActions();
    // The target is absolute, not relative to the present size: factor 1.1 at a normal scale of
    // 1.5 heads for 1.65, wherever an earlier animation was stopped.
    item->runAction(engine::ScaleTo::create(kPressTime, factor * m_Scale_X, factor * m_Scale_Y));
}

bool Menu_Ex::ccTouchBegan(engine::Touch* touch) {
    if (!canTakeTouch()) {
        return false;
    }
    engine::MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    m_state = State::TrackingTouch;
    m_trackedTouchId = touch->getID();
    m_selectedItem = item;
    item->selected();
    Scale_Item(item, kPressScale);
    return true;
}

void Menu_Ex::ccTouchMoved(engine::Touch* touch) {
    if (m_state != State::TrackingTouch) {
        return;
    }
    engine::MenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem) {
        return;
    }
    if (m_selectedItem != nullptr) {
        Scale_Item(m_selectedItem, 1.f);
        m_selectedItem->unselected();
    }
    // The item slid onto is selected but not enlarged.
    m_selectedItem = item;
    if (m_selectedItem != nullptr) {
        m_selectedItem->selected();
    }
}

void Menu_Ex::ccTouchEnded(engine::Touch*) {
    if (m_state != State::TrackingTouch) {
        return;
    }
    // Null when the finger lifted off the items: no action runs and only the tracking is reset.
    if (m_selectedItem != nullptr) {
        engine::MenuItem* item = m_selectedItem;
        // After a tap shorter than 0.05 s the item is still growing; the grow must end so that the
        // shrink alone sets the scale.
        item->stopAllActions();
        item->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kPressTime, m_Scale_X, m_Scale_Y), engine::CallFuncN::create(this, &Menu_Ex::TouchBegan_End)}));
        item->unselected();
    }
    m_state = State::Waiting;
    m_trackedTouchId = -1;
}

void Menu_Ex::cancelTracking() {
    if (m_state == State::TrackingTouch && m_selectedItem != nullptr) {
        m_selectedItem->stopAllActions();
        // Set directly instead of animated, so the item has its normal size as soon as the touch
        // is cancelled.
        m_selectedItem->setScaleX(m_Scale_X);
        m_selectedItem->setScaleY(m_Scale_Y);
    }
    engine::Menu::cancelTracking();
}

void Menu_Ex::TouchBegan_End(engine::Node* item) {
    // The released item runs its action, even when a new touch has meanwhile
    // selected another one (that one runs on its own release); not once the
    // menu is off (a popup whose closing another press has started).
    if (item == nullptr || item->getParent() != this || !isEnabled()) {
        return;
    }
    static_cast<engine::MenuItem*>(item)->activate();
}
