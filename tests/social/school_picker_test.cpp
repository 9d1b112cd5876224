// The school picker: its four choices and what each list holds, the notice
// that names the first choice missing, friends' schools, and joining.
#include <functional>

#include "GAME_INFO_TEXT.h"
#include "Scene_School_Admission.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using P = Scene_School_Admission;

// Fixture for the picker's tests. Open_Picker has to run first, since it sets m_pPicker, which the
// other helpers read; they choose through real touches on the buttons and rows, so a covered or
// disabled control shows up as a choice that did not happen.
class School_Picker : public School {
protected:
    // Puts the sample answers in place before the scene runs, so that any request of the picker
    // finds its answer ready. A test that wants another answer sets it after this call.
    P* Open_Picker() {
        Serve();
        peers::Sample_School().Install(m_Peer);
        m_pPicker = P::create();
        m_Kit.runInScene(m_pPicker);
        return m_pPicker;
    }
    // Opens a list with its button and chooses its row by a tap.
    void Choose(int button, int row) {
        // No Wait stands between the tap and the check: a list is expected to be up at once, while
        // the tests give notices and confirmations time to grow.
        Tap(m_pPicker->Button(button));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_pPicker->List_Popup()->isVisible());
        Pick(row);
    }
    // A tap on a row of the open list.
    void Pick(int row) {
        // Keeps List_Row from being asked for a row past the end, for instance when an earlier
        // choice left the list shorter than the test expects.
        ASSERT_LT(row, m_pPicker->List_Rows());
        const engine::Rect b = m_pPicker->List_Row(row)->boundingBox();
        // Both touches fall on the same point, since a touch that moves too far is not taken as a
        // choice.
        Down(b.getMidX(), b.getMidY());
        Up(b.getMidX(), b.getMidY());
    }
    void Settle_Picker() {
        Settle();
    }
    // Copies the open list into strings, so that one comparison checks the number of rows, their
    // order and their texts.
    std::vector<std::string> Rows() const {
        std::vector<std::string> r;
        for (int i = 0; i < m_pPicker->List_Rows(); ++i) r.push_back(m_pPicker->List_Text(i));
        return r;
    }
    P* m_pPicker = nullptr;
};

// The choices are checked in the order level, city, district, school, and only the first one
// missing is named: text 115 while the level is open, text 117 once level and city are set and the
// district is next.
TEST_F(School_Picker, JoinNamesTheFirstChoiceStillMissing) {
    Open_Picker();
    Tap(m_pPicker->Button(P::BTN_JOIN));
    Wait();
    EXPECT_TRUE(m_pPicker->Notice_Popup()->isVisible());
    EXPECT_STREQ(m_pPicker->Notice_Label()->getString(), g_TEXT.Get_Text(115));
    Tap(m_pPicker->Notice_OK());
    Wait();
    EXPECT_FALSE(m_pPicker->Notice_Popup()->isVisible());

    Choose(P::BTN_LEVEL, 0);
    EXPECT_EQ(m_pPicker->Slot_Text(P::SLOT_LEVEL), g_TEXT.Get_Text(122));
    Choose(P::BTN_CITY, 0);
    EXPECT_EQ(m_pPicker->Slot_Text(P::SLOT_CITY), "Seoul");
    // District and school are both missing here, yet the notice names the district alone.
    Tap(m_pPicker->Button(P::BTN_JOIN));
    Wait();
    EXPECT_STREQ(m_pPicker->Notice_Label()->getString(), g_TEXT.Get_Text(117));
    Tap(m_pPicker->Notice_OK());
    Wait();
    // Lists that need an earlier choice name it instead of opening.
    Tap(m_pPicker->Button(P::BTN_SCHOOL));
    Wait();
    EXPECT_FALSE(m_pPicker->List_Popup()->isVisible());
    EXPECT_STREQ(m_pPicker->Notice_Label()->getString(), g_TEXT.Get_Text(117));
}

