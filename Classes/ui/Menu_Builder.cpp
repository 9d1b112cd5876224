/*
 * Makes buttons at the builder's scale and gathers them into a Menu_Ex that carries the same
 * scale. The Button overload with a position calls the one without and then places the item. Menu
 * and Row both start from Pressing, which hands over the scale before the menu goes onto its
 * parent; when no menu could be made they return null and add nothing.
 */
#include "Menu_Builder.h"

#include "Menu_Ex.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

engine::MenuItem* Menu_Builder::Button(const char* picture, const engine::Rect& cell, const engine::Point& at,
                                       const engine::MenuItem::Callback& callback) const {
    engine::MenuItem* item = Button(picture, cell, callback);
    const engine::Size& win = engine::Director::instance().getWinSize();
    // at holds fractions: (0.5, 0.25) on a 480 x 800 window gives (240, 200).
    item->setPosition(at.x * win.width, at.y * win.height);
    return item;
}

engine::MenuItem* Menu_Builder::Button(const char* picture, const engine::Rect& cell,
                                       const engine::MenuItem::Callback& callback) const {
    // Called three times below, so that each state of the item gets a sprite object of its own.
    auto image = [&] { return engine::Sprite::create(picture, cell); };
    engine::MenuItem* item = engine::MenuItem::create(image(), image(), image(), callback);
    item->setScaleX(m_Scale_X);
    item->setScaleY(m_Scale_Y);
    return item;
}

Menu_Ex* Menu_Builder::Pressing(const std::vector<engine::MenuItem*>& items) const {
    Menu_Ex* menu = Menu_Ex::createWithItems(items);
    if (!menu) return nullptr;
    // Left at 0, these would make a press animate the item to size 0.
    menu->m_Scale_X = m_Scale_X;
    menu->m_Scale_Y = m_Scale_Y;
    return menu;
}

Menu_Ex* Menu_Builder::Menu(engine::Node* parent, int z, const std::vector<engine::MenuItem*>& items) const {
    Menu_Ex* menu = Pressing(items);
    if (!menu) return nullptr;
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setPosition(0, 0);
    parent->addChild(menu, z);
    return menu;
}

Menu_Ex* Menu_Builder::Row(engine::Node* parent, int z, const std::vector<engine::MenuItem*>& items,
                           const engine::Point& at, float padding, float rowScaleX, float rowScaleY) const {
    Menu_Ex* menu = Pressing(items);
    if (!menu) return nullptr;
    menu->alignItemsHorizontallyWithPadding(padding);
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Scaled about its position, where the row's centre stands.
    menu->setAnchorPoint(engine::Point(0, 0));
    // Multiplies with the items' own scale: a button built at 1 in a row at 1.5 shows at 1.5,
    // while its press still runs from 1 to 1.1.
    menu->setScaleX(rowScaleX);
    menu->setScaleY(rowScaleY);
    menu->setPosition(at.x * win.width, at.y * win.height);
    parent->addChild(menu, z);
    return menu;
}
