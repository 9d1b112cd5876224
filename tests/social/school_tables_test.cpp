// School look-ups: an id names a school only inside a table's rows; a region
// is one table's schools of one city and district; the picker's lists hold
// each city, district and school name once, in table order.
#include "School_Tables.h"
#include "school_fixture.h"

namespace school_test {
namespace {

class School_Lookup : public School {};

TEST_F(School_Lookup, AnIdNamesASchoolOnlyInsideATable) {
    const struct {
        unsigned id;
        const char* name;  // null: no school
    } cases[] = {
        {0, nullptr},          {9999, nullptr},     {10000, "Alpha"},  {10004, "Delta"},
        {10005, nullptr},      {19999, nullptr},    {20000, "Mapo Middle"}, {20001, "Port Middle"},
        {20002, nullptr},      {29999, nullptr},    {30000, "Hill High"},   {30001, nullptr},
        {39999, nullptr},      {40000, nullptr},    {65535, nullptr},
    };
    for (const auto& c : cases) {
        const School_Info* s = School_Tables::Find(static_cast<unsigned short>(c.id));
        if (!c.name) {
            EXPECT_EQ(s, nullptr) << c.id;
        } else {
            ASSERT_NE(s, nullptr) << c.id;
            EXPECT_STREQ(s->m_Name, c.name) << c.id;
        }
    }
    // An empty table names nothing, whatever its count says.
    g_Info.m_pSchool_C = nullptr;
    EXPECT_EQ(School_Tables::Find(30000), nullptr);
}

TEST_F(School_Lookup, ARegionIsOneTablesSchoolsOfOneCityAndDistrict) {
    const struct {
        unsigned id;
        std::vector<unsigned short> region;
    } cases[] = {
        {OWN, {10001, 10003}},  // not 20000, in Seoul Mapo too but another level
        {10000, {10000, 10004}},
        {10002, {10002}},
        {20000, {20000}},
        {30000, {30000}},
        {0, {}},
        {10005, {}},
        {40000, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(School_Tables::Region(static_cast<unsigned short>(c.id)), c.region) << c.id;

    // A city text equal only up to its length is another city.
    std::strcpy(m_A[3].m_City, "Seoul2");
    EXPECT_EQ(School_Tables::Region(OWN), (std::vector<unsigned short>{10001}));
    // Fields filled to their last byte are compared within their arrays.
    std::memset(m_A[1].m_District, 'x', sizeof m_A[1].m_District);
    std::memset(m_A[3].m_District, 'x', sizeof m_A[3].m_District);
    std::strcpy(m_A[3].m_City, "Seoul");
    EXPECT_EQ(School_Tables::Region(OWN), (std::vector<unsigned short>{10001, 10003}));
}

TEST_F(School_Lookup, PickerListsHoldEachEntryOnce) {
    Set(m_A, 4, 10004, "Seoul", "Mapo", "Bravo");  // a second Bravo in Mapo
    EXPECT_EQ(School_Tables::Cities(School_Tables::LEVEL_A), (std::vector<std::string>{"Seoul", "Busan"}));
    EXPECT_EQ(School_Tables::Districts(School_Tables::LEVEL_A, "Seoul"),
              (std::vector<std::string>{"Gangnam", "Mapo"}));
    const std::vector<School_Tables::Choice> mapo = School_Tables::Schools(School_Tables::LEVEL_A, "Seoul", "Mapo");
    ASSERT_EQ(mapo.size(), 2u);
    EXPECT_EQ(mapo[0].id, 10001);
    EXPECT_EQ(mapo[0].name, "Bravo");
    EXPECT_EQ(mapo[1].id, 10003);
    EXPECT_TRUE(School_Tables::Cities(3).empty());
    EXPECT_TRUE(School_Tables::Schools(School_Tables::LEVEL_B, "Seoul", "Gangnam").empty());
}

}  // namespace
}  // namespace school_test
