// The mailbox replies read aside: the post list in list order, kept within
// its room and read whole past it, cut at every byte keeping the records held
// whole; each reward type's fields; and what each reward grants the record,
// cards only when all fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"
#include "Post_Replies.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Social.h"
#include "social_fixture.h"

namespace social_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Social;

// Field order is index, sender, value, type, name, count. On the wire a record takes 4+4+4+2
// bytes, the name with its zero byte, then 4 for the count, so the one-letter names make every
// record 20 bytes long. The cut test builds its offsets on that, and a longer name here would
// break them.
const std::vector<Sample_Social::Post> kThree{
    {11, 2001, 5, 0, "A", 1}, {12, 2002, 6, 2, "B", 300}, {13, 0, 7, 9, "C", 5}};

// A reply frame read up to its result byte.
struct Reply {
    // A negative cut hands over the whole text; otherwise the reader is told that only the first
    // cut bytes exist, while m_Bytes still holds the rest.
    explicit Reply(const std::string& bytes, int cut = -1)
        : m_Bytes(bytes), r(m_Bytes.data(), cut < 0 ? static_cast<int>(m_Bytes.size()) : cut) {
        // Takes the four head bytes and the result byte, so a test starts at the fields that
        // follow, and a cut below 5 would fall inside this read.
        r.Read_Head(0);
    }
    // Must stay declared before the reader: members are built in declaration order, and the reader
    // is given a pointer into this string's storage.
    std::string m_Bytes;
    Net_Reply r;
};

// The records go out as 11, 12, 13 and come back as 13, 12, 11. Nothing left at the end shows that
// each field was read at its full width.
TEST(Post_List_Reply, ListsTheLastRecordFirst) {
    Reply in(Sample_Social::List_Bytes(47, 0, kThree));
    std::vector<POST_INFO> posts;
    ASSERT_TRUE(Post_Reply::Read_List(in.r, posts));
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].s_nIndex, 13);
    EXPECT_EQ(posts[0].s_wType, 9);
    EXPECT_STREQ(posts[0].s_CHAR_NAME, "C");
    EXPECT_EQ(posts[0].s_nCount, 5);
    EXPECT_EQ(posts[0].s_nValue, 7);
    EXPECT_EQ(posts[2].s_nIndex, 11);
    EXPECT_EQ(posts[2].s_nSender, 2001);
    EXPECT_EQ(in.r.Left(), 0);
}

TEST(Post_List_Reply, ACutReplyKeepsThePostsItHoldsWhole) {
    const std::string whole = Sample_Social::List_Bytes(47, 0, kThree);
    // Where each record ends on the wire: after the head, the result and the count.
    const int ends[] = {7 + 20, 7 + 40, 7 + 60};
    // Starts at 5, the shortest text that still has the head and the result, and stops one byte
    // short of the whole reply. The last entry of ends is therefore not reached here; the complete
    // reply is checked after the loop.
    for (int cut = 5; cut < static_cast<int>(whole.size()); ++cut) {
        Reply in(whole, cut);
        std::vector<POST_INFO> posts;
        bool was_cut = false;
        if (cut < 7) {
            // Not even the count: nothing to list.
            EXPECT_FALSE(Post_Reply::Read_List(in.r, posts, &was_cut)) << cut;
            EXPECT_TRUE(in.r.Malformed()) << cut;
            continue;
        }
        ASSERT_TRUE(Post_Reply::Read_List(in.r, posts, &was_cut)) << cut;
        EXPECT_TRUE(was_cut) << cut;
        EXPECT_FALSE(in.r.Malformed()) << cut;
        // A record counts as held only when its last byte is inside the cut. With cut 46, the
        // first ends at 27 and the second at 47, so held is 1, the one post has index 10 + 1 - 0 =
        // 11, and 46 - 27 = 19 bytes stay unread.
        size_t held = 0;
        for (int e : ends) held += cut >= e ? 1 : 0;
        ASSERT_EQ(posts.size(), held) << cut;
        // The records received, last first; the reply read up to the last whole one.
        for (size_t i = 0; i < held; ++i) EXPECT_EQ(posts[i].s_nIndex, static_cast<int>(10 + held - i)) << cut;
        EXPECT_EQ(in.r.Left(), cut - (held == 0 ? 7 : ends[held - 1])) << cut;
    }
    Reply in(whole);
    std::vector<POST_INFO> posts;
    // Starts as true so that the check below passes only if Read_List writes false itself.
    bool was_cut = true;
    ASSERT_TRUE(Post_Reply::Read_List(in.r, posts, &was_cut));
    EXPECT_FALSE(was_cut);
    EXPECT_EQ(posts.size(), 3u);
}

