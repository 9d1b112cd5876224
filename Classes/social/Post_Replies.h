#pragma once
// The replies of the mailbox requests: the post list that both carry (47 the
// list, 49 the list left after a read) and the reward that a successful read
// carries after it, each read by one reader after the request layer has taken
// the result byte, and the reward applied to g_Info by one commit. A reply
// that ends too early is marked malformed and must not be committed.
#include <vector>

#include "POST_INFO.h"
#include "Post_Rules.h"

class Net_Reply;

namespace Post_Reply {

// Posts kept from one reply: as many as the smallest records fill a reply of
// the packet limit.
constexpr int POST_MAX = 430;
// The reply buffer of both requests: every length a frame header can declare,
// so that no list is refused for its size.
constexpr int REPLY_BYTES = 4 + 0xFFFF;

// The u16 count and the post records. out receives them in list order: the
// last record on the wire first. A count above POST_MAX keeps POST_MAX records
// and reads past the rest. A reply that ends inside the list (its frame holds
// no more) keeps the records it holds whole, logs the rest as not received and
// sets *cut; nothing after the list can be read then. False only when the
// reply ends before the count.
bool Read_List(Net_Reply& r, std::vector<POST_INFO>& out, bool* cut = nullptr);

struct Reward {
    int m_Type = -1;       // the reward type; -1 none read
    int m_Total = 0;       // the new balance (Choco, coins, jewels or action points)
    int m_Won = 0;         // jewel boxes: the jewels won
    int m_Card_Count = 0;  // card rewards: 1 or 5
    int m_Card_Def[Post_Rules::CARDS_MAX] = {};
    int m_Card_UID[Post_Rules::CARDS_MAX] = {};
};

// The reward type and its fields (a type outside the table has none).
bool Read_Reward(Net_Reply& r, Reward& out);

// Applies the reward to g_Info: the balance becomes the total; cards join the
// owned cards (under the record mutex) only when all of them fit the bag, and
// a card whose definition is outside the card table is never added. Returns
// the number of cards added.
int Apply(const Reward& reward);

}  // namespace Post_Reply
