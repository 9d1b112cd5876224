// Player-row and cool-down lists: order, lookups, the score sort and ownership.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FRIEND_INFO_MGR.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "NET_INFO_MGR.h"

namespace {

// Makes a heap row for a list to take over. strncpy stops one byte before the end of m_Open_ID and
// pads a shorter id with zeros, so ids such as alice end properly.
Net_Info_Rank* Row(int play, int score, const char* open_id = "") {
    auto* r = new Net_Info_Rank;
    r->m_Play_Index = play;
    r->m_Score = score;
    std::strncpy(r->m_Open_ID, open_id, sizeof(r->m_Open_ID) - 1);
    return r;
}

// Play indices front to back, checking the back links and the last row on the way.
std::vector<int> Order(const NET_INFO_MGR& list) {
    std::vector<int> out;
    // Starts as null, so the first row must have no row before it, and an empty list must have a
    // null m_pLast.
    const Net_Info_Rank* prev = nullptr;
    for (Net_Info_Rank* r = list.Get_First(); r != nullptr; r = list.Get_Next(r)) {
        EXPECT_EQ(r->m_pPrev, prev);
        out.push_back(r->m_Play_Index);
        prev = r;
    }
    EXPECT_EQ(list.m_pLast, prev);
    EXPECT_EQ(list.m_Count, static_cast<int>(out.size()));
    return out;
}

// Short uses the player's own index from g_Info to decide between equal scores. Since g_Info is
// global, each test of this fixture gets index 7 there and the old value is put back afterwards.
class ListSort : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_Info.m_Play_Index;
        g_Info.m_Play_Index = 7;  // the player's own row
    }
    void TearDown() override { g_Info.m_Play_Index = saved_; }
    int saved_ = 0;
};

