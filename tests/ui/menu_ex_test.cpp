/*
 * Checks how the menu handles a touch from press to callback: the pressed item grows, shrinks back
 * after the lift, and only then runs its action. The fixture puts two buttons into a menu under
 * two nested layers, so visibility can be tested along the chain of parents. Callbacks add a
 * button's name to a list, and the tests compare it after letting fake time pass. Touches that
 * slide away, come from a second finger, are lost or overlap another press must neither run the
 * wrong action nor leave an item enlarged.
 */
#include "Menu_Ex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// Two 100 x 60 buttons: A centred at view (100, 100), B at view (300, 100).
class MenuExTest : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    engine::Layer* outer = nullptr;
    engine::Layer* inner = nullptr;
    engine::MenuItem* a = nullptr;
    engine::MenuItem* b = nullptr;
    Menu_Ex* menu = nullptr;
    std::vector<std::string> fired;

    void SetUp() override {
        // The picture is 200 x 30, and the uneven scale of 0.5 x 2 makes the button 100 x 60, so a
        // mix-up of the two axes shows in the checks.
        a = Button("A");
        b = Button("B");
        // Node positions count y from the bottom of a window 800 high, so 700 here is 100 from the
        // top in touch coordinates.
        a->setPosition(100, 700);
        b->setPosition(300, 700);
        menu = Menu_Ex::create(a, b, nullptr);
        ASSERT_NE(menu, nullptr);
        // The menu keeps its own copy of the normal scale to grow from and return to. It has to
        // match the scale set on the items below, or they would change size after a press.
        menu->m_Scale_X = 0.5f;
        menu->m_Scale_Y = 2.f;
        for (engine::MenuItem* item : {a, b}) {
            item->setScaleX(0.5f);
            item->setScaleY(2.f);
        }
        menu->setPosition(0, 0);
        menu->setAnchorPoint(engine::Point(0, 0));
        outer = engine::Layer::create();
        inner = engine::Layer::create();
        outer->addChild(inner);
        inner->addChild(menu);
        kit.runInScene(outer);
    }

    engine::MenuItem* Button(const std::string& name) {
        // The name is captured by copy, because the callback runs long after the argument is gone.
        return engine::MenuItem::create(engine::Sprite::create("Btn(200x30).png"), nullptr,
                                        [this, name](engine::Ref*) { fired.push_back(name); });
    }

    void Expect_Normal(engine::MenuItem* item) {
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(item->getScaleY(), 2.f);
    }
};

// A hidden node anywhere from the menu up to the outer layer makes the menu refuse the touch, as
// does disabling it.
TEST_F(MenuExTest, HiddenChainOrDisabledMenuRefuses) {
    struct Case {
        const char* what;
        engine::Node* hide;
        bool disable;
        bool reacts;
    };
    const Case cases[] = {
        {"all visible", nullptr, false, true},
        {"menu hidden", menu, false, false},
        {"parent hidden", inner, false, false},
        {"grandparent hidden", outer, false, false},
        {"disabled", nullptr, true, false},
    };
    for (const Case& c : cases) {
        fired.clear();
        if (c.hide != nullptr) c.hide->setVisible(false);
        menu->setEnabled(!c.disable);
        kit.tap(100, 100);
        kit.seconds(0.2f);
        EXPECT_EQ(fired.size(), c.reacts ? 1u : 0u) << c.what;
        Expect_Normal(a);
        // Undone after the checks, so one case does not hide or disable the menu for the next.
        if (c.hide != nullptr) c.hide->setVisible(true);
        menu->setEnabled(true);
    }
}

