// The owned-card list of the record: the block replies end with, cut at every
// boundary and with counts outside the bag, and the room the array keeps for
// appends (AddressSanitizer catches a write past it).
#include <mutex>

#include "User_Info_Record.h"
#include "User_Info_Request.h"
#include "card_bag_fixture.h"

namespace card_bag_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Cards;

// A reply frame whose payload after the result byte is the block.
std::string Block_Reply(const std::vector<Sample_Cards::Card>& cards, int declared) {
    // The declared count is passed separately from the records, so a case can announce more cards
    // than the payload carries.
    return Peer_Frame(43).u8(0).raw(Sample_Cards::Owned_Block(cards, declared)).Bytes();
}

// The count written in the block, the records really present and the capacity given to Read_Block
// vary independently. With 6 declared, 6 present and a capacity of 4, the read succeeds and keeps
// 4.
struct Block_Case {
    const char* name;
    int declared;
    int present;   // records in the payload
    int capacity;
    bool ok;
    int kept;
};

class Owned_Block : public Card_Record, public ::testing::WithParamInterface<Block_Case> {};

TEST_P(Owned_Block, KeepsAtMostTheCapacityAndConsumesTheRest) {
    const Block_Case& c = GetParam();
    std::vector<Sample_Cards::Card> cards;
    // Each field gets its own sequence, so a card that is skipped or read with its fields shifted
    // shows up in the comparisons below.
    for (int i = 0; i < c.present; ++i) cards.push_back({700 + i, i, i % 11});
    const std::string bytes = Block_Reply(cards, c.declared);
    Net_Reply r(bytes.data(), static_cast<int>(bytes.size()));
    r.Read_Head(0);
    Own_Cards::Block block;
    EXPECT_EQ(Own_Cards::Read_Block(r, c.capacity, block), c.ok);
    EXPECT_EQ(r.Malformed(), !c.ok);
    // This has to stop the test on a mismatch, because the loop indexes the list up to the
    // expected size.
    ASSERT_EQ(static_cast<int>(block.m_Cards.size()), c.kept);
    for (int i = 0; i < c.kept; ++i) {
        EXPECT_EQ(block.m_Cards[i].m_Unique_ID, 700 + i);
        EXPECT_EQ(block.m_Cards[i].m_CHAR_Index, i);
        EXPECT_EQ(block.m_Cards[i].m_Lv, i % 11);
    }
    // Cards above the capacity must still be read off the reply: with 6 declared and room for 4,
    // the last two are consumed and dropped. A refused block makes no promise about the read
    // position.
    if (c.ok) {
        EXPECT_EQ(r.Left(), 0);
    }
}

// A count that the records cannot fill refuses the whole block: 5 declared with 3 present keeps
// none, not 3. A negative count is an empty block and no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Owned_Block,
    ::testing::Values(Block_Case{"Whole", 3, 3, 16, true, 3}, Block_Case{"Empty", 0, 0, 16, true, 0},
                      Block_Case{"NegativeCountIsEmpty", -5, 0, 16, true, 0},
                      Block_Case{"AboveCapacityKeepsCapacity", 6, 6, 4, true, 4},
                      Block_Case{"CapacityZeroKeepsNone", 2, 2, 0, true, 0},
                      Block_Case{"CountBeyondRecordsIsTruncated", 5, 3, 16, false, 0},
                      Block_Case{"HugeCountIsTruncated", 0x7fffffff, 2, 16, false, 0}),
    [](const ::testing::TestParamInfo<Block_Case>& i) { return std::string(i.param.name); });

TEST_F(Card_Record, OwnedBlockCutAtEveryByteIsRefused) {
    const std::string whole = Block_Reply({{1, 2, 3}, {4, 5, 6}}, -1);
    // The cuts stop one byte short of the full length, since the complete frame would be accepted.
    for (size_t cut = 5; cut < whole.size(); ++cut) {
        Net_Reply r(whole.data(), static_cast<int>(cut));
        r.Read_Head(0);
        Own_Cards::Block block;
        EXPECT_FALSE(Own_Cards::Read_Block(r, 16, block)) << cut;
        // A cut inside the second card must not leave the first one behind, although that one was
        // complete.
        EXPECT_TRUE(block.m_Cards.empty()) << cut;
    }
}

