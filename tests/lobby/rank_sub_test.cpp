// The per-game friend ranking: request 21's exact bytes, the rows its reply
// gives (only on result 0), each failure and the alarm answers, and the way
// back to the pre-game screen.
#include "side_screen_fixture.h"

#include "Game_Info_Rank.h"
#include "Scene_Logo.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Ready.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "peers/Sample_Lobby_Pages.h"

namespace side_test {
namespace {

using peers::Peer_Frame;

using game_test_fixture::Le32;

// Opens the per-game friend ranking on a loopback server and checks the request it sends, the rows
// it builds and the ways out of it. The fixture selects game 5 and holds the screen that Open
// creates; a test fills the friend list and scripts the server first, then opens the screen and
// calls Settle before reading rows, alarm or input. Input is closed while the request runs and
// opens again when no alarm comes up. An alarm answer is passed straight to the screen, which
// repeats request 21 or leaves for the logo.
class Rank_Sub : public Side {
protected:
    void SetUp() override {
        Side::SetUp();
        // The game id is a global that outlives the test, so the value found here is kept and
        // TearDown puts it back.
        m_Old_Game = g_MG_Rank_Sub_ID;
        g_MG_Rank_Sub_ID = 5;
    }
    void TearDown() override {
        Side::TearDown();
        g_MG_Rank_Sub_ID = m_Old_Game;
    }
    // The request is built from the game id and the friend list once the screen opens, so set both
    // and start the server before calling this.
    Scene_Rank_Sub* Open() {
        m_pScreen = Scene_Rank_Sub::create();
        m_Kit.runInScene(m_pScreen);
        return m_pScreen;
    }
    void Settle() {
        // The scene is compared first, so a screen that has been replaced isn't asked whether its
        // request runs.
        Side::Settle([this] { return Running<Scene_Rank_Sub>() == m_pScreen && m_pScreen->Request_Running(); });
    }
    bool Input_Open() const { return m_pScreen->isTouchEnabled() && m_pScreen->isKeypadEnabled(); }
    void Friends(const std::vector<std::pair<int, int>>& list) {  // play index, group
        // Each entry gets a score of 1 of its own, which RowsOnlyAfterSuccess expects to find
        // unchanged after the reply.
        for (const auto& f : list) g_Info.m_Friend_List.Add(Entry(f.first, 1, "f", -1, 0, f.second));
    }

    Scene_Rank_Sub* m_pScreen = nullptr;
    int m_Old_Game = 0;
};

TEST_F(Rank_Sub, SendsTheGameAndTheFriendsInListOrder) {
    Friends({{2001, 7}, {ME, MY_GROUP}, {2002, -1}});
    Serve();
    peers::Sample_Lobby_Pages().Install(m_Peer);
    Open();
    EXPECT_FALSE(Input_Open());
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();

    // The first two bytes are 2184 with the low byte first. The friend count of 3 includes the
    // player, who is sent at the same place as in the list.
    std::string payload = std::string("\x88\x08\x5A", 3) + Le32(2) + Le32(ME) + Le32(5) + Le32(MY_GROUP) + Le32(3);
    payload += Le32(2001) + Le32(7) + Le32(ME) + Le32(MY_GROUP) + Le32(2002) + Le32(-1);
    // The length of 4 is needed: without it the string would end at the first zero byte. Byte 2 is
    // the packet type, 0x15 = 21.
    std::string frame = std::string("\0\0\x15\0", 4) + payload;
    // The payload is 23 bytes plus 3 friends of 8, so 47. One byte is enough up to 255; the byte
    // after it stays 0.
    frame[0] = static_cast<char>(payload.size());
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Frame, frame);
}

TEST_F(Rank_Sub, RowsShowTheGameScoresSortedWithThePlayersRowInView) {
    // Ten friends with the player seventh.
    Friends({{2001, 1}, {2002, 1}, {2003, 1}, {2004, 1}, {ME, MY_GROUP}, {3001, 1}, {3002, 1}, {3003, 1}, {3004, 1},
             {3005, 1}});
    peers::Sample_Lobby_Pages pages;
    pages.m_Game_Scores.push_back({3001, 90000, 1, 1});
    pages.m_Game_Scores.push_back({3002, 80000, 1, 1});
    pages.m_Game_Scores.push_back({3003, 70000, 1, 1});
    pages.m_Game_Scores.push_back({ME, 15000, -1, 0});
    pages.m_Unknown_Score = 5;
    Serve();
    pages.Install(m_Peer);
    Open();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();

    const Rank_List& list = m_pScreen->List();
    ASSERT_EQ(list.Row_Count(), 10);
    // The player's 15000 falls between 15230 and 9800, so index 6, the seventh place. 3004 and
    // 3005 have no score in the sample, tie at 5 and stay in list order.
    const int order[10] = {3001, 3002, 3003, 2004, 2001, 2003, ME, 2002, 3004, 3005};
    const int scores[10] = {90000, 80000, 70000, 41000, 22100, 15230, 15000, 9800, 5, 5};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list.Row(i).m_Play_Index, order[i]) << i;
        EXPECT_EQ(list.Row(i).m_Score, scores[i]) << i;
    }
    EXPECT_EQ(list.Row(3).m_CHAR_ID, 5);
    EXPECT_EQ(list.Row(3).m_CHAR_Lv, 3);
    EXPECT_EQ(list.Row(8).m_CHAR_ID, -1);
    EXPECT_EQ(list.Own_Row(), 6);
    EXPECT_FLOAT_EQ(list.Row(0).m_pBG->getPositionY(), 0.7f * H() + 160.f);  // starts at index 2
    EXPECT_TRUE(Input_Open());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    ASSERT_NE(m_pScreen->Game_Title(), nullptr);
    EXPECT_EQ(m_pScreen->Game_Title()->getTextureRect().origin.y, g_Info.m_pMG_INFO[5].m_Title_Y);
}

