/*
 * Answers questions about schools by scanning one table of g_Info at a time. Of_Level turns a
 * level into a Table of rows, count and first id, and the list builders and Region loop over it,
 * so an unknown level or an absent table yields an empty list. An id is its row number plus the
 * table's base. Nothing is kept between calls, so the results follow g_Info as it stands.
 */
#include "School_Tables.h"

#include <algorithm>
#include <cstring>

#include "Info.h"

namespace School_Tables {

namespace {

// Indexed by Level, so the order must match the enum. With kRange the id ranges touch but never
// overlap: 10000 to 19999, 20000 to 29999, 30000 to 39999.
constexpr unsigned short kBase[LEVEL_COUNT] = {10000, 20000, 30000};
constexpr int kRange = 10000;

std::string City_Of(const School_Info& s) { return Field(s.m_City, sizeof s.m_City); }
std::string District_Of(const School_Info& s) { return Field(s.m_District, sizeof s.m_District); }

// The linear search keeps first-seen order, which a sorted set would lose.
void Add_Once(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

std::string Field(const char* field, size_t size) {
    // The search stops at size, so a field filled to its last byte gives all size characters; the
    // bytes 'a', 'b', 0, 'x' give "ab".
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

Table Of_Level(int level) {
    Table t;
    switch (level) {
        case LEVEL_A: t.rows = g_Info.m_pSchool_A, t.count = g_Info.m_wSchool_A_Count; break;
        case LEVEL_B: t.rows = g_Info.m_pSchool_B, t.count = g_Info.m_wSchool_B_Count; break;
        case LEVEL_C: t.rows = g_Info.m_pSchool_C, t.count = g_Info.m_wSchool_C_Count; break;
        default: return t;
    }
    // The scans trust count alone, so a null table must not keep a count.
    if (!t.rows) t.count = 0;
    t.base = kBase[level];
    return t;
}

bool Of_Id(unsigned short id, Table& out) {
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        // The sum is an int and cannot wrap. Id 20000 fails level A (20000 < 20000 is false) and
        // matches level B.
        if (id >= kBase[level] && id < kBase[level] + kRange) {
            out = Of_Level(level);
            return true;
        }
    }
    return false;
}

const School_Info* Find(unsigned short id) { return g_Info.Get_SCHOOL_INFO(id); }

std::vector<unsigned short> Region(unsigned short id) {
    std::vector<unsigned short> ids;
    const School_Info* shown = Find(id);
    Table t;
    // Being in a range is not enough, because the table may have fewer rows than the range has
    // ids; Find settles that.
    if (!shown || !Of_Id(id, t)) return ids;
    const std::string city = City_Of(*shown), district = District_Of(*shown);
    for (int r = 0; r < t.count; ++r) {
        // Row 5 of table B becomes id 20005.
        if (City_Of(t.rows[r]) == city && District_Of(t.rows[r]) == district)
            ids.push_back(static_cast<unsigned short>(t.base + r));
    }
    return ids;
}

std::vector<std::string> Cities(int level) {
    std::vector<std::string> out;
    const Table t = Of_Level(level);
    for (int r = 0; r < t.count; ++r) Add_Once(out, City_Of(t.rows[r]));
    return out;
}

std::vector<std::string> Districts(int level, const std::string& city) {
    std::vector<std::string> out;
    const Table t = Of_Level(level);
    for (int r = 0; r < t.count; ++r) {
        if (City_Of(t.rows[r]) == city) Add_Once(out, District_Of(t.rows[r]));
    }
    return out;
}

std::vector<Choice> Schools(int level, const std::string& city, const std::string& district) {
    std::vector<Choice> out;
    const Table t = Of_Level(level);
    for (int r = 0; r < t.count; ++r) {
        const School_Info& s = t.rows[r];
        if (City_Of(s) != city || District_Of(s) != district) continue;
        const std::string name = Field(s.m_Name, sizeof s.m_Name);
        // The first row with a name supplies the id; later rows of that name are left out.
        const bool seen = std::any_of(out.begin(), out.end(), [&name](const Choice& c) { return c.name == name; });
        if (!seen) out.push_back({static_cast<unsigned short>(t.base + r), name});
    }
    return out;
}

}  // namespace School_Tables
