// The lobby's ranking requests against the loopback servers: each outcome of
// request 19 and of the two web requests, and what the alarm box's answers do.
#include "Scene_Logo.h"
#include "engine/DigitLabel.h"
#include "engine/Log.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

// Opens the lobby against scripted loopback servers and checks whether each reply to request 19 or
// to a web request ends in rows or in an alarm box. The tests mostly fill the friend record, start
// the servers with Serve, replace a reply, fault or port, then open the lobby and run frames until
// it settles. The script must be in place before the lobby opens, because opening sends the
// requests. Answering the alarm either repeats the failed request or gives up and returns to the
// logo.
TEST_F(Lobby, RankListOutcomes) {
    const struct {
        const char* name;
        Peer_Reply reply;
        int kind;  // -1: the rows are built
        float dt;
    } cases[] = {
        {"result 0", Peer_Reply(), -1, engine::TestKit::kFrame},
        {"result 1 carries data too", Peer_Reply(), -1, engine::TestKit::kFrame},
        {"result 255 is the old version", Peer_Reply::Answer(Peer_Frame(19).i32(0).i32(0).u8(255).Bytes()), 1, engine::TestKit::kFrame},
        {"result 250", Peer_Reply::Answer(Peer_Frame(19).i32(0).i32(0).u8(250).Bytes()), 3, engine::TestKit::kFrame},
        {"result 240", Peer_Reply::Answer(Peer_Frame(19).i32(0).i32(0).u8(240).Bytes()), 2, engine::TestKit::kFrame},
        {"truncated", Peer_Reply::Answer(Peer_Frame(19).i32(0).i32(0).u8(0).u16(3).i32(5).Bytes()), 3, engine::TestKit::kFrame},
        {"other packet type", Peer_Reply::Answer(Peer_Frame(13).i32(0).i32(0).u8(0).Bytes()).Then_Hold(), 3, engine::TestKit::kFrame},
        {"closed early", Peer_Reply::Close(Peer_Frame(19).i32(0).i32(0).u8(0).i32(7).Bytes().substr(0, 9)), 4, engine::TestKit::kFrame},
        {"silent", Peer_Reply::Silent(), 4, 0.5f},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Kept_Friends();
        // 77 is a mark: a reply that succeeds overwrites it with 0, while after a failed one it
        // must still be 77.
        g_Info.m_Rank[3] = 77;
        // Picks the second case by its index, so a row put in front of it in the table would move
        // result 1 to the wrong case.
        m_Sample.m_Result[19] = i == 1 ? 1 : 0;
        Serve();
        if (c.kind >= 0) {
            const Peer_Reply reply = c.reply;
            m_Peer.On(19, [reply](const Peer_Request&) { return reply; });
        }
        Open();
        if (c.kind < 0) {
            ASSERT_TRUE(Until([this] { return Rows_Built(); }));
            EXPECT_EQ(g_Info.m_Rank[3], 0);
        } else {
            ASSERT_TRUE(Alarm_Open(c.dt));
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 19);
            // Nothing of a failed reply is kept; the lobby stays closed under the spinner.
            EXPECT_EQ(g_Info.m_Rank[3], 77);
            EXPECT_FALSE(Rows_Built());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            EXPECT_TRUE(Spinning());
        }
        Next_Case();
    }
}

TEST_F(Lobby, ReconnectAfterAFailedRankListSendsOnlyItAgain) {
    Kept_Friends();
    Serve();
    // The refusing port is set after Serve and before Open, so the lobby's first attempt fails to
    // connect, which is alarm kind 0.
    game_test_fixture::Use_Port(m_Peer.Refusing_Port());
    Open();
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 0);
    ASSERT_NE(gp_Util_Alarm_Box->Get_Reconnect(), nullptr);
    game_test_fixture::Use_Port(m_Peer.Listen());
    Press(gp_Util_Alarm_Box->Get_Reconnect());
    ASSERT_TRUE(Until([this] { return Rows_Built(); }));
    // One, not two: the refused attempt never reached the server, so just the repeat is counted.
    // The empty web list below shows that the kept friends were used without fetching them again.
    EXPECT_EQ(Requests(19), 1);
    EXPECT_TRUE(Web("rankAction_rank.action").empty());
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 3);
}

