#include "Post_Rules.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "Post_Rules";

// A post type's text: a slot of the text table, or a fixed text (slot -1).
// The fallback stands in for a slot the table leaves empty.
struct Post_Text {
    int slot;
    const char* fixed;
};

// Reward lines of the rows, by post type.
const Post_Text kList[Post_Rules::TYPE_COUNT] = {
    {13, "【巧克力饼干%d个】"},       {14, "【宝石%d个】"},
    {15, "【%d闪电币】"},             {16, "【%d个普通卡牌包】"},
    {17, "【%d个高级卡牌包】"},       {75, "[%d闪电币]"},
    {76, "[%s : 普通卡牌包(1)]"},     {77, "[%s : 普通卡牌包(5)]"},
    {78, "[%s : 高级卡牌包(1)]"},     {79, "[%s : 高级卡牌包(5)]"},
    {80, "[%s : 宝石箱子(1~10)]"},    {81, "[%s : 宝石箱子(1~20)]"},
    {82, "[%s : 宝石箱子(1~100)]"},   {83, "[%s : s级卡牌包(1)]"},
    {84, "[%s : s级卡牌包(5)]"},      {-1, "【巧克力饼干%d个】"},
};
// The action-point post reads differently in its popup.
const char* const kAction_Point_Popup = "[%s : 액션포인트 %d]";

// Prints fmt with the post's name and count as its conversions ask for them:
// a number alone takes the count, a text alone the name, a text then a
// number both. Any other shape is never used as a format.
bool Print(char* out, std::size_t size, const char* fmt, const POST_INFO& post) {
    // The name may come without its zero byte from a copy: shown within the field.
    char name[sizeof post.s_CHAR_NAME + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof post.s_CHAR_NAME), post.s_CHAR_NAME);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // Safe: each call passes exactly the arguments fmt's conversions were checked to read.
    if (GAME_INFO_TEXT::Same_Conversions("%d", fmt)) {
        std::snprintf(out, size, fmt, post.s_nCount);
    } else if (GAME_INFO_TEXT::Same_Conversions("%s", fmt)) {
        std::snprintf(out, size, fmt, name);
    } else if (GAME_INFO_TEXT::Same_Conversions("%s%d", fmt)) {
        std::snprintf(out, size, fmt, name, post.s_nCount);
    } else if (GAME_INFO_TEXT::Same_Conversions("", fmt)) {
        std::snprintf(out, size, fmt);
    } else {
        return false;
    }
#pragma GCC diagnostic pop
    return true;
}

void Compose(const Post_Text& text, const POST_INFO& post, char* out, std::size_t size) {
    const char* fmt = text.slot >= 0 ? g_TEXT.Get_Text(text.slot) : text.fixed;
    // Slots the text table starts empty read as this mailbox's own texts.
    if (fmt[0] == '\0') fmt = text.fixed;
    if (!Print(out, size, fmt, post) && !Print(out, size, text.fixed, post)) out[0] = '\0';
}

}  // namespace

namespace Post_Rules {

bool Valid_Type(int type) { return type >= 0 && type < TYPE_COUNT; }

bool Is_Friend_Post(int type) { return type >= 0 && type <= 2; }

int Receive_All_Of(int type) {
    switch (type) {
    case 0:
    case 3: return ALL_CHOCO;
    case 1:
    case 2:
    case 5:
    case 15: return ALL_MONEY;
    default: return ALL_NONE;
    }
}

int Free_Slots(int type) {
    switch (type) {
    case 6:
    case 8:
    case 13: return 1;
    case 7:
    case 9:
    case 14: return 5;
    default: return 0;
    }
}

bool Room_For(int cards, int owned, int capacity) { return cards <= 0 || owned + cards <= capacity; }

void List_Text(const POST_INFO& post, char* out, std::size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!Valid_Type(post.s_wType)) {
        QV_LOGW(kTag, "post %d of type %d outside 0..15: no reward line", post.s_nIndex, post.s_wType);
        return;
    }
    Compose(kList[post.s_wType], post, out, size);
}

void Popup_Text(const POST_INFO& post, char* out, std::size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!Valid_Type(post.s_wType)) return;
    if (post.s_wType == 15) {
        Compose({-1, kAction_Point_Popup}, post, out, size);
        return;
    }
    Compose(kList[post.s_wType], post, out, size);
}

const char* Status_Text(int type) { return g_TEXT.Get_Text(Is_Friend_Post(type) ? 74 : 73); }

const char* Sender_Text(const POST_INFO& post) {
    return Is_Friend_Post(post.s_wType) ? post.s_CHAR_NAME : g_TEXT.Get_Text(61);
}

std::string Head_Code(const POST_INFO& post) {
    // The operator has no head picture: its posts show the empty photo.
    if (!Is_Friend_Post(post.s_wType)) return std::string();
    // Friend rows have writers on other threads.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const Net_Info_Rank* f = g_Info.m_Friend_List.Find_INFO(post.s_nSender);
    if (!f) return std::string();
    return std::string(f->m_Pic, strnlen(f->m_Pic, sizeof f->m_Pic));
}

Reward_Kind Reward_Kind_Of(int rewardType) {
    switch (rewardType) {
    case 0:
    case 3:
    case 100: return REWARD_CHOCO;
    case 1:
    case 5:
    case 200: return REWARD_MONEY;
    case 2:
    case 4: return REWARD_STAR;
    case 6:
    case 8:
    case 13: return REWARD_ONE_CARD;
    case 7:
    case 9:
    case 14: return REWARD_FIVE_CARDS;
    case 10:
    case 11:
    case 12: return REWARD_JEWEL_BOX;
    case 15: return REWARD_ACTION_POINT;
    default: return REWARD_NONE;
    }
}

int Pack_Kind_Of(int rewardType) {
    switch (rewardType) {
    case 6: return 0;
    case 7: return 1;
    case 8: return 4;
    case 9: return 3;
    case 13: return 4;
    case 14: return 5;
    default: return -1;
    }
}

bool Plays_Coin_Sound(int rewardType) { return rewardType >= 0 && rewardType <= 2; }

bool Locks_Input(int rewardType) { return (rewardType >= 10 && rewardType <= 12) || rewardType == 15; }

bool Shows_Popup(int rewardType) { return (rewardType >= 3 && rewardType <= 5) || rewardType == 15; }

}  // namespace Post_Rules
