// The friend invitations over a loopback server: request 63's bytes and what
// its reply does to the invited list and the grid, the confirmation, the Java
// side's answer (each code, a stale one, one that comes late), request 65's
// bytes and replies, Reconnect, scrolling, and the way back.
#include <atomic>
#include <string>
#include <vector>

#include "Info.h"
#include "Invited_Friends.h"
#include "Menu_Ex.h"
#include "Net_Reply.h"
#include "Scene_Friend.h"
#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Social_Java_Entry.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "peers/Sample_Social.h"
#include "social_fixture.h"

namespace social_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Social;

// The length has to be given, because the second byte is a zero and would end a plain C string
// after one character. The type 63 stands as 0x3f, and the last seven bytes are the same ones that
// start an invitation's payload.
const std::string kList_Request("\x07\0\x3f\0\x88\x08\x5A\x04\x03\x02\x01", 11);

// The payload is the seven common bytes, the friend's id and one closing zero: 7 + 3 + 1 = 11
// bytes for "i-2". The zero is added as a string of length 1, since appending the literal "\0"
// would add nothing.
std::string Invite_Request(const std::string& id) {
    std::string payload = std::string("\x88\x08\x5A\x04\x03\x02\x01", 7) + id + std::string(1, '\0');
    return Peer_Frame(65).raw(payload).Bytes();
}

// Each test opens the friend screen against a peer that answers 63 and 65, then plays both the
// player, through taps, and the Java side, through Answer_With. The answer flag and the invited
// list are globals that outlive the screen, so they are cleared around each test.
class Friends : public Social {
protected:
    void SetUp() override {
        Social::SetUp();
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        // The player's own row; the index 0 below points at it, and the screen shows its nickname.
        g_Info.m_Friend_List.Add(Friend_Row(ME, "me", "Tori"));
        g_Info.m_My_Friend_Index = 0;
        Invitable(5);
    }
    void TearDown() override {
        Social::TearDown();
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        // The invited list outlives a record reset.
        Invited_Friends::Replace({});
    }
    // Friends "i-0".. with nicknames "Friend 0"..
    static void Invitable(int n) {
        // The list is emptied first, so a second call replaces the friends instead of adding to
        // them, and Invitable(0) leaves nobody.
        g_Info.m_Invite_List.Reset();
        for (int k = 0; k < n; ++k)
            g_Info.m_Invite_List.Add(
                Friend_Row(-1, ("i-" + std::to_string(k)).c_str(), ("Friend " + std::to_string(k)).c_str(), "3"));
    }
    Scene_Friend* Open(const Sample_Social& server) {
        // The server must be listening and know its replies before the screen opens, because
        // opening it sends request 63.
        Serve();
        server.Install(m_Peer);
        return Open();
    }
    Scene_Friend* Open() { return Run_Screen(m_pFriend); }
    void Settle() { Settle_Screen(m_pFriend); }
    static Sample_Social Server(std::vector<std::string> invited) {
        Sample_Social s;
        s.m_Invited = std::move(invited);
        return s;
    }
    // Invite button k, then Yes once the confirmation has grown.
    void Invite(int k) {
        Tap(m_pFriend->Invite_Button(k));
        Tap_In_Popup(m_pFriend->Yes_Button());
    }
    // The Java side's answer, as its entry point hands it over.
    void Answer_With(int code) {
        // The entry point leaves the code for the GL thread. The frame lets the screen pick it up,
        // and Settle then waits for request 65 if the answer caused one.
        Social_Entry_ChocoPresentInvite(code);
        m_Kit.frame();
        Settle();
    }
    bool Enabled(int k) const { return m_pFriend->Invite_Button(k)->isEnabled(); }

    Scene_Friend* m_pFriend = nullptr;
};

