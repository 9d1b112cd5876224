// The school invite box of the own school's ranking: the grid of playing
// friends, an invitation through the option check and the Java side, its
// answers, and the alarm of its option check answered in the box.
#include "GAME_INFO_TEXT.h"
#include "Java_Wait.h"
#include "Util_School_Invite_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using game_test_fixture::Le32;

// Box fills the friend list, opens the own school and taps the invite button. From there an
// invitation passes through the confirmation, option check 73 and the Java side, whose answer the
// tests supply by calling Social_Entry_SchoolInvite themselves. A frame has to run after that call
// before the box reacts.
class School_Invite_Box : public School {
protected:
    // Friend i gets play index 6000 + i and the number 70 + i. Both come back in the option
    // check's frame, so friend 1 is expected there as 6001 and 71.
    void Friends(int n) {
        for (int i = 0; i < n; ++i) {
            Net_Info_Rank* f = side_test::Entry(6000 + i, 0, ("friend" + std::to_string(i)).c_str(), -1, 0, 70 + i);
            std::snprintf(f->m_Open_ID, sizeof f->m_Open_ID, "mirel_%d", i);
            g_Info.m_Friend_List.Add(f);
        }
    }
    // The friends go in before the screen opens, so they are there when the box is built. The
    // result is null if the tap opened no box.
    Util_School_Invite_Box* Box(int friends, const peers::Sample_School& c = peers::Sample_School()) {
        Friends(friends);
        Open(OWN, c);
        Tap(m_pScreen->Invite_Button());
        return m_pScreen->Invite_Box();
    }
    std::string Text_With(int slot, const char* name) {
        char b[256];
        g_TEXT.Format_Text(b, sizeof b, slot, name);
        return b;
    }
};

TEST_F(School_Invite_Box, FriendsFillTwoColumnsWithoutThePlayer) {
    Util_School_Invite_Box* box = Box(3);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(m_pScreen->Invite_Box_Open());
    EXPECT_TRUE(m_pScreen->Inactive());
    ASSERT_EQ(box->Friends().m_Count, 3);
    for (const Net_Info_Rank* f = box->Friends().Get_First(); f; f = f->m_pNext) EXPECT_NE(f->m_Play_Index, ME);
    // Rows are rounded up: three friends in two columns need two rows, the second half filled.
    EXPECT_EQ(box->Row_Count(), 2);
    const float sy = H() / 800.f;
    // Cells fill from left to right, then downwards. Friend 2 is back in the left column, one row
    // of 87 points (at a height of 800) below friend 0.
    const float x[3] = {0.285f, 0.715f, 0.285f}, y[3] = {0.68f * H(), 0.68f * H(), 0.68f * H() - 87.f * sy};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(box->Cell_At(i).bg->getPositionX(), x[i] * W()) << i;
        EXPECT_FLOAT_EQ(box->Cell_At(i).bg->getPositionY(), y[i]) << i;
        EXPECT_EQ(box->Cell_At(i).item->getTag(), i);
    }
    // Four rows or fewer never scroll.
    const float before = box->Cell_At(0).bg->getPositionY();
    const engine::Rect b = box->Cell_At(0).bg->boundingBox();
    // A tenth in from the left and four fifths up the cell, the press misses the invite button, so
    // it can only count as a drag.
    const float px = b.origin.x + 0.1f * b.size.width, py = b.origin.y + 0.8f * b.size.height;
    Down(px, py);
    Move(px, py + 50.f);
    Up(px, py + 50.f);
    EXPECT_FLOAT_EQ(box->Cell_At(0).bg->getPositionY(), before);
}

TEST_F(School_Invite_Box, WithoutFriendsOnlyTheFrame) {
    Util_School_Invite_Box* box = Box(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Cell_Count(), 0);
    EXPECT_EQ(box->Row_Count(), 0);
    // Even an empty box needs its close button, because the back key does not close it.
    ASSERT_NE(box->Close_Button(), nullptr);
}

