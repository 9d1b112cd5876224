// The two ranking lists' rows: banner row, own row, filler rows, the start
// position that brings the player into view, the parts of a row, the gift
// band, the second tab's school entries and the rank-down popup.
#include "GAME_INFO_TEXT.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

// Checks how the lobby turns the data it is served into rows. A test fills m_Sample or g_Info,
// then calls Kept_Friends, Serve and Open_Ready, in that order, and afterwards reads
// m_Friend_Rows, m_School_Rows or the popup nodes from m_pLobby. Table-driven tests run their
// cases on one fixture and end a case with Next_Case. The two score functions decide where the
// player lands: with Descending, a player score of 8950 has eleven friends above it (10000 down to
// 9000), while Flat gives them all 500 to force ties.
int Descending(int i) { return 10000 - 100 * i; }
int Flat(int) { return 500; }

int Banner_Row(Scene_Rank* lobby) { return lobby->m_Friend_Rows.Find(Rank_Row_List::PLAY_INDEX_BANNER); }

// The expected start follows from the own row's index. Up to index 4 the list stays at the top;
// above that it starts at own - 4, so index 12 gives 8. Once the own row is among the last five of
// 21 rows the start jumps to 21 - 5 = 16, which is why index 15 gives 11 but index 16 gives 16.
TEST_F(Lobby, FriendRowsPutTheBannerBeforeThePlayerAndShowThePlayerFifth) {
    const struct {
        const char* name;
        int friends, myScore;
        int (*score)(int);
        int rows, banner, start;
    } cases[] = {
        {"only the player", 0, 100, Descending, 5, 0, 0},
        {"three friends, no filler", 3, 100, Descending, 5, 3, 0},
        {"twelfth of twenty", 19, 8950, Descending, 21, 11, 8},
        // The start index at its two edges: the own row fourth or fifth from the top, ...
        {"own row 4 stays at the top", 19, 9750, Descending, 21, 3, 0},
        {"own row 5 scrolls one row", 19, 9650, Descending, 21, 4, 1},
        // ... and ten or eleven rows from the end.
        {"own row 15 scrolls to show it fifth", 19, 8650, Descending, 21, 14, 11},
        {"own row 16 shows the last five rows", 19, 8550, Descending, 21, 15, 16},
        {"last of twenty", 19, 0, Descending, 21, 19, 16},
        {"equal scores put the player first", 4, 500, Flat, 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Friends(c.friends, c.myScore, c.score);
        Kept_Friends();
        Serve();
        Open_Ready();
        const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
        ASSERT_EQ(rows.Count(), c.rows);
        EXPECT_EQ(m_pLobby->m_Rank_List_Count_Max, c.rows);
        EXPECT_EQ(Banner_Row(m_pLobby), c.banner);
        EXPECT_EQ(g_Info.m_My_Friend_Index, c.banner);
        const int own = rows.Find(kMe);
        // The banner takes a list index but no rank. With the banner at index 11 the player's row
        // is at index 12 and still shows rank 12, the number of entries above plus one.
        ASSERT_EQ(own, c.banner + 1);
        // The own band, the rank after the entries above, rows padded to five.
        EXPECT_FLOAT_EQ(rows.Row(own).m_pBG->getTextureRect().origin.y, 0.f);
        EXPECT_EQ(rows.Row(own).m_Rank_Num.m_pRank_Label->getString(), std::to_string(c.banner + 1));
        // A filler has a background but no head. The banner has no head either, so it is excluded
        // by its play index.
        int fillers = 0;
        for (int i = 0; i < rows.Count(); ++i)
            fillers += rows.Row(i).m_pBG && !rows.Row(i).m_pHead && rows.Row(i).m_Play_Index != Rank_Row_List::PLAY_INDEX_BANNER;
        // Friends, the player and the banner make friends + 2 rows. A player alone has two, so
        // three fillers are needed to reach five; three friends already fill the list.
        EXPECT_EQ(fillers, c.friends + 2 < 5 ? 5 - (c.friends + 2) : 0);
        // The first row sits start rows above its rest place: the player's row is the fifth shown.
        EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f + 80.f * c.start);
        // For the twelfth of twenty the first row's centre is 544 + 80 * 8 = 1184 and the own row,
        // at index 12 with start 8, sits at 544 - 80 * 4 = 224.
        EXPECT_FLOAT_EQ(rows.Row(own).m_pBG->getPositionY(), 544.f - 80.f * (own - c.start));
        Next_Case();
    }
}

