// The player info layers' buttons and edit entries, the delegates of the
// nickname, head and grade popups, the header's clocks, and the boxes the
// lobby opens by itself: the weekly rank box (flag 0 and 1), the attendance
// board and the school week result.
#include "GAME_INFO_TEXT.h"
#include "Scene_MG_Score.h"
#include "Scene_Shop.h"
#include "Util_Attendance_Box.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "Util_Week_Rank_Box.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

// The shop and score pages take their input from program-wide variables, so the fixture saves
// these before a test and puts them back after it. The helpers open a player's layer through a
// real tap on the row's head.
class Lobby_Info : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        // The order matters: TearDown restores by position, and one test compares
        // g_Scene_Shop_Present with m_Kept[1].
        m_Kept = {g_Scene_Shop_Tab, g_Scene_Shop_Present, g_MG_Score_Player_Index, g_MG_Score_Back_Scene};
    }
    void TearDown() override {
        // The base class goes first, so nothing the lobby writes while it is torn down can land
        // after the values are restored.
        Lobby::TearDown();
        g_Scene_Shop_Tab = m_Kept[0];
        g_Scene_Shop_Present = m_Kept[1];
        g_MG_Score_Player_Index = m_Kept[2];
        g_MG_Score_Back_Scene = m_Kept[3];
    }
    engine::Point Row_Point(int playIndex) {
        const Game_Info_Rank& row = m_pLobby->m_Friend_Rows.Row(m_pLobby->m_Friend_Rows.Find(playIndex));
        return Centre(row.m_pHead);
    }
    void Open_Player(int playIndex) {
        m_Kit.tapAtGL(Row_Point(playIndex));
        Settle();
        m_Kit.seconds(0.3f);
    }
    // Looks through the lobby's direct children and returns the first of type T, or null when
    // there is none; deeper nodes are not searched.
    template <class T>
    T* Child() const {
        for (engine::Node* n : m_pLobby->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    std::vector<int> m_Kept;
};

// The score button leaves the lobby, so the test holds its own references on both scenes. The
// player index tells the page whose scores to show, and it must be that of the tapped row for the
// own layer and a friend's alike.
TEST_F(Lobby_Info, ScoreButtonsOpenTheScorePageOfTheirPlayer) {
    const struct {
        const char* name;
        int row;
        int shown;
    } cases[] = {{"own layer", kMe, kMe}, {"a friend's layer", 2002, 2002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kept_Friends();
        Serve();
        Open_Ready();
        Scene_Rank* lobby = m_pLobby;
        // The page replaces the lobby as the running scene, while the test still uses this
        // pointer. The reference keeps the lobby alive until the release at the end of the loop.
        lobby->retain();
        Open_Player(c.row);
        const int which = c.row == kMe ? Scene_Rank::INFO_MY : Scene_Rank::INFO_PLAYER;
        ASSERT_TRUE(lobby->m_Info[which].m_pLayer->isVisible());
        Press(lobby->m_Info[which].m_pScore_Button);
        m_Kit.frames(2);
        Scene_MG_Score* page = Running<Scene_MG_Score>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(g_MG_Score_Player_Index, c.shown);
        EXPECT_EQ(g_MG_Score_Back_Scene, 100);
        // A friend's page asks the server for the scores: let its request end before the record is reset.
        page->retain();
        Until([page] { return !page->Request_Running(); });
        // An empty scene takes the page's place, and the frames carry out the change. The test's
        // own reference on the page is given up after that.
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        page->release();
        Next_Case();
        lobby->release();
    }
}

// Follows the jewel gift from the friend's layer through its confirmation to the shop. Switch 4
// must be on before the lobby opens, as the present button is hidden without it.
TEST_F(Lobby_Info, JewelGiftOpensTheShopForTheFriend) {
    g_Info.m_bSwitch[4] = 1;
    Kept_Friends();
    Serve();
    Open_Ready();
    Scene_Rank* lobby = m_pLobby;
    lobby->retain();
    Open_Player(2002);
    ASSERT_TRUE(lobby->m_Info[Scene_Rank::INFO_PLAYER].m_pPresent_Button->isVisible());
    Press(lobby->m_Info[Scene_Rank::INFO_PLAYER].m_pPresent_Button);
    ASSERT_TRUE(lobby->m_pPopup[Scene_Rank::POP_JEWEL_PRESENT]->isVisible());
    // The 64 extra bytes leave room for the nickname that the format puts into the text.
    char text[GAME_INFO_TEXT::TEXT_SIZE + 64];
    g_TEXT.Format_Text(text, sizeof text, 28, "Mina");
    EXPECT_STREQ(lobby->m_pPopup_Label[Scene_Rank::POP_JEWEL_PRESENT]->getString(), text);
    Press(lobby->m_pPopup_Button[Scene_Rank::POP_JEWEL_PRESENT][1]);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Shop>(), nullptr);
    EXPECT_EQ(g_Scene_Shop_Tab, 1);
    Leave_Lobby();
    lobby->release();
}

TEST_F(Lobby_Info, ARowWithoutAPlayIndexTakesNoGiftAndKeepsTheLobby) {
    // A "rank_friends" element without "playindex" becomes a row of play index -1.
    g_Info.m_bSwitch[4] = 1;
    Serve();
    // Set after Serve, so that this list takes the place of the served one. Its second element has
    // no "playindex" key, which is the input under test.
    m_Web.On_Web("rankAction_rank.action", [](const Http_Peer::Request&) {
        return Http_Peer::Reply::Json(
            "{\"retMap\":{\"rank\":{\"gtype\":2,\"gid\":3,\"gname\":\"Silver\",\"list\":["
            "{\"playindex\":2002,\"openid\":\"20000002\",\"nickname\":\"Mina\",\"upic\":\"3\",\"utype\":1},"
            "{\"openid\":\"20000009\",\"nickname\":\"Nobody\",\"upic\":\"5\",\"utype\":1}]}}}");
    });
    Open_Ready();
    const int nobody = m_pLobby->m_Friend_Rows.Find(-1);
    // Find must give a real row before Row uses the number. The nickname check then makes sure
    // that -1 led to the element without an index and not to another row.
    ASSERT_GE(nobody, 0);
    ASSERT_STREQ(m_pLobby->m_Friend_Rows.Row(nobody).m_Nickname, "Nobody");

    // Its Choco gift button asks nothing and leaves the lobby open.
    Press(static_cast<engine::MenuItem*>(m_pLobby->m_Friend_Rows.Row(nobody).m_pRent_Menu->getChildren().front()));
    Settle();
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_OPTION_CHK), 0);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());

    // The jewel gift is refused after its confirmation: no shop, the lobby as it was.
    Open_Player(-1);
    Scene_Rank::Info_Layer& layer = m_pLobby->m_Info[Scene_Rank::INFO_PLAYER];
    ASSERT_TRUE(layer.m_pLayer->isVisible());
    Press(layer.m_pPresent_Button);
    ASSERT_TRUE(m_pLobby->m_pPopup[Scene_Rank::POP_JEWEL_PRESENT]->isVisible());
    Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_JEWEL_PRESENT][1]);
    m_Kit.frames(2);
    EXPECT_EQ(Running<Scene_Rank>(), m_pLobby);
    EXPECT_EQ(Running<Scene_Shop>(), nullptr);
    // The shop's target must still be what SetUp saved: a refused gift may not leave a -1 behind
    // for the next visit to the shop.
    EXPECT_EQ(g_Scene_Shop_Present, m_Kept[1]);
    EXPECT_FALSE(m_pLobby->m_pPopup[Scene_Rank::POP_JEWEL_PRESENT]->isVisible());
    EXPECT_FALSE(layer.m_pLayer->isVisible());
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    // Its requests still answer it: another row's profile opens.
    const int profiles = Requests(Scene_Rank::PT_CS_PROFILE);
    Open_Player(2002);
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_PROFILE) - profiles, 1);
    EXPECT_TRUE(layer.m_pLayer->isVisible());
}