TEST_F(Lobby, GivingUpResetsTheRecordAndRestartsAtTheLogo) {
    Kept_Friends();
    Serve();
    m_Peer.On(19, [](const Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(19).i32(0).i32(0).u8(250).Bytes()); });
    Open();
    ASSERT_TRUE(Alarm_Open());
    m_pLobby->Result_Alarm_Box(19, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    // std::mutex is not recursive, so nothing that takes the table lock itself may be called in
    // the rest of this scope; the frame has to run before it.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 0);
}

TEST_F(Lobby, MoreFriendsThanARequestHoldsSendTheOwnEntryAndKeepEveryRow) {
    // The kept list of a second entry: 1,098 friends and the player at place
    // 1,050; every entry still holds what the last reply said (score 7, the
    // player's 0). A frame holds 1,021 friends.
    const int kFriends = 1099, kOwn_Place = 1049, kRoom = 1021;
    Friends(kFriends - 1, 500, [](int i) { return 1000 + i; });
    g_Info.m_Request_RankFriends = 2;
    std::vector<int> order;
    {
        // The inner block drops the table lock before Serve and Open_Ready, during which the lobby
        // works on these lists.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        for (int place = 0, k = 0; place < kFriends; ++place) {
            // k counts friends only, so the player's place uses up no number: places 0 to 1048 get
            // 3000 to 4048, place 1049 is the player, and places 1050 to 1098 get 4049 to 4097.
            const int play = place == kOwn_Place ? kMe : 3000 + k++;
            order.push_back(play);
            for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List}) {
                auto* e = new Net_Info_Rank();
                e->m_Play_Index = play;
                e->m_Group_Index = kGroup;
                e->m_Score = play == kMe ? 0 : 7;
                std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "N%d", play);
                list->Add(e);
            }
        }
    }
    std::mutex mutex;
    std::vector<std::string> warnings;
    engine::setLogWatcher(
        [&](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            warnings.push_back(line);
        },
        engine::LogLevel::Warn);
    Serve();
    Open_Ready();
    // The watcher holds references to the mutex and the list, so it is removed before they go out
    // of scope and before warnings is read without the lock.
    engine::setLogWatcher(nullptr);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);

    // The first 1,020 of the list, then the player.
    ASSERT_EQ(Requests(19), 1);
    std::string frame;
    for (const Peer_Request& r : m_Peer.Requests())
        if (r.m_Type == 19) frame = r.m_Frame;
    // 23 bytes come before the friends and each friend takes 8, so 1,021 of them make 8,191 bytes;
    // one more would make 8,199.
    ASSERT_EQ(frame.size(), 23u + 8u * kRoom);
    int count = 0;
    std::memcpy(&count, frame.data() + 19, 4);
    EXPECT_EQ(count, kRoom);
    for (int i = 0; i < kRoom; ++i) {
        int play = 0;
        std::memcpy(&play, frame.data() + 23 + 8 * i, 4);
        // Slots 0 to 1,019 follow the list; slot 1,020 carries the player, who stands at place
        // 1,049 and would otherwise be cut off.
        ASSERT_EQ(play, i < kRoom - 1 ? order[static_cast<size_t>(i)] : kMe) << i;
    }
    bool logged = false;
    // Places 1,020 to 1,098 are 79 entries; the player among them is sent after all, which leaves
    // 78.
    for (const std::string& line : warnings)
        logged = logged || line.find("1099 friends, 1021 fit in a request: 78 left out") != std::string::npos;
    EXPECT_TRUE(logged);

    // A row per friend and the banner row: the player's with its score, those
    // left out with what they held, the others with the reply's.
    const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
    ASSERT_EQ(rows.Count(), kFriends + 1);
    for (int place = 0; place < kFriends; ++place) {
        const int play = order[static_cast<size_t>(place)];
        const int r = rows.Find(play);
        ASSERT_GE(r, 0) << play;
        // Below place 1,020 the play index is 3000 + place, so place 5 wants 1005 and place 1,019
        // wants 2019. Place 1,020 was not sent and keeps its 7.
        const int want = play == kMe ? 500 : place < kRoom - 1 ? 1000 + (play - 3000) : 7;
        EXPECT_EQ(rows.Row(r).m_Score, want) << play;
    }
    const Game_Info_Rank& own = rows.Row(rows.Find(kMe));
    ASSERT_NE(own.m_pScore_Label, nullptr);
    EXPECT_STREQ(static_cast<const engine::DigitLabel*>(own.m_pScore_Label)->getString(), "500");
}