TEST_F(Rank_Sub, PlaceOneHundredOnShowsAPlainNumber) {
    for (int k = 0; k < 101; ++k) g_Info.m_Friend_List.Add(Entry(k == 0 ? ME : 4000 + k, 0, "f"));
    Serve();
    peers::Sample_Lobby_Pages pages;
    pages.m_Unknown_Score = 10;
    pages.m_Game_Scores = {{ME, 11, -1, 0}};
    pages.Install(m_Peer);
    Open();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    const Rank_List& list = m_pScreen->List();
    ASSERT_EQ(list.Row_Count(), 101);
    // Index 98 is place 99 and still has m_Rank_Num's label. Index 99 is place 100, where
    // m_pRank_Label holds the number as text; at index 100 m_Rank_Num has no label.
    EXPECT_EQ(list.Row(98).m_pRank_Label, nullptr);
    EXPECT_NE(list.Row(98).m_Rank_Num.m_pRank_Label, nullptr);
    ASSERT_NE(list.Row(99).m_pRank_Label, nullptr);
    EXPECT_STREQ(static_cast<engine::Label*>(list.Row(99).m_pRank_Label)->getString(), "100");
    EXPECT_EQ(list.Row(100).m_Rank_Num.m_pRank_Label, nullptr);
}

struct Reply_Case {
    const char* name;
    std::string reply;  // -: the server refuses the connection
    int kind;           // alarm kind, -1 none
    int rows;           // rows built
};

class Rank_Sub_Reply : public Rank_Sub, public ::testing::WithParamInterface<Reply_Case> {};

TEST_P(Rank_Sub_Reply, RowsOnlyAfterSuccess) {
    const Reply_Case& c = GetParam();
    Friends({{ME, MY_GROUP}, {2001, 1}});
    if (c.reply == "-") {
        Refuse();
    } else {
        Serve();
        Answer(21, c.reply);
    }
    Open();
    Settle();
    // Row_Count includes rows without a friend: two friends give 5 here, while a list of ten gives
    // 10. After a failure or a refusal there are 0.
    EXPECT_EQ(m_pScreen->List().Row_Count(), c.rows);
    EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), c.kind >= 0);
    if (c.kind >= 0) {
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 21);
    }
    // A refusal, result 3, builds nothing but raises no alarm either, so input opens; under an
    // alarm it stays closed.
    EXPECT_EQ(Input_Open(), c.kind < 0);
    // The record's friends keep their own scores.
    EXPECT_EQ(g_Info.m_Friend_List.Find_INFO(2001)->m_Score, 1);
}