TEST_F(Friends, OpensWithTheInvitedListAndGreysThoseFriendsOut) {
    // "x-9" is invited but not among the five friends: it counts towards the 3 shown and greys out
    // nobody.
    Open(Server({"i-1", "x-9", "i-4"}));
    ASSERT_EQ(Frames(63).size(), 1u);
    EXPECT_EQ(Frames(63)[0], kList_Request);
    EXPECT_EQ(Invited_Friends::Snapshot(), (std::vector<std::string>{"i-1", "x-9", "i-4"}));
    EXPECT_STREQ(m_pFriend->Invited_Count()->getString(), "3");
    EXPECT_STREQ(m_pFriend->Own_Name()->getString(), "Tori");
    // Five friends: three rows, the last one's right place empty.
    ASSERT_EQ(m_pFriend->Row_Count(), 3);
    EXPECT_EQ(m_pFriend->Cell(2, 1).s_pBg, nullptr);
    EXPECT_EQ(m_pFriend->Cell(2, 1).s_pMenu, nullptr);
    EXPECT_STREQ(m_pFriend->Cell(3).s_pName->getString(), "Friend 3");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Enabled(k), k != 1 && k != 4) << k;
    EXPECT_TRUE(m_pFriend->Input_On());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

// A reply either replaces the invited list or leaves it alone. The results 255, 250 and 240 raise
// an alarm; the others tried here, 0 and 7, are read as a list. A reply that breaks off raises
// alarm 3, and the ids read before the break are thrown away too.
TEST_F(Friends, InvitedListRepliesReplaceTheList) {
    const struct {
        const char* name;
        std::string reply;
        std::vector<std::string> list;  // the invited list afterwards
        int alarm;                      // -1 none
    } cases[] = {
        {"NoneInvited", Sample_Social::Invite_List_Bytes(0, {}), {}, -1},
        {"AnyOtherResultIsTheList", Sample_Social::Invite_List_Bytes(7, {"i-0"}), {"i-0"}, -1},
        {"MoreDeclaredThanSent", Sample_Social::Invite_List_Bytes(0, {"i-0"}, 2), {"old"}, 3},
        {"AnIdWithoutItsEnd", Peer_Frame(63).u8(0).u16(1).raw("i-0").Bytes(), {"old"}, 3},
        {"OldVersion", Peer_Frame(63).u8(255).Bytes(), {"old"}, 1},
        {"InformationError", Peer_Frame(63).u8(250).Bytes(), {"old"}, 3},
        {"LoginExpired", Peer_Frame(63).u8(240).Bytes(), {"old"}, 2},
    };
    for (const auto& c : cases) {
        // The old entry tells an untouched list from a replaced one: NoneInvited must remove it,
        // while the failing replies must keep it.
        Invited_Friends::Replace({"old"});
        peers::Game_Server_Peer peer(20.0);
        const int port = peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        // The peer is new in each case and its reply is set before the screen opens, so the one
        // request 63 gets exactly this case's bytes.
        game_test_fixture::Answer_With(peer, 63, c.reply);
        Open();
        EXPECT_EQ(Invited_Friends::Snapshot(), c.list) << c.name;
        EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), c.alarm >= 0) << c.name;
        if (c.alarm >= 0) {
            EXPECT_TRUE(Alarm(c.alarm, 63)) << c.name;
            // The alarm keeps the input locked until the player has answered it.
            EXPECT_FALSE(m_pFriend->Input_On()) << c.name;
        } else {
            // With "i-0" invited, button 0 alone is off; with an empty list all five are on.
            for (int k = 0; k < 5; ++k) EXPECT_EQ(Enabled(k), c.list.empty() || k != 0) << c.name << k;
            EXPECT_TRUE(m_pFriend->Input_On()) << c.name;
        }
        // The screen is closed while the peer still exists, because the peer is destroyed at the
        // end of this pass.
        game_test_fixture::Leave_Screen_And_Server(m_Kit, peer);
    }
}

TEST_F(Friends, ALongInvitedListArrivesWhole) {
    std::vector<std::string> ids;
    // Each id has 41 to 43 characters, so the reply comes to more than 17,000 bytes, far longer
    // than the others in these tests. The number at the end makes the ids differ, so a lost or
    // shifted entry would show.
    for (int i = 0; i < 400; ++i) ids.push_back(std::string(40, 'a') + std::to_string(i));
    ids.push_back(std::string(80, 'L'));
    Open(Server(ids));
    const std::vector<std::string> got = Invited_Friends::Snapshot();
    ASSERT_EQ(got.size(), ids.size());
    EXPECT_EQ(got[399], ids[399]);
    // An id is kept within its field.
    EXPECT_EQ(got.back(), std::string(63, 'L'));
    EXPECT_STREQ(m_pFriend->Invited_Count()->getString(), "401");
}