TEST_F(Lobby, RankListNotSentWhileTheRowsWaitToBeBuilt) {
    Kept_Friends();
    Serve();
    Open_Ready();
    m_pLobby->m_Rank_List_Network.store(1);
    // With the flag at 1 the call returns 0 and sends nothing: the count below stays at the one
    // request of the opening.
    EXPECT_EQ(m_pLobby->NET_RANK_LIST(), 0);
    m_pLobby->m_Rank_List_Network.store(0);
    EXPECT_EQ(Requests(19), 1);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

TEST_F(Lobby, WebReplyFaults) {
    const struct {
        const char* name;
        const char* action;
        Http_Peer::Fault fault;
        const char* body;  // a body of our own instead of the sample's (null: the sample's)
        int kind;
        bool retried;  // Reconnect sends the same request again and the chain goes on
    } cases[] = {
        {"friends not found", "rankAction_rank.action", Http_Peer::Fault::Not_Found, nullptr, 0, true},
        {"friends server error", "rankAction_rank.action", Http_Peer::Fault::Server_Error, nullptr, 0, true},
        {"friends cut short", "rankAction_rank.action", Http_Peer::Fault::Short_Body, nullptr, 0, true},
        {"friends not json", "rankAction_rank.action", Http_Peer::Fault::None, "<html>busy</html>", 3, false},
        {"friends without list", "rankAction_rank.action", Http_Peer::Fault::None, "{\"retMap\":{\"rank\":{}}}", 3, false},
        {"friends of the wrong type", "rankAction_rank.action", Http_Peer::Fault::None,
         "{\"retMap\":{\"rank\":{\"list\":[{\"playindex\":\"2002\"}]}}}", 3, false},
        {"names server error", "userAction_getList.action", Http_Peer::Fault::Server_Error, nullptr, 0, true},
        {"names not json", "userAction_getList.action", Http_Peer::Fault::None, "{", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve();
        const std::string path = std::string(Http_Peer::WEB_ROOT) + "/" + c.action;
        m_Web.Set_Fault(path, c.fault);
        if (c.body) {
            const std::string body = c.body;
            m_Web.On_Web(c.action, [body](const Http_Peer::Request&) { return Http_Peer::Reply::Json(body); });
        }
        const size_t before = Web(c.action).size();
        Open();
        ASSERT_TRUE(Alarm_Open());
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), Scene_Rank::PT_WEB);
        // In the two names cases the friends reply has already come in, and still there are no
        // rows: they wait for both web replies.
        EXPECT_FALSE(Rows_Built());
        if (c.retried) {
            // The fault is lifted before the press, or the repeat would fail in the same way.
            m_Web.Set_Fault(path, Http_Peer::Fault::None);
            Press(gp_Util_Alarm_Box->Get_Reconnect());
            ASSERT_TRUE(Until([this] { return Rows_Built(); }));
            // Two more: the request that failed and its repeat.
            EXPECT_EQ(Web(c.action).size(), before + 2);
        }
        m_Web.Set_Fault(path, Http_Peer::Fault::None);
        Next_Case();
    }
}

}  // namespace
}  // namespace lobby_test