TEST_F(School_Invite_Box, ManyFriendsScrollWithinTheirRange) {
    Util_School_Invite_Box* box = Box(12);
    ASSERT_EQ(box->Row_Count(), 6);
    // On a lower cell's picture, away from its invite button.
    const engine::Rect b = box->Cell_At(6).bg->boundingBox();
    const float x = b.origin.x + 0.1f * b.size.width, y = b.origin.y + 0.8f * b.size.height;
    Down(x, y);
    Move(x, y + 20.f);
    // The list follows the finger one to one, so a move of 20 points lifts the first cell by 20.
    EXPECT_FLOAT_EQ(box->Cell_At(0).bg->getPositionY(), box->Scroll_Min() + 20.f);
    // Cell 11 is in row 5, so it must stay five row heights below cell 0: the whole grid moves
    // together.
    EXPECT_FLOAT_EQ(box->Cell_At(11).bg->getPositionY(), box->Cell_At(0).bg->getPositionY() - 5.f * 87.f * H() / 800.f);
    // This move asks for more than is left to scroll, and the list stops at Scroll_Max instead of
    // following.
    Move(x, 0.73f * H());
    EXPECT_FLOAT_EQ(box->Cell_At(0).bg->getPositionY(), box->Scroll_Max());
    Up(x, 0.73f * H());
}

TEST_F(School_Invite_Box, InviteButtonsTakeTapsOnlyInsideTheirBand) {
    Util_School_Invite_Box* box = Box(12);
    ASSERT_EQ(box->Row_Count(), 6);
    // The lifts and button heights below are plain points for a screen 800 high, so any other
    // height would make the table meaningless.
    ASSERT_FLOAT_EQ(H(), 800.f);
    // The list lifted by d points from its rest; the band is looked at on a move.
    auto lift = [&](float d) {
        // The cell's place is read anew on each call, and the finger moves by the difference
        // between wanted and present height. So the lift works from any scroll position, downwards
        // as well.
        const engine::Rect b = box->Cell_At(6).bg->boundingBox();
        const float x = b.origin.x + 0.1f * b.size.width, y = b.origin.y + 0.8f * b.size.height;
        const float to = y + (box->Scroll_Min() + d - box->Cell_At(0).bg->getPositionY());
        Down(x, y);
        Move(x, to);
        // The second move covers no distance. It makes the box look at the band once more, now
        // with the list already in its new place.
        Move(x, to);
        Up(x, to);
    };
    const struct {
        // The buttons stand at 527 + lift - 87 * row. Row 4 is thus at 219 with a lift of 40 and
        // takes taps, but at 179 with no lift, where it does not.
        float lift;
        bool on[6];  // the left button of each row
    } cases[] = {
        // Buttons at 567, 480, 393, 306, 219 and 132: the fifth reaches the band with its height.
        {40.f, {true, true, true, true, true, false}},
        // The first at 587 is above the band.
        {60.f, {false, true, true, true, true, false}},
        // The last at 182 stays below it with its height.
        {90.f, {false, true, true, true, true, false}},
        {0.f, {true, true, true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lift);
        lift(c.lift);
        // Makes sure the lift was reached and not cut short by the scroll range, otherwise the
        // expected buttons would not fit.
        ASSERT_FLOAT_EQ(box->Cell_At(0).bg->getPositionY(), box->Scroll_Min() + c.lift);
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(box->Cell_At(2 * row).menu->isEnabled(), c.on[row]) << row;
            EXPECT_EQ(box->Cell_At(2 * row + 1).menu->isEnabled(), c.on[row]) << row;
        }
    }
    // A tap on a button out of the band opens nothing; one inside opens its confirmation.
    lift(60.f);
    Tap(box->Cell_At(0).item);
    Wait();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    // Cell 9 is the right one of row 4, whose buttons are on at this lift.
    Tap(box->Cell_At(9).item);
    Wait();
    EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    EXPECT_EQ(box->Selected_Friend(), 9);
}

