// The lobby's ranking requests against the loopback servers: each outcome of
// request 19 and of the two web requests, and what the alarm box's answers do.
#include "Scene_Logo.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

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
        g_Info.m_Rank[3] = 77;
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
    game_test_fixture::Use_Port(m_Peer.Refusing_Port());
    Open();
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 0);
    ASSERT_NE(gp_Util_Alarm_Box->Get_Reconnect(), nullptr);
    game_test_fixture::Use_Port(m_Peer.Listen());
    Press(gp_Util_Alarm_Box->Get_Reconnect());
    ASSERT_TRUE(Until([this] { return Rows_Built(); }));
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
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 0);
}

TEST_F(Lobby, MoreFriendsThanARequestHoldsStillOpenTheLobby) {
    // The player and 1,099 friends: the first 1,021 of the list fill the frame.
    Friends(1099, 500, [](int i) { return 100 * (i % 50); });
    Kept_Friends();
    Serve();
    Open_Ready();
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    ASSERT_EQ(Requests(19), 1);
    std::string frame;
    for (const Peer_Request& r : m_Peer.Requests())
        if (r.m_Type == 19) frame = r.m_Frame;
    ASSERT_EQ(frame.size(), 23u + 8u * 1021u);
    int count = 0;
    std::memcpy(&count, frame.data() + 19, 4);
    EXPECT_EQ(count, 1021);
    // A row per friend asked for, and the banner row.
    EXPECT_EQ(m_pLobby->m_Friend_Rows.Count(), 1022);
    EXPECT_GE(m_pLobby->m_Friend_Rows.Find(kMe), 0);
}

TEST_F(Lobby, RankListNotSentWhileTheRowsWaitToBeBuilt) {
    Kept_Friends();
    Serve();
    Open_Ready();
    m_pLobby->m_Rank_List_Network.store(1);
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
        EXPECT_FALSE(Rows_Built());
        if (c.retried) {
            m_Web.Set_Fault(path, Http_Peer::Fault::None);
            Press(gp_Util_Alarm_Box->Get_Reconnect());
            ASSERT_TRUE(Until([this] { return Rows_Built(); }));
            EXPECT_EQ(Web(c.action).size(), before + 2);
        }
        m_Web.Set_Fault(path, Http_Peer::Fault::None);
        Next_Case();
    }
}

}  // namespace
}  // namespace lobby_test
