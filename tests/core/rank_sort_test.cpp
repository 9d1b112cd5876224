// The ranking sort against the exchange sort it replaced (one pass per row,
// each exchange moving a lower score, or an equal one before an own row, one
// place back): the same order on every list of up to six rows over three
// scores, own or not, on random lists with many ties and own rows, and at the
// sizes of the lists; and the list relinked into that order only while it
// still holds the rows the order was made for.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "Info.h"
#include "NET_INFO_MGR.h"

namespace {

using Key = NET_INFO_MGR::Rank_Key;

// The former sort, on positions.
std::vector<int> Exchange_Sort(const std::vector<Key>& keys) {
    std::vector<int> v(keys.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
    for (size_t pass = 0; pass < v.size(); ++pass) {
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const Key& a = keys[static_cast<size_t>(v[i])];
            const Key& b = keys[static_cast<size_t>(v[i + 1])];
            if (a.m_Score < b.m_Score || (a.m_Score == b.m_Score && b.m_bOwn)) std::swap(v[i], v[i + 1]);
        }
    }
    return v;
}

std::string Show(const std::vector<Key>& keys) {
    std::string s;
    for (const Key& k : keys) s += std::to_string(k.m_Score) + (k.m_bOwn ? "* " : " ");
    return s;
}

TEST(Rank_Order, EverySmallListSortsAsBefore) {
    // Six kinds of row: scores 0, 1, 2, each own or not.
    for (int n = 0; n <= 6; ++n) {
        int total = 1;
        for (int i = 0; i < n; ++i) total *= 6;
        for (int code = 0; code < total; ++code) {
            std::vector<Key> keys;
            for (int i = 0, c = code; i < n; ++i, c /= 6) keys.push_back(Key{c % 3, c % 6 >= 3});
            ASSERT_EQ(NET_INFO_MGR::Rank_Order(keys), Exchange_Sort(keys)) << Show(keys);
        }
    }
}

TEST(Rank_Order, RandomListsWithTiesAndOwnRowsSortAsBefore) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        const int n = static_cast<int>(random() % 160);
        const int spread = 1 + static_cast<int>(random() % 6);     // few scores: long runs of ties
        const int ownShare = static_cast<int>(random() % 101);      // from no own row to all of them
        std::vector<Key> keys;
        for (int i = 0; i < n; ++i)
            keys.push_back(Key{static_cast<int>(random() % static_cast<unsigned>(spread)) * 100 - 200,
                               static_cast<int>(random() % 100) < ownShare});
        ASSERT_EQ(NET_INFO_MGR::Rank_Order(keys), Exchange_Sort(keys)) << Show(keys);
    }
}

TEST(Rank_Order, ListsAtTheirCapsAndExtremeScoresSortAsBefore) {
    const struct {
        const char* name;
        int n;
        int (*score)(int);
        bool (*own)(int);
    } cases[] = {
        {"the lobby's friends, one own row", 1021, [](int i) { return (i * 7919) % 997; }, [](int i) { return i == 510; }},
        {"a school's students, descending to ascending", 2081, [](int i) { return i; }, [](int i) { return i == 2080; }},
        {"every row own and equal", 300, [](int) { return 5; }, [](int) { return true; }},
        {"own rows every third, two scores", 700, [](int i) { return i % 2; }, [](int i) { return i % 3 == 0; }},
        {"the ends of the int range", 64, [](int i) { return i % 3 == 0 ? INT_MIN : i % 3 == 1 ? INT_MAX : 0; },
         [](int i) { return i % 4 == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Key> keys;
        for (int i = 0; i < c.n; ++i) keys.push_back(Key{c.score(i), c.own(i)});
        EXPECT_EQ(NET_INFO_MGR::Rank_Order(keys), Exchange_Sort(keys));
    }
}

class Rank_List_Sort : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = g_Info.m_Play_Index;
        g_Info.m_Play_Index = 7;
    }
    void TearDown() override { g_Info.m_Play_Index = m_Saved; }

    static Net_Info_Rank* Row(int play, int score) {
        auto* r = new Net_Info_Rank;
        r->m_Play_Index = play;
        r->m_Score = score;
        return r;
    }
    int m_Saved = 0;
};

TEST_F(Rank_List_Sort, ShortRelinksTheRowsThemselvesInTheOldOrder) {
    // Two own rows of one score behind others: where the passes leave them.
    const int rows[][2] = {{1, 50}, {7, 50}, {2, 50}, {7, 50}, {3, 90}, {7, 10}, {4, 50}};
    NET_INFO_MGR list;
    std::vector<Net_Info_Rank*> made;
    std::vector<Key> keys;
    for (const auto& r : rows) {
        made.push_back(Row(r[0], r[1]));
        list.Add(made.back());
        keys.push_back(Key{r[1], r[0] == 7});
    }
    list.Short();
    std::vector<Net_Info_Rank*> want;
    for (int k : Exchange_Sort(keys)) want.push_back(made[static_cast<size_t>(k)]);
    std::vector<Net_Info_Rank*> got;
    const Net_Info_Rank* prev = nullptr;
    for (Net_Info_Rank* r = list.Get_First(); r; r = r->m_pNext) {
        EXPECT_EQ(r->m_pPrev, prev);
        got.push_back(r);
        prev = r;
    }
    EXPECT_EQ(list.m_pLast, prev);
    EXPECT_EQ(got, want);
}

TEST_F(Rank_List_Sort, AnOrderIsAppliedOnlyToTheRowsItWasMadeFor) {
    NET_INFO_MGR list;
    std::vector<Net_Info_Rank*> rows = {Row(1, 10), Row(2, 30), Row(3, 20)};
    for (Net_Info_Rank* r : rows) list.Add(r);
    const std::vector<int> order = {1, 2, 0};
    // A row more, or the rows in another order: nothing changes.
    list.Add(Row(4, 0));
    EXPECT_FALSE(list.Apply_Order(rows, order));
    EXPECT_EQ(list.Get_First(), rows[0]);
    rows.push_back(list.m_pLast);
    std::swap(rows[0], rows[1]);
    EXPECT_FALSE(list.Apply_Order(rows, {1, 2, 0, 3}));
    EXPECT_EQ(list.Get_First()->m_Play_Index, 1);
    std::swap(rows[0], rows[1]);
    ASSERT_TRUE(list.Apply_Order(rows, {1, 2, 0, 3}));
    std::vector<int> plays;
    for (const Net_Info_Rank* r = list.Get_First(); r; r = r->m_pNext) plays.push_back(r->m_Play_Index);
    EXPECT_EQ(plays, (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(list.m_pLast->m_Play_Index, 4);
    EXPECT_EQ(list.m_pLast->m_pNext, nullptr);
}

}  // namespace
