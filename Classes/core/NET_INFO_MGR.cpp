#include "NET_INFO_MGR.h"

#include <cstring>

#include "Info.h"
#include "engine/Log.h"

Net_Info_Rank* NET_INFO_MGR::Get_Next(const Net_Info_Rank* row) const {
    return row != nullptr ? row->m_pNext : nullptr;
}

Net_Info_Rank* NET_INFO_MGR::Get_INFO(int n) const {
    if (n < 0) {
        return nullptr;
    }
    Net_Info_Rank* row = m_pFirst;
    for (int i = 0; row != nullptr && i < n; ++i) {
        row = row->m_pNext;
    }
    return row;
}

Net_Info_Rank* NET_INFO_MGR::Find_INFO(int playIndex) const {
    for (Net_Info_Rank* row = m_pFirst; row != nullptr; row = row->m_pNext) {
        if (row->m_Play_Index == playIndex) {
            return row;
        }
    }
    return nullptr;
}

Net_Info_Rank* NET_INFO_MGR::Find_INFO(const char* openId) const {
    if (openId != nullptr) {
        for (Net_Info_Rank* row = m_pFirst; row != nullptr; row = row->m_pNext) {
            if (std::strncmp(row->m_Open_ID, openId, sizeof(row->m_Open_ID)) == 0) {
                return row;
            }
        }
    }
    QV_LOGD("NET_INFO_MGR", "NET_INFO_MGR::Find_INFO: return null");
    return nullptr;
}

void NET_INFO_MGR::Short() {
    const int own = g_Info.m_Play_Index;
    for (int pass = 0; pass < m_Count; ++pass) {
        Net_Info_Rank* a = m_pFirst;
        while (a != nullptr && a->m_pNext != nullptr) {
            Net_Info_Rank* b = a->m_pNext;
            const bool swap = a->m_Score < b->m_Score || (a->m_Score == b->m_Score && b->m_Play_Index == own);
            if (!swap) {
                a = b;
                continue;
            }
            // Unlink a from before b and relink it after b; the walk stays on a.
            Net_Info_Rank* before = a->m_pPrev;
            Net_Info_Rank* after = b->m_pNext;
            if (before != nullptr) {
                before->m_pNext = b;
            } else {
                m_pFirst = b;
            }
            b->m_pPrev = before;
            b->m_pNext = a;
            a->m_pPrev = b;
            a->m_pNext = after;
            if (after != nullptr) {
                after->m_pPrev = a;
            }
        }
        Net_Info_Rank* last = m_pFirst;
        while (last != nullptr && last->m_pNext != nullptr) {
            last = last->m_pNext;
        }
        m_pLast = last;
    }
}
