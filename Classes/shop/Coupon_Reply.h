#pragma once
// The replies of the coupon requests, read into temporaries: 59 the coupon
// kinds, 61 the rewards of a redeemed code. Counts from the server are
// bounded (a negative one is 0); records past what is kept are still read so
// that the reply stays aligned, and a reply cut short is malformed.
#include <vector>

#include "Info_Records.h"

class Net_Reply;

struct Coupon_Reward {
    int m_Type = 0;    // 1 coins, 2 jewels, 3 card, 4 intensify card; others carry nothing more
    int m_Value = 0;   // amount, or card definition index
    int m_Second = 0;  // the balance after (1, 2), or the new card's unique id (3, 4)
};

struct Coupon_Check {
    // Rewards the box shows: at most ten, in reply order.
    static constexpr int SHOWN_MAX = 10;
    std::vector<Coupon_Reward> m_Rewards;  // every reward the reply holds
};

// Kinds kept at most: more rows than this would lie far outside the panel.
constexpr int kCoupon_Kind_Max = 64;

// After the result byte of reply 59 (result 0): count, then per kind an int id and its name.
void Coupon_Read_List(Net_Reply& r, std::vector<COUPON_INFO>& out);
// After the result byte of reply 61 (result 0): count, then the rewards.
void Coupon_Read_Check(Net_Reply& r, Coupon_Check& out);

// The coupon kinds of g_Info become these (under the record mutex).
void Coupon_Commit_List(const std::vector<COUPON_INFO>& kinds);
// The rewards applied to g_Info: the coin and jewel balances the server gives,
// and each card appended while the bag has room.
void Coupon_Commit_Check(const Coupon_Check& check);
