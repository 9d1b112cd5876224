#pragma once
// Holder of menu items. A one-by-one touch handler ahead of every layer that
// swallows the touches it accepts.
#include <initializer_list>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Array;
class MenuItem;

class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    // Null-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(Array* items);
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    bool init() override;
    bool initWithArray(Array* items);
    bool initWithItems(const std::vector<MenuItem*>& items);

    // Centres the items in a column (first on top) / row (first on the left).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);

    // Switching a menu off (or its touch registration) ends a touch under way
    // without running its item: the next touch starts afresh.
    virtual void setEnabled(bool enabled);
    void setTouchEnabled(bool enabled) override;
    bool isEnabled() const { return m_enabled; }
    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    // Refused unless waiting, visible, enabled and every ancestor visible.
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void registerWithTouchDispatcher() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    // Visible, enabled item whose rectangle holds the touch (tested in the item's space).
    MenuItem* itemForTouch(Touch* touch);
    // May the menu take a new touch now?
    bool canTakeTouch() const;
    // Ends the touch being tracked, if any: its item unselected, the menu waiting.
    virtual void cancelTracking();

    State m_state = State::Waiting;
    MenuItem* m_selectedItem = nullptr;
    bool m_enabled = true;
    int m_trackedTouchId = -1;
};

}  // namespace engine
