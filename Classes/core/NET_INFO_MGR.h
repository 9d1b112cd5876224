#pragma once
#include "Net_Info_Rank.h"

// Doubly linked list of player rows; the list owns its rows.
class NET_INFO_MGR {
public:
    NET_INFO_MGR();
    ~NET_INFO_MGR();
    NET_INFO_MGR(const NET_INFO_MGR&) = delete;
    NET_INFO_MGR& operator=(const NET_INFO_MGR&) = delete;

    void Add(Net_Info_Rank* row);
    Net_Info_Rank* Get_First() const;
    Net_Info_Rank* Get_Next(const Net_Info_Rank* row) const;
    Net_Info_Rank* Get_INFO(int n) const;
    Net_Info_Rank* Find_INFO(int playIndex) const;
    Net_Info_Rank* Find_INFO(const char* openId) const;
    // Score from highest to lowest; on equal scores the player's own row first.
    void Short();
    void Reset();

    Net_Info_Rank* m_pFirst;
    Net_Info_Rank* m_pLast;
    int m_Count;
};
