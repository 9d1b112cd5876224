// The brag box on a host screen: choosing a friend, the option check, the
// brag asked of the Java side, its answers, and the acknowledgement (105)
// whatever the server says, with the alarm answers the host hands on.
#include "GAME_INFO_TEXT.h"
#include "Java_Wait.h"
#include "Net_Owner.h"
#include "Screen_Util.h"
#include "Util_Proud_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using game_test_fixture::Le32;

// A screen that shows the box and hands it its alarm answers.
class Host : public Scene_Base {
public:
    static Host* create() { return engine::createObject<Host>(); }
    Host() : m_Net(this) {}
    // The alarm box reports to the screen, not to the brag box, so the host passes the answer on.
    // The pointer is null until Open_Box has built the box.
    void Result_Alarm_Box(int packetType, int action) override {
        if (m_pBox) m_pBox->Result_Alarm_Box(packetType, action);
    }
    // Undoes what the host took part in: its requests are left and the alarms attached by Open_Box
    // are detached.
    void Self_Clean() override {
        m_Net.Leave();
        Screen_Util::Detach_Alarms(this);
    }
    Net_Owner m_Net;
    // Not owned: the box lives as a child of the host.
    Util_Proud_Box* m_pBox = nullptr;
};

class School_Proud : public School {
protected:
    // Builds the host with its box and friends 8000, 8001 and so on, named pal0, pal1, with scores
    // 90, 91. Friends and answers are in place before the box is made.
    Util_Proud_Box* Open_Box(int friends, const peers::Sample_School& c = peers::Sample_School()) {
        for (int i = 0; i < friends; ++i) {
            Net_Info_Rank* f = side_test::Entry(8000 + i, 0, ("pal" + std::to_string(i)).c_str(), -1, 0, 90 + i);
            g_Info.m_Friend_List.Add(f);
        }
        Serve();
        c.Install(m_Peer);
        m_pHost = Host::create();
        m_Kit.runInScene(m_pHost);
        Screen_Util::Attach_Alarms(m_pHost);
        auto* box = new Util_Proud_Box();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(box->init());
        box->Set_Owner(m_pHost, &m_pHost->m_Net);
        m_pHost->addChild(box, 10);
        // Gives back the reference from new; addChild holds its own, so from here the host keeps
        // the box alive.
        box->release();
        m_pHost->m_pBox = box;
        return box;
    }
    // Returns a string so that the comparison with a label is made on the text and not on
    // pointers.
    std::string Text_With(int slot, const char* name) {
        char b[256];
        g_TEXT.Format_Text(b, sizeof b, slot, name);
        return b;
    }
    Host* m_pHost = nullptr;
};

// Runs the whole brag twice, with server results 0 and 4, and expects the same course both times:
// question, brag request, Java answer, reward popup, and the acknowledgement once its button is
// pressed.
TEST_F(School_Proud, ABragSentIsAcknowledgedWhateverTheServerSays) {
    for (int result : {0, 4}) {
        SCOPED_TRACE(result);
        peers::Sample_School c;
        c.m_Proud_Result = result;
        Util_Proud_Box* box = Open_Box(2, c);
        // Two friends fit in one row, so cells and rows must not be counted alike.
        EXPECT_EQ(box->Row_Count(), 1);
        Tap(box->Cell_At(1).item);
        Wait();
        EXPECT_EQ(box->Popup_Label(Util_Friend_Box::POP_INVITE)->getString(), Text_With(165, "pal1"));
        Tap(box->Popup_Button(Util_Friend_Box::POP_INVITE, 0));
        Wait();
        Settle();
        m_Kit.frame();
        // Cell 1 is friend 8001 with the score 90 + 1 = 91.
        EXPECT_EQ(Last(73)->m_Frame, Frame(73, Le32(8001) + Le32(91)));
        EXPECT_TRUE(box->Brag_Pending());
        // Plays the part of the Java side. The answer is taken up in a later frame, so the test
        // runs one before it looks.
        Social_Entry_ChocoPresentProud(0);
        m_Kit.frame();
        Wait();
        EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
        EXPECT_EQ(box->Popup_Label(Util_Friend_Box::POP_REWARD)->getString(), Text_With(166, "pal1"));
        // A friend who got a brag cannot be chosen again.
        EXPECT_FALSE(box->Cell_At(1).item->isEnabled());
        Tap(box->Popup_Button(Util_Friend_Box::POP_REWARD, 0));
        Wait();
        Settle();
        EXPECT_EQ(Last(105)->m_Frame, Frame(105, ""));
        EXPECT_TRUE(box->Active());
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
        // Without this the second round would add the same pals to a list that still holds the
        // first ones.
        g_Info.m_Friend_List.Reset();
    }
}

