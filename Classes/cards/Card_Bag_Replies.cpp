/*
 * Turns the card bag's replies into records and applies those records to g_Info. Each Read takes
 * the fields in wire order and stops where the result announces nothing more; the matching Commit
 * branches on the same results, so fields that were not read are not applied. Because reading
 * changes no global, a caller can still drop a malformed record.
 */
#include "Card_Bag_Replies.h"

#include <mutex>

#include "Info.h"
#include "Net_Reply.h"

namespace Card_Bag_Reply {

void Read(Net_Reply& r, Save& out) {
    out.m_Result = r.Result();
    if (out.m_Result == 0) r >> out.m_Equip[0] >> out.m_Equip[1] >> out.m_Equip[2];
}

void Read(Net_Reply& r, int capacity, Inten& out) {
    out.m_Result = r.Result();
    // Result 2, a failed attempt, still carries a currency and a card block, so it is read like a
    // success; 1 and 3 end here.
    if (out.m_Result != 0 && out.m_Result != 2) return;
    r >> out.m_Currency;
    // Another currency has no balance on the wire; reading one anyway would shift the card block
    // that follows.
    if (out.m_Currency == Inten::CURRENCY_MONEY || out.m_Currency == Inten::CURRENCY_STAR) r >> out.m_Balance;
    Own_Cards::Read_Block(r, capacity, out.m_Cards);
}

void Read(Net_Reply& r, int capacity, Combi& out) {
    out.m_Result = r.Result();
    // Comes before the result test because the mode is sent with refusals too.
    r >> out.m_Mode;
    if (out.m_Result != 0) return;
    r >> out.m_Star >> out.m_New_UID;
    Own_Cards::Read_Block(r, capacity, out.m_Cards);
}

void Read(Net_Reply& r, Slot& out) {
    out.m_Result = r.Result();
    r >> out.m_Capacity;
    if (out.m_Result == 0) r >> out.m_Star;
}

void Read(Net_Reply& r, int capacity, Sell& out) {
    out.m_Result = r.Result();
    if (out.m_Result != 0) return;
    r >> out.m_Money;
    Own_Cards::Read_Block(r, capacity, out.m_Cards);
}

void Read(Net_Reply& r, Capsule& out) {
    out.m_Result = r.Result();
    unsigned short count = 0;
    r >> out.m_Money >> out.m_Star >> count;
    // The count is stored minus one; an empty draw stays 0 rather than wrapping to 65535.
    out.m_Count = count > 0 ? static_cast<unsigned short>(count - 1) : 0;
}

void Commit(const Save& in) {
    if (in.m_Result != 0) return;
    // One lock over all three ids keeps other holders of the mutex from seeing a half-changed set.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    for (int i = 0; i < 3; ++i) g_Info.m_Equip_CHAR[i] = in.m_Equip[i];
}

void Commit(const Inten& in) {
    if (in.m_Result != 0 && in.m_Result != 2) return;
    if (in.m_Currency == Inten::CURRENCY_MONEY) g_Info.Set_Money(in.m_Balance);
    if (in.m_Currency == Inten::CURRENCY_STAR) g_Info.Set_Star(in.m_Balance);
    Own_Cards::Replace(in.m_Cards);
}

void Commit(const Combi& in) {
    if (in.m_Result != 0) return;
    if (in.m_Mode == 1) g_Info.Set_Star(in.m_Star);
    Own_Cards::Replace(in.m_Cards);
}

void Commit(const Slot& in) {
    Own_Cards::Set_Capacity(in.m_Capacity);
    if (in.m_Result == 0) g_Info.Set_Star(in.m_Star);
}

void Commit(const Sell& in) {
    if (in.m_Result != 0) return;
    g_Info.Set_Money(in.m_Money);
    Own_Cards::Replace(in.m_Cards);
}

void Commit(const Capsule& in) {
    g_Info.Set_Money(in.m_Money);
    g_Info.Set_Star(in.m_Star);
}

}  // namespace Card_Bag_Reply