TEST_F(MenuExTest, PressGrowsAndActionWaitsForTheShrink) {
    kit.touchDown(100, 100);
    kit.seconds(0.1f);
    // A tenth is added to both axes: 0.5 becomes 0.55 and 2 becomes 2.2.
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.55f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 2.2f);
    EXPECT_TRUE(fired.empty());

    kit.touchUp(100, 100);
    EXPECT_TRUE(fired.empty());  // not on the lift itself
    // The action falls between 0.03 and 0.06 s after the lift, once the shrink is done. The item
    // is back at its normal size by then.
    kit.frame(0.03f);
    EXPECT_TRUE(fired.empty());
    kit.frame(0.03f);
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
    Expect_Normal(a);
    kit.seconds(0.2f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuExTest, SlidingOffAndReleasingOutsideFiresNothing) {
    kit.touchDown(100, 100);
    kit.seconds(0.1f);
    // This point lies outside both buttons. The item has to shrink and lose its selection while
    // the finger is still down, not only at the lift.
    kit.touchMove(200, 400);
    kit.seconds(0.1f);
    Expect_Normal(a);
    EXPECT_FALSE(a->isSelected());
    kit.touchUp(200, 400);
    kit.seconds(0.2f);
    EXPECT_TRUE(fired.empty());
    // Back in the waiting state, the menu can take a new touch.
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
}

TEST_F(MenuExTest, SlidingOntoAnotherItemFiresThatOne) {
    kit.touchDown(100, 100);
    kit.seconds(0.1f);
    kit.touchMove(300, 100);
    kit.seconds(0.1f);
    Expect_Normal(a);
    Expect_Normal(b);  // selected, never enlarged
    EXPECT_TRUE(b->isSelected());
    kit.touchUp(300, 100);
    kit.seconds(0.2f);
    // The item under the finger at the lift decides. The item pressed first runs nothing, although
    // it was the one enlarged.
    EXPECT_EQ(fired, std::vector<std::string>{"B"});
    Expect_Normal(b);
}

TEST_F(MenuExTest, SecondFingerIsRefused) {
    kit.touchDown(100, 100, 0);
    // The first finger still holds A, so the menu refuses this one: B is not selected, and its
    // lift neither runs B nor ends the press on A.
    kit.touchDown(300, 100, 1);
    EXPECT_FALSE(b->isSelected());
    kit.touchUp(300, 100, 1);
    kit.touchUp(100, 100, 0);
    kit.seconds(0.2f);
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
}

// A touch that ends without the menu (cancelled, or the menu's input switched
// off and on while the finger is down, as a request does) fires nothing,
// leaves the item at its normal size, and the next tap is taken.
TEST_F(MenuExTest, TouchLostMidPressFiresNothingAndTheNextTapIsTaken) {
    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"cancelled", [this] { kit.touchCancel(); }},
        {"touch off and on",
         [this] {
             menu->setTouchEnabled(false);
             menu->setTouchEnabled(true);
         }},
        {"menu off and on",
         [this] {
             menu->setEnabled(false);
             menu->setEnabled(true);
         }},
        {"touch off", [this] { menu->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        fired.clear();
        kit.touchDown(100, 100);
        kit.seconds(0.1f);
        ASSERT_TRUE(a->isSelected()) << c.what;
        c.lose();
        // Checked before a frame runs: losing the touch has to clear the selection and the state
        // at once, not after an animation.
        EXPECT_FALSE(a->isSelected()) << c.what;
        EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting) << c.what;
        // The finger still lifts later, in some cases with the menu's input already on again. That
        // lift no longer belongs to a press and must run nothing.
        kit.touchUp(100, 100);
        kit.seconds(0.2f);
        EXPECT_TRUE(fired.empty()) << c.what;
        Expect_Normal(a);
        // Needed for the last case, which leaves touch off; in the others it is already on.
        menu->setTouchEnabled(true);
        kit.tap(100, 100);
        kit.seconds(0.2f);
        EXPECT_EQ(fired, std::vector<std::string>{"A"}) << c.what;
    }
}

TEST_F(MenuExTest, QuickPressOfAnotherItemDoesNotFireItEarly) {
    kit.touchDown(100, 100);
    kit.seconds(0.1f);
    kit.touchUp(100, 100);
    kit.touchDown(300, 100);  // B held down while A shrinks back
    kit.seconds(0.1f);
    // The action that waits for the shrink has to stay tied to A, although B is the selected item
    // by the time it runs.
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
    kit.touchUp(300, 100);
    kit.seconds(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MenuExTest, ScalesStartAtZero) {
    // The null ends the argument list, so this is an empty menu. Its scales are not taken from
    // items, which is why the fixture sets them before the first press.
    Menu_Ex* fresh = Menu_Ex::create(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_Scale_X, 0.f);
    EXPECT_EQ(fresh->m_Scale_Y, 0.f);
}

}  // namespace