TEST_F(Friends, AnInvitationSentIsCountedAndRewarded) {
    Open(Server({"i-1"}));
    // An invitation goes through three locked stages: the confirmation, the wait for the Java side
    // and the reward. The input must come back after the last one and not in between.
    Tap(m_pFriend->Invite_Button(2));
    EXPECT_TRUE(m_pFriend->Confirm_Popup()->isVisible());
    EXPECT_TRUE(m_pFriend->Dimmer()->isVisible());
    // The player sees the nickname, while request 65 carries the id "i-2".
    EXPECT_STREQ(m_pFriend->Confirm_Text()->getString(), "通过mirel向Friend 2发送邀请。");
    EXPECT_FALSE(m_pFriend->Input_On());
    Tap_In_Popup(m_pFriend->Yes_Button());
    EXPECT_FALSE(m_pFriend->Confirm_Popup()->isVisible());
    // Waiting for the Java side: still locked, nothing sent.
    EXPECT_FALSE(m_pFriend->Input_On());
    EXPECT_TRUE(Frames(65).empty());

    Answer_With(0);
    ASSERT_EQ(Frames(65).size(), 1u);
    EXPECT_EQ(Frames(65)[0], Invite_Request("i-2"));
    // The id is added at the end once the server has accepted it, and the count and the greyed
    // button follow from the new list without asking for 63 again.
    EXPECT_EQ(Invited_Friends::Snapshot(), (std::vector<std::string>{"i-1", "i-2"}));
    EXPECT_TRUE(m_pFriend->Reward_Popup()->isVisible());
    EXPECT_STREQ(m_pFriend->Invited_Count()->getString(), "2");
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(m_pFriend->Input_On());
    Tap_In_Popup(m_pFriend->Reward_OK());
    EXPECT_FALSE(m_pFriend->Reward_Popup()->isVisible());
    EXPECT_FALSE(m_pFriend->Dimmer()->isVisible());
    EXPECT_TRUE(m_pFriend->Input_On());
    // Three buttons were tapped, but two clicks are heard.
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2);
}

TEST_F(Friends, NoLeavesTheFriendUninvited) {
    Open(Server({}));
    Tap(m_pFriend->Invite_Button(0));
    Tap_In_Popup(m_pFriend->No_Button());
    EXPECT_FALSE(m_pFriend->Confirm_Popup()->isVisible());
    EXPECT_FALSE(m_pFriend->Dimmer()->isVisible());
    EXPECT_TRUE(m_pFriend->Input_On());
    // An answer now answers no invitation: nothing is sent.
    Answer_With(0);
    EXPECT_TRUE(Frames(65).empty());
    EXPECT_TRUE(m_pFriend->Input_On());
}

TEST_F(Friends, YesWhileTheConfirmationClosesAfterNoInvitesNobody) {
    Open(Server({}));
    Tap(m_pFriend->Invite_Button(0));
    // The quarter second lets the confirmation grow far enough to take a tap.
    m_Kit.seconds(0.25f);
    Tap(m_pFriend->No_Button());
    // No frame runs between the two taps, so the popup is still there when Yes is hit. The first
    // choice has to stand; otherwise a closed confirmation would leave the screen waiting for an
    // answer to an invitation the player had turned down.
    Tap(m_pFriend->Yes_Button());
    m_Kit.seconds(0.25f);
    EXPECT_FALSE(m_pFriend->Answer_Waiting());
    EXPECT_TRUE(m_pFriend->Input_On());
    // The Yes that is ignored makes no sound either.
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
    Answer_With(0);
    EXPECT_TRUE(Frames(65).empty());
}

