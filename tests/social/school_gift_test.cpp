// Choco gifts to schoolmates on the own school's ranking: the row controls
// and their cool-downs, the option check and the gift with their exact bytes,
// each answer's popup, refusals and failures that give the screen back, the
// gift switch, and what the Java side reports about gift posts.
#include "GAME_INFO_TEXT.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using game_test_fixture::Le32;
using peers::Peer_Frame;
using Student = peers::Sample_School::Student;

// Open_Gifts brings up the own school's ranking with three known rows, and Give takes one row's
// gift from the button to its outcome. The tests then compare three things: the request frames the
// peer received (73 for the option check, 53 for the gift, 51 for the switch), the values in
// g_Info, and the popups and lock of the screen.
class School_Gift : public School {
protected:
    // The player, "mina" (2001) above and "jun" (2002) below.
    Scene_Student_Rank* Open_Gifts(const peers::Sample_School& base = peers::Sample_School()) {
        // Only the student list is replaced, so answers that a test set on base, such as m_Accept
        // or m_Cool_Down, still take effect.
        peers::Sample_School c = base;
        // The list is not in row order. By 900, 800 and 100 mina becomes row 0, the player row 1
        // and jun row 2, and the row numbers in the tests depend on that.
        c.m_Students = {{ME, "mirel_me", "momo", "3", 5, 800, -1, 0},
                        {2001, "mirel_2001", "mina", "4", 9, 900, -1, 0},
                        {2002, "mirel_2002", "jun", "5", 2, 100, -1, 0}};
        Open(OWN, c);
        // The buttons start disabled and are enabled by a frame that finds no cool-down, so
        // without this frame a tap on them would do nothing.
        m_Kit.frame();
        return m_pScreen;
    }
    // With a name the text goes through Format_Text, without one it is returned as stored. The
    // return by value copies the text out of the local buffer before that goes away.
    std::string Text_Of(int slot, const char* name = nullptr) {
        char b[256];
        if (name) {
            g_TEXT.Format_Text(b, sizeof b, slot, name);
            return b;
        }
        return g_TEXT.Get_Text(slot);
    }
    // Gift button of row, Yes in the confirmation, then the requests and the popups.
    void Give(int row) {
        // The row must be a schoolmate's. On the player's own row the same kind of item opens the
        // switch popup instead, and the Yes tapped below would belong to a popup that is not open.
        Tap(Gift_Item(row));
        Wait();
        Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 0));
        // Two requests follow each other here, and the gift starts only in a frame after the
        // option check's answer, so one round is not enough to see both through.
        for (int i = 0; i < 3; ++i) Settle();
        Wait();
    }
    engine::Layer* Result() const { return m_pScreen->Popup_Layer(Scene_Student_Rank::POP_CHOCO_RESULT); }
};

TEST_F(School_Gift, OnlyTheOwnSchoolCarriesGiftControls) {
    Open_Gifts();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Gift_Item(i), nullptr) << i;
        ASSERT_NE(m_pScreen->Countdown(i), nullptr) << i;
        EXPECT_FALSE(m_pScreen->Countdown(i)->isVisible());
        // Built disabled; the first frame finds no cool-down and enables it.
        EXPECT_TRUE(Gift_Item(i)->isEnabled()) << i;
    }
    // Row 1 is the player's own, so its item shows the gift switch. The state is read from the x
    // of the picture in its texture: 81 for on, 162 for off. The cast is unchecked and relies on
    // the image being a Sprite.
    const engine::Sprite* own = static_cast<engine::Sprite*>(Gift_Item(1)->getNormalImage());
    EXPECT_FLOAT_EQ(own->getTextureRect().origin.x, 81.f);  // the switch on
    EXPECT_FLOAT_EQ(static_cast<engine::Sprite*>(Gift_Item(0)->getDisabledImage())->getTextureRect().origin.y, 124.f);

    // An empty scene takes the first ranking's place and its threads run out before the next one
    // opens, so nothing of the own school's screen is still at work during the second half.
    m_Kit.run(engine::Scene::create());
    game_test_fixture::Settle_Threads(m_Kit);
    Open(OTHER);
    // On another school the menu is not merely disabled but absent, so code that walks the rows
    // must expect a null m_pRent_Menu.
    for (int i = 0; i < m_pScreen->Student_Count(); ++i) EXPECT_EQ(m_pScreen->Row(i).m_pRent_Menu, nullptr) << i;
}

