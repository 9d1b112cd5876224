#pragma once
// The player's owned cards in g_Info (m_pOWN_CHAR_INFO, m_CHAR_Count and the
// bag capacity m_CHAR_Slot), read and written through one set of helpers:
// the owned-card block that several replies end with, replacing the list,
// growing the bag, appending one card and looking cards up. Every writer
// holds the record mutex (g_Info.Table_Mutex()) and swaps in arrays built
// aside. Every array of the list has room for Room(...) records, at least the
// bag capacity, so an append made while the count is below the capacity stays
// inside it.
#include <vector>

#include "Info_Records.h"

class Info;
class Net_Reply;

namespace Own_Cards {

// Largest bag capacity and owned count taken from a server (the maximum bag
// capacity travels as a 16-bit value).
constexpr int kCapacity_Limit = 0xFFFF;

// The owned-card block: a 32-bit count, then per card a 32-bit unique id, a
// 16-bit card definition index and a 16-bit level.
struct Block {
    std::vector<OWN_CHAR_INFO> m_Cards;  // the records kept, at most the capacity
};

// Reads the block for a bag of that capacity: a negative count is 0; records
// past the capacity are read and dropped (logged). False when the reply ends
// inside the block (the reply is then marked malformed).
bool Read_Block(Net_Reply& r, int capacity, Block& out);

// The owned list becomes the block's records (positions after them zeroed).
void Replace(const Block& block);

// The bag capacity becomes capacity (negative is 0, at most the limit); the
// array grows with it so that it always has room for the whole bag.
void Set_Capacity(int capacity);

// Appends at the count while the count is below the bag capacity; otherwise
// the card is logged and dropped. True when the card was stored.
bool Append(const OWN_CHAR_INFO& card);

// The owned records of a record, for a caller that holds its mutex: the
// first owned-count ones of the array (none without an array). The one walk
// of the owned cards: every lookup, copy and bonus goes through it.
struct Owned_View {
    const OWN_CHAR_INFO* m_First = nullptr;
    int m_Count = 0;
    const OWN_CHAR_INFO* begin() const { return m_First; }
    const OWN_CHAR_INFO* end() const { return m_First + m_Count; }
};
Owned_View Owned_Locked(const Info& info);

// The owned count.
int Count();
// Copy of the owned records (the first owned-count ones).
std::vector<OWN_CHAR_INFO> Snapshot();

// Position of the card with that unique id among the owned records, -1 when
// none; out (when given) receives the record.
int Find(int uniqueId, OWN_CHAR_INFO* out = nullptr);
// The same among the positions below both the owned count and the capacity.
int Find_In_Bag(int uniqueId, OWN_CHAR_INFO* out = nullptr);

// The room an array of the list needs: the maximum bag capacity, the bag
// capacity (within the limit) and the owned count, whichever is largest (1 at least).
int Room(int maxCapacity, int capacity, int count);

}  // namespace Own_Cards
