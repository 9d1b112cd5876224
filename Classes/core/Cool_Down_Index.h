#pragma once
// The gift cool-down table of g_Info looked up by play index, for the lists
// that show a cool-down on each row. The entry found for an index is the
// first of the table with it, as a walk of the table finds it. Each refresh
// compares the table's play indices with the ones indexed (one pass over the
// table) and indexes them anew only when they changed; a lookup is then one
// hash probe instead of a walk of the table.
#include <unordered_map>
#include <vector>

struct Choco_Present_Info;

class Cool_Down_Index {
public:
    // Under the record mutex (the timer thread counts the table down).
    void Refresh_Locked();
    // Seconds left for playIndex, under the same lock after Refresh_Locked;
    // false when the table holds no entry for it.
    bool Find_Locked(int playIndex, float& left) const;

private:
    const Choco_Present_Info* m_pTable = nullptr;
    std::vector<int> m_Indexed;             // the table's play indices, in table order
    std::unordered_map<int, int> m_First;  // play index -> its first entry
};
