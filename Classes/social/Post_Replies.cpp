/*
 * Turns the bytes of a mailbox reply into post records and a reward, then applies that reward to
 * g_Info. Read_List and Read_Reward fill objects of the caller and report a reply that ended
 * early; Apply is the step that changes shared state, so it belongs after a successful read.
 * Post_Rules maps the reward type for both reading and applying, so the fields read are the ones
 * applied.
 */
#include "Post_Replies.h"

#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "Post_Reply";

// The extraction order is the wire order, not the field order of POST_INFO: the type comes fourth.
bool Read_Post(Net_Reply& r, POST_INFO& p) {
    p = POST_INFO{};
    r >> p.s_nIndex >> p.s_nSender >> p.s_nValue >> p.s_wType >> p.s_CHAR_NAME >> p.s_nCount;
    return !r.Malformed();
}

}  // namespace

namespace Post_Reply {

bool Read_List(Net_Reply& r, std::vector<POST_INFO>& out, bool* cut) {
    out.clear();
    if (cut) *cut = false;
    unsigned short count = 0;
    r >> count;
    if (r.Malformed()) return false;
    const int kept = Net_Reply::Clamp_Count(count, POST_MAX);
    std::vector<POST_INFO> wire;
    wire.reserve(static_cast<size_t>(kept));
    int whole = 0;
    // The loop runs to count, not to kept, so that r ends up behind the last record. With 500
    // whole records, whole reaches 500 while wire stops at 430.
    for (; whole < count; ++whole) {
        // Each record is tried on a copy: one that the frame does not hold
        // whole was not received, and the reply stays readable.
        Net_Reply next = r;
        POST_INFO p;
        if (!Read_Post(next, p)) break;
        r = next;
        if (whole < kept) wire.push_back(p);
    }
    if (whole < count) {
        QV_LOGW(kTag, "post list: the reply holds %d of its %d posts whole, the rest not received", whole, count);
        if (cut) *cut = true;
    }
    if (static_cast<int>(wire.size()) < whole)
        QV_LOGW(kTag, "post list: %d posts received, the first %d kept", whole, static_cast<int>(wire.size()));
    // Truncation happens before the reversal: of 431 records the one dropped is the last on the
    // wire, which would have headed the list.
    out.assign(wire.rbegin(), wire.rend());
    return true;
}

bool Read_Reward(Net_Reply& r, Reward& out) {
    out = Reward{};
    r >> out.m_Type;
    switch (Post_Rules::Reward_Kind_Of(out.m_Type)) {
    case Post_Rules::REWARD_CHOCO:
    case Post_Rules::REWARD_MONEY:
    case Post_Rules::REWARD_STAR:
    case Post_Rules::REWARD_ACTION_POINT: r >> out.m_Total; break;
    case Post_Rules::REWARD_JEWEL_BOX: r >> out.m_Won >> out.m_Total; break;
    case Post_Rules::REWARD_ONE_CARD:
    case Post_Rules::REWARD_FIVE_CARDS:
        // The card count follows from the type, never from the reply, so the loop stays within
        // CARDS_MAX.
        out.m_Card_Count = Post_Rules::Reward_Kind_Of(out.m_Type) == Post_Rules::REWARD_ONE_CARD ? 1 : 5;
        for (int i = 0; i < out.m_Card_Count; ++i) r >> out.m_Card_Def[i] >> out.m_Card_UID[i];
        break;
    case Post_Rules::REWARD_NONE: break;
    }
    return !r.Malformed();
}

int Apply(const Reward& reward) {
    switch (Post_Rules::Reward_Kind_Of(reward.m_Type)) {
    case Post_Rules::REWARD_CHOCO: {
        // The Choco clock has a writer on the timer thread.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.Set_Choco(reward.m_Total);
        return 0;
    }
    case Post_Rules::REWARD_MONEY: g_Info.Set_Money(reward.m_Total); return 0;
    case Post_Rules::REWARD_STAR:
    case Post_Rules::REWARD_JEWEL_BOX: g_Info.Set_Star(reward.m_Total); return 0;
    case Post_Rules::REWARD_ACTION_POINT: g_Info.m_Action_Point = reward.m_Total; return 0;
    case Post_Rules::REWARD_ONE_CARD:
    case Post_Rules::REWARD_FIVE_CARDS: break;
    case Post_Rules::REWARD_NONE:
        QV_LOGW(kTag, "reward type %d unknown: nothing granted", reward.m_Type);
        return 0;
    }
    int capacity = 0;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        capacity = g_Info.m_CHAR_Slot;
    }
    const int owned = Own_Cards::Count();
    // All or none: five cards with 96 owned and 100 places would make 101, so not one is added.
    if (!Post_Rules::Room_For(reward.m_Card_Count, owned, capacity)) {
        QV_LOGW(kTag, "%d cards do not fit the bag (%d of %d): shown, not added", reward.m_Card_Count, owned, capacity);
        return 0;
    }
    int added = 0;
    for (int i = 0; i < reward.m_Card_Count; ++i) {
        const int def = reward.m_Card_Def[i];
        // m_CHAR_Index is an unsigned short: without the upper check, definition 65537 would be
        // stored as 1.
        if (!g_Info.Get_CHAR_INFO(def) || def > 0xFFFF) {
            QV_LOGE(kTag, "card %d of definition %d outside the card table: not added", reward.m_Card_UID[i], def);
            continue;
        }
        OWN_CHAR_INFO card{};
        card.m_Unique_ID = reward.m_Card_UID[i];
        card.m_CHAR_Index = static_cast<unsigned short>(def);
        // Only cards that Append accepts count, so the result can be lower than m_Card_Count.
        if (Own_Cards::Append(card)) ++added;
    }
    return added;
}

}  // namespace Post_Reply
