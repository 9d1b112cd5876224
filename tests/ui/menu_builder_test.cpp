/*
 * Checks the builder that makes menu buttons from picture cells and gathers them into a free menu
 * or a centred row. Button() gives an item its images, scale and callback, and Menu() or Row()
 * then takes the finished items and adds the new menu to the layer. The tests first check the
 * geometry and then press the buttons with real touches, because a button grows and shrinks around
 * the scale its menu was given. The callbacks write into one list, so that list shows which
 * buttons ran and in what order.
 */
#include "Menu_Builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Menu_Ex.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TestKit.h"

namespace {

// What a screen is to its buttons: the object their member callbacks run on.
struct Screen {
    std::vector<std::string>* pressed;
    void On_Press(engine::Ref*) { pressed->push_back("member"); }
};

// A window of 720 x 1280: the design scale is 1.5 x 1.6.
class MenuBuilderTest : public ::testing::Test {
protected:
    // The scale fits a layout of 480 x 800: 480 * 1.5 = 720 across and 800 * 1.6 = 1280 down.
    engine::ScopedFakeClock clock;
    engine::TestKit kit{720.f, 1280.f};
    engine::Layer* layer = nullptr;
    const Menu_Builder build{1.5f, 1.6f};
    std::vector<std::string> pressed;
    Screen screen{&pressed};

    void SetUp() override {
        layer = engine::Layer::create();
        kit.runInScene(layer);
    }

    // Checks that a button image is a sprite showing the given cell of the given picture. The cast
    // and the texture are asserted first because the lines after them use the pointers; a failed
    // assertion leaves only this helper.
    static void Expect_Cell(engine::Node* image, const char* picture, const engine::Rect& cell) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getTexture()->getName(), picture);
        EXPECT_EQ(sprite->getTextureRect(), cell);
    }
};

TEST_F(MenuBuilderTest, AButtonIsOneCellInThreeStatesAtTheScaleAndAFractionOfTheWindow) {
    const engine::Rect cell(60, 0, 60, 60);
    engine::MenuItem* placed =
        build.Button("Btn_x(60x60).png", cell, engine::Point(0.25f, 0.75f), &screen, &Screen::On_Press);
    // This form takes no place, because a row decides later where the button stands. Until then it
    // stays at the origin.
    engine::MenuItem* unplaced = build.Button("Btn_x(60x60).png", cell, [](engine::Ref*) {});
    for (engine::MenuItem* item : {placed, unplaced}) {
        engine::Node* images[] = {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()};
        for (engine::Node* image : images) Expect_Cell(image, "Btn_x(60x60).png", cell);
        // The three states need separate sprites, since a node can have only one parent and all
        // three are children of the item.
        EXPECT_NE(images[0], images[1]);
        EXPECT_NE(images[1], images[2]);
        EXPECT_EQ(item->getChildren().size(), 3u);
        EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(item->getScaleY(), 1.6f);
    }
    // The place is a fraction of the window, not scaled design points: 0.25 * 720 = 180 and 0.75 *
    // 1280 = 960.
    EXPECT_EQ(placed->getPosition(), engine::Point(0.25f * 720.f, 0.75f * 1280.f));
    EXPECT_EQ(unplaced->getPosition(), engine::Point(0, 0));
}

TEST_F(MenuBuilderTest, TheMenuSitsAtTheOriginAndPressesItsButtonsFromTheirScale) {
    engine::MenuItem* a = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 51, 113, 51), engine::Point(0.25f, 0.5f),
                                       [this](engine::Ref*) { pressed.push_back("a"); });
    engine::MenuItem* b = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51),
                                       engine::Point(0.75f, 0.5f), &screen, &Screen::On_Press);
    // The menu stays at the origin with its anchor there, so a button's own position is also its
    // place in the window.
    Menu_Ex* menu = build.Menu(layer, 7, {a, b});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getZOrder(), 7);
    EXPECT_EQ(menu->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(menu->getAnchorPoint(), engine::Point(0, 0));
    ASSERT_EQ(menu->getChildren().size(), 2u);
    EXPECT_EQ(menu->getChildren()[0], a);
    EXPECT_EQ(menu->getChildren()[1], b);

    // A press grows the button by a tenth of its scale; it runs once back at it.
    kit.touchDown(0.75f * 720.f, 0.5f * 1280.f);
    kit.seconds(0.1f);
    // The growth starts from the button's scale, not from 1: 1.5 becomes 1.65 and 1.6 becomes
    // 1.76.
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.1f * 1.5f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.1f * 1.6f);
    // Holding the button runs nothing; the callback waits for the lift and the shrink after it.
    EXPECT_TRUE(pressed.empty());
    kit.touchUp(0.75f * 720.f, 0.5f * 1280.f);
    kit.seconds(0.1f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.6f);
    EXPECT_EQ(pressed, std::vector<std::string>{"member"});
    kit.tap(0.25f * 720.f, 0.5f * 1280.f);
    kit.seconds(0.1f);
    EXPECT_EQ(pressed, (std::vector<std::string>{"member", "a"}));
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.5f);
}

