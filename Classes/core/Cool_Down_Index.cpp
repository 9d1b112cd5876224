/*
 * Rebuilds a hash index over the cool-down table when its play indices have changed, and answers
 * lookups through it. Only positions are indexed; the seconds are read from the table at each
 * lookup, so a countdown needs no rebuild.
 */
#include "Cool_Down_Index.h"

#include "Info.h"

void Cool_Down_Index::Refresh_Locked() {
    const Choco_Present_Info* table = g_Info.m_pChoco_Present;
    int count = table ? g_Info.m_Choco_Present_Count : 0;
    if (count < 0) count = 0;
    if (count > Info::CHOCO_PRESENT_MAX) count = Info::CHOCO_PRESENT_MAX;
    // A moved table or another count already forces a rebuild, before any index is compared.
    bool same = table == m_pTable && static_cast<size_t>(count) == m_Indexed.size();
    for (int i = 0; same && i < count; ++i) same = table[i].m_Play_Index == m_Indexed[static_cast<size_t>(i)];
    if (same) return;
    m_pTable = table;
    m_Indexed.resize(static_cast<size_t>(count));
    m_First.clear();
    m_First.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_Indexed[static_cast<size_t>(i)] = table[i].m_Play_Index;
        m_First.emplace(table[i].m_Play_Index, i);  // keeps the first
    }
}

bool Cool_Down_Index::Find_Locked(int playIndex, float& left) const {
    if (!m_pTable) return false;
    const auto it = m_First.find(playIndex);
    if (it == m_First.end()) return false;
    left = m_pTable[it->second].m_fTime;
    return true;
}