// With switches 4 and 14 off, the school button is gone from both layers and the present button
// from the friend's. Visible and enabled are checked apart, as a hidden button that stayed enabled
// is a different failure from one that still shows.
TEST_F(Lobby_Info, SwitchesHideTheSchoolAndPresentButtons) {
    g_Info.m_bSwitch[4] = 0;
    g_Info.m_bSwitch[14] = 0;
    Kept_Friends();
    Serve();
    Open_Ready();
    for (int which : {Scene_Rank::INFO_MY, Scene_Rank::INFO_PLAYER}) {
        EXPECT_FALSE(m_pLobby->m_Info[which].m_pSchool_Button->isVisible()) << which;
        EXPECT_FALSE(m_pLobby->m_Info[which].m_pSchool_Button->isEnabled()) << which;
    }
    EXPECT_FALSE(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pPresent_Button->isVisible());
    EXPECT_FALSE(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pPresent_Button->isEnabled());
    // Other buttons of the layer still work.
    Open_Player(2002);
    Press(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pClose_Button);
    EXPECT_FALSE(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pLayer->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

// Edits of the head and the nickname show in two places, the own row and the own layer, and both
// must agree afterwards. The delegates are called directly, as the popups would do on closing.
TEST_F(Lobby_Info, OwnLayerEditsTheHeadAndTheNickname) {
    Kept_Friends();
    Serve();
    Open_Ready();
    Scene_Rank::Info_Layer& mine = m_pLobby->m_Info[Scene_Rank::INFO_MY];
    Open_Player(kMe);
    // The head opens the chooser, the layer goes until the chooser closes.
    m_Kit.tapAtGL(Centre(mine.m_pHead));
    EXPECT_FALSE(mine.m_pLayer->isVisible());
    ASSERT_NE(Child<Util_Head>(), nullptr);
    // The head is passed by its id: "9" leads to the picture tx_t9.png. The row is then compared
    // with the layer by picture name.
    m_pLobby->delegateHead(true, "9");
    EXPECT_TRUE(mine.m_pLayer->isVisible());
    const Game_Info_Rank& own = m_pLobby->m_Friend_Rows.Row(m_pLobby->m_Friend_Rows.Find(kMe));
    EXPECT_NE(engine::TestKit::findByPicture(m_pLobby->m_Info[Scene_Rank::INFO_MY].m_pLayer, "tx_t9.png"), nullptr);
    EXPECT_EQ(own.m_pHead->getPictureName(), mine.m_pHead->getPictureName());
    // The name line opens the nickname popup in edit mode.
    m_Kit.tapAtGL(engine::Point(0.5f * 480, 0.67f * 800));
    EXPECT_FALSE(mine.m_pLayer->isVisible());
    Util_Nickname* name = Child<Util_Nickname>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->m_bEdit_Mode);
    // Closed without saving: nothing changes.
    m_pLobby->delegateNickname(false);
    EXPECT_TRUE(mine.m_pLayer->isVisible());
    EXPECT_STREQ(own.m_pNickname_Label->getString(), "Tori");
    // Saved: the own row and the layer take the record's new nickname.
    std::snprintf(g_Info.m_Nickname, sizeof g_Info.m_Nickname, "Kettle");
    m_pLobby->delegateNickname(true);
    EXPECT_STREQ(own.m_pNickname_Label->getString(), "Kettle");
    // The layer joins level and nickname in one label with a line break, while the row shows the
    // nickname alone.
    EXPECT_STREQ(mine.m_pName->getString(), "Lv.12\nKettle");
}

TEST_F(Lobby_Info, HeaderClocks) {
    g_Info.Set_Choco(5);
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // The sum is 90061 seconds. The label below shows one day and one hour of it; the
        // remaining 61 seconds are dropped.
        g_Info.m_fWeek_Rank_Time = 86400.f + 3600.f + 61.f;
    }
    Kept_Friends();
    Serve();
    Open_Ready();
    // Choco at its ceiling: no regeneration clock.
    EXPECT_FALSE(m_pLobby->m_pChoco_Time_Label->isVisible());
    EXPECT_FALSE(m_pLobby->m_pChoco_Time_Bg->isVisible());
    // One day, one hour, one minute and a second: days and two-digit hours.
    EXPECT_TRUE(m_pLobby->m_pWeek_Time_Label->isVisible());
    EXPECT_STREQ(m_pLobby->m_pWeek_Time_Label->getString(), "1天 01时");
    EXPECT_STREQ(m_pLobby->m_pGift_Gage_Label->getString(), "7/10");
    EXPECT_STREQ(m_pLobby->m_pAction_Count->getString(), "2");
    EXPECT_STREQ(m_pLobby->m_pAction_Gage_Label->getString(), "50/100");
}