TEST_F(MenuBuilderTest, ARowLaysItsButtonsOutSideBySideAboutAPointAndPressesThemFromTheirScale) {
    // Two 113 x 51 cells at 1.5 across: 169.5 points wide each, 15 apart.
    engine::MenuItem* no = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51),
                                        [this](engine::Ref*) { pressed.push_back("no"); });
    engine::MenuItem* yes = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), &screen,
                                         &Screen::On_Press);
    // The list order is the order from left to right, and the gap is measured between the edges of
    // the scaled buttons.
    Menu_Ex* row = build.Row(layer, 2, {no, yes}, engine::Point(0.5f, 0.355f), 15.f);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), layer);
    EXPECT_EQ(row->getZOrder(), 2);
    EXPECT_EQ(row->getPosition(), engine::Point(0.5f * 720.f, 0.355f * 1280.f));
    // The centres are 169.5 + 15 = 184.5 apart, so they stand 92.25 to the left and right of the
    // row's point. Button positions are relative to that point, which is the row's own position.
    EXPECT_FLOAT_EQ(no->getPositionX(), -0.5f * (169.5f + 15.f));
    EXPECT_FLOAT_EQ(yes->getPositionX(), 0.5f * (169.5f + 15.f));
    EXPECT_FLOAT_EQ(yes->getPositionY(), 0.f);

    // One button alone stands on the point.
    engine::MenuItem* ok = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 204, 113, 51), [](engine::Ref*) {});
    // This row stands higher in the window than the first one, far enough that its button does not
    // cover the two pressed below.
    build.Row(layer, 2, {ok}, engine::Point(0.5f, 0.5f), 15.f);
    EXPECT_EQ(ok->getPosition(), engine::Point(0, 0));

    // Pressed twice where they stand: each runs and is back at its scale.
    const float y = 1280.f - 0.355f * 1280.f;
    // The second round shows that a press leaves nothing behind: a button that kept some of its
    // growth would fail the scale checks.
    for (int round = 0; round < 2; ++round) {
        kit.tap(360.f + yes->getPositionX(), y);
        kit.seconds(0.1f);
        kit.tap(360.f + no->getPositionX(), y);
        kit.seconds(0.1f);
        for (engine::MenuItem* item : {no, yes}) {
            EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);
            EXPECT_FLOAT_EQ(item->getScaleY(), 1.6f);
        }
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"member", "no", "member", "no"}));
}

TEST_F(MenuBuilderTest, ARowOfItsOwnScaleIsScaledAboutItsPoint) {
    // Buttons at their picture's size, 180 row points apart, the row at 1.5 x 1.6.
    const Menu_Builder unscaled(1.f, 1.f);
    engine::MenuItem* no = unscaled.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51),
                                           [this](engine::Ref*) { pressed.push_back("no"); });
    engine::MenuItem* yes = unscaled.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51),
                                            [this](engine::Ref*) { pressed.push_back("yes"); });
    // The gap of 180 is in the row's own points, so it is enlarged along with the buttons.
    Menu_Ex* row = unscaled.Row(layer, 2, {no, yes}, engine::Point(0.5f, 0.355f), 180.f, 1.5f, 1.6f);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(row->getScaleY(), 1.6f);
    // The buttons' positions are in the row's space; converting them applies the row's scale and
    // gives their real places in the window.
    const engine::Point left = row->convertToWorldSpace(no->getPosition());
    const engine::Point right = row->convertToWorldSpace(yes->getPosition());
    EXPECT_FLOAT_EQ(0.5f * (left.x + right.x), 360.f);
    EXPECT_FLOAT_EQ(left.y, 0.355f * 1280.f);
    // The centres are 113 + 180 = 293 row points apart, which the row's scale turns into 439.5
    // window points, half of it on either side of 360.
    EXPECT_FLOAT_EQ(right.x - left.x, 1.5f * (113.f + 180.f));
    // Pressed where they stand, each back at its own scale of 1.
    kit.tap(right.x, 1280.f - right.y);
    kit.seconds(0.1f);
    kit.tap(left.x, 1280.f - left.y);
    kit.seconds(0.1f);
    EXPECT_EQ(pressed, (std::vector<std::string>{"yes", "no"}));
    // The press has to return to the button's own scale of 1, not to the row's 1.5, or the button
    // would be enlarged twice.
    EXPECT_FLOAT_EQ(yes->getScaleX(), 1.f);
}

}  // namespace
