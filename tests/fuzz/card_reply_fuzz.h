#pragma once
// Shared body of the card-reply fuzz targets: the first two bytes are the bag
// capacity, the rest one reply frame. The reply is decoded as the request
// layer would hand it over and, when whole, committed; the owned-card array
// must then hold every record the record's counts promise, and appends stop
// at the capacity without writing past the array.
#include <cstddef>
#include <cstdint>

#include "Card_Bag_Replies.h"
#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"

template <class Reply, class Read>
int Fuzz_Card_Reply(const uint8_t* data, size_t size, Read read) {
    if (size < 2) return 0;
    const int capacity = data[0] | (data[1] << 8);
    const int n = size - 2 > 70000 ? 70000 : static_cast<int>(size - 2);
    Net_Reply r(reinterpret_cast<const char*>(data + 2), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    const int result = r.Result();
    if (result == 255 || result == 250 || result == 240) return 0;

    g_Info.Reset();
    g_Info.m_CHAR_Slot_Max = 100;
    g_Info.m_CHAR_Slot = capacity;
    Reply reply;
    read(r, capacity, reply);
    if (r.Left() < 0) __builtin_trap();
    if (reply.m_Cards.m_Cards.size() > static_cast<size_t>(capacity)) __builtin_trap();
    if (r.Malformed()) return 0;
    Card_Bag_Reply::Commit(reply);

    const Info& in = g_Info;
    if (in.m_CHAR_Count > in.m_CHAR_Slot && in.m_CHAR_Count > 0) __builtin_trap();
    if (in.m_pOWN_CHAR_INFO != nullptr) {
        for (int i = 0; i < in.m_CHAR_Count; ++i) (void)in.m_pOWN_CHAR_INFO[i].m_Lv;
        for (int i = 0; i < in.m_CHAR_Slot_Max; ++i) (void)in.m_pOWN_CHAR_INFO[i].m_Unique_ID;
    }
    for (int k = 0; k < 4 && Own_Cards::Append({k, 0, 0}); ++k) {
    }
    if (Own_Cards::Count() > in.m_CHAR_Slot) __builtin_trap();
    return 0;
}
