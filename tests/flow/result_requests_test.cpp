// Game-result (13) and rank-list (19) requests of the result screen against
// the loopback game server: bytes sent, replies stored, failures and retries.
#include <atomic>

#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Scene_Select.h"
#include "engine/Sprite.h"
#include "result_fixture.h"

namespace result_test {
namespace {

// Plays a game result out to a loopback peer and checks both ends of the talk. SetUp opens the
// port first, so a test only fills the friend list and registers a reply for each packet type. The
// requests start with the tap on the left button, so the record and the replies must be in place
// before it. After it, frames run until the selection screen is up or the alarm box shows, and
// then g_Info and the peer's recorded requests are read. One test skips the tap and calls the two
// NET methods itself.
class Result_Requests : public Result {
protected:
    void SetUp() override {
        Result::SetUp();
        Serve();
    }
    // The player and two friends, in ranking order.
    void Three() {
        // The new ranking score of 1099 stays below the 3000 above the player and no experience
        // table is filled, so no popup stands between the left button and the requests.
        Friends({{50, 1, 3000, "top"}, {kMe, 7, 900, "me"}, {51, 2, 100, "low"}});
        g_Info.m_My_Friend_Index = 1;
    }
    // Makes a new screen on each call, so every case of a loop starts with fresh request state.
    void Press_Left() {
        Open();
        Press(Left_Button());
    }
    bool Left_For_Select() { return Until([] { return Running<Scene_Select>(); }); }
};

TEST_F(Result_Requests, BytesOfBothRequests) {
    Three();
    Answer_Both();
    Press_Left();
    ASSERT_TRUE(Left_For_Select());
    const auto reqs = m_Peer.Requests();
    // Must stop the test on a wrong count, as the lines below index both requests.
    ASSERT_EQ(reqs.size(), 2u);
    // Level 9: total 1099, experience 549, Money 219, new best and ranking 1099.
    const std::string r13 = Peer_Frame(13)
                                .u16(2184).u8(0x5A).i32(kMe).i32(-1).i32(-1).text("me")
                                .i32(549).i32(219).u8(0).i32(2).i32(1099).i32(1099).i32(9).i32(1099)
                                .Bytes();
    // The 549 is the stored experience total, equal to the gain because the record started at 0.
    // The single byte after the 219 is the level-up flag.
    EXPECT_EQ(reqs[0].m_Frame, r13);
    const std::string r19 = Peer_Frame(19)
                                .u16(2184).u8(0x5A).i32(2).i32(kMe).i32(7).i32(3)
                                .i32(50).i32(1).i32(kMe).i32(7).i32(51).i32(2)
                                .Bytes();
    EXPECT_EQ(reqs[1].m_Frame, r19);
    // 47 bytes: header 4, version 2, echo 1, four ints 16, then three index and group pairs of 8
    // each.
    EXPECT_EQ(reqs[1].m_Frame.size(), 4u + 2 + 1 + 4 + 4 + 4 + 4 + 8 * 3);
}

TEST_F(Result_Requests, RepliesAreStoredWithOrWithoutTheWeeklyBlock) {
    for (bool weekly : {false, true}) {
        SCOPED_TRACE(weekly);
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_Rank_List.Reset();
        Three();
        // The weekly block carries no row count, so the length of this list has to match the 4
        // rows given to Reply_19.
        for (int i = 0; i < 4; ++i) g_Info.m_Friend_Rank_List.Add(new Net_Info_Rank());
        Answer(13, Reply_13(1, 31, 41));  // any result but 255, 250, 240 is a success
        // Reply rows hold no player index and are matched by the order sent: 2000 goes to friend
        // 50, 4000 to the player and 50 to friend 51.
        Answer(19, Reply_19({{3, 2000, 12, 4, 9}, {5, 4000, -1, 0, 0}, {7, 50, 20, 1, 2}}, 10, weekly, 4));
        Press_Left();
        ASSERT_TRUE(Left_For_Select());
        EXPECT_EQ(g_Info.Get_Choco(), 31);
        EXPECT_EQ(g_Info.Get_Star(), 41);
        EXPECT_EQ(g_Info.m_Result_Offer, 5);
        EXPECT_EQ(g_Info.m_Random_Sale_Offer, 6);
        EXPECT_EQ(g_Info.m_New_Post_Count, 3);
        EXPECT_EQ(g_Info.m_Action_Point, 8);
        // The ranks come after the optional weekly block, so a block skipped or read wrongly would
        // shift these values.
        for (int g = 0; g < Scene_Result::RANK_COUNT; ++g) EXPECT_EQ(g_Info.m_Rank[g], 10 + g) << g;
        const Net_Info_Rank* top = g_Info.m_Friend_List.Find_INFO(50);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->m_Lv, 3);
        EXPECT_EQ(top->m_Score, 2000);
        EXPECT_EQ(top->m_CHAR_ID, 12);
        EXPECT_EQ(top->m_wCHAR_Lv, 4);
        // Sorted by the new scores: the player (4000) is first now.
        EXPECT_EQ(g_Info.m_My_Friend_Index, 0);
        EXPECT_EQ(g_Info.m_Friend_List.Get_First()->m_Play_Index, kMe);
    }
}

TEST_F(Result_Requests, RankListLongerThanOneRead) {
    // 700 rows of 14 bytes: the reply is beyond 8192 bytes.
    std::vector<Friend> rows{{kMe, 7, 0, "me"}};
    for (int i = 1; i < 700; ++i) rows.push_back({1000 + i, 1, 0, "f"});
    Friends(rows);
    std::vector<Row> reply(rows.size(), Row{2, 0, -1, 0, 0});
    // Only the last row, friend 1699, gets a score. It starts 699 * 14 = 9786 bytes into the rows,
    // so 777 can arrive only if reading goes on past 8192.
    reply.back().score = 777;
    Answer(13, Reply_13(0));
    Answer(19, Reply_19(reply));
    Press_Left();
    ASSERT_TRUE(Left_For_Select());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(g_Info.m_Friend_List.Find_INFO(1699)->m_Score, 777);
}

TEST_F(Result_Requests, RankListResult255KeepsTheRowsAndMovesOn) {
    Three();
    // A marker: the reply ends right after its result byte, so there are no ranks that could
    // replace it.
    g_Info.m_Rank[4] = 6;
    Answer(13, Reply_13(0));
    Answer(19, Reply_19_Head(255).Bytes());
    Press_Left();
    ASSERT_TRUE(Left_For_Select());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(g_Info.m_Friend_List.Find_INFO(50)->m_Score, 3000);
    EXPECT_EQ(g_Info.m_Rank[4], 6);
}

TEST_F(Result_Requests, FailuresOpenTheBoxUnderTheGameResultType) {
    // The kind follows the result byte, whichever reply carries it: 250 gives 3 and 240 gives 2.
    // 255 fails the game result only, so it has no rank-list case here.
    struct Case {
        int r13, r19, kind;
    } cases[] = {{255, 0, 1}, {250, 0, 3}, {240, 0, 2}, {0, 250, 3}, {0, 240, 2}};
    Three();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r13 * 1000 + c.r19);
        // The box is shared between screens; left visible from the last case, it would end the
        // wait in Alarm_Open at once.
        gp_Util_Alarm_Box->setVisible(false);
        Answer(13, Reply_13(c.r13));
        Answer(19, c.r19 ? Reply_19_Head(c.r19).Bytes() : std::string());
        Press_Left();
        ASSERT_TRUE(Alarm_Open());
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        // A failed rank list is also reported as 13, because a retry has to start again from the
        // game result.
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 13);
        EXPECT_EQ(m_pScreen->Get_Net_Done(), 0);
        EXPECT_FALSE(m_pScreen->Get_Menu()->isEnabled());
        EXPECT_TRUE(Running<Scene_Result>());
    }
}

