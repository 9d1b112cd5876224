/*
 * Places nodes by fractions of the screen and stretches art drawn for 480x800 to the real window.
 * Width and height scale separately: a 720x1280 window gives 1.5 across and 1.6 down.
 */
#include "Side_Parts.h"

#include "Menu_Ex.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace Side_Parts {

float Scale_X() { return engine::Director::instance().getWinSize().width / 480.f; }
float Scale_Y() { return engine::Director::instance().getWinSize().height / 800.f; }

engine::Node* Put(engine::Node* parent, engine::Node* n, float fx, float fy, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    n->setScaleX(Scale_X());
    n->setScaleY(Scale_Y());
    n->setPosition(fx * win.width, fy * win.height);
    parent->addChild(n, z);
    return n;
}

engine::MenuItem* Cell_Button(const char* picture, const engine::Rect& cell, const engine::MenuItem::Callback& callback) {
    // Each state gets a sprite of its own, as a node has only one parent; all three show the same
    // cell.
    auto image = [&] { return engine::Sprite::create(picture, cell); };
    return engine::MenuItem::create(image(), image(), image(), callback);
}

Menu_Ex* Add_Button_Menu(engine::Node* parent, int z, engine::MenuItem* item, float fx, float fy) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    item->setScaleX(Scale_X());
    item->setScaleY(Scale_Y());
    item->setPosition(fx * win.width, fy * win.height);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    menu->m_Scale_X = Scale_X();
    menu->m_Scale_Y = Scale_Y();
    // With the menu at the origin, the item's position inside it equals the screen position
    // computed above.
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setPosition(0, 0);
    parent->addChild(menu, z);
    return menu;
}

}  // namespace Side_Parts