TEST_F(School_Invite_Box, TheBandDecidesTheButtonsWheneverTheBoxTakesInput) {
    Util_School_Invite_Box* box = Box(12);
    ASSERT_FLOAT_EQ(H(), 800.f);
    // At the first opening the sixth row's buttons lie below the band.
    for (int i : {10, 11}) EXPECT_FALSE(box->Cell_At(i).menu->isEnabled()) << i;
    Tap(box->Cell_At(10).item);
    Wait();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    // Lifted by 140: the first row's buttons above the band, the sixth's inside it.
    const engine::Rect b = box->Cell_At(6).bg->boundingBox();
    const float x = b.origin.x + 0.1f * b.size.width, y = b.origin.y + 0.8f * b.size.height;
    Down(x, y);
    // Seven moves of 20 points add up to the lift of 140. The first row's buttons are then at 667
    // and the sixth's at 232.
    for (int k = 1; k <= 7; ++k) Move(x, y + 20.f * k);
    Up(x, y + 140.f);
    ASSERT_FLOAT_EQ(box->Cell_At(0).bg->getPositionY(), box->Scroll_Min() + 140.f);
    EXPECT_FALSE(box->Cell_At(0).menu->isEnabled());
    EXPECT_TRUE(box->Cell_At(10).menu->isEnabled());
    // A confirmation opened and closed gives the input back by the band too.
    Tap(box->Cell_At(6).item);
    Wait();
    // Closing with No makes the box take input again. If that step simply enabled every menu, the
    // first row would come alive outside the band.
    Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 1));
    Wait();
    ASSERT_TRUE(box->Active());
    for (int i : {0, 1}) EXPECT_FALSE(box->Cell_At(i).menu->isEnabled()) << i;
    Tap(box->Cell_At(0).item);
    Wait();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    // Still the friend of the earlier confirmation: the tap on cell 0 chose nobody.
    EXPECT_EQ(box->Selected_Friend(), 6);
}

TEST_F(School_Invite_Box, YesWhileTheConfirmationClosesAfterNoSendsNothing) {
    Util_School_Invite_Box* box = Box(2);
    Tap(box->Cell_At(0).item);
    Wait();
    Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 1));
    // The popup is still shrinking after No, so its Yes is there to be hit but must no longer
    // count.
    Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 0));
    Wait();
    Settle();
    EXPECT_EQ(Sent(73), 0);
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    EXPECT_TRUE(box->Active());
}

TEST_F(School_Invite_Box, AnInvitationSentDisablesThatFriendForGood) {
    Util_School_Invite_Box* box = Box(3);
    Tap(box->Cell_At(1).item);
    Wait();
    EXPECT_FALSE(box->Active());
    EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_INVITE)->isVisible());
    EXPECT_EQ(box->Popup_Label(Util_Friend_Box::POP_INVITE)->getString(), Text_With(167, "friend1"));
    Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 0));
    Wait();
    Settle();
    // Settle brings the option check's answer in; this frame lets the box act on it and begin
    // waiting for the Java side.
    m_Kit.frame();
    EXPECT_EQ(Last(73)->m_Frame, Frame(73, Le32(6001) + Le32(71)));
    EXPECT_TRUE(box->Invitation_Pending());
    EXPECT_FALSE(box->Active());

    Social_Entry_SchoolInvite(0);
    m_Kit.frame();
    Wait();
    EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
    EXPECT_EQ(box->Popup_Label(Util_Friend_Box::POP_REWARD)->getString(), Text_With(168, "friend1"));
    // The item is disabled here, not the menu. The band switches the menus, so scrolling the row
    // out and back in does not bring an invited friend's button to life.
    EXPECT_FALSE(box->Cell_At(1).item->isEnabled());
    Tap(box->Popup_Button(Util_Friend_Box::POP_REWARD, 0));
    Wait();
    EXPECT_TRUE(box->Active());

    // Closed and opened again: the same box, the friend still done.
    Tap(box->Close_Button());
    Wait();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(m_pScreen->Invite_Box_Open());
    EXPECT_FALSE(m_pScreen->Inactive());
    Tap(m_pScreen->Invite_Button());
    // The box is only hidden on closing and shown again later. A new one would have lost the mark
    // on the invited friend.
    EXPECT_EQ(m_pScreen->Invite_Box(), box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->Cell_At(1).item->isEnabled());
    EXPECT_TRUE(box->Cell_At(0).item->isEnabled());
}