TEST_F(School_Gift, ACoolDownShowsMinutesAndSecondsAndBlocksTheButton) {
    Open_Gifts();
    // The entries stand in another order than the rows, which shows that a row finds its cool-down
    // by play index and not by position.
    g_Info.m_pChoco_Present[0] = {2002, 7.f};
    // 125.9 seconds are 2 minutes and 5.9 seconds. The label cuts the fraction, giving 02:05 where
    // rounding would give 02:06.
    g_Info.m_pChoco_Present[1] = {2001, 125.9f};
    g_Info.m_pChoco_Present[2] = {2001, 0.f};  // only the first entry of a player counts
    g_Info.m_Choco_Present_Count = 3;
    m_Kit.frame();
    EXPECT_TRUE(m_pScreen->Countdown(0)->isVisible());
    EXPECT_STREQ(m_pScreen->Countdown(0)->getString(), "02:05");
    EXPECT_FALSE(Gift_Item(0)->isEnabled());
    // Exactly 7 seconds still read 00:07 after a frame. As fractions are cut, even a tiny decrease
    // before the label is written would show 00:06.
    EXPECT_STREQ(m_pScreen->Countdown(2)->getString(), "00:07");
    // Now both entries of 2001 are at zero, so row 0 is free again within one frame, without the
    // entry being removed from the array.
    g_Info.m_pChoco_Present[1].m_fTime = 0.f;
    m_Kit.frame();
    EXPECT_FALSE(m_pScreen->Countdown(0)->isVisible());
    EXPECT_TRUE(Gift_Item(0)->isEnabled());
    // An entry the count no longer covers does not count.
    g_Info.m_Choco_Present_Count = 0;
    m_Kit.frame();
    EXPECT_TRUE(Gift_Item(2)->isEnabled());
}

TEST_F(School_Gift, RowsOutsideTheBandKeepTheirButtonsOff) {
    peers::Sample_School c;
    c.m_Students.clear();
    // The falling values 1000, 999 and so on keep row i equal to student i, with the player in row
    // 0.
    for (int i = 0; i < 12; ++i) c.m_Students.push_back({i == 0 ? ME : 4000 + i, "i", "n", "", 1, 1000 - i, -1, 0});
    Open(OWN, c);
    // At rest and dragged to the end: a row that stands (every row on screen
    // does) takes gifts only inside the band; a row not built yet would stand
    // off screen.
    const float pitch = 80.f * H() / 800.f;
    // Scroll_Min and Scroll_Max are the heights of the first row at rest and at the end of the
    // drag. Row i stands i pitches below it.
    for (const float top : {m_pScreen->Scroll_Min(), m_pScreen->Scroll_Max()}) {
        SCOPED_TRACE(top);
        if (top == m_pScreen->Scroll_Max()) Drag_Up(4);
        int standing = 0;
        for (int i = 0; i < 12; ++i) {
            const Game_Info_Rank& row = m_pScreen->Row(i);
            // Rows without a background are not built yet. Their place is computed instead and
            // must lie wholly off screen: with H at 800 a row covers y - 40 to y + 40, so it has
            // to end below 0 or begin above 800.
            if (!row.m_pBG) {
                const float y = top - pitch * static_cast<float>(i);
                EXPECT_TRUE(y + 0.5f * pitch < 0.f || y - 0.5f * pitch > H()) << i;
                continue;
            }
            ++standing;
            const engine::Rect b = row.m_pBG->boundingBox();
            // Touching the band is enough. With H at 800 it runs from 220 to 576, so a row from
            // 200 to 280 takes gifts although its lower part sticks out, while one whose bottom is
            // at 580 does not.
            const bool in = b.origin.y <= 0.72f * H() && b.origin.y + b.size.height >= 0.275f * H();
            EXPECT_EQ(row.m_pRent_Menu->isEnabled(), in) << i;
        }
        // Without this minimum the loop could pass with hardly any row built, since unbuilt rows
        // skip the band check.
        EXPECT_GE(standing, 7);
    }
    // The second pass left the list at its upper end, so the last row's height also proves that
    // the drag really got there.
    EXPECT_FLOAT_EQ(m_pScreen->Row(11).m_pBG->getPositionY(), m_pScreen->Scroll_Max() - 11.f * pitch);
}

