// The score page: the games it lists, the player's own scores from the record,
// anyone else's through request 109 (exact bytes, each result, a cut reply,
// the alarm answers) and the scrolling of a long list.
#include "side_screen_fixture.h"

#include "Scene_Logo.h"
#include "Scene_MG_Score.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "peers/Sample_Lobby_Pages.h"

namespace side_test {
namespace {

using peers::Peer_Frame;

// Runs Scene_MG_Score in the test kit against a scripted peer and compares rows, input state and
// alarm box with what is expected. A test fills the game list with Games and sets the peer's
// answer before Open, because for another player the page sends its request on opening. Settle
// then waits until the page is idle, and Ids and Shown read the rows back. The page takes its
// player and its games from globals, so the fixture saves and restores the two score page globals
// around a test. The derived classes add the parameters for the list, reply and scroll cases.
class Score_Page : public Side {
protected:
    void SetUp() override {
        Side::SetUp();
        m_Old_Player = g_MG_Score_Player_Index;
        m_Old_Back = g_MG_Score_Back_Scene;
        g_MG_Score_Back_Scene = 0;
    }
    // The saved values go back last, so anything the base class's tear-down does to these globals
    // is overwritten too.
    void TearDown() override {
        Side::TearDown();
        g_MG_Score_Player_Index = m_Old_Player;
        g_MG_Score_Back_Scene = m_Old_Back;
    }
    // Slots past the end of the grid get -1, the mark of an empty slot. The count is the grid's
    // length with its empty slots included, so {3, -1, 2} gives 3. A grid must not be longer than
    // Info::MG_COUNT, as the count would then exceed the slots filled.
    void Games(int featured, const std::vector<int>& grid) {
        g_Info.m_MG_Pick = featured;
        for (int k = 0; k < Info::MG_COUNT; ++k) g_Info.m_MG_Order[k] = k < static_cast<int>(grid.size()) ? grid[k] : -1;
        g_Info.m_MG_Count = static_cast<int>(grid.size());
    }
    Scene_MG_Score* Open(int player) {
        // The page must find its player when it is created, so the index is set first.
        g_MG_Score_Player_Index = player;
        m_pPage = Scene_MG_Score::create();
        m_Kit.runInScene(m_pPage);
        m_Kit.frame();
        return m_pPage;
    }
    void Settle() {
        // The lambda tells whether the page is still busy. It compares the running scene first, so
        // the page is asked for its request only while it is still on screen.
        Side::Settle([this] { return Running<Scene_MG_Score>() == m_pPage && m_pPage->Request_Running(); });
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (int i = 0; i < m_pPage->Row_Count(); ++i) ids.push_back(m_pPage->Row(i).s_ID);
        return ids;
    }
    // Reads the text of the labels, top row first, so the tests compare what is displayed and not
    // a stored number.
    std::vector<std::string> Shown() const {
        std::vector<std::string> s;
        for (int i = 0; i < m_pPage->Row_Count(); ++i) s.push_back(m_pPage->Row(i).s_pScore->getString());
        return s;
    }
    // Touch and keypad must both be on. A false result means that at least one of them is off.
    bool Input_Open() const { return m_pPage->isTouchEnabled() && m_pPage->isKeypadEnabled(); }

