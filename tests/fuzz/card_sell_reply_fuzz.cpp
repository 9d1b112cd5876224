// Arbitrary bytes taken as a reply to the card bag's sale request, after a bag
// capacity: see card_reply_fuzz.h.
#include "card_reply_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return Fuzz_Card_Reply<Card_Bag_Reply::Sell>(
        data, size, [](Net_Reply& r, int capacity, Card_Bag_Reply::Sell& out) { Card_Bag_Reply::Read(r, capacity, out); });
}
