#pragma once
// The replies of the card bag's requests (save 41, intensify 43, combine 45,
// bag places 67, sale 115 and the capsule variant of 17): each decoded into a
// plain record by one reader, after the request layer has taken the result
// byte, and applied to g_Info by one commit. The reader reads only what the
// result announces; a reply that ends too early is marked malformed and must
// not be committed.
#include "Own_Cards.h"

class Net_Reply;

namespace Card_Bag_Reply {

struct Save {
    int m_Result = -1;
    int m_Equip[3] = {-1, -1, -1};  // result 0: the unique ids now equipped
};

struct Inten {
    enum { CURRENCY_MONEY = 0, CURRENCY_STAR = 1 };
    int m_Result = -1;     // 0 succeeded, 2 failed, 1 too few coins, 3 too few jewels
    int m_Currency = -1;   // results 0 and 2: which balance follows (other values: none)
    int m_Balance = 0;
    Own_Cards::Block m_Cards;  // results 0 and 2
};

struct Combi {
    int m_Result = -1;  // 0 combined, 1 too few jewels
    int m_Mode = 0;     // echoed for every result
    int m_Star = 0;     // result 0; applied only for mode 1
    int m_New_UID = 0;  // result 0: the card the combine produced
    Own_Cards::Block m_Cards;
};

struct Slot {
    int m_Result = -1;   // 0 bought, 1 too few jewels
    int m_Capacity = 0;  // every result
    int m_Star = 0;      // result 0
};

struct Sell {
    int m_Result = -1;  // 0 sold
    int m_Money = 0;
    Own_Cards::Block m_Cards;
};

struct Capsule {
    int m_Result = -1;
    int m_Money = 0;
    int m_Star = 0;
    unsigned short m_Count = 0;  // the count sent, minus one (0 stays 0)
};

// capacity: the bag capacity the owned-card block fills.
void Read(Net_Reply& r, Save& out);
void Read(Net_Reply& r, int capacity, Inten& out);
void Read(Net_Reply& r, int capacity, Combi& out);
void Read(Net_Reply& r, Slot& out);
void Read(Net_Reply& r, int capacity, Sell& out);
void Read(Net_Reply& r, Capsule& out);

void Commit(const Save& in);
void Commit(const Inten& in);
void Commit(const Combi& in);
void Commit(const Slot& in);
void Commit(const Sell& in);
void Commit(const Capsule& in);

}  // namespace Card_Bag_Reply