    Scene_MG_Score* m_pPage = nullptr;
    int m_Old_Player = 0, m_Old_Back = 0;
};

// ---- The listed games and the player's own scores ------------------------------

struct List_Case {
    const char* name;
    // -1 stands for no featured game.
    int featured;
    std::vector<int> grid;
    // The expected game ids from top to bottom.
    std::vector<int> rows;
};

class Score_Page_List : public Score_Page, public ::testing::WithParamInterface<List_Case> {};

TEST_P(Score_Page_List, FeaturedFirstThenTheGridAndOwnScoresAtOnce) {
    const List_Case& c = GetParam();
    Games(c.featured, c.grid);
    // Every game gets a different score, game 4 for example 500, so a row that shows another
    // game's score is noticed.
    for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100 * (g + 1), true);
    Serve();
    Open(ME);
    EXPECT_EQ(Ids(), c.rows);
    std::vector<std::string> want;
    for (int id : c.rows) want.push_back(std::to_string(100 * (id + 1)));
    EXPECT_EQ(Shown(), want);
    EXPECT_FALSE(m_pPage->Request_Running());
    // The player's own scores are already in the record, so the page must not even open a
    // connection.
    EXPECT_EQ(m_Peer.Accepted(), 0);
    for (int i = 0; i < m_pPage->Row_Count(); ++i) {
        const Scene_MG_Score::Score_Row& row = m_pPage->Row(i);
        const MG_INFO& mg = g_Info.m_pMG_INFO[row.s_ID];
        EXPECT_EQ(row.s_pIcon->getTextureRect().origin, engine::Point(mg.m_Icon_X, mg.m_Icon_Y)) << i;
        EXPECT_EQ(row.s_pTitle->getTextureRect().origin.y, mg.m_Title_Y) << i;
        // Rows go down in steps of 40 from 0.72 of the height, so the third bar is 80 below the
        // first.
        EXPECT_FLOAT_EQ(row.s_pBar->getPositionY(), 0.72f * H() - 40.f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(row.s_pScore->getPositionX(), row.s_pBar->boundingBox().getMinX() + 0.94f * 426.f) << i;
    }
}

// A featured game that is also in the grid is listed twice. In the fifteen-row case there are
// sixteen candidates, one featured and fifteen in the grid, and the last grid entry, 14, is
// dropped. The function at the end turns the name into part of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Score_Page_List,
    ::testing::Values(
        List_Case{"FeaturedAlsoInTheGrid", 4, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 0, 1, 2, 3, 4, 5, 6, 7}},
        List_Case{"EmptySlotsSkipped", 6, {3, -1, 2}, {6, 3, 2}},
        List_Case{"GameIdsThatNameNoGameSkipped", -1, {3, 15, 2, 200}, {3, 2}},
        List_Case{"AtMostFifteen", 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {14, 0, 1, 2, 3, 4, 5, 6, 7,
                                                                                          8, 9, 10, 11, 12, 13}},
        List_Case{"NoGames", -1, {}, {}}),
    [](const ::testing::TestParamInfo<List_Case>& i) { return std::string(i.param.name); });

// ---- Request 109 ---------------------------------------------------------------

TEST_F(Score_Page, AnotherPlayersScoresComeFromTheServer) {
    Games(4, {0, 1, 2});
    g_Info.Set_Score(4, 777, true);  // the player's own: not shown for someone else
    Serve();
    peers::Sample_Lobby_Pages pages;
    pages.Install(m_Peer);
    // The reply waits until the input was seen taken away.
    game_test_fixture::Reply_Gate gate;
    // The gate wraps the handler that Install has just registered, so it has to come after it.
    m_Peer.On(109, gate.Hold(m_Peer.Handler_For(109)));
    // The four bytes of this index all differ, so a wrong byte order would show in the frame.
    Open(0x0BADF00D);
    EXPECT_FALSE(Input_Open());
    gate.Open();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();

    // Numbers are little-endian: 88 08 is 2184, 0D F0 AD 0B is the player index, and the 4 before
    // the second string is the number of games. Those follow as two-byte ids in row order: 4, 0,
    // 1, 2. The explicit lengths 15 and 8 are needed because a string built from the bare literal
    // would end at its first zero byte.
    const std::string payload = std::string("\x88\x08\x5A\x04\x03\x02\x01\x0D\xF0\xAD\x0B\x04\0\0\0", 15) +
                                std::string("\x04\0\0\0\x01\0\x02\0", 8);
    // The header holds the payload length, 0x17 = 23 = 15 + 8, without its own four bytes, and
    // then the type, 0x6D = 109.
    const std::string frame = std::string("\x17\0\x6D\0", 4) + payload;
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Frame, frame);
    // The first row is game 4; it must show the server's 2450 and not the 777 from the player's
    // own record.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2450", "18000", "6200", "930"}));
    EXPECT_TRUE(Input_Open());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

struct Reply_Case {
    const char* name;
    peers::Peer_Reply reply;
    int kind;  // alarm kind, -1 none
    std::vector<std::string> shown;
};

// The packet type comes from the frame passed in, which lets one case answer request 109 with type
// 21.
peers::Peer_Reply Answer_109(const Peer_Frame& f) { return peers::Peer_Reply::Answer(f.Bytes()); }

class Score_Page_Reply : public Score_Page, public ::testing::WithParamInterface<Reply_Case> {};