TEST_F(Result_Requests, ConnectionFailureIsKindZero) {
    Three();
    // Replaces the server list from SetUp, so the connection itself fails and no result byte is
    // ever read.
    Use_Servers({m_Peer.Refusing_Port()});
    Press_Left();
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 0);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 13);
}

TEST_F(Result_Requests, MalformedRankListCommitsNothing) {
    Three();
    g_Info.m_Rank[0] = 4;
    Answer(13, Reply_13(0));
    // Rows for two friends only: the ranks run past the payload.
    Answer(19, Reply_19({{3, 2000, 12, 4, 9}, {5, 4000, -1, 0, 0}}));
    Press_Left();
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 3);
    // With no row count in the reply, bytes of the later fields are taken for the third row and
    // the shortage shows only further on. Rows already parsed must therefore be held back until
    // the whole payload has been read.
    EXPECT_EQ(g_Info.m_Friend_List.Find_INFO(50)->m_Score, 3000);
    EXPECT_EQ(g_Info.m_Rank[0], 4);
}

TEST_F(Result_Requests, RankListTimeoutThenRetrySendsBothAndLeaves) {
    Three();
    Answer(13, Reply_13(0));
    std::atomic<int> calls{0};  // counted on the peer's threads
    const std::string good = Reply_19({{1, 1, -1, 0, 0}, {1, 1, -1, 0, 0}, {1, 1, -1, 0, 0}});
    m_Peer.On(19, [&calls, good](const peers::Peer_Request&) {
        return ++calls == 1 ? Peer_Reply::Silent() : Peer_Reply::Answer(good);
    });
    Press_Left();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    // Half-second frames let up to 100 seconds of frame time pass within 200 frames, enough to
    // reach the timeout.
    ASSERT_TRUE(Until([] { return gp_Util_Alarm_Box->isVisible(); }, 200, 0.5f));
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 4);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 13);

    gp_Util_Alarm_Box->setVisible(false);
    m_pScreen->Result_Alarm_Box(13, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(Left_For_Select());
    const auto reqs = m_Peer.Requests();
    // The first game result had succeeded, yet the retry sends it again before the rank list.
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[2].m_Type, 13);
    EXPECT_EQ(reqs[3].m_Type, 19);
    // The spinner step was posted before the screen saw its reply: the next frame runs it.
    m_Kit.frame();
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