struct Flow_Case {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ from case to case.
    const char* name;
    // What the peer answers: accept and message belong to the option check, present_result to the
    // gift itself.
    int accept, message, present_result;
    // Expected: whether request 53 goes out at all, and below it the text slot of the result
    // popup.
    bool gift_sent;
    int text;
};

class School_Gift_Flow : public School_Gift, public ::testing::WithParamInterface<Flow_Case> {};

TEST_P(School_Gift_Flow, EachAnswerEndsInItsPopup) {
    const Flow_Case& c = GetParam();
    peers::Sample_School content;
    content.m_Accept = c.accept;
    content.m_Message = c.message;
    content.m_Present_Result = c.present_result;
    // The cool-down in the gift's answer is expected unchanged, in seconds, as the time of the new
    // entry.
    content.m_Cool_Down = 3600;
    Open_Gifts(content);
    Tap(Gift_Item(0));
    Wait();
    EXPECT_TRUE(m_pScreen->Inactive());
    EXPECT_EQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_CHOCO_PRESENT)->getString(), Text_Of(26, "mina"));
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 0));
    for (int i = 0; i < 3; ++i) Settle();
    Wait();

    // Stops the test here if no option check went out, as the next line follows the pointer.
    ASSERT_NE(Last(73), nullptr);
    EXPECT_EQ(Last(73)->m_Frame, Frame(73, Le32(2001) + Le32(-1)));
    EXPECT_EQ(Sent(53), c.gift_sent ? 1 : 0);
    if (c.gift_sent) {
        // The explicit length 5 keeps the closing zero in the string. Built from the literal alone
        // it would end after "momo", and the frame would be one byte short.
        EXPECT_EQ(Last(53)->m_Frame, Frame(53, std::string("momo\0", 5) + Le32(2001) + Le32(-1)));
    }
    ASSERT_TRUE(Result()->isVisible());
    // The confirmation is gone once its outcome shows: it takes no tap under it.
    EXPECT_FALSE(m_pScreen->Popup_Layer(Scene_Student_Rank::POP_CHOCO_PRESENT)->isVisible());
    EXPECT_EQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_CHOCO_RESULT)->getString(), Text_Of(c.text));
    // A gift that was sent may still be refused: with present_result 1 request 53 goes out, yet no
    // cool-down is recorded and the popup shows slot 25.
    const bool given = c.gift_sent && c.present_result == 0;
    EXPECT_EQ(g_Info.m_Choco_Present_Count, given ? 1 : 0);
    if (given) {
        EXPECT_EQ(g_Info.m_pChoco_Present[0].m_Play_Index, 2001);
        EXPECT_FLOAT_EQ(g_Info.m_pChoco_Present[0].m_fTime, 3600.f);
        EXPECT_EQ(g_Info.m_Present_Point, content.m_Present_Point);
        EXPECT_EQ(g_Info.m_Action_Point, content.m_Action_Point);
    }
    // The row is forgotten as soon as the outcome is in, after a refusal too, so the next gift
    // starts from a clean state.
    EXPECT_EQ(m_pScreen->Gift_Row(), -1);
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_RESULT, 0));
    Wait();
    EXPECT_FALSE(Result()->isVisible());
    EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
    if (given) {
        EXPECT_TRUE(m_pScreen->Countdown(0)->isVisible());
        EXPECT_FALSE(Gift_Item(0)->isEnabled());
    }
    // Taps in the corners, where a shrunken confirmation's Yes would sit, send nothing more.
    for (const engine::Point& p : {engine::Point(20, 20), engine::Point(20, H() - 20), engine::Point(W() - 20, 20),
                                   engine::Point(W() - 20, H() - 20)}) {
        m_Kit.tap(p.x, p.y);
        Wait();
    }
    // Gives a request wrongly started by the corner taps time to reach the peer before the counts
    // are compared.
    Settle();
    EXPECT_EQ(Sent(73), 1);
    EXPECT_EQ(Sent(53), c.gift_sent ? 1 : 0);
}

