// The card bag's rules on their own: what a tap offers on each tab (which
// cards may be equipped, intensified, combined or sold), the sale price and
// the test before bag places are bought.
#include <climits>

#include "card_bag_fixture.h"

namespace card_bag_test {
namespace {

using namespace Card_Rules;

// Builds a card for a case from its unique id, definition index and level. A plain Place() without
// these values is what the cases use for an empty slot.
Place P(int uid, int kind, int level = 0) {
    Place p;
    p.m_UID = uid;
    p.m_Kind = kind;
    p.m_Level = level;
    return p;
}

// One tap and the answer expected for it. The name becomes the end of the test's name, so it must
// be unique in the suite and hold only letters, digits and underscores. In the rows below, flag 1
// marks an equipped card, and owned_level is kept apart from the card's own level so that the two
// can disagree.
struct Tap_Case {
    const char* name;
    int tab;
    Place card;
    int flag;
    int owned_level;  // intensify: the owned record's level, -1 none
    Slots slots;
    Tap expect;
};

// Fills the equip slots from the left. Slots left out stay empty, so Equip(P(1, 4), P(2, 7))
// leaves the third free, and the intensify and combine slots keep their defaults.
Slots Equip(Place a, Place b = Place(), Place c = Place()) {
    Slots s;
    s.m_Equip[0] = a;
    s.m_Equip[1] = b;
    s.m_Equip[2] = c;
    return s;
}
// With the material left out, the slots describe the moment after a target is chosen; with
// Inten(Place()) not even the target is set.
Slots Inten(Place target, Place material = Place()) {
    Slots s;
    s.m_Target = target;
    s.m_Material = material;
    return s;
}
// Up to three cards to combine, filled from the left like the equip slots.
Slots Combi(Place a, Place b = Place(), Place c = Place()) {
    Slots s;
    s.m_Combi[0] = a;
    s.m_Combi[1] = b;
    s.m_Combi[2] = c;
    return s;
}

// Card_Record is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Tap_Rule : public Card_Record, public ::testing::WithParamInterface<Tap_Case> {};

// The tapped card, its flag and its owned level go in through Tapped, while the slots describe
// what was chosen before the tap.
TEST_P(Tap_Rule, OffersWhatTheTabAllows) {
    const Tap_Case& c = GetParam();
    Tapped t;
    t.m_Card = c.card;
    t.m_Flag = c.flag;
    t.m_Owned_Level = c.owned_level;
    EXPECT_EQ(On_Tap(c.tab, t, c.slots), c.expect);
}

// The rows pin the order of the checks. P(9, 7) is refused because slot card 2 shares definition
// 7, yet P(2, 7) itself offers close even with all slots filled, so identity by unique id wins
// over both the definition and the full slots. The top-level notice follows the owned level: a
// level 10 card with owned level -1 is still selectable. An equipped card of unknown definition
// 500 does nothing rather than sell, so the flag comes before the definition lookup there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tap_Rule,
    ::testing::Values(
        // Equip tab.
        Tap_Case{"EquipSameDefinitionIsRefused", TAB_EQUIP, P(9, 7), 0, -1, Equip(P(1, 4), P(2, 7)), TAP_NOTICE_SAME_CARD},
        Tap_Case{"EquipOtherDefinitionOffersSelect", TAB_EQUIP, P(9, 5), 0, -1, Equip(P(1, 4), P(2, 7)), TAP_SELECT},
        Tap_Case{"EquipFullSlotsOfferOnlySell", TAB_EQUIP, P(9, 5), 0, -1, Equip(P(1, 4), P(2, 7), P(3, 8)), TAP_SELL},
        Tap_Case{"EquipUpgradeCardOnlySells", TAB_EQUIP, P(9, UPGRADE_2), 0, -1, Equip(Place()), TAP_SELL},
        Tap_Case{"EquipCardInASlotOffersClose", TAB_EQUIP, P(2, 7), 0, -1, Equip(P(1, 4), P(2, 7), P(3, 8)), TAP_CLOSE},
        // Intensify tab without a target.
        Tap_Case{"TargetAtLevel9", TAB_INTEN, P(9, 5, 9), 0, 9, Inten(Place()), TAP_SELECT},
        Tap_Case{"TargetAtLevel10IsTopLevel", TAB_INTEN, P(9, 5, 10), 0, 10, Inten(Place()), TAP_NOTICE_TOP_LEVEL},
        Tap_Case{"TargetWithoutOwnedRecord", TAB_INTEN, P(9, 5, 10), 0, -1, Inten(Place()), TAP_SELECT},
        Tap_Case{"EquippedCardDoesNothing", TAB_INTEN, P(9, 5), 1, 0, Inten(Place()), TAP_NOTHING},
        Tap_Case{"UpgradeWithoutTargetOnlySells", TAB_INTEN, P(9, UPGRADE_2), 0, 0, Inten(Place()), TAP_SELL},
        // Intensify tab, target of definition 12 and grade 2.
        Tap_Case{"SameDefinitionAnyLevel", TAB_INTEN, P(9, 12, 3), 0, 3, Inten(P(1, 12)), TAP_SELECT},
        Tap_Case{"Level10OfTheGradeBelow", TAB_INTEN, P(9, DEF_GRADE_1, 10), 0, 10, Inten(P(1, 12)), TAP_SELECT},
        Tap_Case{"Level9OfTheGradeBelow", TAB_INTEN, P(9, DEF_GRADE_1, 9), 0, 9, Inten(P(1, 12)), TAP_NOTICE_NOT_MATERIAL},
        Tap_Case{"Level10OfTheSameGrade", TAB_INTEN, P(9, 1, 10), 0, 10, Inten(P(1, DEF_GRADE_1)), TAP_NOTICE_NOT_MATERIAL},
        Tap_Case{"UpgradeOfTheTargetGrade", TAB_INTEN, P(9, UPGRADE_2), 0, 0, Inten(P(1, 12)), TAP_SELECT},
        Tap_Case{"UpgradeOfAnotherGrade", TAB_INTEN, P(9, UPGRADE_1), 0, 0, Inten(P(1, 12)), TAP_NOTICE_NOT_MATERIAL},
        Tap_Case{"TargetAndMaterialSetOnlySell", TAB_INTEN, P(9, 12), 0, 0, Inten(P(1, 12), P(2, 12)), TAP_SELL},
        Tap_Case{"TheTargetOffersClose", TAB_INTEN, P(1, 12), 0, 0, Inten(P(1, 12)), TAP_CLOSE},
        Tap_Case{"TheMaterialOffersClose", TAB_INTEN, P(2, 12), 0, 0, Inten(P(1, 12), P(2, 12)), TAP_CLOSE},
        Tap_Case{"TargetOfUnknownDefinition", TAB_INTEN, P(9, 12), 0, 0, Inten(P(1, 999)), TAP_NOTICE_NOT_MATERIAL},
        // Combine tab.
        Tap_Case{"CombiEquippedDoesNothing", TAB_COMBI, P(9, 5), 1, -1, Combi(Place()), TAP_NOTHING},
        Tap_Case{"CombiUpgradeOnlySells", TAB_COMBI, P(9, UPGRADE_1), 0, -1, Combi(Place()), TAP_SELL},
        Tap_Case{"CombiCardInASlotOffersClose", TAB_COMBI, P(2, 5), 0, -1, Combi(P(1, 5), P(2, 5)), TAP_CLOSE},
        Tap_Case{"CombiThreeFilledDoesNothing", TAB_COMBI, P(9, 5), 0, -1, Combi(P(1, 5), P(2, 5), P(3, 5)), TAP_NOTHING},
        Tap_Case{"CombiOffersSelect", TAB_COMBI, P(9, 5), 0, -1, Combi(P(1, 5)), TAP_SELECT},
        // A definition index outside the table only sells.
        Tap_Case{"UnknownDefinitionEquip", TAB_EQUIP, P(9, 500), 0, -1, Equip(Place()), TAP_SELL},
        Tap_Case{"UnknownDefinitionNegative", TAB_COMBI, P(9, -3), 0, -1, Combi(Place()), TAP_SELL},
        Tap_Case{"UnknownDefinitionEquipped", TAB_INTEN, P(9, 500), 1, 0, Inten(Place()), TAP_NOTHING}),
    [](const ::testing::TestParamInfo<Tap_Case>& i) { return std::string(i.param.name); });

// base holds one price for each grade from 0 to 3, and the definition named by kind decides which
// one applies.
struct Price_Case {
    const char* name;
    int kind, level;
    int base[4];
    float factor;
    int expect;
};

class Sale_Price : public Card_Record, public ::testing::WithParamInterface<Price_Case> {};

TEST_P(Sale_Price, IsBasePlusLevelShareTruncated) {
    const Price_Case& c = GetParam();
    // Sell_Price takes only kind and level, so the base prices and the rate must be in g_Info
    // before the call.
    std::copy(c.base, c.base + 4, g_Info.m_CHAR_Sell_Value);
    g_Info.m_fCHAR_Sell_Rate = c.factor;
    EXPECT_EQ(Sell_Price(c.kind, c.level), c.expect);
}

// A grade outside 0 to 3 has no entry in the four base prices, and an unknown definition has no
// grade, so both give 0. In the last row the sum is far beyond the range of int and the price
// stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sale_Price,
    ::testing::Values(Price_Case{"Grade0Level3", 0, 3, {500, 0, 0, 0}, 0.5f, 1250},
                      Price_Case{"Grade3Level0IsTheBase", DEF_GRADE_3, 0, {1, 2, 3, 2700}, 1.5f, 2700},
                      Price_Case{"Level10Factor02", DEF_GRADE_2, 10, {0, 0, 1000, 0}, 0.2f, 3000},
                      Price_Case{"TruncatedTowardZero", 0, 1, {333, 0, 0, 0}, 0.1f, 366},
                      // Not rounded: 2.5 and 33.7 lose their fractions too.
                      Price_Case{"AHalfIsDropped", 0, 1, {5, 0, 0, 0}, 0.5f, 7},
                      Price_Case{"MostOfAPointIsDropped", 0, 1, {337, 0, 0, 0}, 0.1f, 370},
                      Price_Case{"GradeOutside0To3SellsFor0", DEF_BAD_GRADE, 5, {100, 100, 100, 100}, 1.f, 0},
                      Price_Case{"UnknownDefinitionSellsFor0", 999, 5, {100, 100, 100, 100}, 1.f, 0},
                      Price_Case{"HugeValuesStayWithinInt", 0, 10, {INT_MAX, 0, 0, 0}, 1e9f, INT_MAX}),
    [](const ::testing::TestParamInfo<Price_Case>& i) { return std::string(i.param.name); });

// The new places must fit as a whole: 96 + 4 = 100 is allowed, but 97 + 4 = 101 counts as full
// although three places are still free. With INT_MAX a plain int sum would overflow, which is
// undefined behaviour and could pass for a small capacity.
TEST(Bag_Purchase_Test, FullBagShortageOrRequest) {
    const struct {
        int capacity, places, max, jewels, price;
        Buy expect;
    } cases[] = {
        {96, 4, 100, 10, 10, BUY_REQUEST},  // reaches the maximum exactly; jewels equal to the price
        {100, 4, 100, 99, 10, BUY_FULL},
        {97, 4, 100, 99, 10, BUY_FULL},
        {20, 4, 100, 9, 10, BUY_SHORT},
        {INT_MAX, 4, 100, 99, 10, BUY_FULL},  // no overflow of the sum
    };
    // The rows have no names, so the message prints capacity and places to tell which one failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Bag_Purchase(c.capacity, c.places, c.max, c.jewels, c.price), c.expect) << c.capacity << "+" << c.places;
    }
}

}  // namespace
}  // namespace card_bag_test