TEST_P(Score_Page_Reply, EachResultAndACutReply) {
    const Reply_Case& c = GetParam();
    // Two rows, so a complete reply has to bring two scores.
    Games(1, {2});
    Serve();
    const peers::Peer_Reply reply = c.reply;
    // The handler captures its own copy of the reply and does not depend on the test's parameter.
    m_Peer.On(109, [reply](const peers::Peer_Request&) { return reply; });
    Open(55);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), c.kind >= 0);
    if (c.kind >= 0) {
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 109);
        // The box must know the page as its base, since the chosen answer is handed back through
        // the page's Result_Alarm_Box.
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Base(), m_pPage);
    }
    // The input comes back unless the alarm box waits for an answer.
    EXPECT_EQ(Input_Open(), c.kind < 0);
}

// Scores are signed, so -2 must survive. They are taken all or not at all: when the second score
// is absent, the 31 that did arrive is not shown either. Result 9 is a plain refusal without an
// alarm, whereas 255, 250 and 240 open alarm kinds 1, 3 and 2. A reply that is too short or of
// another type counts as kind 3, and a connection closed after seven bytes as kind 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Score_Page_Reply,
    ::testing::Values(
        Reply_Case{"Success", Answer_109(Peer_Frame(109).u8(0).i32(31).i32(-2)), -1, {"31", "-2"}},
        Reply_Case{"RefusalStoresNothing", Answer_109(Peer_Frame(109).u8(9).i32(31).i32(4)), -1, {"0", "0"}},
        Reply_Case{"OldVersion", Answer_109(Peer_Frame(109).u8(255)), 1, {"0", "0"}},
        Reply_Case{"InformationError", Answer_109(Peer_Frame(109).u8(250)), 3, {"0", "0"}},
        Reply_Case{"LoginExpired", Answer_109(Peer_Frame(109).u8(240)), 2, {"0", "0"}},
        Reply_Case{"FewerScoresThanGames", Answer_109(Peer_Frame(109).u8(0).i32(31)), 3, {"0", "0"}},
        Reply_Case{"OtherPacketType", Answer_109(Peer_Frame(21).u8(0).i32(31).i32(4)), 3, {"0", "0"}},
        Reply_Case{"ClosedEarly", peers::Peer_Reply::Close(Peer_Frame(109).u8(0).i32(31).i32(4).Bytes().substr(0, 7)), 4,
                   {"0", "0"}}),
    [](const ::testing::TestParamInfo<Reply_Case>& i) { return std::string(i.param.name); });

TEST_F(Score_Page, RefusedConnectionOffersReconnect) {
    Games(1, {});
    // Nothing will arrive at the peer, so this test goes straight to Settle without waiting for a
    // request.
    Refuse();
    Open(55);
    Settle();
    EXPECT_TRUE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 0);
    EXPECT_FALSE(Input_Open());
}

TEST_F(Score_Page, RetryAfterATimeoutSendsTheSameRequest) {
    Games(3, {5});
    Serve();
    std::atomic<int> calls{0};
    m_Peer.On(109, [&calls](const peers::Peer_Request&) {
        // The first call gets no answer at all, which forces the timeout; from the second on, both
        // scores are sent.
        return ++calls == 1 ? peers::Peer_Reply::Silent() : peers::Peer_Reply::Answer(Peer_Frame(109).u8(0).i32(8).i32(9).Bytes());
    });
    Open(55);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    // Up to 120 rounds of half a second give the page 60 seconds of kit time to time out. The real
    // sleep of 10 ms lets the worker threads move on, and the loop ends early once neither the
    // page nor a thread is busy.
    for (int i = 0; i < 120 && (m_pPage->Request_Running() || game_test_fixture::Threads_Busy()); ++i) {
        m_Kit.seconds(0.5f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_Kit.frames(3);
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 4);
    gp_Util_Alarm_Box->setVisible(false);
    // Stands in for the press on the box's button: the box is hidden by hand and its answer given
    // to the page directly.
    m_pPage->Result_Alarm_Box(109, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The whole frames must match, so the retry may not change a single byte.
    EXPECT_EQ(reqs[0].m_Frame, reqs[1].m_Frame);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"8", "9"}));
    EXPECT_TRUE(Input_Open());
}