// The message value does not stop a gift, it only picks the text: with accept 1 a 0 leads to slot
// 112 and a 1 to slot 24. Without the accept it plays no part, so the first case has message 1 and
// still ends at slot 25 with nothing sent.
INSTANTIATE_TEST_SUITE_P(Cases, School_Gift_Flow,
                         ::testing::Values(Flow_Case{"refuses_gifts", 0, 1, 0, false, 25},
                                           // Only 1 accepts: any other value refuses as 0 does.
                                           Flow_Case{"accept_2", 2, 0, 0, false, 25},
                                           Flow_Case{"accept_negative", -1, 0, 0, false, 25},
                                           Flow_Case{"no_messages", 1, 0, 0, true, 112},
                                           Flow_Case{"messages", 1, 1, 0, true, 24},
                                           Flow_Case{"gift_refused", 1, 0, 1, true, 25}),
                         [](const ::testing::TestParamInfo<Flow_Case>& i) { return std::string(i.param.name); });

TEST_F(School_Gift, NoSendsNothing) {
    Open_Gifts();
    Tap(Gift_Item(2));
    Wait();
    // Button 1 of the confirmation is No, button 0 is Yes.
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 1));
    Wait();
    EXPECT_EQ(Sent(73), 0);
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
}

TEST_F(School_Gift, ARefusedOptionCheckGivesTheScreenBack) {
    Open_Gifts();
    // A refused request is not the same as a schoolmate who takes no gifts. The latter is a proper
    // answer and ends in the popup with slot 25, whereas here neither the result popup nor the
    // alarm may appear.
    Answer(73, Peer_Frame(73).i32(0).i32(0).u8(6).Bytes());
    Give(0);
    EXPECT_EQ(Sent(53), 0);
    EXPECT_FALSE(Result()->isVisible());
    EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

TEST_F(School_Gift, AFailedGiftIsSentAgainForTheSameSchoolmate) {
    peers::Sample_School content;
    content.m_Message = 0;
    Open_Gifts(content);
    Tap(Gift_Item(2));
    Wait();
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 0));
    // The option check is answered; the gift that follows finds no server.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    while (game_test_fixture::Threads_Busy()) game_test_fixture::Wait_For_Threads(5);
    // The timing matters: the option check's answer has arrived, but no frame has acted on it yet.
    // Refusing earlier could make the check itself fail, and refusing after the next frame could
    // let the gift through.
    Refuse();
    m_Kit.frame();  // the gift starts
    Settle();
    ASSERT_TRUE(Alarm_Open(0, 53));
    // The screen stays locked while the alarm waits, so no second gift can be started beside the
    // one to be repeated.
    EXPECT_TRUE(m_pScreen->Inactive());
    Serve();
    content.Install(m_Peer);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    Wait();
    // The frame must be the one of the first attempt, so the recipient 2002 has to survive the
    // failure until Reconnect is tapped.
    EXPECT_EQ(Last(53)->m_Frame, Frame(53, std::string("momo\0", 5) + Le32(2002) + Le32(-1)));
    EXPECT_TRUE(Result()->isVisible());
    EXPECT_EQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_CHOCO_RESULT)->getString(), Text_Of(112));
}