TEST_F(School_Picker, ListsHoldEachEntryOnceInTableOrder) {
    // ID 10004 repeats the city, district and name of 10001. The duplicate must neither add a
    // second Bravo nor shift the rows from their IDs, so Charlie is still expected at row 1 with
    // 10003.
    Set(m_A, 4, 10004, "Seoul", "Mapo", "Bravo");
    Open_Picker();
    // The city list depends on the level, so without one its button gives the same notice as
    // joining with nothing chosen.
    Tap(m_pPicker->Button(P::BTN_CITY));
    Wait();
    EXPECT_STREQ(m_pPicker->Notice_Label()->getString(), g_TEXT.Get_Text(115));
    Tap(m_pPicker->Notice_OK());
    Wait();
    Tap(m_pPicker->Button(P::BTN_LEVEL));
    EXPECT_EQ(Rows(), (std::vector<std::string>{g_TEXT.Get_Text(122), g_TEXT.Get_Text(123), g_TEXT.Get_Text(124)}));
    // The open list covers the choices: they take no tap until it closes.
    Tap(m_pPicker->Button(P::BTN_CITY));
    EXPECT_EQ(Rows(), (std::vector<std::string>{g_TEXT.Get_Text(122), g_TEXT.Get_Text(123), g_TEXT.Get_Text(124)}));
    Tap(m_pPicker->List_Close());
    EXPECT_FALSE(m_pPicker->List_Popup()->isVisible());
    EXPECT_EQ(m_pPicker->Slot_Text(P::SLOT_LEVEL), g_TEXT.Get_Text(115));  // still unchosen
    Choose(P::BTN_LEVEL, 0);
    Choose(P::BTN_CITY, 0);
    Tap(m_pPicker->Button(P::BTN_DISTRICT));
    // Mapo stands once although three entries of the table lie in it.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gangnam", "Mapo"}));
    Pick(1);
    Tap(m_pPicker->Button(P::BTN_SCHOOL));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Bravo", "Charlie"}));
    EXPECT_EQ(m_pPicker->List_ID(1), 10003);
    Tap(m_pPicker->List_Close());
    // Opening a list again after a choice still offers all its entries, not just the chosen one.
    Tap(m_pPicker->Button(P::BTN_CITY));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Seoul", "Busan"}));
    // A touch that moves is no choice.
    const engine::Rect b = m_pPicker->List_Row(1)->boundingBox();
    // The finger goes 11 points away and comes back to where it started. Comparing only the first
    // and last points would take this for a tap; the movement in between has to count.
    Down(b.getMidX(), b.getMidY());
    Move(b.getMidX(), b.getMidY() + 11.f);
    Move(b.getMidX(), b.getMidY());
    Up(b.getMidX(), b.getMidY());
    EXPECT_EQ(m_pPicker->Slot_Text(P::SLOT_CITY), "Seoul");
    EXPECT_TRUE(m_pPicker->List_Popup()->isVisible());
}

TEST_F(School_Picker, ChosenSchoolIsJoined) {
    Open_Picker();
    Choose(P::BTN_LEVEL, 0);
    Choose(P::BTN_CITY, 0);
    // Row 1 of Seoul's districts is Mapo, and row 1 of Mapo's schools is Charlie, which gives
    // 10003 below.
    Choose(P::BTN_DISTRICT, 1);
    Choose(P::BTN_SCHOOL, 1);
    EXPECT_EQ(m_pPicker->Chosen_School(), 10003);
    Tap(m_pPicker->Button(P::BTN_JOIN));
    Wait();
    EXPECT_STREQ(m_pPicker->Confirm_Name()->getString(), "Charlie");
    Tap(m_pPicker->Confirm_Yes());
    Wait();
    Settle_Picker();
    // The school ID is followed by 16 bytes: 5 for momo, 9 for mirel_me and 2 for the last text,
    // each with its closing zero. The length is passed because the string would otherwise end at
    // the first zero, and the literal is split before the 3 because a zero escape followed by a
    // digit would be read as one octal character.
    EXPECT_EQ(Last(95)->m_Frame, Frame(95, Le16(10003) + std::string("momo\0mirel_me\0" "3\0", 16)));
    EXPECT_EQ(g_Info.m_wSchool, 10003);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(g_TAB_RANK_SELECT, 1);
}

TEST_F(School_Picker, FriendsWithASchoolGetARow) {
    auto add = [](int play, unsigned short school) {
        Net_Info_Rank* f = side_test::Entry(play, 0, "f");
        f->m_wSchool_ID = school;
        g_Info.m_Friend_List.Add(f);
    };
    g_Info.m_Friend_List.Find_INFO(ME)->m_wSchool_ID = OWN;  // the player never gets a row
    add(7001, 0);
    add(7002, 20001);
    add(7003, 44444);  // names no school: a row without a name, refused when chosen
    Open_Picker();
    EXPECT_EQ(m_pPicker->Friends_Shown(), 2);
    EXPECT_EQ(m_pPicker->Friend_Rows(), 3);
    // Friend 7001 has school 0 and is skipped without leaving a gap, so 7002 takes row 0.
    EXPECT_EQ(m_pPicker->Friend_Row(0).m_Play_Index, 7002);
    EXPECT_STREQ(static_cast<engine::Label*>(m_pPicker->Friend_Row(0).m_pNode)->getString(), "Port Middle");
    EXPECT_STREQ(static_cast<engine::Label*>(m_pPicker->Friend_Row(1).m_pNode)->getString(), "");

    // The button of a row carries the row's index as its tag, hence tag 1 in row 1 and tag 0 in
    // row 0.
    Tap(static_cast<engine::MenuItem*>(m_pPicker->Friend_Row(1).m_pRent_Menu->getChildByTag(1)));
    Wait();
    EXPECT_FALSE(m_pPicker->Confirm_Popup()->isVisible());
    Tap(static_cast<engine::MenuItem*>(m_pPicker->Friend_Row(0).m_pRent_Menu->getChildByTag(0)));
    Wait();
    EXPECT_TRUE(m_pPicker->Confirm_Popup()->isVisible());
    EXPECT_STREQ(m_pPicker->Confirm_Name()->getString(), "Port Middle");
    // A friend's school is chosen directly, with none of the four lists touched.
    EXPECT_EQ(m_pPicker->Chosen_School(), 20001);
    Tap(m_pPicker->Confirm_No());
    Wait();
    EXPECT_FALSE(m_pPicker->Confirm_Popup()->isVisible());
    EXPECT_EQ(Sent(95), 0);
}

