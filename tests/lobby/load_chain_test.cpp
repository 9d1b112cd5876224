// The lobby's load chain on each entry: the friends web request every third
// entry, the rank-list request, the names of the second list, the rows.
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

TEST_F(Lobby, FirstEntryRunsFriendsThenRankListThenNamesThenRows) {
    Serve();
    Open();
    // Creation: the countdown restarts at 3, the friends request is out, input closed, spinner on.
    EXPECT_EQ(g_Info.m_Request_RankFriends, 3);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    EXPECT_TRUE(Spinning());
    EXPECT_EQ(Requests(19), 0);

    // Frame by frame: the frame at which each step was first seen; input stays closed until the rows.
    int frame = 0, friends = -1, rankList = -1, names = -1, rows = -1;
    bool openEarly = false;
    ASSERT_TRUE(Until([&] {
        ++frame;
        if (friends < 0 && !Web("rankAction_rank.action").empty()) friends = frame;
        if (rankList < 0 && Requests(19) == 1) rankList = frame;
        if (names < 0 && !Web("userAction_getList.action").empty()) names = frame;
        if (rows < 0 && Rows_Built()) rows = frame;
        if (rows < 0 && m_pLobby->m_bInput_Blocked == 0) openEarly = true;
        return rows >= 0;
    }));
    EXPECT_FALSE(openEarly);
    EXPECT_LE(friends, rankList);
    EXPECT_LE(rankList, names);
    EXPECT_LE(names, rows);
    EXPECT_EQ(Requests(19), 1);
    EXPECT_EQ(Web("rankAction_rank.action").size(), 1u);
    EXPECT_EQ(Web("rankAction_rank.action")[0].params.at("openid"), "dockHive_10000001");
    EXPECT_EQ(Web("userAction_getList.action")[0].params.at("pindex"), "9001,9002");
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // The two friends and the player, who was not in the reply.
        ASSERT_EQ(g_Info.m_Friend_List.m_Count, 3);
        ASSERT_EQ(g_Info.m_Friend_Rank_List.m_Count, 3);
        EXPECT_NE(g_Info.m_Friend_List.Find_INFO(kMe), nullptr);
        EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO(kMe)->m_Nickname, "Tori");
        EXPECT_EQ(g_Info.m_Friend_List.Find_INFO(2003)->m_Group_Index, kGroup);
    }
    EXPECT_EQ(g_Info.m_Grade_Type, 2);
    EXPECT_STREQ(g_Info.m_Grade_Name, "Silver");
    m_Kit.frame();
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    EXPECT_FALSE(Spinning());
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        ASSERT_EQ(g_Info.m_World_List.m_Count, 2);
        EXPECT_STREQ(g_Info.m_World_List.Get_INFO(0)->m_Nickname, "Lark");
        EXPECT_EQ(g_Info.m_World_List.Get_INFO(1)->m_User_Type, 2);
    }
    EXPECT_EQ(g_Info.m_New_Post_Count, 2);
    EXPECT_EQ(g_Info.m_Action_Point, 250);
    EXPECT_EQ(g_Info.m_Rank[14], 2);
    EXPECT_TRUE(m_pLobby->m_pNew_Post->isVisible());
}

TEST_F(Lobby, FriendsRequestGoesOutEveryThirdEntry) {
    m_Sample.m_World.clear();
    Serve();
    const struct {
        int countdown_after;
        size_t friends_requests;
        int rank_lists;
    } entries[] = {{3, 1, 1}, {2, 1, 2}, {1, 1, 3}, {3, 2, 4}};
    for (const auto& e : entries) {
        Open_Ready();
        EXPECT_EQ(g_Info.m_Request_RankFriends, e.countdown_after);
        EXPECT_EQ(Web("rankAction_rank.action").size(), e.friends_requests);
        EXPECT_EQ(Requests(19), e.rank_lists);
        // No world entries: no names asked for.
        EXPECT_TRUE(Web("userAction_getList.action").empty());
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        EXPECT_EQ(g_Info.m_Friend_List.m_Count, 3);
    }
}

TEST_F(Lobby, KeptFriendListIsSentAgainAndUpdatedInPlace) {
    Serve();
    Open_Ready();
    m_Sample.m_Friends[0].m_Score = 99000;
    m_Sample.m_Friends[0].m_Lv = 30;
    Serve();
    Open_Ready();
    const std::vector<Peer_Request> sent = m_Peer.Requests();
    const Peer_Request& second = sent.back();
    ASSERT_EQ(second.m_Type, 19);
    // Friends in the order the first entry's rows sorted them: Mina, Tori, Jun.
    const int want[] = {2002, kMe, 2003};
    for (int i = 0; i < 3; ++i) {
        int play = 0;
        std::memcpy(&play, second.m_Frame.data() + 23 + 8 * i, 4);
        EXPECT_EQ(play, want[i]) << i;
    }
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const Net_Info_Rank* mina = g_Info.m_Friend_List.Find_INFO(2002);
    ASSERT_NE(mina, nullptr);
    EXPECT_EQ(mina->m_Score, 99000);
    EXPECT_EQ(mina->m_Lv, 30);
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 3);
}

}  // namespace
}  // namespace lobby_test