TEST_F(School_Gift, AGoAheadWithoutAGiftUnderWaySendsNothing) {
    Open_Gifts();
    for (int code : {0, -31}) {
        Social_Entry_ChocoPresentChocoSchool(code);
        m_Kit.frames(2);
        // The frames must use up the flag even when nobody waits for it. Left standing, it would
        // count as the go-ahead for the next gift.
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_SCHOOL.load(), 0) << code;
        EXPECT_EQ(Sent(53), 0) << code;
        EXPECT_FALSE(m_pScreen->Inactive()) << code;
    }
    // Of the two codes only -31 raises a box; 0 means success and stays silent.
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].message, g_TEXT.Get_Text(93));
}

TEST_F(School_Gift, AButtonThatNamesNoRowIsRefused) {
    Open_Gifts();
    // The item never joins a menu, since the handler is called directly and reads only the tag.
    engine::MenuItem* stray = engine::MenuItem::create(engine::Sprite::create(), nullptr, [](engine::Ref*) {});
    // Three rows make 0 to 2 valid, so -1 and 3 are the nearest wrong tags on either side.
    for (int tag : {-1, 3, 4, 99}) {
        stray->setTag(tag);
        m_pScreen->Callback_List_Choco(stray);
        EXPECT_FALSE(m_pScreen->Inactive()) << tag;
        EXPECT_FALSE(m_pScreen->Popup_Layer(Scene_Student_Rank::POP_CHOCO_PRESENT)->isVisible()) << tag;
    }
}

TEST_F(School_Gift, TheSwitchFlipsAtOnceAndTellsTheServer) {
    Open_Gifts();
    const int own = Row_Of(ME);
    // Each pass starts from the value the one before left, so the switch goes from 1 to 0 and back
    // to 1.
    for (int before : {1, 0}) {
        SCOPED_TRACE(before);
        Tap(Gift_Item(own));
        Wait();
        EXPECT_EQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_CHOCO_SET)->getString(),
                  Text_Of(before == 0 ? 63 : 64));
        Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_SET, 0));
        // Checked before Settle: value and picture change with the tap itself and do not wait for
        // the server's answer.
        EXPECT_EQ(g_Info.m_Option_Choco, 1 - before);
        EXPECT_FLOAT_EQ(static_cast<engine::Sprite*>(Gift_Item(own)->getNormalImage())->getTextureRect().origin.x,
                        before == 1 ? 162.f : 81.f);
        Settle();
        Wait();
        EXPECT_EQ(Last(51)->m_Frame, Frame(51, Le32(1 - before)));
        EXPECT_FALSE(m_pScreen->Inactive());
        EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
    }
    // A refusal keeps the new value and gives the screen back.
    Answer(51, Peer_Frame(51).u8(9).Bytes());
    Tap(Gift_Item(own));
    Wait();
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_SET, 0));
    Settle();
    Wait();
    // The loop ended with the switch at 1, so this third flip makes it 0, and the refused request
    // does not turn it back.
    EXPECT_EQ(g_Info.m_Option_Choco, 0);
    EXPECT_FALSE(m_pScreen->Inactive());
}

TEST_F(School_Gift, ASecondYesWhileTheSwitchPopupClosesFlipsNothingBack) {
    Open_Gifts();
    ASSERT_EQ(g_Info.m_Option_Choco, 1);
    Tap(Gift_Item(Row_Of(ME)));
    Wait();
    engine::MenuItem* yes = m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_SET, 0);
    Tap(yes);
    Tap(yes);  // 0.1 s later, while the popup shrinks
    Settle();
    Wait();
    // If the second Yes counted, there would be two requests and the option would be back at 1.
    EXPECT_EQ(Sent(51), 1);
    EXPECT_EQ(Last(51)->m_Frame, Frame(51, Le32(0)));
    EXPECT_EQ(g_Info.m_Option_Choco, 0);
    EXPECT_FALSE(m_pScreen->Inactive());
}