// Row 0 is the probe and row 1 opens the confirmation. As the two friends have different schools,
// a tap that got through to row 0 would change the chosen school to 20001 or the name to Port
// Middle.
TEST_F(School_Picker, FriendRowsTakeNoTapUnderAnyPopup) {
    for (int play : {7001, 7002}) {
        Net_Info_Rank* f = side_test::Entry(play, 0, "f");
        f->m_wSchool_ID = play == 7001 ? 20001 : 30000;
        g_Info.m_Friend_List.Add(f);
    }
    Open_Picker();
    auto select = [this](int i) {
        return static_cast<engine::MenuItem*>(m_pPicker->Friend_Row(i).m_pRent_Menu->getChildByTag(i));
    };
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<engine::Layer*()> popup;
    } cases[] = {
        {"level list", [&] { Tap(m_pPicker->Button(P::BTN_LEVEL)); }, [&] { return m_pPicker->List_Popup(); }},
        {"notice", [&] { Tap(m_pPicker->Button(P::BTN_JOIN)); }, [&] { return m_pPicker->Notice_Popup(); }},
        {"confirmation", [&] { Tap(select(1)); }, [&] { return m_pPicker->Confirm_Popup(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Wait();
        ASSERT_TRUE(c.popup()->isVisible());
        // Read after the popup is open, because opening the confirmation already chooses the
        // school of row 1.
        const unsigned short chosen = m_pPicker->Chosen_School();
        Tap(select(0));
        Wait();
        EXPECT_EQ(m_pPicker->Chosen_School(), chosen);
        EXPECT_STRNE(m_pPicker->Confirm_Name()->getString(), "Port Middle");
        if (c.popup() == m_pPicker->List_Popup()) {
            Tap(m_pPicker->List_Close());
        } else {
            // These two popups shrink before they are gone, so they need the Wait that the list
            // does without.
            Tap(c.popup() == m_pPicker->Notice_Popup() ? m_pPicker->Notice_OK() : m_pPicker->Confirm_No());
            Wait();
        }
        EXPECT_FALSE(c.popup()->isVisible());
    }
    // With every popup gone the friend's button works again.
    Tap(select(0));
    Wait();
    EXPECT_TRUE(m_pPicker->Confirm_Popup()->isVisible());
    EXPECT_EQ(m_pPicker->Chosen_School(), 20001);
    // Yes while the confirmation closes after No joins nothing.
    Tap(m_pPicker->Confirm_No());
    // No Wait after No, so that this tap arrives while the popup is still closing.
    Tap(m_pPicker->Confirm_Yes());
    Wait();
    Settle_Picker();
    EXPECT_EQ(Sent(95), 0);
    EXPECT_FALSE(m_pPicker->Confirm_Popup()->isVisible());
    EXPECT_TRUE(m_pPicker->Main_Menu()->isEnabled());
}

TEST_F(School_Picker, ARefusalGivesTheMenuBack) {
    Open_Picker();
    // Set after Open_Picker, whose sample answers would otherwise replace this one.
    Answer(95, peers::Peer_Frame(95).u8(3).Bytes());
    Choose(P::BTN_LEVEL, 0);
    Choose(P::BTN_CITY, 1);
    Choose(P::BTN_DISTRICT, 0);
    Choose(P::BTN_SCHOOL, 0);
    Tap(m_pPicker->Button(P::BTN_JOIN));
    Wait();
    Tap(m_pPicker->Confirm_Yes());
    Wait();
    Settle_Picker();
    // The payload starts after the first 11 bytes of the frame, with the school ID. The rows
    // chosen above lead through Busan to 10002.
    EXPECT_EQ(Last(95)->m_Frame.substr(11, 2), Le16(10002));
    // The player's school changes only when the server accepts; after a refusal the old one stays
    // and the picker remains on screen.
    EXPECT_EQ(g_Info.m_wSchool, OWN);
    EXPECT_TRUE(m_pPicker->Main_Menu()->isEnabled());
    EXPECT_EQ(Running<P>(), m_pPicker);
}

}  // namespace
}  // namespace school_test