// Kind 3 stands for result 250 and also for a reply that ends too soon, before the result byte or
// inside a friend. The case names become test names, where gtest allows no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rank_Sub_Reply,
    ::testing::Values(
        Reply_Case{"Success", Peer_Frame(21).i32(1).i32(2).u8(0).i32(40).i32(-1).u16(0).i32(50).i32(3).u16(1).Bytes(),
                   -1, 5},
        Reply_Case{"RefusalCarriesNoRows", Peer_Frame(21).i32(1).i32(2).u8(3).Bytes(), -1, 0},
        Reply_Case{"RefusalWithBytesAfterIt", Peer_Frame(21).i32(1).i32(2).u8(3).i32(40).i32(-1).u16(0).Bytes(), -1, 0},
        Reply_Case{"OldVersion", Peer_Frame(21).i32(1).i32(2).u8(255).Bytes(), 1, 0},
        Reply_Case{"InformationError", Peer_Frame(21).i32(1).i32(2).u8(250).Bytes(), 3, 0},
        Reply_Case{"LoginExpired", Peer_Frame(21).i32(1).i32(2).u8(240).Bytes(), 2, 0},
        Reply_Case{"CutInTheSecondFriend", Peer_Frame(21).i32(1).i32(2).u8(0).i32(40).i32(-1).u16(0).i32(50).Bytes(), 3,
                   0},
        Reply_Case{"NoResultByte", Peer_Frame(21).i32(1).i32(2).Bytes(), 3, 0},
        Reply_Case{"Refused", "-", 0, 0}),
    [](const ::testing::TestParamInfo<Reply_Case>& i) { return std::string(i.param.name); });

TEST_F(Rank_Sub, RetrySendsTheSameRequestAgain) {
    Friends({{ME, MY_GROUP}, {2001, 1}});
    Serve();
    std::atomic<int> calls{0};
    m_Peer.On(21, [&calls](const peers::Peer_Request& r) {
        if (++calls == 1) return peers::Peer_Reply::Answer(Peer_Frame(21).i32(0).i32(0).u8(250).Bytes());
        return peers::Peer_Reply::Answer(peers::Sample_Lobby_Pages().Rank_Sub_Reply(r));
    });
    Open();
    Settle();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    gp_Util_Alarm_Box->setVisible(false);
    m_pScreen->Result_Alarm_Box(21, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].m_Frame, reqs[1].m_Frame);
    EXPECT_EQ(m_pScreen->List().Filled_Rows(), 2);
    EXPECT_TRUE(Input_Open());
    // Another packet type's retry starts nothing here.
    m_pScreen->Result_Alarm_Box(19, Util_Alarm_Box::ACTION_RETRY);
    m_Kit.frames(3);
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
}

TEST_F(Rank_Sub, GiveUpRestartsAtTheLogo) {
    Serve();
    Answer(21, Peer_Frame(21).i32(0).i32(0).u8(240).Bytes());
    Open();
    Settle();
    gp_Util_Alarm_Box->setVisible(false);
    m_pScreen->Result_Alarm_Box(21, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

struct Leave_Case {
    const char* name;
    bool back_key;
};

class Rank_Sub_Leave : public Rank_Sub, public ::testing::WithParamInterface<Leave_Case> {};

TEST_P(Rank_Sub_Leave, AlwaysToThePreGameScreen) {
    Friends({{ME, MY_GROUP}});
    Serve();
    peers::Sample_Lobby_Pages().Install(m_Peer);
    Open();
    Settle();
    ASSERT_TRUE(Input_Open());
    if (GetParam().back_key) {
        m_Kit.backKey();
    } else {
        m_Kit.tapAtGL(m_pScreen->Close_Sprite()->getPosition());
    }
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Ready>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
    // The alarm box is a global that outlives the screen, so it must not still hang under it. The
    // old pointer is compared here, not followed.
    EXPECT_NE(gp_Util_Alarm_Box->getParent(), m_pScreen);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rank_Sub_Leave, ::testing::Values(Leave_Case{"CloseSprite", false}, Leave_Case{"BackKey", true}),
                         [](const ::testing::TestParamInfo<Leave_Case>& i) { return std::string(i.param.name); });

TEST_F(Rank_Sub, AGameIdThatNamesNoGameShowsNoTitle) {
    g_MG_Rank_Sub_ID = 20;
    Friends({{ME, MY_GROUP}});
    Serve();
    peers::Sample_Lobby_Pages().Install(m_Peer);
    Open();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_pScreen->Game_Title(), nullptr);
    // 4 header bytes, then 3 + 4 + 4 bytes of payload come before the game id. The id is sent
    // unchanged even though it has no title.
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame.substr(4 + 11, 4), Le32(20));
    EXPECT_EQ(m_pScreen->List().Filled_Rows(), 1);
}

}  // namespace
}  // namespace side_test
