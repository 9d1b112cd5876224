// The lobby's attendance board: the stamp grid for a count of days, the
// newest stamp pressed on with its sound, and closing.
#include "side_screen_fixture.h"

#include "Menu_Ex.h"
#include "Util_Attendance_Box.h"
#include "engine/Sprite.h"

namespace side_test {
namespace {

// Opens the attendance board for a number of days and checks the stamps it lays out, the animation
// and sound of the newest one, and how it closes. Each test builds the board through Open and then
// moves time forward by hand, so the moment a sound plays or a scale settles can be checked.
// Stamps are read by slot, where an empty slot gives null.
class Attendance : public Side {
protected:
    // May be called again within a test: each call builds a new host and board, and the helpers
    // then look at the newest. The count is given before the board joins the host.
    Util_Attendance_Box* Open(int count) {
        m_pHost = engine::Layer::create();
        m_Kit.runInScene(m_pHost);
        m_pBox = Util_Attendance_Box::create();
        m_pBox->On(count);
        m_pHost->addChild(m_pBox, Util_Attendance_Box::BOX_Z);
        return m_pBox;
    }
    // Looks at every slot instead of stopping at the first empty one, so a stamp beyond a gap
    // would still be counted.
    int Stamps() const {
        int n = 0;
        for (int i = 0; i < Util_Attendance_Box::STAMP_MAX; ++i) n += m_pBox->Stamp(i) != nullptr;
        return n;
    }

    engine::Layer* m_pHost = nullptr;
    Util_Attendance_Box* m_pBox = nullptr;
};

// Positions are fractions of the screen's width and height, so the expected place is found by
// multiplying them by W() and H().
struct Stamp_Case {
    const char* name;
    int count;
    int stamps;
    int animated;  // index of the pressed-on stamp, -1 none
    float x, y;    // where the last stamp lies, of the screen
    float cell_x;  // its sheet cell
};

class Attendance_Stamps : public Attendance, public ::testing::WithParamInterface<Stamp_Case> {};

TEST_P(Attendance_Stamps, LaysOutTheGridAndPressesOnTheNewest) {
    const Stamp_Case& c = GetParam();
    Open(c.count);
    EXPECT_TRUE(m_pBox->isVisible());
    // Must hold before going on, since the last stamp is read through its pointer next.
    ASSERT_EQ(Stamps(), c.stamps);
    const engine::Sprite* last = m_pBox->Stamp(c.stamps - 1);
    EXPECT_NEAR(last->getPositionX(), c.x * W(), 0.01f);
    EXPECT_NEAR(last->getPositionY(), c.y * H(), 0.01f);
    EXPECT_EQ(last->getTextureRect().origin.x, c.cell_x);
    for (int i = 0; i < c.stamps; ++i) {
        // Only the newest stamp runs an action; the earlier ones lie still from the start.
        EXPECT_EQ(engine::TestKit::runningActions(m_pBox->Stamp(i)).size(), i == c.animated ? 1u : 0u) << i;
    }
    if (c.animated >= 0) {
        // The newest stamp starts at three times its size and shrinks to 1 as it lands. Its sound
        // is not heard at the start but has played once by 0.55 seconds.
        EXPECT_FLOAT_EQ(m_pBox->Stamp(c.animated)->getScale(), 3.f);
    }
    EXPECT_EQ(Plays("SOUND_stamp.wav"), 0);
    m_Kit.seconds(0.55f);
    EXPECT_EQ(Plays("SOUND_stamp.wav"), c.animated >= 0 ? 1 : 0);
    m_Kit.seconds(0.3f);
    EXPECT_FLOAT_EQ(last->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(last->getScaleY(), 1.f);
}

// Four stamps fill a row, and each row lies 0.127 of the height below the last. Stamp 5 starts the
// second row at 0.67 - 0.127 = 0.543, and stamp 20 ends the fifth at 0.67 - 4 * 0.127 = 0.162. A
// count of 25 is cut to 20 stamps, with none pressed on and no sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, Attendance_Stamps,
    ::testing::Values(Stamp_Case{"OneDay", 1, 1, 0, 0.19f, 0.67f, 86.f},
                      Stamp_Case{"FifthOpensTheSecondRow", 5, 5, 4, 0.19f, 0.543f, 0.f},
                      Stamp_Case{"FourthEndsTheFirstRow", 4, 4, 3, 0.82f, 0.67f, 86.f},
                      Stamp_Case{"TwentyFillsTheBoard", 20, 20, 19, 0.82f, 0.162f, 86.f},
                      Stamp_Case{"AboveTwentyPressesNothing", 25, 20, -1, 0.82f, 0.162f, 86.f}),
    [](const ::testing::TestParamInfo<Stamp_Case>& i) { return std::string(i.param.name); });

TEST_F(Attendance, KindsFollowTheFixedTable) {
    Open(20);
    // The kind depends on the slot alone and picks the sheet cell: 1 starts at x 86, 0 at x 0.
    const int kinds[20] = {1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(m_pBox->Stamp_Kind(i), kinds[i]) << i;
        EXPECT_EQ(m_pBox->Stamp(i)->getTextureRect().origin.x, kinds[i] == 1 ? 86.f : 0.f) << i;
    }
}

TEST_F(Attendance, NoDaysShowsNothing) {
    // A negative count is treated like zero: the board stays hidden and gets no stamps.
    for (int count : {0, -3}) {
        Open(count);
        EXPECT_FALSE(m_pBox->isVisible());
        EXPECT_EQ(Stamps(), 0);
    }
}

TEST_F(Attendance, CloseButtonHidesTheBoardQuietly) {
    Open(2);
    m_Kit.seconds(1.f);
    // The opening stamp has made its sound by now; clearing the record leaves only what the close
    // tap might add.
    engine::SoundEngine::instance().reset();
    const engine::Point close(0.9f * W(), 0.82f * H());
    // The same tap is made twice: with the board's own input off it does nothing, and once that is
    // on again it closes the board.
    m_pBox->Self_Run(false);
    m_Kit.tapAtGL(close);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(m_pBox->isVisible());
    m_pBox->Self_Run(true);
    m_Kit.tapAtGL(close);
    m_Kit.seconds(0.3f);
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_TRUE(engine::SoundEngine::instance().calls().empty());
}

}  // namespace
}  // namespace side_test