TEST_F(Lobby, RowPartsFollowTheEntry) {
    // Two kinds of unusable card: -1 stands for none, and the next line sets an id past the end of
    // the table. Both have to leave the row without a card instead of reading the table out of
    // range.
    m_Sample.m_Friends[1].m_Card = -1;
    m_Sample.m_Friends[0].m_Card = 55;  // beyond the card table
    // Card definition 0 is the table's first card.
    m_Sample.m_Friends.push_back(peers::Sample_Lobby::Friend{2004, "20000004", "Oda", "2", 1, 6, 1000, 0, 4, 0});
    Kept_Friends();
    Serve();
    Open_Ready();
    const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
    const Game_Info_Rank& mina = rows.Row(rows.Find(2002));
    const Game_Info_Rank& jun = rows.Row(rows.Find(2003));
    const Game_Info_Rank& oda = rows.Row(rows.Find(2004));
    const Game_Info_Rank& me = rows.Row(rows.Find(kMe));
    EXPECT_FALSE(mina.m_CHAR.Has_Card());
    EXPECT_FALSE(jun.m_CHAR.Has_Card());
    EXPECT_TRUE(me.m_CHAR.Has_Card());
    ASSERT_NE(oda.m_pHead, nullptr);
    // Zero is a valid card id here, so code that tests for a missing card must compare with a
    // negative value and not with zero.
    EXPECT_EQ(oda.m_CHAR_ID, 0);
    EXPECT_TRUE(oda.m_CHAR.Has_Card());
    EXPECT_STREQ(mina.m_pNickname_Label->getString(), "Mina");
    EXPECT_STREQ(mina.m_Open_ID, "20000002");
    EXPECT_EQ(mina.m_wSchool_ID, 10023);
    // The cast is unchecked and relies on the row having made its score label as a DigitLabel. The
    // text carries the thousands separator.
    EXPECT_STREQ(static_cast<engine::DigitLabel*>(mina.m_pScore_Label)->getString(), "61,200");
    // Ranks 1 to 3 carry their medal.
    EXPECT_TRUE(mina.m_Rank_Num.m_pRank_Sprite->isVisible());
    // The head sits at 21 % of the row, the score at 41 % and a third of its height.
    const engine::Rect box = mina.m_pBG->boundingBox();
    EXPECT_FLOAT_EQ(mina.m_pHead->getPositionX(), box.origin.x + 0.21f * box.size.width);
    EXPECT_FLOAT_EQ(mina.m_pScore_Label->getPositionY(), box.origin.y + 0.33f * box.size.height);
    // The own row carries the accept switch, the others a gift button made disabled.
    ASSERT_NE(me.m_pRent_Menu, nullptr);
    ASSERT_NE(jun.m_pRent_Menu, nullptr);
    EXPECT_FALSE(jun.m_pTime_Label->isVisible());
    // No rank-down popup is open here, so both checks already stand at 1. While that popup is open
    // m_Review_Check stays 0.
    EXPECT_TRUE(m_pLobby->m_Review_Check == 1 && m_pLobby->m_Offer_Check == 1);
}

