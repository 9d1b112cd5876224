/*
 * Turns one touch at a time into a button press on the item under it. ccTouchBegan picks an item
 * and starts tracking, moves shift the selection as the finger slides, and the end of the touch
 * activates whatever is selected then. Disabling the menu or its touch input, leaving the scene or
 * a cancelled touch goes through cancelTracking, which returns to waiting without running a
 * callback. Items are ordinary children, so drawing order also decides which one is hit.
 */
#include "engine/Menu.h"

#include <cstdarg>

#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"

namespace engine {

Menu* Menu::create() { return createObject<Menu>(); }

Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // Stops at the first null, so the caller must end the list with a null pointer.
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWith<Menu>([&](Menu* m) { return m->initWithItems(items); });
}

Menu* Menu::createWithArray(Array* items) {
    return createWith<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    std::vector<MenuItem*> list(items);
    return createWith<Menu>([&](Menu* m) { return m->initWithItems(list); });
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithArray(Array* items) {
    std::vector<MenuItem*> list;
    if (items)
        for (Ref* r : *items)
            if (auto* i = dynamic_cast<MenuItem*>(r)) list.push_back(i);
    return initWithItems(list);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    setPosition(Point(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* i : items) {
        if (i) addChild(i, z);
        // A null entry still uses up a z value: {A, null, B} puts A at 0 and B at 2.
        ++z;
    }
    m_state = State::Waiting;
    m_selectedItem = nullptr;
    m_enabled = true;
    // Set directly rather than through setTouchEnabled; Layer::onEnter reads the flag and
    // registers.
    m_touchEnabled = true;
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the one padding too many that the loop adds. Two items 20 high
    // with padding 5 give 45, so y starts at 22.5 and the centres land at 12.5 and -12.5.
    float height = -padding;
    for (Node* c : m_children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* c : m_children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Point(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : m_children) width += c->getContentSize().width * c->getScaleX() + padding;
    // Widths 40 and 20 with padding 10 give 70, so x starts at -35 and the centres land at -15 and
    // 25.
    float x = -width / 2.f;
    for (Node* c : m_children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Point(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

bool Menu::canTakeTouch() const { return m_state == State::Waiting && m_enabled && isVisibleInTree(); }

MenuItem* Menu::itemForTouch(Touch* touch) {
    if (!touch) return nullptr;
    const Point gl = touch->getLocation();
    // Topmost first, so overlapping items resolve to the one drawn on top.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // An item (or menu, or ancestor) scaled to 0 has no inside and takes no touch.
        const std::optional<Point> local = item->tryConvertToNodeSpace(gl);
        if (!local) continue;
        const Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(*local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    if (!canTakeTouch()) return false;
    MenuItem* item = itemForTouch(touch);
    // A touch that hits no item is refused before any state changes.
    if (!item) return false;
    m_state = State::TrackingTouch;
    m_trackedTouchId = touch->getID();
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (m_state != State::TrackingTouch) return;
    MenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    // Becomes null when the finger slides off every item; lifting it there runs nothing, while
    // sliding back selects again.
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::ccTouchEnded(Touch* touch) {
    (void)touch;
    if (m_state != State::TrackingTouch) return;
    // Tracking ends before the callback runs, so a callback that disables or removes this menu
    // finds no touch to cancel.
    m_state = State::Waiting;
    m_trackedTouchId = -1;
    if (MenuItem* item = m_selectedItem) {
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch* touch) {
    (void)touch;
    cancelTracking();
}

void Menu::cancelTracking() {
    // m_selectedItem outlives the touch, so the state, not the pointer, tells whether there is
    // something to unselect.
    if (m_state != State::TrackingTouch) return;
    m_state = State::Waiting;
    m_trackedTouchId = -1;
    if (m_selectedItem) m_selectedItem->unselected();
}

void Menu::setEnabled(bool enabled) {
    if (!enabled) cancelTracking();
    m_enabled = enabled;
}

void Menu::setTouchEnabled(bool enabled) {
    // The dispatcher forgets a registration that goes: its touch would never end here.
    if (!enabled) cancelTracking();
    Layer::setTouchEnabled(enabled);
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedDelegate(this, this, kMenuHandlerPriority, true);
}

void Menu::onExit() {
    // Must come before Layer::onExit, which drops the registration, after which the touch's end
    // may not arrive.
    cancelTracking();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The pointer holds no reference, so it is cleared before the child can be freed.
    if (child == m_selectedItem) m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

}  // namespace engine
