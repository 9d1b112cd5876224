/*
 * Checks a number label that puts thousands separators into its text and can count up to a value.
 * Count() starts a count-up and steps the fake clock one tick at a time, collecting the shown text
 * until the label clears its running flag. The tests compare that list with the expected steps:
 * one per tick for a small difference, and a twenty-fifth of the difference for a large one.
 */
#include "LabelAtlas_Ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/TestKit.h"

namespace {

const float kTick = 0.01f;

class LabelAtlasExTest : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    LabelAtlas_Ex* label = nullptr;

    void SetUp() override {
        // The comma is the first character of the atlas. It comes before the digits in ASCII, so
        // the separator and 0 to 9 all have a place in the picture.
        label = LabelAtlas_Ex::create("0", "Score_Num(24x32).png", 24, 32, ',');
        ASSERT_NE(label, nullptr);
        label->Init_Ex();
        kit.runInScene(label);
    }

    // What the label shows after each tick until the count-up ends.
    std::vector<std::string> Count(int from, int to) {
        std::vector<std::string> shown;
        label->setNumber(from, to);
        shown.push_back(label->getString());
        // The limit of 1000 ticks only keeps a count-up that never ends from hanging the test.
        for (int i = 0; i < 1000 && label->m_bCount_Run; ++i) {
            kit.frame(kTick);
            shown.push_back(label->getString());
        }
        return shown;
    }
};

TEST_F(LabelAtlasExTest, SeparatorsAndSize) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"7", "7"},         {"42", "42"},           {"100", "100"},
        {"1000", "1,000"}, {"123456", "123,456"}, {"1234567", "1,234,567"}, {"2147483647", "2,147,483,647"},
    };
    for (const auto& c : cases) {
        label->setString(c.first);
        EXPECT_STREQ(label->getString(), c.second) << c.first;
        // Width and capacity follow the text with its separators: 2147483647 has ten digits but
        // thirteen characters, so it is 24 * 13 = 312 wide.
        const std::size_t n = std::string(c.second).size();
        EXPECT_FLOAT_EQ(label->getContentSize().width, 24.f * n) << c.first;
        EXPECT_GE(label->getCapacity(), n);
    }
    EXPECT_STREQ(LabelAtlas_Ex::create("12345", "Score_Num(24x32).png", 24, 32, ',')->getString(), "12,345");
}

TEST_F(LabelAtlasExTest, SmallDifferenceCountsOnePerTick) {
    std::vector<std::string> want;
    for (int i = 0; i <= 10; ++i) want.push_back(std::to_string(i));
    want.push_back("10");  // shown once more when the count-up ends
    EXPECT_EQ(Count(0, 10), want);
}

TEST_F(LabelAtlasExTest, LargeDifferenceCountsInTwentyFiveTicks) {
    const std::vector<std::string> shown = Count(0, 1000);
    // The start value, 25 ticks of 1000 / 25 = 40, and the target shown once more at the end make
    // 27 texts, so entry 24 is 24 * 40 = 960.
    ASSERT_EQ(shown.size(), 27u);
    EXPECT_EQ(shown[0], "0");
    EXPECT_EQ(shown[1], "40");
    EXPECT_EQ(shown[2], "80");
    EXPECT_EQ(shown[24], "960");
    EXPECT_EQ(shown[25], "1,000");
    EXPECT_EQ(shown[26], "1,000");
}

TEST_F(LabelAtlasExTest, CountsEndOnTheTargetExactly) {
    const std::pair<int, int> cases[] = {{0, 0}, {5, 5}, {0, 1}, {12, 37}, {0, 99999}, {100, 40}};
    for (const auto& c : cases) {
        const std::vector<std::string> shown = Count(c.first, c.second);
        // The larger number is the expected end, so 100 to 40 does not count down: it ends showing
        // 100.
        const int last = c.second > c.first ? c.second : c.first;
        // The label formats the expected value itself, with separators. The shown texts are
        // copies, so overwriting the label does not change them.
        label->setString(std::to_string(last).c_str());
        EXPECT_EQ(shown.back(), label->getString()) << c.first << " -> " << c.second;
        // An even split such as 0 to 1000 gives 27 texts. 99999 does not divide by 25, and the
        // limit leaves room for one more tick.
        EXPECT_LE(shown.size(), 28u) << c.first << " -> " << c.second;
    }
}

}  // namespace
