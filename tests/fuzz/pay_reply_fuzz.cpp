// Arbitrary bytes taken as a reply body of the web pay actions and as the
// platform balance answer: the decoders never read a value of the wrong type,
// keep the product codes whole, and accept at most six rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GL_Handover.h"
#include "Json_Parse.h"
#include "Pay_Reply.h"
#include "Shop_Java_Entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The balance answer stores at once on the GL thread: this one.
    static const bool s_gl = (GL_Thread_Here(), true);
    (void)s_gl;
    const char* text = reinterpret_cast<const char*>(data);
    Json::Value root;
    if (Json_Parse(text, size, root)) {
        for (const char* plat : {"", "qx"}) {
            Pay_Plist list;
            if (Pay_Decode_Plist(root, plat, list)) {
                for (int i = 0; i < Pay_Plist::ROWS; ++i) {
                    if (list.m_bFirst[i] && list.m_bSecond[i]) __builtin_trap();
                    if (!list.m_bSecond[i] && !list.m_Second[i].m_Palis.empty()) __builtin_trap();
                }
            }
        }
        Pay_Order order;
        Pay_Decode_Order(root, order);
        int gold = 0;
        Pay_Decode_Gold(root, gold);
    }
    // The same bytes as the Java side's balance answer.
    const std::string json(text, size);
    Shop_Entry_OrbelcoGetBalanceReturn(json.c_str(), static_cast<long long>(size) << 30, json.c_str());
    return 0;
}
