// Menu items and layout.
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Three separate sprites cut from one picture at y 0, 40 and 80, so a test can tell by pointer
// which one is on show.
struct ItemImages {
    Sprite* normal = Sprite::create("Btn(100x40).png", Rect(0, 0, 100, 40));
    Sprite* selected = Sprite::create("Btn(100x40).png", Rect(0, 40, 100, 40));
    Sprite* disabled = Sprite::create("Btn(100x40).png", Rect(0, 80, 100, 40));
};

TEST(MenuItems, ImageShownFollowsTheStateAndDisabledItemsDoNotActivate) {
    TestKit kit;
    ItemImages img;
    int presses = 0;
    MenuItem* item = MenuItem::create(img.normal, img.selected, img.disabled, [&](Ref* sender) {
        EXPECT_NE(sender, nullptr);
        ++presses;
    });
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    EXPECT_EQ(item->getShownImage(), img.normal);
    item->selected();
    EXPECT_EQ(item->getShownImage(), img.selected);
    // Exactly one image may show at a time, so selecting has to hide the normal one too.
    EXPECT_FALSE(img.normal->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), img.disabled);
    // The callback is guarded by the enabled state even when activate is called directly, so the
    // count stays 0 until the item is enabled again.
    item->activate();
    EXPECT_EQ(presses, 0);
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(presses, 1);

    // Without a selected image the normal one stays on show.
    MenuItem* plain = MenuItem::create(Sprite::create("Btn(100x40).png"), nullptr, nullptr);
    plain->selected();
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage());
    plain->activate();  // no callback: nothing happens
}

TEST(Menus, DefaultPositionIsTheScreenCentreAndItemsAlign) {
    TestKit kit;
    MenuItem* a = MenuItem::create(Sprite::create("A(100x40).png"), nullptr, nullptr);
    MenuItem* b = MenuItem::create(Sprite::create("B(60x20).png"), nullptr, nullptr);
    // The trailing null ends the variable argument list.
    Menu* menu = Menu::create(a, b, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), Point(240, 400));

    // The column is centred on the menu's origin, from 35 down to -35: a fills 35 to -5 with its
    // centre at 15, and b fills -15 to -35 with its centre at -25.
    menu->alignItemsVerticallyWithPadding(10);  // 40 + 10 + 20 = 70 tall, first on top
    EXPECT_EQ(a->getPosition(), Point(0, 15));
    EXPECT_EQ(b->getPosition(), Point(0, -25));

    b->setScale(2.f);  // scaled items take their scaled room
    // b is now 60 x 2 = 120 wide. The row runs from -110 to 110: a fills -110 to -10 with its
    // centre at -60, and b fills -10 to 110 with its centre at 50.
    menu->alignItemsHorizontallyWithPadding(0);  // 100 + 120 = 220 wide, first on the left
    EXPECT_EQ(a->getPosition(), Point(-60, 0));
    EXPECT_EQ(b->getPosition(), Point(50, 0));

    RefPtr<Array> arr(Array::create(MenuItem::create(Sprite::create("C(10x10).png"), nullptr, nullptr), nullptr));
    Menu* fromArray = Menu::createWithArray(arr.get());
    ASSERT_NE(fromArray, nullptr);
    EXPECT_EQ(fromArray->getChildrenCount(), 1u);
}

TEST(Menus, RemovingTheSelectedItemWhileTrackingIsSafe) {
    TestKit kit;
    Scene* s = kit.run(Scene::create());
    // Any activation fails the test, since the item is gone before the finger lifts.
    MenuItem* a = MenuItem::create(Sprite::create("A(100x40).png"), nullptr, [](Ref*) { FAIL(); });
    Menu* menu = Menu::createWithItems({a});
    menu->setPosition(Point(0, 0));
    a->setPosition(Point(100, 100));
    s->addChild(menu);
    // Touch y counts down from the top of an 800 high view, so 700 hits the item at y 100.
    kit.touchDown(100, 700);
    EXPECT_EQ(menu->getSelectedItem(), a);
    // The menu is still tracking this item. It must forget it here, or the touch end would act on
    // a node that is no longer its child.
    menu->removeChild(a);
    kit.touchUp(100, 700);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// A menu that loses its touch registration mid-touch (its input switched off
// and on) ends that touch unselected and waits for the next one.
TEST(Menus, InputSwitchedOffAndOnMidTouchCancelsThatTouch) {
    TestKit kit;
    Scene* s = kit.run(Scene::create());
    int presses = 0;
    ItemImages img;
    MenuItem* a = MenuItem::create(img.normal, img.selected, img.disabled, [&](Ref*) { ++presses; });
    Menu* menu = Menu::createWithItems({a});
    menu->setPosition(Point(0, 0));
    a->setPosition(Point(100, 100));
    s->addChild(menu);
    kit.touchDown(100, 700);
    ASSERT_TRUE(a->isSelected());
    // Losing the registration has to unselect the item and reset the state, because the end of
    // this touch will not reach the menu.
    menu->setTouchEnabled(false);
    menu->setTouchEnabled(true);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    // The renewed registration did not claim the touch when it began, so lifting the finger
    // presses nothing; the full tap below counts as the first press.
    kit.touchUp(100, 700);
    EXPECT_EQ(presses, 0);
    kit.tap(100, 700);
    EXPECT_EQ(presses, 1);
}

}  // namespace
