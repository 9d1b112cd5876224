// Arbitrary bytes taken as a reply to the mailbox's list request or, when the
// first byte is odd, its read request (the list, then the reward), for a bag
// whose capacity is the first byte halved. The list keeps at most its room,
// every post's texts compose within their buffers whatever its type and name,
// and a whole reward applied never puts more cards in the bag than it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"
#include "Post_Replies.h"
#include "Post_Rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool read = (data[0] & 1) != 0;
    const int capacity = data[0] >> 1;
    const int n = size - 1 > static_cast<size_t>(Post_Reply::REPLY_BYTES) ? Post_Reply::REPLY_BYTES : static_cast<int>(size - 1);
    Net_Reply r(reinterpret_cast<const char*>(data + 1), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    const int result = r.Result();
    if (result == 255 || result == 250 || result == 240) return 0;

    std::vector<POST_INFO> posts;
    bool cut = false;
    const bool listed = Post_Reply::Read_List(r, posts, &cut);
    if (listed == r.Malformed() || r.Left() < 0 || (cut && !listed)) __builtin_trap();
    if (posts.size() > static_cast<size_t>(Post_Reply::POST_MAX)) __builtin_trap();
    for (const POST_INFO& p : posts) {
        if (std::memchr(p.s_CHAR_NAME, '\0', sizeof p.s_CHAR_NAME) == nullptr) __builtin_trap();
        char text[256];
        Post_Rules::List_Text(p, text, sizeof text);
        Post_Rules::Popup_Text(p, text, sizeof text);
        (void)Post_Rules::Free_Slots(p.s_wType);
    }
    if (!listed || cut || !read || result != 0) return 0;

    Post_Reply::Reward reward;
    const bool whole = Post_Reply::Read_Reward(r, reward);
    if (whole == r.Malformed() || reward.m_Card_Count > Post_Rules::CARDS_MAX) __builtin_trap();
    if (!whole) return 0;
    g_Info.Reset();
    g_Info.m_pCHAR_INFO = new CHAR_INFO[8]();  // freed by the next reset
    g_Info.m_CHAR_INFO_Count = 8;
    Own_Cards::Set_Capacity(capacity);
    const int added = Post_Reply::Apply(reward);
    if (added < 0 || added > reward.m_Card_Count || Own_Cards::Count() != added || added > capacity) __builtin_trap();
    for (const OWN_CHAR_INFO& c : Own_Cards::Snapshot())
        if (c.m_CHAR_Index >= 8) __builtin_trap();
    g_Info.Reset();
    return 0;
}