// The picture and the action are handled apart. A refused picture falls back to the common row
// background but the row keeps its action, 300 in the last case; with a banner count of 0 the row
// carries BANNER_NONE.
TEST_F(Lobby, BannerRowWithoutABannerOrWithARefusedPicture) {
    const struct {
        const char* name;
        int banners;
        const char* picture;
        int action;
        const char* shown;
    } cases[] = {
        {"a banner", 1, "banner_shop_02.png", 600, "banner_shop_02.png"},
        {"no banner at all", 0, "", 0, "List_Common(426x80).png"},
        {"a picture that is no plain name", 1, "../files/evil.png", 300, "List_Common(426x80).png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_wRank_Banner_Count = static_cast<unsigned short>(c.banners);
        // The size limit makes snprintf cut a long name and still end it with a zero byte. Entry 0
        // is filled even when the count is 0, so no picture or action of the preceding case
        // remains in it.
        std::snprintf(g_Info.m_pRank_Banner[0].m_Pic, sizeof g_Info.m_pRank_Banner[0].m_Pic, "%s", c.picture);
        g_Info.m_pRank_Banner[0].m_Action = static_cast<unsigned short>(c.action);
        Kept_Friends();
        Serve();
        Open_Ready();
        const Game_Info_Rank& banner = m_pLobby->m_Friend_Rows.Row(Banner_Row(m_pLobby));
        EXPECT_EQ(banner.m_pBG->getPictureName(), c.shown);
        EXPECT_EQ(banner.m_CHAR_ID, c.banners ? c.action : Scene_Rank::BANNER_NONE);
        EXPECT_EQ(banner.m_pHead, nullptr);
        Next_Case();
    }
}

// The player is twelfth of twenty, so the list opens at row 8 and has gift buttons above, inside
// and below the window.
TEST_F(Lobby, GiftButtonsTakeTouchesOnlyInsideTheListWindow) {
    Friends(19, 8950, Descending);
    Kept_Friends();
    Serve();
    Open_Ready();
    const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
    int inside = 0, outside = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        const Game_Info_Rank& row = rows.Row(i);
        // The banner has no menu and is skipped. The own row does have one, its accept switch, and
        // must obey the same window.
        if (!row.m_pRent_Menu) continue;
        const engine::Rect box = row.m_pBG->boundingBox();
        // This is an overlap test with y pointing up: the window runs from 248 to 520 and a row
        // counts as inside as soon as it touches it. With boxes 80 high and the first centre at
        // 1184, rows 8 to 12 qualify; row 8 spans 504 to 584 and its lower edge is below 520.
        const bool in = box.origin.y <= 0.65f * 800 && box.origin.y + box.size.height >= 0.31f * 800;
        EXPECT_EQ(static_cast<engine::Menu*>(row.m_pRent_Menu)->isEnabled(), in) << i;
        (in ? inside : outside)++;
    }
    // Without these two checks the loop would also pass if the rows all lay on one side of the
    // window.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

// Both place fields have to match those of the player's school 10002: school 10001 differs in the
// second alone and 10003 in the first alone.
TEST_F(Lobby, SecondTabShowsTheDistrictsSchoolsBuiltOnceOnFirstOpening) {
    // Schools 10000..10004: 10001 and 10003 lie in another district.
    Schools_A({{10000, "Sun", "East", "Pine High"}, {10001, "Sun", "West", "Oak High"}, {10002, "Sun", "East", "Elm High"},
               {10003, "Moon", "East", "Ash High"}, {10004, "Sun", "East", "Fir High"}},
              10002);
    m_Sample.m_World = {{9001, 20, 80100, 8, 3, "Lark", "6", 1}};
    Kept_Friends();
    Serve();
    Open_Ready();
    EXPECT_FALSE(m_pLobby->m_bSchool_Rows_Built);
    m_pLobby->Set_Tab(Scene_Rank::TAB_SCHOOL);
    EXPECT_FALSE(m_pLobby->m_pRank_Layer[0]->isVisible());
    EXPECT_TRUE(m_pLobby->m_pRank_Layer[1]->isVisible());
    // Switching the tab shows the layer; the test lets a frame pass before it expects the rows.
    m_Kit.frame();
    ASSERT_TRUE(m_pLobby->m_bSchool_Rows_Built);
    const Rank_Row_List& rows = m_pLobby->m_School_Rows;
    // Three schools of the district (the player's own among them), the world entry first by score, one filler.
    ASSERT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.Row(0).m_Play_Index, 9001);
    EXPECT_STREQ(rows.Row(0).m_pNickname_Label->getString(), "Lark");
    // The world entry holds index 0, so a school may be anywhere from 1 on. The order among the
    // schools is left open.
    for (int id : {10000, 10002, 10004}) EXPECT_GE(rows.Find(id), 1) << id;
    EXPECT_EQ(rows.Find(10001), -1);
    EXPECT_EQ(rows.Find(10003), -1);
    EXPECT_EQ(rows.Row(4).m_pHead, nullptr);
    EXPECT_EQ(rows.Row(0).m_pRent_Menu, nullptr);
    const engine::Sprite* first = rows.Row(0).m_pBG;
    m_pLobby->Set_Tab(Scene_Rank::TAB_FRIEND);
    m_pLobby->Set_Tab(Scene_Rank::TAB_SCHOOL);
    m_Kit.frames(2);
    // The same background sprite as before shows that returning to the tab kept the rows instead
    // of building them again.
    EXPECT_EQ(m_pLobby->m_School_Rows.Row(0).m_pBG, first);
}

// An id of 0 and an id past a table of one school must both end in a list of five fillers resting
// at the top, since no district can be looked up.
TEST_F(Lobby, SchoolListWithoutASchoolOrBeyondItsTable) {
    const struct {
        const char* name;
        unsigned short school;
    } cases[] = {{"no school", 0}, {"index beyond the table", 10009}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schools_A({{10000, "Sun", "East", "Pine High"}}, c.school);
        // A world entry would take a row with a head and break the check that all five rows are
        // fillers.
        m_Sample.m_World.clear();
        Kept_Friends();
        Serve();
        Open_Ready();
        m_pLobby->Set_Tab(Scene_Rank::TAB_SCHOOL);
        m_Kit.frame();
        const Rank_Row_List& rows = m_pLobby->m_School_Rows;
        ASSERT_EQ(rows.Count(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rows.Row(i).m_pHead, nullptr);
        EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f);
        Next_Case();
    }
}