TEST_F(School_Gift, ASecondYesWhileTheConfirmationClosesKeepsTheGift) {
    peers::Sample_School content;
    content.m_Message = 0;
    Open_Gifts(content);
    Tap(Gift_Item(0));
    Wait();
    engine::MenuItem* yes = m_pScreen->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 0);
    Tap(yes);
    Tap(yes);
    for (int i = 0; i < 3; ++i) Settle();
    Wait();
    EXPECT_EQ(Sent(73), 1);
    // An ASSERT because the next line needs a recorded gift. A second Yes that was taken could
    // show as another check, a lost gift or a wrong recipient, so count and frame are both
    // compared.
    ASSERT_EQ(Sent(53), 1);
    EXPECT_EQ(Last(53)->m_Frame, Frame(53, std::string("momo\0", 5) + Le32(2001) + Le32(-1)));
    ASSERT_TRUE(Result()->isVisible());
    EXPECT_EQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_CHOCO_RESULT)->getString(), Text_Of(112));
    EXPECT_EQ(g_Info.m_Choco_Present_Count, 1);
}

TEST_F(School_Gift, JavaAnswersRaiseTheirFlagAndNameTheRefusal) {
    // Called on the GL thread here: the flag is there at once.
    const struct {
        int code;
        int slot;  // -1: the built-in text
    } cases[] = {{-17, 90}, {-16, 90}, {-14, 90}, {-30, 91}, {-32, 92}, {-31, 93}, {-13, 94}, {-11, 95}, {-10, 96}, {-15, -1}};
    for (const auto& c : cases) {
        // Boxes pile up in shown(), so each case starts from an empty list to make the count of 1
        // meaningful.
        engine::MessageBox::clear();
        Social_Entry_ChocoPresentChocoSchool(c.code);
        // exchange reads the flag and resets it in one step, so a value left by one code cannot
        // pass for the answer to the next.
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_SCHOOL.exchange(0), -1) << c.code;
        ASSERT_EQ(engine::MessageBox::shown().size(), 1u) << c.code;
        EXPECT_EQ(engine::MessageBox::shown()[0].title, g_TEXT.Get_Text(51));
        EXPECT_EQ(engine::MessageBox::shown()[0].message,
                  c.slot >= 0 ? g_TEXT.Get_Text(c.slot) : "상대방에게 지금은\n콩도리선물을 할 수 없습니다")
            << c.code;
    }
    engine::MessageBox::clear();
    Social_Entry_ChocoPresentChocoSchool(0);
    EXPECT_EQ(g_CHK_CHOCO_PRESENT_SCHOOL.exchange(0), 1);
    EXPECT_TRUE(engine::MessageBox::shown().empty());

    // These two entries use fixed texts. For the codes they know both say the same; an unknown
    // code such as 7 falls back to a text of their own.
    const struct {
        int code;
        const char* invite;
        const char* proud;
    } fixed[] = {
        {-32, "초대 메세지 1일쿼터 초과", "초대 메세지 1일쿼터 초과"},
        {-16, "메세지 수신을 차단한 사용자입니다", "메세지 수신을 차단한 사용자입니다"},
        {-10, "해당 사용자를 찾을 수 없습니다.", "해당 사용자를 찾을 수 없습니다."},
        {7, "상대방에게 지금은\n학교초대를 할 수 없습니다", "상대방에게 지금은\n자랑하기를 할 수 없습니다"},
    };
    for (const auto& c : fixed) {
        engine::MessageBox::clear();
        // The order of the two calls decides the order of the boxes: index 0 is the invite's,
        // index 1 the other's.
        Social_Entry_SchoolInvite(c.code);
        EXPECT_EQ(Social_Entry_ChocoPresentProud(c.code), 0);
        EXPECT_EQ(g_CHK_SCHOLL_INVITE.exchange(0), -1);
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_PROUD.exchange(0), -1);
        ASSERT_EQ(engine::MessageBox::shown().size(), 2u);
        EXPECT_EQ(engine::MessageBox::shown()[0].message, c.invite) << c.code;
        EXPECT_EQ(engine::MessageBox::shown()[0].title, "알림");
        EXPECT_EQ(engine::MessageBox::shown()[1].message, c.proud) << c.code;
    }
}

}  // namespace
}  // namespace school_test
