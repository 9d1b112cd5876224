// The game-start (11) and box-buy (15) requests of the pre-game screen against
// the loopback game server: exact request bytes, what each reply stores and
// opens, and the alarm box answers.
#include <atomic>

#include "ready_fixture.h"

#include "Scene_Logo.h"
#include "Scene_Tip.h"
#include "engine/Sprite.h"

namespace ready_test {
namespace {

using peers::Peer_Frame;

// The length is passed because the frames hold zero bytes: built from the pointer alone,
// "\0\0\x0B\0" would end up empty.
std::string Bytes(const char* s, size_t n) { return std::string(s, n); }
// Lowest byte first: 0x01020304 becomes 04 03 02 01. The cast to unsigned makes the shifts work on
// the plain bit pattern, so -1 gives four FF bytes.
std::string Le32(int v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return b;
}
std::string Reply_11(int result, int money = 0, int choco = 0, int seconds = 0, int target = 0, int score = 0,
                     int rank = 0, int event = 0) {
    Peer_Frame f(11);
    // Two fixed ints come before the result byte. A refusal ends right after that byte; the seven
    // values follow only on result 0.
    f.i32(77).i32(88).u8(result);
    if (result == 0) f.i32(money).i32(choco).i32(seconds).i32(target).i32(score).i32(rank).i32(event);
    return f.Bytes();
}

// ---- Request 11 --------------------------------------------------------------

struct Send_Case {
    const char* name;
    bool items[4];
    int game;
    std::vector<std::pair<int, int>> friends;  // play index, group index
};

class Game_Start_Send : public Ready, public ::testing::WithParamInterface<Send_Case> {};

TEST_P(Game_Start_Send, CarriesItemsGameAndFriendList) {
    const Send_Case& c = GetParam();
    Serve();
    // The answer has to be in place before the start is sent, and the record is filled before the
    // screen opens.
    Answer(11, Reply_11(0, 500, 4));
    for (int i = 0; i < 4; ++i) g_Info.Set_Game_Item(i, c.items[i]);
    g_Info.Set_Last_Game_ID(c.game);
    for (const auto& f : c.friends) g_Info.m_Friend_List.Add(Friend(f.first, f.second, -1));
    Open();
    m_pReady->Callback_Start(nullptr);
    // Waiting for the peer to have the request comes before Settle, which lets the screen take in
    // the reply.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();

    // The first 7 of these 11 bytes also open the box-buy payload below. Four flag bytes, the game
    // and the friend count follow, then two ints per friend.
    std::string payload = Bytes("\x88\x08\x5A\x04\x03\x02\x01\x0D\x0C\x0B\x0A", 11);
    for (bool on : c.items) payload += static_cast<char>(on ? 1 : 0);
    payload += Le32(c.game) + Le32(static_cast<int>(c.friends.size()));
    for (const auto& f : c.friends) payload += Le32(f.first) + Le32(f.second);
    // 11 + 4 + 4 + 4 = 23 bytes without friends; three friends add 24 and make 47. This guards the
    // expected bytes themselves before they are compared.
    ASSERT_EQ(payload.size(), 23u + 8u * c.friends.size());
    // The third byte is the request number, 11. The first two are filled in below with the payload
    // size, low byte first and without these 4 bytes: 23 gives 17 00, 47 gives 2F 00.
    const std::string header = Bytes("\0\0\x0B\0", 4);
    std::string expected = header + payload;
    expected[0] = static_cast<char>(payload.size() & 0xFF);
    expected[1] = static_cast<char>(payload.size() >> 8);
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Frame, expected);
}

// The first friend's eight bytes all differ, so a wrong byte order or swapped indexes would show.
// The last one covers a negative value and one that needs a second byte (300 is 2C 01).
INSTANTIATE_TEST_SUITE_P(
    Cases, Game_Start_Send,
    ::testing::Values(Send_Case{"NoFriendsNoItems", {false, false, false, false}, 0, {}},
                      Send_Case{"ItemsAndFriendsInListOrder",
                                {true, false, true, true},
                                6,
                                {{0x01020304, 0x0A0B0C0D}, {7, 8}, {-1, 300}}}),
    [](const ::testing::TestParamInfo<Send_Case>& i) { return std::string(i.param.name); });

// ---- Reply 11 ----------------------------------------------------------------

struct Reply_Case {
    const char* name;
    std::string reply;
    bool tip;                 // the tip screen opens
    // Compared with every popup index in turn, so -1 matches none and demands that all are closed.
    int popup;                // shortage popup open, -1 none
    int money, choco;         // record after the reply
    const char* nickname;     // target nickname after the reply
    unsigned char regen;
    float choco_left;
};

class Game_Start_Reply : public Ready, public ::testing::WithParamInterface<Reply_Case> {};

TEST_P(Game_Start_Reply, StoresAndShowsTheOutcome) {
    const Reply_Case& c = GetParam();
    Serve();
    Answer(11, c.reply);
    // The replied choco is measured against this ceiling: 4 of 5 starts the refill with the 95
    // seconds of the reply, while 5 of 5 leaves both the flag and the time at 0.
    g_Info.m_Choco_Max = 5;
    g_Info.m_fChoco_Left = 0.f;
    g_Info.m_bChoco_Regen = 0;
    std::strcpy(g_Info.m_Target_Nickname, "old");
    // A reply with target 42 finds this entry and copies "rival" over "old"; target 43 finds no
    // entry, so "old" stays.
    g_Info.m_Friend_List.Add(Friend(42, 1, -1, "rival"));
    // Cleared so that the 100 expected below can only come from this start.
    g_Tip_Type = 0;
    Open();
    m_pReady->Callback_Start(nullptr);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();

    EXPECT_EQ(Running<Scene_Tip>() != nullptr, c.tip);
    if (c.tip) {
        EXPECT_EQ(g_Tip_Type, 100);
        EXPECT_EQ(g_Info.m_Target_Score, 9000);
        EXPECT_EQ(g_Info.m_Target_Rank, 2);
        EXPECT_EQ(g_Info.m_Event_Type, 3);
    } else {
        ASSERT_NE(Running<Scene_Ready>(), nullptr);
        for (int p = 0; p < Scene_Ready::POP_COUNT; ++p) EXPECT_EQ(Popup_Open(p), p == c.popup) << p;
        // The lock stays on under a shortage popup, while the outcome is back at 0 because it has
        // been shown.
        EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
        EXPECT_EQ(m_pReady->m_Net_Result.load(), 0);
    }
    // A refusal carries no balances, so those cases expect the starting 1000 and 5 unchanged.
    EXPECT_EQ(g_Info.Get_Money(), c.money);
    EXPECT_EQ(g_Info.Get_Choco(), c.choco);
    EXPECT_STREQ(g_Info.m_Target_Nickname, c.nickname);
    EXPECT_EQ(g_Info.m_bChoco_Regen, c.regen);
    EXPECT_EQ(g_Info.m_fChoco_Left, c.choco_left);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Game_Start_Reply,
    ::testing::Values(
        Reply_Case{"TargetInListChocoBelowCeiling", Reply_11(0, 700, 4, 95, 42, 9000, 2, 3), true, -1, 700, 4, "rival",
                   1, 95.f},
        Reply_Case{"TargetNotInListKeepsNickname", Reply_11(0, 700, 4, 95, 43, 9000, 2, 3), true, -1, 700, 4, "old", 1,
                   95.f},
        Reply_Case{"ChocoAtCeilingStartsNoRefill", Reply_11(0, 700, 5, 95, 42, 9000, 2, 3), true, -1, 700, 5, "rival",
                   0, 0.f},
        Reply_Case{"Result1IsChocoShortage", Reply_11(1), false, Scene_Ready::POP_CHOCO, 1000, 5, "old", 0, 0.f},
        Reply_Case{"OtherRefusalIsMoneyShortage", Reply_11(7), false, Scene_Ready::POP_MONEY, 1000, 5, "old", 0, 0.f}),
    [](const ::testing::TestParamInfo<Reply_Case>& i) { return std::string(i.param.name); });

// ---- Failures ----------------------------------------------------------------

struct Fail_Case {
    const char* name;
    int result;  // -1: the server refuses the connection
    // The kind tells the causes apart: 0 for no connection, 1 for result 255, 2 for 240 and 3 for
    // 250. These results must not fall under the other refusals, which open the money popup.
    int kind;
};

class Game_Start_Fail : public Ready, public ::testing::WithParamInterface<Fail_Case> {};

TEST_P(Game_Start_Fail, OpensTheAlarmBoxAndKeepsInputTaken) {
    const Fail_Case& c = GetParam();
    if (c.result < 0) {
        // Points the client at a port that refuses, in place of Serve, so the connection itself
        // fails and no reply is involved.
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = m_Peer.Refusing_Port();
        Set_GAME_SERVER_INFO(&s, 1);
    } else {
        Serve();
        Answer(11, Reply_11(c.result));
    }
    Open();
    m_pReady->Callback_Start(nullptr);
    // No wait for a request here, since in the refused case none ever reaches the peer.
    Settle();
    EXPECT_TRUE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 11);
    // Input stays locked because the player still has to answer the box; the next two tests give
    // the two answers.
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    EXPECT_NE(Running<Scene_Ready>(), nullptr);
    EXPECT_EQ(g_Info.Get_Money(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, Game_Start_Fail,
                         ::testing::Values(Fail_Case{"Refused", -1, 0}, Fail_Case{"OldVersion", 255, 1},
                                           Fail_Case{"InfoError", 250, 3}, Fail_Case{"LoginExpired", 240, 2}),
                         [](const ::testing::TestParamInfo<Fail_Case>& i) { return std::string(i.param.name); });

TEST_F(Ready, RetryAfterAFailedStartSendsAgainAndOpensTheTip) {
    Serve();
    std::atomic<int> calls{0};  // counted on the peer's threads
    m_Peer.On(11, [&calls](const peers::Peer_Request&) {
        // The first request fails with 250 and every later one succeeds, so the tip can only come
        // from the retry.
        return peers::Peer_Reply::Answer(++calls == 1 ? Reply_11(250) : Reply_11(0, 10, 4));
    });
    Open();
    m_pReady->Callback_Start(nullptr);
    Settle();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    // The box is hidden by hand because its answer is passed straight to the screen, without a
    // tap.
    gp_Util_Alarm_Box->setVisible(false);
    g_Info.Set_Game_Item(1, true);  // a retry sends the flags as they are now
    m_pReady->Result_Alarm_Box(11, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // 4 header bytes and 11 fixed payload bytes put item 0 at index 15 and item 1 at 16. The flag
    // is 0 in the first frame and 1 in the second.
    EXPECT_EQ(reqs[0].m_Frame[4 + 11 + 1], 0);
    EXPECT_EQ(reqs[1].m_Frame[4 + 11 + 1], 1);
    EXPECT_NE(Running<Scene_Tip>(), nullptr);
    EXPECT_EQ(g_Info.Get_Money(), 10);
}

TEST_F(Ready, GiveUpResetsTheRecordAndRestartsAtTheLogo) {
    Serve();
    Answer(11, Reply_11(240));
    Open();
    m_pReady->Callback_Start(nullptr);
    Settle();
    gp_Util_Alarm_Box->setVisible(false);
    m_pReady->Result_Alarm_Box(11, Util_Alarm_Box::ACTION_GIVE_UP);
    // The logo is only looked for after these frames have run, as the change of scene is not
    // checked right after the call.
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    // The record started at 1000, so 0 shows that it was reset.
    EXPECT_EQ(g_Info.Get_Money(), 0);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Ready, AnOutcomeNotYetShownSendsNothing) {
    Serve();
    Answer(11, Reply_11(0, 10, 4));
    Open();
    // Stands for a reply that has arrived but that no frame has shown yet. A start must then
    // return 0 without even connecting, or a second outcome could overwrite the first.
    m_pReady->m_Net_Result.store(Scene_Ready::NET_MONEY_SHORT);
    EXPECT_EQ(m_pReady->NET_GAME_START(), 0);
    EXPECT_EQ(m_Peer.Accepted(), 0);
    EXPECT_EQ(g_Info.Get_Money(), 1000);
}

// ---- Request 15 --------------------------------------------------------------

std::string Reply_15(int result, int money = 0, int star = 0, int state = 0, int k0 = -1, int k1 = -1) {
    Peer_Frame f(15);
    // Unlike reply 11, the result is the very first value; the balances and kinds again follow
    // only on 0.
    f.u8(result);
    if (result == 0) f.i32(money).i32(star).i32(state).i32(k0).i32(k1);
    return f.Bytes();
}

TEST_F(Ready, BoxBuySendsItsKind) {
    Serve();
    Answer(15, Reply_15(0, 100, 5, 0, 1, -1));
    Open();
    for (int kind : {0, 1}) {
        m_pReady->Start_Box_Buy(kind);
        // The peer counts requests over the whole test, so kind 0 waits for one and kind 1 for
        // two. Settling in between keeps the two purchases in order.
        ASSERT_TRUE(m_Peer.Wait_For_Requests(kind + 1, 5.0));
        Settle();
    }
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // Size 11 (7 fixed bytes and the 4 of the kind), request number 15, then the fixed bytes.
    const std::string head = Bytes("\x0B\x00\x0F\x00\x88\x08\x5A\x04\x03\x02\x01", 11);
    EXPECT_EQ(reqs[0].m_Frame, head + Le32(0));
    EXPECT_EQ(reqs[1].m_Frame, head + Le32(1));
}

struct Box_Case {
    const char* name;
    std::string reply;
    int popup;  // -1 none
    int money, star, state, kind0, kind1;
    bool held;  // item 3 set
};

class Box_Buy_Reply : public Ready, public ::testing::WithParamInterface<Box_Case> {};

TEST_P(Box_Buy_Reply, StoresBalancesAndKindsOrOpensAShortage) {
    const Box_Case& c = GetParam();
    Serve();
    Answer(15, c.reply);
    g_Info.m_Game_Item_Price[0] = 100;
    g_Info.m_Game_Item_Price[1] = 200;
    g_Info.m_Game_Item_Price[2] = 300;
    // Items 0 and 2 are chosen, at 100 and 300. The bought case replies 5000 and expects 5000 -
    // 100 - 300 = 4600; item 1 is not chosen, so its 200 is not taken off.
    g_Info.Set_Game_Item(0, true);
    g_Info.Set_Game_Item(2, true);
    g_Info.Set_Star(7);
    Open();
    m_pReady->Start_Box_Buy(0);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(g_Info.Get_Money(), c.money);
    EXPECT_EQ(g_Info.Get_Star(), c.star);
    EXPECT_EQ(g_Info.m_Random_Box_State, c.state);
    EXPECT_EQ(g_Info.Get_Item_Kind_0(), c.kind0);
    EXPECT_EQ(g_Info.Get_Item_Kind_1(), c.kind1);
    // A purchase sets item 3, which none of the lines above did; a refusal leaves it unset.
    EXPECT_EQ(g_Info.Get_Game_Item(3), c.held);
    for (int p = 0; p < Scene_Ready::POP_COUNT; ++p) EXPECT_EQ(Popup_Open(p), p == c.popup) << p;
    // Input comes back unless a shortage popup holds it.
    EXPECT_EQ(m_pReady->m_bInput_Lock, c.popup >= 0 ? 1 : 0);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

// Results 1 and 2 each have their own popup. Result 9 opens none and unlocks input, where an
// unknown refusal of request 11 opens the money popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, Box_Buy_Reply,
    ::testing::Values(
        Box_Case{"BoughtKeepsTheLocalItemDebit", Reply_15(0, 5000, 3, 1, 2, 4), -1, 4600, 3, 1, 2, 4, true},
        Box_Case{"MoneyShortage", Reply_15(1), Scene_Ready::POP_MONEY, 1000, 7, 0, -1, -1, false},
        Box_Case{"JewelShortage", Reply_15(2), Scene_Ready::POP_JEWEL, 1000, 7, 0, -1, -1, false},
        Box_Case{"OtherRefusalGivesInputBack", Reply_15(9), -1, 1000, 7, 0, -1, -1, false}),
    [](const ::testing::TestParamInfo<Box_Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ready_test
