// Dragging the ranking lists and tapping their rows: the tap slop, the
// scroll bounds, the list band, the banner actions and the two info layers.
#include "Scene_Profile.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

int Descending(int i) { return 10000 - 100 * i; }

// View coordinates (y down) of a GL point.
engine::Point View(const engine::Point& gl) { return engine::Point(gl.x, 800.f - gl.y); }

class Lobby_Taps : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        m_Kept_Tab = g_Scene_Shop_Tab;
        m_Kept_Back = g_Scene_Back_ID;
        m_Kept_School = g_wScene_Student_Rank_School_ID;
        m_Kept_Profile = g_Back_Scene_ID_Profile;
        m_Kept_Present = g_Scene_Shop_Present;
    }
    void TearDown() override {
        Lobby::TearDown();
        g_Scene_Shop_Tab = m_Kept_Tab;
        g_Scene_Back_ID = m_Kept_Back;
        g_wScene_Student_Rank_School_ID = m_Kept_School;
        g_Back_Scene_ID_Profile = m_Kept_Profile;
        g_Scene_Shop_Present = m_Kept_Present;
    }
    // A point on a friend's row left of its gift button.
    engine::Point On_Row(int playIndex) {
        const Game_Info_Rank& row = m_pLobby->m_Friend_Rows.Row(m_pLobby->m_Friend_Rows.Find(playIndex));
        const engine::Rect box = row.m_pBG->boundingBox();
        return engine::Point(box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height);
    }
    int m_Kept_Tab = 0, m_Kept_Back = 0, m_Kept_Profile = 0, m_Kept_Present = 0;
    unsigned short m_Kept_School = 0;
};

TEST_F(Lobby_Taps, ATouchThatTravelsMoreThanTenPointsIsNoTap) {
    const struct {
        float travel;  // up and back to the start
        bool tap;
    } cases[] = {{9.f, true}, {11.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.travel);
        Kept_Friends();
        Serve();
        Open_Ready();
        const int before = Requests(Scene_Rank::PT_CS_PROFILE);
        const engine::Point p = On_Row(2003);
        m_Kit.touchDown(View(p).x, View(p).y);
        m_Kit.touchMove(View(p).x, View(p).y - c.travel);
        m_Kit.touchMove(View(p).x, View(p).y);
        m_Kit.touchUp(View(p).x, View(p).y);
        Settle();
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_PROFILE) - before, c.tap ? 1 : 0);
        Next_Case();
    }
}

TEST_F(Lobby_Taps, DragsFollowTheFingerBetweenTheBounds) {
    Friends(19, 20000, Descending);  // the player first: the list starts at rest
    Kept_Friends();
    Serve();
    Open_Ready();
    Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
    ASSERT_EQ(rows.Count(), 21);
    const int last = rows.Count() - 1;
    const float x = rows.Row(3).m_pBG->getPositionX();
    const engine::Point start = rows.Row(3).m_pBG->getPosition();
    // Up by 40: the rows follow one to one.
    m_Kit.drag(View(start), View(engine::Point(x, start.y + 40.f)));
    EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f + 40.f);
    // Far up (each drag inside the list band): held where the last row sits
    // three and a half rows below the first row's rest place.
    for (int i = 0; i < 8; ++i) m_Kit.drag(View(engine::Point(x, 250.f)), View(engine::Point(x, 550.f)), 10);
    EXPECT_FLOAT_EQ(rows.First_Centre(), rows.Upper());
    EXPECT_FLOAT_EQ(rows.Row(last).m_pBG->getPositionY(), 544.f - 3.5f * 80.f);
    // Far down: held at the rest place.
    for (int i = 0; i < 8; ++i) m_Kit.drag(View(engine::Point(x, 550.f)), View(engine::Point(x, 250.f)), 10);
    EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f);
    // Parts move with their row.
    const Game_Info_Rank& row = rows.Row(5);
    EXPECT_FLOAT_EQ(row.m_pHead->getPositionY(), row.m_pBG->getPositionY());
    // Outside the band nothing moves, and a drag on the tab switches the tab only.
    const engine::Point tab = Centre(m_pLobby->m_pTab_Sprite[Scene_Rank::TAB_SCHOOL]);
    m_Kit.drag(View(engine::Point(start.x, 0.2f * 800)), View(engine::Point(start.x, 0.1f * 800)));
    EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f);
    m_Kit.tapAtGL(tab);
    EXPECT_EQ(m_pLobby->m_Tab, Scene_Rank::TAB_SCHOOL);
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_PROFILE), 0);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

