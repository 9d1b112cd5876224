#pragma once
// Look-ups in the three school tables of g_Info (elementary A, middle B, high
// C): the table an id belongs to, the region of a school (the schools of its
// table in the same city and district) and the lists the school picker shows.
// An id names a school only when it falls inside a table's rows; every
// look-up checks that before it indexes a row. GL thread (the tables are
// replaced by the start-up only).
#include <string>
#include <vector>

struct School_Info;

namespace School_Tables {

enum Level { LEVEL_A = 0, LEVEL_B = 1, LEVEL_C = 2, LEVEL_COUNT = 3 };

// Rows, row count and the id of row 0 of one table (null rows for an empty one).
struct Table {
    const School_Info* rows = nullptr;
    int count = 0;
    unsigned short base = 0;
};

Table Of_Level(int level);
// The table whose id range (base to base + 9999) holds id; false for ids outside the three ranges.
bool Of_Id(unsigned short id, Table& out);
// The school of an id, or null when the id names no row.
const School_Info* Find(unsigned short id);

// The ids of the region of school id, in table order (the school itself
// included); empty when id names no school.
std::vector<unsigned short> Region(unsigned short id);

// Cities of a table, each once, in table order.
std::vector<std::string> Cities(int level);
// Districts of a table's schools in city, each once, in table order.
std::vector<std::string> Districts(int level, const std::string& city);
// Schools of a table in city and district, each name once, in table order.
struct Choice {
    unsigned short id;
    std::string name;
};
std::vector<Choice> Schools(int level, const std::string& city, const std::string& district);

// A text field of a school record, within its array even when unterminated.
std::string Field(const char* field, size_t size);

}  // namespace School_Tables