TEST_F(Friends, EachFailureCodeShowsItsMessageAndGivesTheInputBack) {
    // Some codes share a message, and those without one of their own get the general text. The 3
    // shows that a positive code is a failure as well: success is 0 alone.
    const struct {
        int code;
        const char* message;
    } cases[] = {{-14, "你被拉黑了"},           {-16, "你被拉黑了"},           {-17, "你被拉黑了"},
                 {-30, "游戏全部的四分之一超过"}, {-31, "你不能发送邀请信息了"}, {-32, "邀请信息一天的四分之一超过"},
                 {-13, "你没有登录"},           {-11, "你已经退出了"},         {-10, "找不到该用户"},
                 {-5, "상대방에게 지금은\n친구초대를 할 수 없습니다"}, {3, "상대방에게 지금은\n친구초대를 할 수 없습니다"}};
    Open(Server({}));
    for (const auto& c : cases) {
        // Boxes shown before are forgotten, so the count of one below belongs to this code.
        engine::MessageBox::clear();
        // The same friend can be asked again in each pass, because a failure neither counts nor
        // greys out the friend.
        Invite(0);
        EXPECT_EQ(Social_Entry_ChocoPresentInvite(c.code), 0);
        // Handed to the GL thread: the box and the flag at once on it.
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), -1) << c.code;
        // The box is there before any frame has run. The frame below is needed for the screen to
        // see the -1, set it back to 0 and unlock the input.
        const auto shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), 1u) << c.code;
        EXPECT_EQ(shown[0].message, c.message) << c.code;
        EXPECT_EQ(shown[0].title, "选择小游戏") << c.code;
        m_Kit.frame();
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), 0) << c.code;
        EXPECT_TRUE(m_pFriend->Input_On()) << c.code;
    }
    EXPECT_TRUE(Frames(65).empty());
}

// The flag may still hold an answer when the screen opens. It has to be dropped there, as no
// friend has been chosen yet for whom it could be counted.
TEST_F(Friends, AnAnswerFromBeforeTheScreenSendsNothing) {
    Social_Entry_ChocoPresentInvite(0);
    Open(Server({}));
    m_Kit.frames(3);
    EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), 0);
    EXPECT_TRUE(Frames(65).empty());
    EXPECT_TRUE(m_pFriend->Input_On());
}

TEST_F(Friends, ALateAnswerStillCountsTheFriendItWasFor) {
    Open(Server({}));
    Invite(1);
    // No answer within the wait: the screen is usable again.
    m_Kit.seconds(Scene_Friend::ANSWER_WAIT - 1.f);
    EXPECT_FALSE(m_pFriend->Input_On());
    m_Kit.seconds(2.f);
    EXPECT_TRUE(m_pFriend->Input_On());
    EXPECT_FALSE(m_pFriend->Answer_Waiting());
    // Running out of time unlocks the screen but does not forget the friend, so the answer is
    // still reported for "i-1".
    Answer_With(0);
    ASSERT_EQ(Frames(65).size(), 1u);
    EXPECT_EQ(Frames(65)[0], Invite_Request("i-1"));
    Tap_In_Popup(m_pFriend->Reward_OK());
    // Choosing another friend drops an answer still owed to the one before.
    Invite(3);
    m_Kit.seconds(Scene_Friend::ANSWER_WAIT + 1.f);
    Tap(m_pFriend->Invite_Button(4));
    Answer_With(0);
    // The count stays at the one request sent for "i-1". Had the answer been kept, "i-3" would
    // have been reported, or "i-4", for whom the player has not yet said Yes.
    EXPECT_EQ(Frames(65).size(), 1u);
    EXPECT_TRUE(m_pFriend->Confirm_Popup()->isVisible());
}

