#pragma once
#include <vector>

#include "Net_Info_Rank.h"
#include "Owned_List.h"

// Doubly linked list of player rows; the list owns its rows.
class NET_INFO_MGR : public Owned_List<Net_Info_Rank> {
public:
    // What the ranking order reads of a row.
    struct Rank_Key {
        int m_Score;
        bool m_bOwn;  // the row carries the player's own play index
    };

    Net_Info_Rank* Get_Next(const Net_Info_Rank* row) const;
    Net_Info_Rank* Get_INFO(int n) const;
    Net_Info_Rank* Find_INFO(int playIndex) const;
    Net_Info_Rank* Find_INFO(const char* openId) const;
    // Score from highest to lowest; on equal scores the player's own row
    // first, other rows in list order (see Rank_Order).
    void Short();

    // The ranking order of rows with these keys, in list order: positions
    // into keys, highest first. It is the order the list always had: one
    // exchange pass per row, each exchange moving a lower score, or an equal
    // one before an own row, one place back. Equal scores keep their order;
    // an own row goes before the others of its score; own rows sharing a score
    // end in the order those passes leave them in, computed here without them.
    static std::vector<int> Rank_Order(const std::vector<Rank_Key>& keys);
    // The keys of rows as Short reads them, for the player's play index own.
    static std::vector<Rank_Key> Rank_Keys(const std::vector<Net_Info_Rank>& rows, int own);
    // Relinks the list into order (from Rank_Order of its rows as they stand)
    // when it still holds exactly rows, in that order; false, changing
    // nothing, when it does not.
    bool Apply_Order(const std::vector<Net_Info_Rank*>& rows, const std::vector<int>& order);
};
