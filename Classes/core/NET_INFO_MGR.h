#pragma once
#include "Net_Info_Rank.h"
#include "Owned_List.h"

// Doubly linked list of player rows; the list owns its rows.
class NET_INFO_MGR : public Owned_List<Net_Info_Rank> {
public:
    Net_Info_Rank* Get_Next(const Net_Info_Rank* row) const;
    Net_Info_Rank* Get_INFO(int n) const;
    Net_Info_Rank* Find_INFO(int playIndex) const;
    Net_Info_Rank* Find_INFO(const char* openId) const;
    // Score from highest to lowest; on equal scores the player's own row first.
    void Short();
};