TEST_F(Friends, ARefusedInvitationChangesNothing) {
    Sample_Social server = Server({"i-0"});
    // The server answers properly but with a result other than 0. That counts as a quiet refusal:
    // no alarm, no reward, and the friend may be asked again.
    server.m_Invite_Result = 1;
    Open(server);
    Invite(2);
    Answer_With(0);
    ASSERT_EQ(Frames(65).size(), 1u);
    EXPECT_FALSE(m_pFriend->Reward_Popup()->isVisible());
    EXPECT_TRUE(m_pFriend->Input_On());
    EXPECT_EQ(Invited_Friends::Snapshot(), std::vector<std::string>{"i-0"});
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

TEST_F(Friends, InvitationFailuresAndReconnect) {
    // With an empty reply the connection itself fails, and the test goes on to Reconnect. The
    // other three arrive as results of 65, and the test gives up after them.
    const struct {
        const char* name;
        std::string reply;  // empty: the server refuses the connection
        int kind;
    } cases[] = {{"Refused", "", 0},
                 {"OldVersion", Peer_Frame(65).u8(255).Bytes(), 1},
                 {"InformationError", Peer_Frame(65).u8(250).Bytes(), 3},
                 {"LoginExpired", Peer_Frame(65).u8(240).Bytes(), 2}};
    for (const auto& c : cases) {
        // A give-up before reset the record.
        g_Info.m_Play_Index = ME;
        g_Info.m_Echo_Byte = ECHO;
        Invitable(5);
        peers::Game_Server_Peer peer(20.0);
        const int port = peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        Server({}).Install(peer);
        // Install has already set replies for both requests; this replaces the one for 65, so the
        // screen still opens normally.
        if (!c.reply.empty()) game_test_fixture::Answer_With(peer, 65, c.reply);
        Open();
        Invite(3);
        if (c.reply.empty()) {
            // The address is switched to a refusing port after the screen has opened and Yes was
            // tapped. Request 63 has succeeded by then, and 65 is the one that fails.
            GAME_SERVER_INFO s{};
            std::strcpy(s.m_IP, "127.0.0.1");
            s.m_Port = peer.Refusing_Port();
            Set_GAME_SERVER_INFO(&s, 1);
        }
        Answer_With(0);
        EXPECT_TRUE(Alarm(c.kind, 65)) << c.name;
        EXPECT_FALSE(m_pFriend->Input_On()) << c.name;
        // A friend counts as invited when the server says so, not when the Java side does, so the
        // list is still empty here.
        EXPECT_TRUE(Invited_Friends::Snapshot().empty()) << c.name;
        if (c.reply.empty()) {
            // Reconnect reports the same friend.
            game_test_fixture::Use_Port(port);
            gp_Util_Alarm_Box->setVisible(false);
            // This is the call the alarm box makes with the player's choice. The number 65 tells
            // the screen which request to repeat, and the friend must have been kept for it.
            m_pFriend->Result_Alarm_Box(65, Util_Alarm_Box::ACTION_RETRY);
            Settle();
            // The first attempt went to the refusing port and never reached this peer, so exactly
            // one request must be found.
            int sent = 0;
            for (const peers::Peer_Request& r : peer.Requests()) {
                if (r.m_Type != 65) continue;
                EXPECT_EQ(r.m_Frame, Invite_Request("i-3"));
                ++sent;
            }
            EXPECT_EQ(sent, 1);
            EXPECT_TRUE(m_pFriend->Reward_Popup()->isVisible());
            EXPECT_EQ(Invited_Friends::Snapshot(), std::vector<std::string>{"i-3"});
        } else {
            gp_Util_Alarm_Box->setVisible(false);
            m_pFriend->Result_Alarm_Box(65, Util_Alarm_Box::ACTION_GIVE_UP);
            m_Kit.frames(2);
            EXPECT_NE(Running<Scene_Logo>(), nullptr) << c.name;
        }
        game_test_fixture::Leave_Screen_And_Server(m_Kit, peer);
        // The Refused case leaves "i-3" in the list, and the next case starts by expecting nobody
        // invited.
        Invited_Friends::Replace({});
    }
}

TEST_F(Friends, TheGridScrollsWithinItsBoundsUnlessAPopupShows) {
    Invitable(10);
    Open(Server({}));
    ASSERT_EQ(m_pFriend->Row_Count(), 5);
    const float sy = H() / 800.f;
    // The distance from one row to the next, 106 at a height of 800. There the low bound is 312,
    // and with five rows the high bound lies 5 - 3.95 = 1.05 rows above it, at about 423.3.
    const float p = (84.f + 22.f) * sy;
    EXPECT_FLOAT_EQ(m_pFriend->Low_Bound(), 0.39f * H());
    EXPECT_FLOAT_EQ(m_pFriend->High_Bound(), 0.39f * H() + p * 5 - p * 3.95f);
    const float x = 0.285f * W();
    // The top left cell stands for the scroll position, as the rows move together.
    auto first = [this] { return m_pFriend->Cell(0, 0).s_pBg->getPositionY(); };
    // The lowest row starts below the band: its buttons are off.
    EXPECT_FALSE(m_pFriend->Cell(4, 0).s_pMenu->isEnabled());
    EXPECT_TRUE(m_pFriend->Cell(0, 1).s_pMenu->isEnabled());
    // A touch above the band starts nothing.
    Down(x, 0.6f * H());
    Move(x, 0.3f * H());
    Up(x, 0.3f * H());
    EXPECT_FLOAT_EQ(first(), m_pFriend->Low_Bound());
    // Dragging upwards from the lowest row stops at the high bound.
    const float low_row = m_pFriend->Cell(3, 0).s_pBg->getPositionY();
    Down(x, low_row);
    // The finger goes up in steps of 5, each one a move of its own, and the grid must stop at its
    // bound however far the finger goes on.
    for (float y = low_row; y <= 0.44f * H(); y += 5.f) Move(x, y);
    Up(x, 0.44f * H());
    EXPECT_FLOAT_EQ(first(), m_pFriend->High_Bound());
    // The ends have changed places: the first row has left the band and its buttons are off, while
    // the last row's are on.
    EXPECT_FALSE(m_pFriend->Cell(0, 0).s_pMenu->isEnabled());
    EXPECT_TRUE(m_pFriend->Cell(4, 0).s_pMenu->isEnabled());
    // While the confirmation shows, moving switches no invite menu.
    Tap(m_pFriend->Invite_Button(8));
    ASSERT_TRUE(m_pFriend->Confirm_Popup()->isVisible());
    // (The screen takes no touch now: the move is handed to it directly.)
    engine::Touch touch;
    // The touch is given its height measured from the top, unlike the Down and Move helpers, so
    // the value is turned round.
    touch.setTouchInfo(0, x, H() - 0.3f * H());
    // The menu is switched off by hand as a marker. Row 4 lies inside the band, so a move that
    // refreshed the buttons would switch it on again and let the player invite someone behind the
    // popup.
    m_pFriend->Cell(4, 0).s_pMenu->setEnabled(false);
    m_pFriend->ccTouchesMoved({&touch});
    EXPECT_FALSE(m_pFriend->Cell(4, 0).s_pMenu->isEnabled());
    EXPECT_FLOAT_EQ(first(), m_pFriend->High_Bound());
}

TEST_F(Friends, NobodyToInvite) {
    Invitable(0);
    Open(Server({"x-1", "x-2"}));
    EXPECT_EQ(m_pFriend->Row_Count(), 0);
    // With no rows both bounds are 0 instead of the usual ones, and the drag below must get by
    // without a first cell to move.
    EXPECT_FLOAT_EQ(m_pFriend->Low_Bound(), 0.f);
    EXPECT_FLOAT_EQ(m_pFriend->High_Bound(), 0.f);
    // The count comes from the server's list and does not need any friend on the screen.
    EXPECT_STREQ(m_pFriend->Invited_Count()->getString(), "2");
    Down(0.3f * W(), 0.3f * H());
    Move(0.3f * W(), 0.2f * H());
    Up(0.3f * W(), 0.2f * H());
    EXPECT_TRUE(m_pFriend->Input_On());
}

TEST_F(Friends, BackReturnsToTheScreenThatOpenedIt) {
    Open(Server({}));
    // The id is read on leaving, so setting it after the screen has opened is early enough; 2
    // leads to Scene_Rank.
    g_Back_Scene_ID_Friend = 2;
    m_Kit.backKey();
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

}  // namespace
}  // namespace social_test