TEST_F(Lobby_Taps, RowsThatComeOnScreenStandInPlaceWithTheirCoolDowns) {
    // 59 friends below the player; cool-downs for rows far down the list: a
    // receiver twice (its first entry counts), one whose cool-down has ended.
    Friends(59, 20000, Descending);
    Kept_Friends();
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const Choco_Present_Info rows[] = {{2001, 3600.f}, {3045, 125.f}, {3047, 0.f}, {3045, 999.f}};
        for (int i = 0; i < 4; ++i) g_Info.m_pChoco_Present[i] = rows[i];
        g_Info.m_Choco_Present_Count = 4;
    }
    Serve();
    Open_Ready();
    Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
    ASSERT_EQ(rows.Count(), 61);
    const float x = rows.Row(3).m_pBG->getPositionX();
    for (int i = 0; i < 12; ++i) m_Kit.drag(View(engine::Point(x, 250.f)), View(engine::Point(x, 550.f)), 10);
    m_Kit.frame();
    const float top = rows.First_Centre();
    ASSERT_FLOAT_EQ(top, 544.f + 12 * 300.f);
    // Every row on screen sits where the list puts it, with its parts.
    int shown = 0;
    for (int k = 0; k < rows.Count(); ++k) {
        const float y = top - 80.f * k;
        if (y < 0.f || y > 800.f) continue;
        ++shown;
        EXPECT_FLOAT_EQ(rows.Row(k).m_pBG->getPositionY(), y) << k;
        EXPECT_FLOAT_EQ(rows.Row(k).m_pHead->getPositionY(), y) << k;
    }
    EXPECT_GE(shown, 10);
    auto clock = [&rows](int play) { return rows.Row(rows.Find(play)).m_pTime_Label; };
    auto gift = [&rows](int play) {
        return static_cast<engine::MenuItem*>(rows.Row(rows.Find(play)).m_pRent_Menu->getChildren().front());
    };
    EXPECT_TRUE(clock(3045)->isVisible());
    EXPECT_STREQ(clock(3045)->getString(), "02:05");
    EXPECT_FALSE(gift(3045)->isEnabled());
    EXPECT_FALSE(clock(3047)->isVisible());
    EXPECT_TRUE(gift(3047)->isEnabled());
    // A receiver new to the table shows from the next frame.
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_pChoco_Present[0] = Choco_Present_Info{3043, 61.f};
    }
    m_Kit.frame();
    EXPECT_STREQ(clock(3043)->getString(), "01:01");
    EXPECT_FALSE(gift(3043)->isEnabled());
    // A row on screen takes its tap.
    m_Kit.tapAtGL(On_Row(3044));
    Settle();
    ASSERT_EQ(Requests(Scene_Rank::PT_CS_PROFILE), 1);
    EXPECT_EQ(m_Peer.Requests().back().m_Frame, Peer_Frame(85).u16(2184).u8(kEcho).i32(kMe).i32(3044).i32(kGroup).Bytes());
    Press(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pClose_Button);
    // Its gift button takes the tap once the input is back.
    ASSERT_EQ(m_pLobby->m_bInput_Blocked, 0);
    Press(gift(3046));
    ASSERT_TRUE(Until([this] { return m_pLobby->m_pPopup[Scene_Rank::POP_CHOCO_RESULT]->isVisible() && !m_pLobby->Request_Running(); }));
    std::string options;
    for (const Peer_Request& r : m_Peer.Requests())
        if (r.m_Type == Scene_Rank::PT_CS_OPTION_CHK) options = r.m_Frame;
    EXPECT_EQ(options, Peer_Frame(73).u16(2184).u8(kEcho).i32(kMe).i32(3046).i32(kGroup).Bytes());
    Until([] { return engine::HttpClient::instance().pendingCount() == 0; });
    m_Kit.seconds(0.3f);
    Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_CHOCO_RESULT][0]);
    // Back at the top, the first rows stand at their rest places again.
    for (int i = 0; i < 14; ++i) m_Kit.drag(View(engine::Point(x, 550.f)), View(engine::Point(x, 250.f)), 10);
    EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f);
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(rows.Row(k).m_pBG->getPositionY(), 544.f - 80.f * k) << k;
}