TEST_F(Result_Requests, RetryOfAnotherTypeOrGiveUp) {
    Three();
    Answer(13, Reply_13(250));
    Press_Left();
    ASSERT_TRUE(Alarm_Open());
    gp_Util_Alarm_Box->setVisible(false);
    // The screen gave the box type 13, so an answer for 19 must be ignored; the five frames give a
    // wrongly started request time to show up.
    m_pScreen->Result_Alarm_Box(19, Util_Alarm_Box::ACTION_RETRY);
    m_Kit.frames(5);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    m_pScreen->Result_Alarm_Box(13, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frames(2);
    EXPECT_FALSE(Running<Scene_Result>());
    EXPECT_EQ(g_Info.m_Play_Index, 0);  // the record is logged out
}

TEST_F(Result_Requests, NothingIsSentOnceTheRankListIsIn) {
    Three();
    Answer_Both();
    Open();
    // Both requests done on this thread; the screen has not had a frame since.
    ASSERT_EQ(m_pScreen->NET_GAME_RESULT(), 0);
    ASSERT_EQ(m_pScreen->NET_RANK_LIST(), 0);
    ASSERT_EQ(m_pScreen->Get_Net_Done(), 1);
    // 0 is also the return of a request that was sent and answered, so only the unchanged count of
    // 2 shows that nothing went out.
    EXPECT_EQ(m_pScreen->NET_GAME_RESULT(), 0);
    EXPECT_EQ(m_pScreen->NET_RANK_LIST(), 0);
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
}

TEST_F(Result_Requests, NothingIsSentByARequestStartingAfterTheScreenHasLeft) {
    Three();
    Answer_Both();
    Open();
    // Keeps the screen alive after the scene change, since its methods are called again below.
    m_pScreen->retain();
    Press(Left_Button());
    ASSERT_TRUE(Left_For_Select());
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
    // The screen has left and cleared its done flag.
    EXPECT_EQ(m_pScreen->Get_Net_Done(), 0);
    // The done flag is 0 again here, so it cannot be what holds these requests back; having left
    // the screen must be enough.
    EXPECT_EQ(m_pScreen->NET_GAME_RESULT(), 0);
    EXPECT_EQ(m_pScreen->NET_RANK_LIST(), 0);
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
    // Background threads finish while the screen is still held; release comes last.
    game_test_fixture::Settle_Threads(m_Kit);
    m_pScreen->release();
}

}  // namespace
}  // namespace result_test
