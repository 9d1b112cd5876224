/*
 * Checks three small widgets, the rank number with its medal, the gauge bar and the counting
 * number, by reading their inner nodes after measured frames. Each test builds a widget on the
 * fixture's layer, starts it and steps the clock, then compares texture rectangles, label texts or
 * positions. Gauge and number runs advance in ticks of kTick, so expected values follow from
 * counting frames. Some tests also let a widget go out of scope and run further frames, to show
 * what stays on the layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Ui_Fixture.h"
#include "Util_Ani_Gage.h"
#include "Util_Ani_Number.h"
#include "Util_Rank_Num.h"
#include "engine/Clock.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// One frame of this length makes one step of a gauge or number run, so a run of twenty steps takes
// one second.
const float kTick = 0.05f;

using WidgetTest = Ui_Fixture;

// --- rank number -----------------------------------------------------------

TEST_F(WidgetTest, RankMedalsOnlyForTheFirstThreeWithTheFlag) {
    struct Case {
        int rank;
        bool medal;
        const char* animation;  // null: no medal picture and no animation
    };
    // Ranks 2 and 3 share one animation sheet, and rank 1 has its own. The medal needs both a rank
    // of 1 to 3 and the flag: rank 4 with the flag and rank 1 without it show the number alone.
    const Case cases[] = {
        {1, true, "Eff_Trophy(60x64).png"}, {2, true, "Eff_Medal(60x64).png"}, {3, true, "Eff_Medal(60x64).png"},
        {4, true, nullptr},                 {1, false, nullptr},               {25, false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh row for each case keeps the nodes of earlier ranks out of the draw order checked
        // below.
        engine::Layer* row = engine::Layer::create();
        layer->addChild(row);
        Util_Rank_Num rank;
        rank.Init(row, 3, true);
        rank.Set_Num(c.rank, 100, 200, c.medal);
        EXPECT_EQ(rank.m_pRank_Label->getString(), std::to_string(c.rank));
        EXPECT_EQ(rank.m_pRank_Sprite->isVisible(), c.animation != nullptr) << c.rank;
        if (c.animation == nullptr) {
            EXPECT_EQ(rank.m_pAni_Sprite, nullptr) << c.rank;
            continue;
        }
        ASSERT_NE(rank.m_pAni_Sprite, nullptr) << c.rank;
        EXPECT_EQ(rank.m_pAni_Sprite->getPictureName(), c.animation);
        EXPECT_EQ(rank.m_pAni_Sprite->getParent(), row);
        EXPECT_EQ(engine::TestKit::runningActions(rank.m_pAni_Sprite).size(), 1u);
        // The number is drawn above the medal and its animation.
        const std::vector<engine::Node*> order = engine::TestKit::drawOrder(row);
        EXPECT_EQ(order.back(), rank.m_pRank_Label) << c.rank;
    }
}

TEST_F(WidgetTest, RankAnimationWalksTheSheetRowByRowAndLoops) {
    Util_Rank_Num rank;
    rank.Init(layer, 1, false);
    rank.Set_Num(1, 50, 50, true);
    kit.frame(0.001f);
    // The sheet has four columns of 60 by 64 and changes every 0.1 s. Half a second gives index 5,
    // which is row 1 and column 1 counted from 0, so the rectangle starts at (60, 64). Twelve
    // frames make the loop of 1.2 s.
    kit.seconds(0.5f, 0.01f);  // frame 5: second row, second column
    EXPECT_EQ(rank.m_pAni_Sprite->getTextureRect(), engine::Rect(60, 64, 60, 64));
    kit.seconds(1.2f, 0.01f);  // a whole loop later, the same frame
    EXPECT_EQ(rank.m_pAni_Sprite->getTextureRect(), engine::Rect(60, 64, 60, 64));
}

TEST_F(WidgetTest, RankMovesEveryPartAndLeavesThemOnItsParent) {
    {
        Util_Rank_Num rank;
        rank.Init(layer, 1, false);
        rank.Set_Num(2, 10, 10, true);
        rank.Set_Positin(70, 90);
        for (engine::Node* n : {static_cast<engine::Node*>(rank.m_pRank_Sprite),
                                static_cast<engine::Node*>(rank.m_pRank_Label),
                                static_cast<engine::Node*>(rank.m_pAni_Sprite)}) {
            EXPECT_EQ(n->getPosition(), engine::Point(70, 90));
        }
    }
    // The Util_Rank_Num is gone here, but its picture, label and animation still belong to the
    // layer. The frames that follow run the animation without its maker.
    EXPECT_EQ(layer->getChildrenCount(), 3u);
    kit.frames(2);
}

TEST_F(WidgetTest, RankWithoutParentBuildsNothing) {
    Util_Rank_Num rank;
    // With no parent nothing is created, so the two calls after this one have to cope with null
    // members.
    rank.Init(nullptr, 1, true);
    rank.Set_Num(1, 0, 0, true);
    rank.Set_Positin(1, 1);
    EXPECT_EQ(rank.m_pRank_Sprite, nullptr);
    EXPECT_EQ(rank.m_pAni_Sprite, nullptr);
}

// --- gauge -----------------------------------------------------------------

class GaugeTest : public WidgetTest {
protected:
    Util_Ani_Gage* gauge = nullptr;

    // Each call adds another gauge to the layer and points gauge at the newest, so the helpers
    // read only the last one made.
    void Make(float value, float max, int mode) {
        gauge = Util_Ani_Gage::create();
        ASSERT_NE(gauge, nullptr);
        gauge->Init(nullptr, 2, "Gauge(150x90).png", value, max, 150, 10, 1, 1, 1, mode);
        layer->addChild(gauge);
    }
    float Width() const { return gauge->m_pBar->getTextureRect().size.width; }
    // Bar widths after each tick until the run ends.
    std::vector<float> Run(float k) {
        std::vector<float> widths;
        gauge->Set_Run(k);
        // The limit of 200 ticks ends the loop even if a run never stops. A width is stored after
        // each frame, so the last entry is the bar as the run left it.
        for (int i = 0; i < 200 && gauge->m_bRun; ++i) {
            kit.frame(kTick);
            widths.push_back(Width());
        }
        return widths;
    }
};

TEST_F(GaugeTest, WidthIsValueOverMaximum) {
    struct Case {
        float value, max, width;
    };
    // The width is 150 * value / max, so 3 of 10 gives 45. A value above the maximum is not cut
    // here: 15 of 10 gives 225. A maximum of zero or less gives an empty bar instead of a division
    // by zero.
    const Case cases[] = {{3, 10, 45}, {0, 10, 0}, {10, 10, 150}, {15, 10, 225}, {3, 0, 0}, {3, -4, 0}};
    for (const Case& c : cases) {
        Make(c.value, c.max, 0);
        EXPECT_FLOAT_EQ(Width(), c.width) << c.value << "/" << c.max;
        gauge->setRate(c.value);
        EXPECT_FLOAT_EQ(Width(), c.width) << c.value << "/" << c.max;
        EXPECT_FALSE(std::isnan(Width()));
    }
    // setPercent works on the full 150 and ignores the maximum, which is -4 in the last case. It
    // changes the bar but leaves the stored value at 3.
    gauge->setPercent(0.5f);
    EXPECT_FLOAT_EQ(Width(), 75);
    EXPECT_FLOAT_EQ(gauge->m_fValue, 3);
}

TEST_F(GaugeTest, RunGrowsFromEmptyToTheValueInTwentyTicks) {
    Make(3, 10, 0);
    // A step of 0.05 adds a twentieth of the target each tick: 45 / 20 = 2.25 after the first and
    // 45 after the twentieth. The upper bound of 22 leaves room for rounding and for the tick that
    // ends the run.
    const std::vector<float> widths = Run(0.05f);
    ASSERT_GE(widths.size(), 20u);
    EXPECT_NEAR(widths[0], 2.25f, 1e-4);
    EXPECT_NEAR(widths[19], 45.f, 1e-3);
    for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]);
    EXPECT_FLOAT_EQ(widths.back(), 45.f);
    EXPECT_LE(widths.size(), 22u);
}

TEST_F(GaugeTest, RunToANewValueIsCappedAtAFullBar) {
    Make(2, 10, 0);
    // During a run the bar stops at 150, although setRate lets it grow beyond. Only the drawing is
    // limited, since the stored value becomes the full 14.
    gauge->setNew(14);
    const std::vector<float> widths = Run(0.25f);
    EXPECT_FLOAT_EQ(widths.back(), 150.f);
    for (float w : widths) EXPECT_LE(w, 150.f);
    EXPECT_FLOAT_EQ(gauge->m_fValue, 14.f);
}

TEST_F(GaugeTest, NineFramesCycleAndTakeTheNewWidthOnTheNextTick) {
    // In mode 1 the rectangle moves down the picture by 10 each tick, so a height of 90 holds nine
    // frames and the tenth tick is back at 0. A new rate waits for the next tick here, whereas in
    // mode 0 it shows at once.
    Make(5, 10, 1);
    std::vector<float> ys;
    for (int i = 0; i < 10; ++i) {
        kit.frame(kTick);
        ys.push_back(gauge->m_pBar->getTextureRect().origin.y);
    }
    EXPECT_EQ(ys, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 0}));
    EXPECT_FLOAT_EQ(Width(), 75);
    gauge->setRate(2);
    EXPECT_FLOAT_EQ(Width(), 75);
    kit.frame(kTick);
    EXPECT_FLOAT_EQ(Width(), 30);
}

TEST_F(GaugeTest, FrameClockCountsAcrossTheMillisecondWrap) {
    // The fake clock counts microseconds, and this is 70 ms before the millisecond count passes 32
    // bits. The first tick ends 20 ms before the wrap and the second 30 ms after it. Three ticks
    // have two intervals of 0.05 between them, so 0.1 is expected.
    clock->set((uint64_t{1} << 32) * 1000u - 70'000u);  // the second tick falls past the 32-bit wrap
    Make(1, 10, 0);
    kit.frame(kTick);
    kit.frame(kTick);
    kit.frame(kTick);
    EXPECT_NEAR(gauge->m_fFrame_Time, 0.1f, 1e-4);
}

TEST_F(GaugeTest, VisibilityIsTheBarsAlone) {
    Make(3, 10, 0);
    // Hiding the gauge hides only its bar. Code that asks the gauge itself still hears that it is
    // visible.
    gauge->setVisible(false);
    EXPECT_FALSE(gauge->m_pBar->isVisible());
    EXPECT_TRUE(gauge->isVisible());
    gauge->setVisible(true);
    EXPECT_TRUE(gauge->m_pBar->isVisible());
}

TEST_F(WidgetTest, GaugeHeldByValueWorksLikeACreatedOne) {
    {
        Util_Ani_Gage held;
        held.Init(nullptr, 1, "Gauge(150x10).png", 3, 10, 150, 10, 1, 1, 1, 0);
        // The layer is given the address of a local object, so the gauge must take itself off the
        // layer when the block ends. The empty layer and the later frames check that nothing still
        // refers to it.
        layer->addChild(&held);
        held.setNew(3);
        held.Set_Run(0.05f);
        kit.seconds(1.2f, kTick);
        EXPECT_FALSE(held.m_bRun);
        EXPECT_FLOAT_EQ(held.m_pBar->getTextureRect().size.width, 45);
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    kit.frames(3, kTick);
}

// --- animated number -------------------------------------------------------

class NumberTest : public WidgetTest {
protected:
    Util_Ani_Number* number = nullptr;

    void SetUp() override {
        // The base SetUp comes first, because the layer used below belongs to it.
        WidgetTest::SetUp();
        number = Util_Ani_Number::create();
        ASSERT_NE(number, nullptr);
        number->Init(nullptr, 1, "+%.0f%%", 1, 1, 1);
        layer->addChild(number);
    }
    std::string Shown() const { return number->m_pLabel->getString(); }
};

TEST_F(NumberTest, CountsUpInTwentyTicks) {
    // Until the first setNumber the label shows a plain 0, without the format.
    EXPECT_EQ(Shown(), "0");
    number->setNumber(25, 25);
    EXPECT_EQ(Shown(), "+25%");
    number->Set_Run();
    std::vector<std::string> shown;
    for (int i = 0; i < 100 && number->m_bRun; ++i) {
        kit.frame(kTick);
        shown.push_back(Shown());
    }
    ASSERT_EQ(shown.size(), 21u);  // 20 steps, then the end shown once more
    EXPECT_EQ(shown[0], "+1%");    // 1.25
    // 2.5 prints as 2 because printf rounds an exact half to the even digit.
    EXPECT_EQ(shown[1], "+2%");    // 2.5
    EXPECT_EQ(shown[3], "+5%");
    EXPECT_EQ(shown[19], "+25%");
    EXPECT_EQ(shown[20], "+25%");
}

TEST_F(NumberTest, FormatsMustTakeOneNumber) {
    struct Case {
        const char* format;
        bool taken;
    };
    // A format may hold one floating-point conversion or none at all, as "Lv.MAX" shows. Integer,
    // string and %n conversions, a second number and null are turned down.
    const Case cases[] = {
        {"+%0.2f배", true}, {"+%.0f", true},  {"Lv.MAX", true}, {"%d", false},
        {"%s", false},       {"%f %f", false}, {"%n%f", false},  {nullptr, false}, {"%.2g", true},
    };
    for (const Case& c : cases) {
        // A known format is set before each case. A rejected one leaves it in place, so "#1.5" on
        // the label means that the new format was not taken.
        number->setText("#%.1f");
        number->setText(c.format);
        number->setNumber(1.5f, 1.5f);
        EXPECT_EQ(Shown() != "#1.5", c.taken) << (c.format ? c.format : "null");
    }
    // Long text is cut to 63 characters rather than refused.
    number->setText(std::string(100, 'x').c_str());
    number->setNumber(1, 1);
    EXPECT_EQ(Shown(), std::string(63, 'x'));
}

TEST_F(NumberTest, ColourAndRightAlignment) {
    EXPECT_EQ(number->m_pLabel->getColor(), engine::Color3B(255, 127, 0));
    // Anchored at its right edge, the label grows to the left as the number gains digits.
    EXPECT_EQ(number->m_pLabel->getAnchorPoint(), engine::Point(1.f, 0.5f));
    number->setCol(engine::Color3B(255, 255, 0));
    EXPECT_EQ(number->m_pLabel->getColor(), engine::Color3B(255, 255, 0));
}

}  // namespace