// The box object exists in both cases, so a null check would not tell them apart. Being a child of
// the lobby is what marks it as opened.
TEST_F(Lobby_Info, WeeklyBoxShowsOnlyWithTheWeeklyBlock) {
    const struct {
        int weekly;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weekly);
        m_Sample.m_Weekly = c.weekly;
        Kept_Friends();
        Serve();
        Open_Ready();
        Util_Week_Rank_Box* box = m_pLobby->m_pWeek_Box;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent() == m_pLobby, c.shown);
        if (c.shown) {
            EXPECT_EQ(box->getZOrder(), Util_Week_Rank_Box::BOX_Z);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            // One row per entry of the friend list copy, with last week's scores.
            ASSERT_EQ(box->List().Filled_Rows(), 3);
            EXPECT_EQ(box->List().Row(0).m_Score, 58000);
            EXPECT_EQ(box->Get_Prize(), 800);
            // Closed (a place outside the top ten closes at once): the lobby has the input again.
            box->setVisible(false);
            m_Kit.frame();
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        } else {
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        }
        Next_Case();
    }
}

// Two boxes open together and must be left one after the other: the weekly box, the board, then
// the lobby. The input stays blocked until the last of them is gone.
TEST_F(Lobby_Info, AttendanceBoardOpensOncePerLoginUnderTheWeeklyBox) {
    g_Info.m_Attendance_Count = 3;
    g_Info.m_bAttendance_Show = 1;
    m_Sample.m_Weekly = 1;
    Kept_Friends();
    Serve();
    Open_Ready();
    Util_Attendance_Box* board = m_pLobby->m_pAttendance_Box;
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->getZOrder(), Util_Attendance_Box::BOX_Z);
    // Stamps count from 0, so three days of attendance fill 0 to 2 and Stamp(3) is null.
    ASSERT_NE(board->Stamp(2), nullptr);
    EXPECT_EQ(board->Stamp(3), nullptr);
    // The weekly box above it has the touch first, then the board, then the lobby.
    Util_Week_Rank_Box* box = m_pLobby->m_pWeek_Box;
    ASSERT_TRUE(box->isVisible());
    // The board is already visible but must not react yet, or a tap meant for the weekly box could
    // close it underneath.
    EXPECT_FALSE(board->Close_Menu()->isTouchEnabled());
    box->setVisible(false);
    m_Kit.frame();
    EXPECT_TRUE(board->Close_Menu()->isTouchEnabled());
    // The weekly box is gone, yet the board still covers the lobby, so closing the first box alone
    // must not free the input.
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    Press(static_cast<engine::MenuItem*>(board->Close_Menu()->getChildren().front()));
    m_Kit.frame();
    EXPECT_FALSE(board->isVisible());
    // This flag is what keeps the board away from the next lobby: it was 1 at the start, and
    // closing the board has set it to 0.
    EXPECT_EQ(g_Info.m_bAttendance_Show, 0);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    // The next lobby of the login (no weekly block now) opens no board.
    Leave_Lobby();
    m_Sample.m_Weekly = 0;
    Serve();
    Open_Ready();
    EXPECT_EQ(m_pLobby->m_pAttendance_Box, nullptr);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