TEST_F(School_Invite_Box, AFriendWithoutMessagesCannotBeInvited) {
    peers::Sample_School c;
    c.m_Message = 0;
    Util_School_Invite_Box* box = Box(2, c);
    // The friend accepts, but the option check reports message 0, so the box stops with its own
    // popup and no invitation is left waiting.
    Choose_Friend(box, 0);
    Wait();
    EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_MESSAGE)->isVisible());
    EXPECT_FALSE(box->Invitation_Pending());
    Tap(box->Popup_Button(Util_Friend_Box::POP_MESSAGE, 0));
    Wait();
    EXPECT_TRUE(box->Active());
}

TEST_F(School_Invite_Box, ARefusedInvitationLeavesTheFriendOpen) {
    Util_School_Invite_Box* box = Box(2);
    Choose_Friend(box, 0);
    Social_Entry_SchoolInvite(-31);
    // The failure flag is read in this frame. It frees the box and leaves the friend's button on,
    // so the same friend can be tried again.
    m_Kit.frame();
    EXPECT_TRUE(box->Active());
    EXPECT_TRUE(box->Cell_At(0).item->isEnabled());
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].message, "초대메세지를 보낼 수 없는 사용자입니다.");
    // An answer nobody waits for does nothing.
    Social_Entry_SchoolInvite(0);
    m_Kit.frame();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
}

TEST_F(School_Invite_Box, WithoutAJavaAnswerTheBoxGivesUpAndALateOneIsDropped) {
    Util_School_Invite_Box* box = Box(2);
    Choose_Friend(box, 0);
    ASSERT_TRUE(box->Invitation_Pending());
    // Stops half a second short of the limit, then goes half a second past it, so both sides of
    // the limit are checked.
    m_Kit.seconds(Java_Wait::LIMIT - 0.5f);
    EXPECT_FALSE(box->Active());
    m_Kit.seconds(1.f);
    EXPECT_FALSE(box->Invitation_Pending());
    EXPECT_TRUE(box->Active());
    // The answer after the give-up finds no invitation under way.
    Social_Entry_SchoolInvite(0);
    // A success that comes too late must neither show the reward nor disable the friend, since the
    // box no longer knows whom it would be for.
    m_Kit.frame();
    Wait();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
    EXPECT_TRUE(box->Cell_At(0).item->isEnabled());
    EXPECT_TRUE(box->Active());
    // Close works again, and the school screen comes back.
    Tap(box->Close_Button());
    m_Kit.frame();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
}

TEST_F(School_Invite_Box, TheBoxAnswersTheAlarmOfItsOptionCheck) {
    Util_School_Invite_Box* box = Box(2);
    // The server goes away before the friend is chosen, so the option check itself fails and the
    // alarm is for request 73.
    Refuse();
    Choose_Friend(box, 1);
    ASSERT_TRUE(Alarm_Open(0, 73));
    EXPECT_FALSE(box->Active());
    Serve();
    // Without the answers installed again the repeated check would have nothing to be answered
    // with.
    peers::Sample_School().Install(m_Peer);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    m_Kit.frame();
    // Reconnect repeats the check for the friend chosen before, with no need to pick again.
    EXPECT_EQ(Last(73)->m_Frame, Frame(73, Le32(6001) + Le32(71)));
    EXPECT_TRUE(box->Invitation_Pending());
}

TEST_F(School_Invite_Box, TheBackKeyOnlyClicks) {
    Util_School_Invite_Box* box = Box(1);
    // The taps that opened the box may have clicked already, so only the increase is compared.
    const int clicks = Plays("SOUND_UI_Click.wav");
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks + 1);
    EXPECT_EQ(Running<Scene_Student_Rank>(), m_pScreen);
}

TEST_F(School_Invite_Box, NoInvitationsWithoutARecordedOwnSchool) {
    // Set before the screen opens and equal to the school opened below, so the ranking counts as
    // the own school's and only the missing record keeps the box shut.
    g_Info.m_wSchool = 12345;
    Friends(1);
    Open(12345);
    Tap(m_pScreen->Invite_Button());
    EXPECT_EQ(m_pScreen->Invite_Box(), nullptr);
    // A refused opening must not leave the screen locked, as there is no box whose closing would
    // unlock it.
    EXPECT_FALSE(m_pScreen->Inactive());
}

}  // namespace
}  // namespace school_test