TEST_F(Score_Page, GiveUpResetsTheRecordAndRestartsAtTheLogo) {
    Games(3, {});
    Serve();
    Answer(109, Peer_Frame(109).u8(240).Bytes());
    Open(55);
    Settle();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    gp_Util_Alarm_Box->setVisible(false);
    m_pPage->Result_Alarm_Box(109, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    // The pick was 3 before; -1 shows that the record was cleared.
    EXPECT_EQ(g_Info.m_MG_Pick, -1);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    // Giving up must not send the request again.
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

// ---- Scrolling -----------------------------------------------------------------

struct Scroll_Case {
    const char* name;
    // The number of rows, the featured one included, which is why the test puts one game fewer in
    // the grid.
    int games;
    float max_shift;  // the span of the drag limits
};

class Score_Page_Scroll : public Score_Page, public ::testing::WithParamInterface<Scroll_Case> {};

// Ten rows fit without scrolling and each further row adds one step of 40, so fifteen rows give 5
// * 40 = 200. With up to ten rows the list must not move at all.
TEST_P(Score_Page_Scroll, LongListsScrollByTheirSurplusRows) {
    const Scroll_Case& c = GetParam();
    std::vector<int> grid;
    for (int g = 0; g < c.games - 1; ++g) grid.push_back(g);
    Games(14, grid);
    Open(ME);
    ASSERT_EQ(m_pPage->Row_Count(), c.games);
    const float first = 0.72f * H(), x = 0.5f * W();
    // The drag's lower limit is the first bar's bottom plus half a row step,
    // 2 points above its rest (the bar is 36 high, the step 40).
    const float lowest = first - 18.f + 20.f;
    EXPECT_FLOAT_EQ(m_pPage->Lowest(), lowest);
    EXPECT_FLOAT_EQ(m_pPage->Highest(), lowest + c.max_shift);
    auto top = [this] { return m_pPage->Row(0).s_pBar->getPositionY(); };
    const float on_row = first - 40.f * 2;  // the third row
    Down(x, on_row);
    Move(x, on_row + 300.f);
    EXPECT_FLOAT_EQ(top(), c.games > 10 ? lowest + c.max_shift : first);
    // The shift is measured from where the touch began. The finger has just been 300 up, with the
    // list held at its limit, and coming back to 20 gives exactly 20.
    Move(x, on_row + 20.f);
    EXPECT_FLOAT_EQ(top(), c.games > 10 ? first + 20.f : first);
    Move(x, on_row - 100.f);
    // A list that scrolls stops at its lower limit, 2 points above where it first stood; a short
    // one has stayed at its first place.
    EXPECT_FLOAT_EQ(top(), c.games > 10 ? lowest : first);
    const float held = top();
    // The release is at another height than the last move and must not shift the list itself.
    Up(x, on_row);
    Move(x, on_row + 300.f);  // no longer dragging
    EXPECT_FLOAT_EQ(top(), held);
    // Parts follow their bar.
    const Scene_MG_Score::Score_Row& row = m_pPage->Row(1);
    EXPECT_FLOAT_EQ(row.s_pIcon->getPositionY(), row.s_pBar->getPositionY());
}

INSTANTIATE_TEST_SUITE_P(Cases, Score_Page_Scroll,
                         ::testing::Values(Scroll_Case{"TenRowsStay", 10, 0.f}, Scroll_Case{"ElevenByOneRow", 11, 40.f},
                                           Scroll_Case{"FifteenByFive", 15, 200.f}),
                         [](const ::testing::TestParamInfo<Scroll_Case>& i) { return std::string(i.param.name); });

// The fifteen rows could scroll by 200, so a list that stays put is due to where the touch began.
// On a row, the same move of 30 would have shifted it by 30.
TEST_F(Score_Page, ATouchBesideTheRowsDoesNotDrag) {
    std::vector<int> grid;
    for (int g = 0; g < 14; ++g) grid.push_back(g);
    Games(14, grid);
    Open(ME);
    Down(0.02f * W(), 0.6f * H());
    Move(0.02f * W(), 0.6f * H() + 30.f);
    EXPECT_FLOAT_EQ(m_pPage->Row(0).s_pBar->getPositionY(), 0.72f * H());
}

}  // namespace
}  // namespace side_test