TEST_F(School_Proud, NoMessagesNoBragAndARefusalGivesTheBoxBack) {
    peers::Sample_School c;
    c.m_Message = 0;
    Util_Proud_Box* box = Open_Box(1, c);
    Choose_Friend(box, 0);
    Wait();
    EXPECT_TRUE(box->Popup_Layer(Util_Friend_Box::POP_MESSAGE)->isVisible());
    EXPECT_FALSE(box->Brag_Pending());
    Tap(box->Popup_Button(Util_Friend_Box::POP_MESSAGE, 0));
    Wait();
    EXPECT_TRUE(box->Active());

    // Replaces the answer that left no messages, so the second try gets as far as the Java side.
    m_Peer.On(73, [](const peers::Peer_Request&) {
        return peers::Peer_Reply::Answer(peers::Peer_Frame(73).i32(0).i32(0).u8(0).i32(1).i32(1).Bytes());
    });
    Choose_Friend(box, 0);
    // A negative answer shows its message, frees the friend's button again and sends no
    // acknowledgement.
    Social_Entry_ChocoPresentProud(-13);
    m_Kit.frame();
    EXPECT_TRUE(box->Active());
    EXPECT_TRUE(box->Cell_At(0).item->isEnabled());
    EXPECT_EQ(engine::MessageBox::shown().back().message, "등록되지 않은 사용자입니다.");
    EXPECT_EQ(Sent(105), 0);
}

TEST_F(School_Proud, WithoutAJavaAnswerTheBoxGivesUpAndALateOneIsDropped) {
    Util_Proud_Box* box = Open_Box(1);
    Choose_Friend(box, 0);
    ASSERT_TRUE(box->Brag_Pending());
    // Stops half a second short of the limit, where the box must still be waiting; the next second
    // carries it half a second past.
    m_Kit.seconds(Java_Wait::LIMIT - 0.5f);
    EXPECT_FALSE(box->Active());
    m_Kit.seconds(1.f);
    EXPECT_FALSE(box->Brag_Pending());
    EXPECT_TRUE(box->Active());
    // The wait is already over, so this success must neither open the reward nor turn off the
    // friend's button.
    Social_Entry_ChocoPresentProud(0);
    m_Kit.frame();
    Wait();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
    EXPECT_TRUE(box->Cell_At(0).item->isEnabled());
    Tap(box->Close_Button());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Sent(105), 0);
}

TEST_F(School_Proud, TheHostHandsOnTheAlarmAnswers) {
    Util_Proud_Box* box = Open_Box(1);
    Choose_Friend(box, 0);
    Social_Entry_ChocoPresentProud(0);
    m_Kit.frame();
    Wait();
    // Refusing starts only now, so the brag itself went through and the acknowledgement alone
    // fails.
    Refuse();
    Tap(box->Popup_Button(Util_Friend_Box::POP_REWARD, 0));
    Wait();
    Settle();
    ASSERT_TRUE(Alarm_Open(0, 105));
    Serve();
    peers::Sample_School().Install(m_Peer);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    // One and not two: the refused attempt never reached the server, so only the one after
    // Reconnect counts.
    EXPECT_EQ(Sent(105), 1);
    EXPECT_TRUE(box->Active());
}

TEST_F(School_Proud, AllButtonsCanBeTurnedOff) {
    Util_Proud_Box* box = Open_Box(3);
    // Turns off every cell, not only that of a chosen friend.
    box->CHK_Proud_Account();
    for (int i = 0; i < box->Cell_Count(); ++i) EXPECT_FALSE(box->Cell_At(i).item->isEnabled()) << i;
    // A brag answer nobody waits for is dropped.
    Social_Entry_ChocoPresentProud(0);
    m_Kit.frame();
    EXPECT_FALSE(box->Popup_Layer(Util_Friend_Box::POP_REWARD)->isVisible());
}

}  // namespace
}  // namespace school_test
