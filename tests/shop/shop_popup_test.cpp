// The shop's and the settings' message popup on a window other than the
// design one, with the button sheet at its true size: panel and row at the
// design scale, the buttons one cell each, 180 design points between them,
// the row centred where it belongs, and each button taken where it stands.
#include "Shop_Popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/TextureCache.h"

namespace {

// 720 x 1280: the design scale is 1.5 x 1.6.
class Shop_Popup_Row : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TextureCache::instance().setTrueSize("Btn_Etc(113x51).png", engine::Size(339, 612));
        m_pLayer = engine::Layer::create();
        m_Kit.runInScene(m_pLayer);
    }
    static engine::Rect On_Screen(const engine::Node* item) {
        const engine::Size s = item->getContentSize();
        const engine::Point a = item->convertToWorldSpace(engine::Point(0, 0));
        const engine::Point b = item->convertToWorldSpace(engine::Point(s.width, s.height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit{720.f, 1280.f};
    engine::Layer* m_pLayer = nullptr;
    std::vector<std::string> m_Pressed;
};

TEST_F(Shop_Popup_Row, TwoButtonsStand180DesignPointsApartAboutTheirPlace) {
    using Shop_Popup::Button;
    const Shop_Popup::Popup p = Shop_Popup::Build(
        m_pLayer, 10, "text", 1.5f, 1.6f,
        {Button{Shop_Popup::CELL_OK, [this](engine::Ref*) { m_Pressed.push_back("ok"); }},
         Button{Shop_Popup::CELL_NO, [this](engine::Ref*) { m_Pressed.push_back("no"); }}});
    ASSERT_NE(p.m_pButton[0], nullptr);
    ASSERT_NE(p.m_pButton[1], nullptr);
    EXPECT_FALSE(p.m_pNode->isVisible());
    Popup_Kit::Open(nullptr, p.m_pNode);
    m_Kit.seconds(0.25f);

    const engine::Rect ok = On_Screen(p.m_pButton[0]), no = On_Screen(p.m_pButton[1]);
    EXPECT_FLOAT_EQ(ok.size.width, 113.f * 1.5f);
    EXPECT_FLOAT_EQ(ok.size.height, 51.f * 1.6f);
    EXPECT_FLOAT_EQ(no.getMinX() - ok.getMaxX(), 180.f * 1.5f);
    EXPECT_FLOAT_EQ(0.5f * (ok.getMinX() + no.getMaxX()), 360.f);
    EXPECT_FLOAT_EQ(ok.getMidY(), 0.355f * 1280.f);
    const float cells[2][2] = {{226, 51}, {0, 102}};
    for (int b = 0; b < 2; ++b) {
        const auto* image = dynamic_cast<const engine::Sprite*>(p.m_pButton[b]->getNormalImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getTextureRect(), engine::Rect(cells[b][0], cells[b][1], 113, 51));
    }

    // Each taken where it stands: No at its centre, OK near its right edge.
    m_Kit.tapAtGL(engine::Point(no.getMidX(), no.getMidY()));
    m_Kit.seconds(0.1f);
    EXPECT_EQ(m_Pressed, std::vector<std::string>{"no"});
    m_Kit.tapAtGL(engine::Point(ok.getMaxX() - 5.f, ok.getMidY()));
    m_Kit.seconds(0.1f);
    EXPECT_EQ(m_Pressed, (std::vector<std::string>{"no", "ok"}));
}

}  // namespace