TEST_F(Lobby, SchoolRanksFromOneHundredArePlainNumbers) {
    std::vector<School_Info> district;
    for (int i = 0; i < 105; ++i) {
        School_Info s{static_cast<unsigned short>(10000 + i), "Sun", "East", ""};
        std::snprintf(s.m_Name, sizeof s.m_Name, "School %d", i);
        district.push_back(s);
    }
    // The player's school is the last of the 105, so the list has to open at its end.
    Schools_A(district, 10104);
    m_Sample.m_World.clear();
    Kept_Friends();
    Serve();
    Open_Ready();
    m_pLobby->Set_Tab(Scene_Rank::TAB_SCHOOL);
    m_Kit.frame();
    const Rank_Row_List& rows = m_pLobby->m_School_Rows;
    // The school list has no banner row, and 105 entries need no filler, so rows and schools agree
    // in number.
    ASSERT_EQ(rows.Count(), 105);
    // Index 98 is rank 99, the last without a text label; index 99 is rank 100, the first with
    // one.
    EXPECT_EQ(rows.Row(98).m_pRank_Label, nullptr);
    ASSERT_NE(rows.Row(99).m_pRank_Label, nullptr);
    EXPECT_STREQ(static_cast<engine::Label*>(rows.Row(99).m_pRank_Label)->getString(), "100");
    // The player's school decides the start: it shows as the fifth row, the list held at its end.
    EXPECT_FLOAT_EQ(rows.First_Centre(), 544.f + 80.f * 100);
}

TEST_F(Lobby, AnotherScreenAsksForTheSecondTab) {
    g_TAB_RANK_SELECT = 1;
    Kept_Friends();
    Serve();
    Open_Ready();
    // The request is used up on opening, so a later visit to the lobby does not land on the second
    // tab again.
    EXPECT_EQ(g_TAB_RANK_SELECT, 0);
    EXPECT_EQ(m_pLobby->m_Tab, Scene_Rank::TAB_SCHOOL);
    EXPECT_TRUE(m_pLobby->m_bSchool_Rows_Built);
}

// The overtaking friend is looked up as many places above the player as the player has fallen. If
// that goes past the top of the list the first entry is taken, as with a fall of three places
// here.
TEST_F(Lobby, RankDownPopupShowsThePlayerAndWhoOvertook) {
    const struct {
        const char* name;
        int down;
        int myScore;
        const char* other;  // nickname in the overtaking friend's group
    } cases[] = {
        {"one place", 1, 30000, "Mina"},
        {"more places than lie above: the first entry", 3, 30000, "Mina"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Sample.m_Rank_Down = c.down;
        m_Sample.m_Me.m_Score = c.myScore;
        Kept_Friends();
        Serve();
        Open_Ready();
        ASSERT_NE(m_pLobby->m_pRank_Down, nullptr);
        EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
        // The offers wait for the popup's close.
        EXPECT_EQ(m_pLobby->m_Review_Check, 0);
        char text[GAME_INFO_TEXT::TEXT_SIZE];
        // The expected sentence is built from the game's own text 23, so the test follows a change
        // of wording and still checks the number in it.
        g_TEXT.Format_Text(text, sizeof text, 23, c.down);
        EXPECT_NE(engine::TestKit::dump(m_pLobby->m_pRank_Down).find(text), std::string::npos);
        EXPECT_NE(engine::TestKit::dump(m_pLobby->m_pRank_Down_Me).find("Tori"), std::string::npos);
        EXPECT_NE(engine::TestKit::dump(m_pLobby->m_pRank_Down_Other).find(c.other), std::string::npos);
        // The two groups move to their places over time. After 1.2 seconds they stand 88 points
        // above and below the middle, the overtaking friend on top.
        m_Kit.seconds(1.2f);
        EXPECT_FLOAT_EQ(m_pLobby->m_pRank_Down_Other->getPositionY(), 0.11f * 800);
        EXPECT_FLOAT_EQ(m_pLobby->m_pRank_Down_Me->getPositionY(), -0.11f * 800);
        EXPECT_EQ(Plays("SOUND_Rankdown.wav"), 1);
        // Clears the recorded plays so that the next case can again expect exactly one.
        engine::SoundEngine::instance().reset();
        Next_Case();
    }
}

TEST_F(Lobby, RankDownPopupFindsWhoOvertookFarUpTheList) {
    // Forty friends above the player, who fell twenty places: the one who
    // overtook stands far above the rows on screen.
    Friends(40, 100, [](int i) { return 10000 - 100 * i; });
    // The forty friends hold indices 0 to 39 and the player 40. Twenty places up is index 20,
    // which is F20 with 10000 - 100 * 20 = 8000 points.
    m_Sample.m_Rank_Down = 20;
    Kept_Friends();
    Serve();
    Open_Ready();
    ASSERT_NE(m_pLobby->m_pRank_Down, nullptr);
    const std::string other = engine::TestKit::dump(m_pLobby->m_pRank_Down_Other);
    EXPECT_NE(other.find("F20"), std::string::npos) << other;
    // Name and score are both checked, since they must come from the same entry.
    EXPECT_NE(other.find("8,000"), std::string::npos) << other;
}

}  // namespace
}  // namespace lobby_test
