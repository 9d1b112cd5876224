/*
 * Keeps the player's card array, its count and the bag capacity in g_Info consistent under one
 * mutex. Read_Block parses a reply into a Block without touching g_Info, and Replace then swaps it
 * in. Replace and Set_Capacity build a new array sized by Room, while Append writes into the free
 * places that sizing leaves. Functions ending in _Locked take no lock themselves: their caller
 * must already hold the mutex, which is not recursive.
 */
#include "Own_Cards.h"

#include <algorithm>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "engine/Log.h"

namespace Own_Cards {

namespace {

const char* const kTag = "Own_Cards";

int Within_Limit(int capacity) { return std::clamp(capacity, 0, kCapacity_Limit); }

// A zeroed array of room records holding the first count records of cards.
OWN_CHAR_INFO* Copy_Into_New(const OWN_CHAR_INFO* cards, int count, int room) {
    // The trailing () zeroes the records. room must be at least count or the copy runs past the
    // array; the callers here get that from Room.
    auto* rows = new OWN_CHAR_INFO[static_cast<size_t>(room)]();
    if (cards != nullptr && count > 0) std::copy(cards, cards + count, rows);
    return rows;
}

int Owned_Count_Locked() { return Owned_Locked(g_Info).m_Count; }

int Find_Locked(int uniqueId, int limit, OWN_CHAR_INFO* out) {
    const Owned_View owned = Owned_Locked(g_Info);
    for (int i = 0; i < std::min(limit, owned.m_Count); ++i) {
        if (owned.m_First[i].m_Unique_ID != uniqueId) continue;
        if (out != nullptr) *out = owned.m_First[i];
        return i;
    }
    return -1;
}

}  // namespace

Owned_View Owned_Locked(const Info& info) {
    if (info.m_pOWN_CHAR_INFO == nullptr) return {};
    return {info.m_pOWN_CHAR_INFO, std::max(info.m_CHAR_Count, 0)};
}

// Room(0, 30, 45) is 45, so a list longer than the bag still fits; the floor of 1 covers an empty
// list with no capacity.
int Room(int maxCapacity, int capacity, int count) {
    return std::max({maxCapacity, Within_Limit(capacity), count, 1});
}

bool Read_Block(Net_Reply& r, int capacity, Block& out) {
    out.m_Cards.clear();
    int count = 0;
    r >> count;
    if (r.Malformed()) return false;
    const int kept = Net_Reply::Clamp_Count(count, Within_Limit(capacity));
    out.m_Cards.reserve(static_cast<size_t>(kept));
    // Runs to count, not kept, so that the reply stands behind the whole block for the next field:
    // with 60 cards and a capacity of 50, all 60 are read and the first 50 stored.
    for (int i = 0; i < count && !r.Malformed(); ++i) {
        OWN_CHAR_INFO c{};
        r >> c.m_Unique_ID >> c.m_CHAR_Index >> c.m_Lv;
        if (!r.Malformed() && i < kept) out.m_Cards.push_back(c);
    }
    if (r.Malformed()) {
        QV_LOGE(kTag, "owned-card block of %d cards ends after %zu", count, out.m_Cards.size());
        out.m_Cards.clear();
        return false;
    }
    return true;
}

void Replace(const Block& block) {
    const int count = static_cast<int>(block.m_Cards.size());
    OWN_CHAR_INFO* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const int room = Room(g_Info.m_CHAR_Slot_Max, g_Info.m_CHAR_Slot, count);
        old = g_Info.m_pOWN_CHAR_INFO;
        g_Info.m_pOWN_CHAR_INFO = Copy_Into_New(block.m_Cards.data(), count, room);
        g_Info.m_CHAR_Count = count;
    }
    delete[] old;
}

void Set_Capacity(int capacity) {
    const int kept = Within_Limit(capacity);
    if (kept != capacity) QV_LOGW(kTag, "bag capacity %d from the server kept as %d", capacity, kept);
    OWN_CHAR_INFO* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const int count = Owned_Count_Locked();
        // Rebuilt every time: the array's present room is not recorded.
        const int room = Room(g_Info.m_CHAR_Slot_Max, kept, count);
        old = g_Info.m_pOWN_CHAR_INFO;
        // The old array is the source of this copy, so it is freed only after the swap. A capacity
        // below the count removes no card; Append just refuses until the count is below it.
        g_Info.m_pOWN_CHAR_INFO = Copy_Into_New(old, count, room);
        g_Info.m_CHAR_Slot = kept;
    }
    delete[] old;
}

bool Append(const OWN_CHAR_INFO& card) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const int count = Owned_Count_Locked();
    if (count >= Within_Limit(g_Info.m_CHAR_Slot)) {
        QV_LOGW(kTag, "bag full (%d of %d): card %d (definition %d) dropped", count, g_Info.m_CHAR_Slot,
                card.m_Unique_ID, card.m_CHAR_Index);
        return false;
    }
    // Without an array the count is 0, so the card goes to position 0 of the new one.
    if (g_Info.m_pOWN_CHAR_INFO == nullptr) {
        g_Info.m_pOWN_CHAR_INFO = Copy_Into_New(nullptr, 0, Room(g_Info.m_CHAR_Slot_Max, g_Info.m_CHAR_Slot, 0));
    }
    g_Info.m_pOWN_CHAR_INFO[count] = card;
    g_Info.m_CHAR_Count = count + 1;
    return true;
}

int Count() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return Owned_Count_Locked();
}

std::vector<OWN_CHAR_INFO> Snapshot() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const Owned_View owned = Owned_Locked(g_Info);
    return std::vector<OWN_CHAR_INFO>(owned.begin(), owned.end());
}

int Find(int uniqueId, OWN_CHAR_INFO* out) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return Find_Locked(uniqueId, Owned_Count_Locked(), out);
}

// With 12 cards and a capacity of 10, positions 10 and 11 are not searched here, though Find
// reaches them.
int Find_In_Bag(int uniqueId, OWN_CHAR_INFO* out) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return Find_Locked(uniqueId, std::min(Owned_Count_Locked(), std::max(g_Info.m_CHAR_Slot, 0)), out);
}

}  // namespace Own_Cards