// Sends the school rank request by a direct call and follows its answer into the school list and
// the week result popup. Opening the lobby does not send it, which the count of 0 shows first.
TEST_F(Lobby_Info, SchoolRankRequestAndItsWeekResult) {
    // Two schools, with 10001 as the player's own. Their order matters twice: the request lists
    // their ids in it, and the answer's scores are filed by it.
    Schools_A({{10000, "Sun", "East", "Pine High"}, {10001, "Sun", "East", "Oak High"}}, 10001);
    m_Sample.m_World.clear();
    Kept_Friends();
    Serve();
    // Place 2 of the week, the winner Pine High, and two numbers.
    m_Peer.On(Scene_Rank::PT_CS_SCHOOL_RANK, [](const Peer_Request&) {
        return Peer_Reply::Answer(Peer_Frame(97)
                                      .i32(0)
                                      .i32(0)
                                      .u8(0)
                                      .i32(5000)
                                      .i32(0)
                                      .text("4")
                                      .i32(3)
                                      .u16(2)
                                      .i32(3000)
                                      .i32(-1)
                                      .i32(1)
                                      .i32(10000)
                                      .i32(1)
                                      .i32(77)
                                      .i32(88)
                                      .Bytes());
    });
    Open_Ready();
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_SCHOOL_RANK), 0);
    EXPECT_EQ(m_pLobby->NET_SCHOOL_RANK_LIST(), 0);
    // After the group come the own school, the number of schools and then their ids. The call has
    // already sent the request when it returns, so the last entry of the peer's list is this one.
    EXPECT_EQ(m_Peer.Requests().back().m_Frame,
              Peer_Frame(97).u16(2184).u8(kEcho).i32(kMe).i32(kGroup).u16(10001).u16(2).u16(10000).u16(10001).Bytes());
    m_Kit.frames(2);
    m_Kit.seconds(0.3f);
    {
        // The list is shared, so it is read under the table's lock, in a block that ends before
        // the popup is pressed and further frames run.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        EXPECT_EQ(g_Info.m_World_List.Get_INFO(0)->m_Score, 5000);
        EXPECT_STREQ(g_Info.m_World_List.Get_INFO(0)->m_Pic, "4");
        EXPECT_EQ(g_Info.m_World_List.Get_INFO(1)->m_Score, 3000);
    }
    ASSERT_TRUE(m_pLobby->m_pPopup[Scene_Rank::POP_SCHOOL_WEEK]->isVisible());
    EXPECT_STREQ(m_pLobby->m_pSchool_Place_Label->getString(), "2");
    // The answer names the winner by id 10000; the name Pine High comes from the schools set at
    // the start.
    EXPECT_STREQ(m_pLobby->m_pSchool_First_Label->getString(), "(1등) Pine High");
    EXPECT_STREQ(m_pLobby->m_pSchool_Value_Label[1]->getString(), "88");
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_SCHOOL_WEEK][0]);
    m_Kit.frame();
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

}  // namespace
}  // namespace lobby_test
