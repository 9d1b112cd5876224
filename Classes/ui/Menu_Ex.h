#pragma once
// The game's menu: a pressed item grows to 110 % of its normal scale, shrinks
// back when the finger slides off or lifts, and runs its action only once it
// has shrunk back, so every button has the same feel.
#include <vector>

#include "engine/Engine_Fwd.h"
#include "engine/Menu.h"

class Menu_Ex : public engine::Menu {
public:
    // Null-terminated list of items. Both scales start at 0: the creator sets
    // them right away (1 for unscaled buttons, else the design factors), as
    // Menu_Builder does for a screen's menu.
    static Menu_Ex* create(engine::MenuItem* item, ...);
    static Menu_Ex* createWithItems(const std::vector<engine::MenuItem*>& items);
    static Menu_Ex* createWithArray(engine::Array* items);

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // End of the release animation of item: runs its action.
    void TouchBegan_End(engine::Node* item);

    float m_Scale_X = 0.f;  // the items' normal scale
    float m_Scale_Y = 0.f;

protected:
    // A touch ended without its action: the pressed item back at its normal scale.
    void cancelTracking() override;

private:
    void Scale_Item(engine::MenuItem* item, float factor);
};