TEST_F(Card_Record, ReplacedListHasRoomForTheWholeBag) {
    g_Info.m_CHAR_Slot_Max = 8;
    g_Info.m_CHAR_Slot = 12;  // above the maximum: the server said so
    // The room has to follow the capacity of 12, not the maximum of 8. An array sized by the
    // maximum would be overrun by the appends at places 8 to 11.
    Own(Cards(3), 12);
    EXPECT_EQ(Own_Cards::Count(), 3);
    // The places after the owned cards read as empty records.
    for (int i = 3; i < 12; ++i) {
        const OWN_CHAR_INFO& c = g_Info.m_pOWN_CHAR_INFO[i];
        // The OR of the three fields is 0 only when each of them is 0.
        EXPECT_EQ(c.m_Unique_ID | c.m_CHAR_Index | c.m_Lv, 0) << i;
    }
    for (int i = 3; i < 12; ++i) EXPECT_TRUE(Own_Cards::Append({900 + i, 1, 0})) << i;
    EXPECT_FALSE(Own_Cards::Append({999, 1, 0}));
    EXPECT_EQ(Own_Cards::Count(), 12);
    // The card with ID 911 was appended at i = 11, the last place. The refused 999 must leave no
    // trace.
    EXPECT_EQ(Own_Cards::Find(911), 11);
    EXPECT_EQ(Own_Cards::Find(999), -1);
}

TEST_F(Card_Record, BoughtPlacesGrowTheArrayWithTheCapacity) {
    g_Info.m_CHAR_Slot_Max = 4;
    Own(Cards(4), 4);
    EXPECT_FALSE(Own_Cards::Append({50, 1, 0}));
    // The capacity of 9 is stored although the maximum was set to 4, and it must make room for
    // five more cards at places 4 to 8.
    Own_Cards::Set_Capacity(9);
    EXPECT_EQ(g_Info.m_CHAR_Slot, 9);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Own_Cards::Append({50 + i, 1, 0})) << i;
    EXPECT_FALSE(Own_Cards::Append({60, 1, 0}));
    const std::vector<OWN_CHAR_INFO> all = Own_Cards::Snapshot();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[0].m_Unique_ID, 100);  // the cards held before stay
    EXPECT_EQ(all[8].m_Unique_ID, 54);
}

TEST_F(Card_Record, CapacityFromTheServerIsHeldWithinLimits) {
    // A negative capacity becomes 0 and a huge one is held at the limit.
    for (const auto& c : {std::pair<int, int>{-7, 0}, {0x7fffffff, Own_Cards::kCapacity_Limit}}) {
        Own_Cards::Set_Capacity(c.first);
        EXPECT_EQ(g_Info.m_CHAR_Slot, c.second) << c.first;
    }
}

TEST_F(Card_Record, AppendWithoutAListMakesOne) {
    g_Info.m_CHAR_Slot = 2;
    ASSERT_EQ(g_Info.m_pOWN_CHAR_INFO, nullptr);
    EXPECT_TRUE(Own_Cards::Append({1, 2, 3}));
    EXPECT_EQ(Own_Cards::Count(), 1);
    // One card is already held when the capacity drops to 0, so the next append must be refused.
    g_Info.m_CHAR_Slot = 0;
    EXPECT_FALSE(Own_Cards::Append({2, 2, 3}));
}

TEST_F(Card_Record, PlayerRecordAboveItsMaximumCapacityLeavesRoomToAppend) {
    User_Info_Record rec;
    rec.m_Result = 0;
    rec.m_CHAR_Slot = 10;
    rec.m_CHAR_Slot_Max = 6;
    rec.m_Cards = {{1, 0, 0}, {2, 0, 0}};
    User_Info_Request::Commit(rec);
    // The two cards of the record and these eight fill the capacity of 10, beyond the maximum of
    // 6. The next append is the eleventh card and is refused.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Own_Cards::Append({10 + i, 0, 0})) << i;
    EXPECT_FALSE(Own_Cards::Append({99, 0, 0}));
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_Rent_Friend_List.Reset();
}

}  // namespace
}  // namespace card_bag_test
