// Popups open and close one way: their menus take no touch from the first
// frame of the closing, and opening gives them back.
#include "Popup_Kit.h"

#include <gtest/gtest.h>

#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// A popup with two menus: Yes (view (240, 400)) and, in a nested layer, No
// (view (240, 500)); each press closes the popup.
class Popup_Kit_Test : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = m_Kit.run(engine::Scene::create());
        m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200));
        scene->addChild(m_pDim);
        m_pPopup = engine::Layer::create();
        scene->addChild(m_pPopup, 1);
        m_pYes = Button(400, &m_Yes);
        m_pPopup->addChild(Menu_Of(m_pYes));
        engine::Layer* inner = engine::Layer::create();
        m_pNo = Button(300, &m_No);
        inner->addChild(Menu_Of(m_pNo));
        m_pPopup->addChild(inner);
        Popup_Kit::Hide(m_pDim, m_pPopup);
    }

    engine::MenuItem* Button(float gl_y, int* presses) {
        engine::MenuItem* item = engine::MenuItem::create(engine::Sprite::create("Btn(113x51).png"), nullptr, nullptr,
                                                          [this, presses](engine::Ref*) {
                                                              ++*presses;
                                                              Popup_Kit::Close(m_pPopup, [this] { ++m_Ends; });
                                                          });
        item->setPosition(240, gl_y);
        return item;
    }
    static engine::Menu* Menu_Of(engine::MenuItem* item) {
        engine::Menu* menu = engine::Menu::createWithItems({item});
        menu->setPosition(0, 0);
        return menu;
    }

    engine::TestKit m_Kit;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPopup = nullptr;
    engine::MenuItem* m_pYes = nullptr;
    engine::MenuItem* m_pNo = nullptr;
    int m_Yes = 0, m_No = 0, m_Ends = 0;
};

TEST_F(Popup_Kit_Test, OpensOverItsDimmerAndGrowsIn) {
    Popup_Kit::Open(m_pDim, m_pPopup);
    EXPECT_TRUE(m_pDim->isVisible());
    EXPECT_TRUE(m_pPopup->isVisible());
    EXPECT_FLOAT_EQ(m_pPopup->getScale(), 0.f);
    m_Kit.seconds(0.1f);
    EXPECT_GT(m_pPopup->getScale(), 0.f);
    m_Kit.seconds(0.15f);
    EXPECT_FLOAT_EQ(m_pPopup->getScale(), 1.f);
    Popup_Kit::Hide(m_pDim, m_pPopup);
    EXPECT_FALSE(m_pDim->isVisible());
    EXPECT_FALSE(m_pPopup->isVisible());
}

TEST_F(Popup_Kit_Test, NoMenuTakesATouchOnceTheClosingStarts) {
    Popup_Kit::Open(m_pDim, m_pPopup);
    m_Kit.seconds(0.25f);
    m_Kit.touchDown(240, 500, 1);  // a finger on No when Yes starts the closing
    ASSERT_TRUE(m_pNo->isSelected());
    m_Kit.tap(240, 400);
    EXPECT_EQ(m_Yes, 1);
    EXPECT_FALSE(m_pNo->isSelected());
    m_Kit.touchUp(240, 500, 1);
    m_Kit.seconds(0.1f);
    m_Kit.tap(240, 400);  // Yes again while it shrinks
    m_Kit.tap(240, 500);
    m_Kit.seconds(0.2f);
    EXPECT_EQ(m_Yes, 1);
    EXPECT_EQ(m_No, 0);
    EXPECT_EQ(m_Ends, 1);
    EXPECT_FLOAT_EQ(m_pPopup->getScale(), 0.f);

    // Opened again, both take their touches.
    Popup_Kit::Hide(m_pDim, m_pPopup);
    Popup_Kit::Open(m_pDim, m_pPopup);
    m_Kit.seconds(0.25f);
    m_Kit.tap(240, 500);
    EXPECT_EQ(m_No, 1);
}

}  // namespace