TEST(Post_List_Reply, CountsBeyondTheRecordsOrTheRoom) {
    // More posts declared than sent: those sent are kept.
    {
        // The last argument is the count written on the wire, 4, in place of the real 3.
        Reply in(Sample_Social::List_Bytes(47, 0, kThree, 4));
        std::vector<POST_INFO> posts;
        bool cut = false;
        ASSERT_TRUE(Post_Reply::Read_List(in.r, posts, &cut));
        EXPECT_TRUE(cut);
        EXPECT_EQ(posts.size(), 3u);
    }
    // More posts than the list keeps: the rest is read past, and what follows stays in line.
    std::vector<Sample_Social::Post> many;
    // The index equals the place on the wire, which lets the checks below tell which posts were
    // kept: the first POST_MAX, turned round, with the three surplus ones at the end dropped.
    for (int i = 0; i < Post_Reply::POST_MAX + 3; ++i) many.push_back({i, 0, 0, 6, "", 1});
    const std::string bytes = Sample_Social::List_Bytes(49, 0, many);
    // Drops the four head bytes of the finished list and frames its payload again with a marker
    // value behind it.
    Reply in(Peer_Frame(49).raw(bytes.substr(4)).i32(0x55667788).Bytes());
    std::vector<POST_INFO> posts;
    bool cut = true;
    ASSERT_TRUE(Post_Reply::Read_List(in.r, posts, &cut));
    EXPECT_FALSE(cut);
    ASSERT_EQ(posts.size(), static_cast<size_t>(Post_Reply::POST_MAX));
    EXPECT_EQ(posts.front().s_nIndex, Post_Reply::POST_MAX - 1);
    EXPECT_EQ(posts.back().s_nIndex, 0);
    int after = 0;
    // The marker comes out right only if the three surplus records were consumed byte for byte,
    // though they were not stored.
    in.r >> after;
    EXPECT_EQ(after, 0x55667788);
}

// The fixed fields are complete but the name runs to the end of the text. The count was read, so
// the call still succeeds; the unfinished record is reported through cut and not stored.
TEST(Post_List_Reply, ANameWithoutItsZeroByteIsNotReceived) {
    Reply in(Peer_Frame(47).u8(0).u16(1).i32(1).i32(2).i32(3).u16(0).raw("no end").Bytes());
    std::vector<POST_INFO> posts;
    bool cut = false;
    EXPECT_TRUE(Post_Reply::Read_List(in.r, posts, &cut));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(posts.empty());
}

// What one reward body should read as. When ok is false, the expected numbers are not compared.
struct Reward_Read_Case {
    int type;
    std::string fields;  // after the reward type
    int total, won, cards;
    bool ok;
};

TEST(Post_Reward_Reply, FieldsOfEachRewardType) {
    // Packs the values as consecutive 32-bit fields. Only the payload is taken, so the frame type
    // 0 does not matter.
    auto ints = [](std::vector<int> v) {
        Peer_Frame f(0);
        for (int x : v) f.i32(x);
        return f.Payload();
    };
    // Type 11 carries the won amount before the total, so {6, 51} gives won 6 and total 51. Card
    // types carry two values per card: one pair for type 8, five for type 14, where a missing
    // tenth value fails the read. Type 10 fails with one value.
    const Reward_Read_Case cases[] = {
        {0, ints({12}), 12, 0, 0, true},
        {100, ints({30}), 30, 0, 0, true},
        {200, ints({9000}), 9000, 0, 0, true},
        {4, ints({51}), 51, 0, 0, true},
        {15, ints({77}), 77, 0, 0, true},
        {11, ints({6, 51}), 51, 6, 0, true},
        {8, ints({3, 7001}), 0, 0, 1, true},
        {14, ints({3, 7001, 4, 7002, 5, 7003, 6, 7004, 7, 7005}), 0, 0, 5, true},
        {14, ints({3, 7001, 4, 7002, 5, 7003, 6, 7004, 7}), 0, 0, 5, false},
        {10, ints({6}), 0, 6, 0, false},
        {1, "", 0, 0, 0, false},
        {42, "", 0, 0, 0, true},  // a type of no reward has no fields
    };
    for (const Reward_Read_Case& c : cases) {
        Reply in(Peer_Frame(49).u8(0).i32(c.type).raw(c.fields).Bytes());
        Post_Reply::Reward reward;
        EXPECT_EQ(Post_Reply::Read_Reward(in.r, reward), c.ok) << c.type;
        if (!c.ok) continue;
        EXPECT_EQ(reward.m_Type, c.type);
        EXPECT_EQ(reward.m_Total, c.total) << c.type;
        EXPECT_EQ(reward.m_Won, c.won) << c.type;
        EXPECT_EQ(reward.m_Card_Count, c.cards) << c.type;
        EXPECT_EQ(in.r.Left(), 0) << c.type;
    }
}