TEST_F(Lobby_Taps, BannerActions) {
    const struct {
        const char* name;
        int code;
        std::function<bool()> check;
    } cases[] = {
        {"daily help", Scene_Rank::BANNER_DAILY_HELP,
         [this] { return m_pLobby->m_pPopup[Scene_Rank::POP_DAILY_HELP]->isVisible() && m_pLobby->m_bInput_Blocked == 1; }},
        {"jewel shop", Scene_Rank::BANNER_SHOP_JEWEL,
         [this] { return Running<Scene_Shop>() && g_Scene_Back_ID == 1 && g_Scene_Shop_Tab == 1; }},
        {"coin shop", Scene_Rank::BANNER_SHOP_MONEY, [this] { return Running<Scene_Shop>() && g_Scene_Shop_Tab == 0; }},
        {"Choco shop", Scene_Rank::BANNER_SHOP_CHOCO, [this] { return Running<Scene_Shop>() && g_Scene_Shop_Tab == 2; }},
        {"second tab", Scene_Rank::BANNER_SECOND_TAB,
         [this] { return m_pLobby->m_Tab == Scene_Rank::TAB_SCHOOL && m_pLobby->m_bSchool_Rows_Built; }},
        {"school ranking", Scene_Rank::BANNER_SCHOOL,
         [this] { return Running<Scene_Student_Rank>() && g_wScene_Student_Rank_School_ID == 10023; }},
        {"nothing", Scene_Rank::BANNER_NONE, [this] { return Running<Scene_Rank>() == m_pLobby; }},
        {"a scene id", 11, [this] { return Running<Scene_Profile>() && g_Back_Scene_ID_Profile == 2; }},
        {"an unknown code is ignored", 4321,
         [this] { return Running<Scene_Rank>() == m_pLobby && m_pLobby->m_bInput_Blocked == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_pRank_Banner[0].m_Action = static_cast<unsigned short>(c.code);
        g_Info.m_wSchool = 10023;
        g_Scene_Back_ID = 0;
        Kept_Friends();
        Serve();
        Open_Ready();
        Scene_Rank* lobby = m_pLobby;
        lobby->retain();
        const int banner = m_pLobby->m_Friend_Rows.Find(Rank_Row_List::PLAY_INDEX_BANNER);
        m_Kit.tapAtGL(Centre(m_pLobby->m_Friend_Rows.Row(banner).m_pBG));
        m_Kit.frames(3);
        EXPECT_TRUE(c.check());
        Next_Case();
        lobby->release();
    }
}

TEST_F(Lobby_Taps, OwnRowOpensTheOwnInfoLayerWithTheEquippedCards) {
    Schools_A({{10000, "Sun", "East", "Pine High"}}, 10000);
    Kept_Friends();
    Serve();
    Open_Ready();
    m_Kit.tapAtGL(On_Row(kMe));
    m_Kit.seconds(0.3f);
    const Scene_Rank::Info_Layer& layer = m_pLobby->m_Info[Scene_Rank::INFO_MY];
    ASSERT_TRUE(layer.m_pLayer->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
    // Card 0 of the three equipped larger, the empty slot left empty.
    ASSERT_TRUE(m_pLobby->m_My_CHAR[0].Has_Card());
    ASSERT_TRUE(m_pLobby->m_My_CHAR[1].Has_Card());
    EXPECT_FALSE(m_pLobby->m_My_CHAR[2].Has_Card());
    EXPECT_FLOAT_EQ(m_pLobby->m_My_CHAR[0].m_fScale, 1.0f);
    EXPECT_FLOAT_EQ(m_pLobby->m_My_CHAR[1].m_fScale, 0.55f);
    EXPECT_EQ(m_pLobby->m_My_CHAR[0].m_pChar_Sprite->getPictureName(), "Char_3(100x100).png");
    EXPECT_STREQ(layer.m_pName->getString(), "Lv.12\nTori");
    EXPECT_STREQ(layer.m_pScore->getString(), "41,520");
    // The row takes the player's school.
    EXPECT_STREQ(layer.m_pSchool->getString(), "Pine High");
    EXPECT_TRUE(layer.m_pSchool_Button->isVisible());
    EXPECT_EQ(m_pLobby->m_Friend_Rows.Row(m_pLobby->m_My_Row).m_wSchool_ID, 10000);
    // A card flips under the finger.
    m_Kit.tapAtGL(Centre(m_pLobby->m_My_CHAR[0].m_pChar_Sprite));
    EXPECT_TRUE(m_pLobby->m_My_CHAR[0].m_bEvert);
    EXPECT_EQ(Plays("SOUND_card_flip.wav"), 1);
    // Close: the lobby takes input again.
    Press(layer.m_pClose_Button);
    EXPECT_FALSE(layer.m_pLayer->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

TEST_F(Lobby_Taps, AFriendsRowAsksForTheProfileAndShowsItsCards) {
    m_Sample.m_Profile_Card[0] = -1;
    m_Sample.m_Profile_Card[1] = 5;
    m_Sample.m_Profile_Card_Lv[1] = 3;
    m_Sample.m_Profile_School = 10031;
    Kept_Friends();
    Serve();
    Open_Ready();
    m_Kit.tapAtGL(On_Row(2002));
    Settle();
    m_Kit.seconds(0.3f);
    const Peer_Request sent = m_Peer.Requests().back();
    ASSERT_EQ(sent.m_Type, Scene_Rank::PT_CS_PROFILE);
    EXPECT_EQ(sent.m_Frame, Peer_Frame(85).u16(2184).u8(kEcho).i32(kMe).i32(2002).i32(kGroup).Bytes());
    const Scene_Rank::Info_Layer& layer = m_pLobby->m_Info[Scene_Rank::INFO_PLAYER];
    ASSERT_TRUE(layer.m_pLayer->isVisible());
    EXPECT_STREQ(layer.m_pName->getString(), "Lv.14\nMina");
    EXPECT_STREQ(layer.m_pScore->getString(), "61,200");
    // The row's own card, the reply's second card missing, its third at 0.55.
    EXPECT_TRUE(m_pLobby->m_Player_CHAR[0].Has_Card());
    EXPECT_FALSE(m_pLobby->m_Player_CHAR[1].Has_Card());
    ASSERT_TRUE(m_pLobby->m_Player_CHAR[2].Has_Card());
    EXPECT_FLOAT_EQ(m_pLobby->m_Player_CHAR[2].m_fScale, 0.55f);
    EXPECT_EQ(m_pLobby->m_Friend_Rows.Row(m_pLobby->m_Selected_Row).m_wSchool_ID, 10031);
}

TEST_F(Lobby_Taps, RefusedOrFailedProfile) {
    const struct {
        int result;
        int kind;  // -1: no alarm, the input comes back
    } cases[] = {{7, -1}, {250, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        m_Sample.m_Result[Scene_Rank::PT_CS_PROFILE] = c.result;
        Kept_Friends();
        Serve();
        Open_Ready();
        m_Kit.tapAtGL(On_Row(2002));
        if (c.kind < 0) {
            Settle();
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        } else {
            ASSERT_TRUE(Alarm_Open());
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), Scene_Rank::PT_CS_PROFILE);
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
        }
        EXPECT_FALSE(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pLayer->isVisible());
        Next_Case();
    }
}

}  // namespace
}  // namespace lobby_test