TEST_F(ListSort, ScoreOrderWithOwnRowFirstAmongEquals) {
    const struct {
        std::vector<std::pair<int, int>> rows;  // play index, score
        std::vector<int> sorted;
    } cases[] = {
        {{{7, 100}, {1, 300}, {2, 100}, {3, 200}}, {1, 3, 7, 2}},
        {{{2, 100}, {7, 100}}, {7, 2}},
        {{{1, 50}, {2, 50}, {3, 50}}, {1, 2, 3}},  // equal others keep their order
        {{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, {5, 4, 3, 2, 1}},
        // After an exchange the moved row is compared again, or the high score stays behind.
        {{{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 2}}, {6, 2, 3, 5, 1, 4}},
        {{{4, 5}}, {4}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        NET_INFO_MGR list;
        for (const auto& r : c.rows) {
            list.Add(Row(r.first, r.second));
        }
        // Sorts the list in place, highest score first. With rows 7, 1, 2, 3 scoring 100, 300,
        // 100, 200 the result is 1, 3, then the two rows with 100, where the player's row 7 goes
        // before 2. Order then also checks that the links and m_pLast were kept right.
        list.Short();
        EXPECT_EQ(Order(list), c.sorted);
    }
}

TEST(NetInfoMgr, LookupsAndPositions) {
    NET_INFO_MGR list;
    EXPECT_EQ(list.Get_First(), nullptr);
    EXPECT_EQ(list.Get_INFO(0), nullptr);
    list.Add(Row(10, 0, "alice"));
    list.Add(Row(11, 0, "bob"));
    list.Add(Row(10, 0, "carol"));
    EXPECT_EQ(Order(list), (std::vector<int>{10, 11, 10}));

    EXPECT_STREQ(list.Get_INFO(2)->m_Open_ID, "carol");
    // Positions run from 0 to m_Count - 1, so 3 is the first one outside.
    EXPECT_EQ(list.Get_INFO(3), nullptr);
    EXPECT_EQ(list.Get_INFO(-1), nullptr);
    EXPECT_STREQ(list.Find_INFO(10)->m_Open_ID, "alice");  // the first with that index
    EXPECT_EQ(list.Find_INFO(12), nullptr);
    EXPECT_EQ(list.Find_INFO("bob")->m_Play_Index, 11);
    EXPECT_EQ(list.Find_INFO("Bob"), nullptr);  // exact, case-sensitive
    // The cast selects the overload that searches by open id; a null id matches no row.
    EXPECT_EQ(list.Find_INFO(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(list.Get_Next(list.Get_INFO(2)), nullptr);
}

TEST(NetInfoMgr, ResetFreesAndAStartsAnew) {
    NET_INFO_MGR list;
    for (int i = 0; i < 5; ++i) {
        list.Add(Row(i, i));
    }
    list.Reset();  // leak checks of the sanitizer build see the five rows go
    EXPECT_EQ(Order(list), std::vector<int>{});
    // Add must treat a list after Reset like a new one; an m_pLast left from before would tie the
    // row to freed memory.
    list.Add(Row(9, 1));
    EXPECT_EQ(Order(list), std::vector<int>{9});
}

TEST(NetInfoRank, DefaultsAndCopyKeepsLinks) {
    Net_Info_Rank a;
    EXPECT_EQ(a.m_Group_Index, -1);
    EXPECT_EQ(a.m_Play_Index, -1);
    EXPECT_EQ(a.m_User_Type, 1);
    EXPECT_EQ(a.m_CHAR_ID, -1);
    EXPECT_STREQ(a.m_Nickname, "");
    EXPECT_EQ(a.m_pPrev, nullptr);

    Net_Info_Rank src;
    src.m_Play_Index = 3;
    src.m_Score = 900;
    src.m_wSchool_ID = 20001;
    src.m_wCHAR_Lv = 4;
    std::strcpy(src.m_Nickname, "nick");
    std::strcpy(src.m_Pic, "12");
    Net_Info_Rank before, after;
    src.m_pPrev = &after;  // links of the source must not travel
    a.m_pPrev = &before;
    a.m_pNext = &after;
    a.Copy(&src);
    EXPECT_EQ(a.m_Play_Index, 3);
    EXPECT_EQ(a.m_Score, 900);
    EXPECT_EQ(a.m_wSchool_ID, 20001);
    EXPECT_EQ(a.m_wCHAR_Lv, 4);
    EXPECT_STREQ(a.m_Nickname, "nick");
    EXPECT_STREQ(a.m_Pic, "12");
    // Taking over the links of src would give &after here. Keeping its own links lets a row in a
    // list be refreshed without leaving its place.
    EXPECT_EQ(a.m_pPrev, &before);
    EXPECT_EQ(a.m_pNext, &after);
}

TEST(FriendInfoMgr, AppendFindReset) {
    FRIEND_INFO_MGR list;
    EXPECT_EQ(list.Get_First(), nullptr);
    // Id 4 comes twice, so the lookup below shows that the first match is returned.
    for (int id : {4, 8, 4}) {
        auto* f = new Friend_Invite_Info{};
        f->m_ID = id;
        f->m_fTime = static_cast<float>(id);
        list.Add(f);
    }
    EXPECT_EQ(list.m_Count, 3);
    EXPECT_EQ(list.Get_First()->m_ID, 4);
    EXPECT_EQ(list.Get_First()->m_pNext->m_pPrev, list.Get_First());
    EXPECT_EQ(list.m_pLast->m_pNext, nullptr);
    EXPECT_EQ(list.Find_INFO(4), list.Get_First());
    EXPECT_EQ(list.Find_INFO(8)->m_fTime, 8.0f);
    EXPECT_EQ(list.Find_INFO(5), nullptr);
    list.Reset();
    EXPECT_EQ(list.m_Count, 0);
    EXPECT_EQ(list.Get_First(), nullptr);
    EXPECT_EQ(list.m_pLast, nullptr);
}

}  // namespace

namespace {

TEST(GameInfoRank, DefaultsAndArrayLifetime) {
    auto* rows = new Game_Info_Rank[3];
    // The last element is checked, since each element of the array must have been constructed with
    // its defaults.
    const Game_Info_Rank& r = rows[2];
    EXPECT_STREQ(r.m_Open_ID, "");
    EXPECT_STREQ(r.m_Nickname, "");
    EXPECT_EQ(r.m_Score, 0);
    EXPECT_EQ(r.m_Lv, 1);
    EXPECT_EQ(r.m_CHAR_ID, 0);
    EXPECT_EQ(r.m_Play_Index, -1);
    EXPECT_EQ(r.m_wSchool_ID, 0);
    EXPECT_EQ(r.m_pBG, nullptr);
    EXPECT_EQ(r.m_pRent_Menu, nullptr);
    EXPECT_EQ(r.m_pTime_Label, nullptr);
    delete[] rows;  // destroys the embedded card views and rank numbers
}

}  // namespace