class Post_Reward_Apply : public ::testing::Test {
protected:
    // The four balances start at different values, so a reward credited to the wrong one shows up.
    // The tests also call this between cases, because Apply changes the shared g_Info.
    void SetUp() override {
        g_Info.Reset();
        Install_Card_Table();
        g_Info.Set_Choco(1);
        g_Info.Set_Money(100);
        g_Info.Set_Star(10);
        g_Info.m_Action_Point = 5;
    }
    void TearDown() override { g_Info.Reset(); }
    // Builds a card reward without going through the wire. Unique IDs count up from 7001 by
    // position, so the first card can be recognised in the bag afterwards.
    static Post_Reply::Reward Cards(int type, std::vector<int> defs) {
        Post_Reply::Reward r;
        r.m_Type = type;
        r.m_Card_Count = static_cast<int>(defs.size());
        for (size_t i = 0; i < defs.size(); ++i) {
            r.m_Card_Def[i] = defs[i];
            r.m_Card_UID[i] = 7001 + static_cast<int>(i);
        }
        return r;
    }
};

// The total replaces the balance and is not added: choco goes from 1 to 40, not 41, and the won
// amount of 30 shows in no balance. Type 99 leaves all four as they were. Apply returns the number
// of cards added, hence 0 throughout.
TEST_F(Post_Reward_Apply, BalancesBecomeTheTotals) {
    const struct {
        int type;
        int choco, money, star, points;
    } cases[] = {{0, 40, 100, 10, 5},   {3, 40, 100, 10, 5},  {100, 40, 100, 10, 5}, {1, 1, 40, 10, 5},
                 {5, 1, 40, 10, 5},     {200, 1, 40, 10, 5},  {2, 1, 100, 40, 5},   {4, 1, 100, 40, 5},
                 {11, 1, 100, 40, 5},   {15, 1, 100, 10, 40}, {99, 1, 100, 10, 5}};
    for (const auto& c : cases) {
        SetUp();
        Post_Reply::Reward r;
        r.m_Type = c.type;
        r.m_Total = 40;
        r.m_Won = 30;
        EXPECT_EQ(Post_Reply::Apply(r), 0);
        EXPECT_EQ(g_Info.Get_Choco(), c.choco) << c.type;
        EXPECT_EQ(g_Info.Get_Money(), c.money) << c.type;
        EXPECT_EQ(g_Info.Get_Star(), c.star) << c.type;
        EXPECT_EQ(g_Info.m_Action_Point, c.points) << c.type;
    }
}

// Room is judged for the whole reward: with 16 of 20 places taken, five cards add none, not four.
// A definition outside the table is skipped on its own, so that row adds three of its five.
TEST_F(Post_Reward_Apply, CardsJoinTheBagOnlyWhenAllFit) {
    const struct {
        const char* name;
        int type;
        std::vector<int> defs;
        int owned, capacity, added;
    } cases[] = {
        {"OneIntoTheLastPlace", 6, {3}, 19, 20, 1},
        {"OneIntoAFullBag", 13, {3}, 20, 20, 0},
        {"FiveIntoFivePlaces", 7, {3, 4, 5, 6, 7}, 15, 20, 5},
        {"FiveIntoFourPlaces", 9, {3, 4, 5, 6, 7}, 16, 20, 0},
        {"ADefinitionOutsideTheTable", 14, {3, kDefinitions, -1, 6, 7}, 0, 20, 3},
    };
    for (const auto& c : cases) {
        SetUp();
        // Has to follow SetUp, whose Reset would otherwise wipe the bag just filled.
        Own(c.owned, c.capacity);
        EXPECT_EQ(Post_Reply::Apply(Cards(c.type, c.defs)), c.added) << c.name;
        ASSERT_EQ(Own_Cards::Count(), c.owned + c.added) << c.name;
        if (c.added == 0) continue;
        // New cards go behind the owned ones, so the first one sits at index owned. Cases that add
        // nothing have no such entry and were skipped above.
        const OWN_CHAR_INFO& first = g_Info.m_pOWN_CHAR_INFO[c.owned];
        EXPECT_EQ(first.m_Unique_ID, 7001) << c.name;
        EXPECT_EQ(first.m_CHAR_Index, 3) << c.name;
        EXPECT_EQ(first.m_Lv, 0) << c.name;
    }
}

}  // namespace
}  // namespace social_test
