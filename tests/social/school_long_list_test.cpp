// A long student list of the own school dragged far down: the rows that come
// on screen stand in their places with their parts, show their cool-downs
// (a student's first entry of the table; a change of the table from the next
// frame) and take gifts only inside the band.
#include "engine/DigitLabel.h"
#include "engine/Sprite.h"
#include "school_fixture.h"

namespace school_test {
namespace {

class School_Long_List : public School {};

TEST_F(School_Long_List, RowsThatComeOnScreenStandInPlaceWithTheirCoolDowns) {
    peers::Sample_School content;
    content.m_Students.clear();
    for (int i = 0; i < 80; ++i)
        content.m_Students.push_back({i == 0 ? ME : 5000 + i, "o", "s", "2", 3, 10000 - i, -1, 0});
    const Choco_Present_Info table[] = {{5001, 30.f}, {5060, 125.f}, {5062, 0.f}, {5060, 999.f}};
    for (int i = 0; i < 4; ++i) g_Info.m_pChoco_Present[i] = table[i];
    g_Info.m_Choco_Present_Count = 4;
    Open(OWN, content);
    ASSERT_EQ(m_pScreen->Row_Count(), 80);
    m_Kit.frame();
    ASSERT_FALSE(m_pScreen->Inactive());
    const float pitch = 80.f * H() / 800.f;
    // Up by 60 rows, in drags inside the band.
    Drag_Up(16);
    m_Kit.frame();
    const float top = m_pScreen->Scroll_Min() + 16 * 300.f;
    int shown = 0;
    for (int i = 0; i < m_pScreen->Row_Count(); ++i) {
        const float y = top - pitch * i;
        if (y < 0.f || y > H()) continue;
        ++shown;
        const Game_Info_Rank& row = m_pScreen->Row(i);
        EXPECT_FLOAT_EQ(row.m_pBG->getPositionY(), y) << i;
        EXPECT_FLOAT_EQ(row.m_pHead->getPositionY(), y) << i;
        const engine::Rect b = row.m_pBG->boundingBox();
        const bool in = b.origin.y <= 0.72f * H() && b.origin.y + b.size.height >= 0.275f * H();
        EXPECT_EQ(row.m_pRent_Menu->isEnabled(), in) << i;
    }
    EXPECT_GE(shown, 10);
    const int r60 = Row_Of(5060), r62 = Row_Of(5062), r58 = Row_Of(5058);
    ASSERT_GE(r60, 0);
    EXPECT_TRUE(m_pScreen->Countdown(r60)->isVisible());
    EXPECT_STREQ(m_pScreen->Countdown(r60)->getString(), "02:05");
    EXPECT_FALSE(Gift_Item(r60)->isEnabled());
    EXPECT_TRUE(Gift_Item(r62)->isEnabled());
    EXPECT_FALSE(m_pScreen->Countdown(r58)->isVisible());
    g_Info.m_pChoco_Present[0] = Choco_Present_Info{5058, 61.f};
    m_Kit.frame();
    EXPECT_TRUE(m_pScreen->Countdown(r58)->isVisible());
    EXPECT_STREQ(m_pScreen->Countdown(r58)->getString(), "01:01");
    EXPECT_FALSE(Gift_Item(r58)->isEnabled());
}

}  // namespace
}  // namespace school_test
