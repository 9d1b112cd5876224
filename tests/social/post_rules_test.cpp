// What each mailbox post type shows and needs: its reward line and popup
// line, status and sender lines, the receive-all button it switches on, the
// bag room it needs, and what a type outside the table gets (nothing).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Post_Rules.h"
#include "social_fixture.h"

namespace {

// The type is narrowed to 16 bits, so 0xFFFF is the largest that survives unchanged. Fields not
// set here, the sender among them, are zero, and a name too long for its field is cut by snprintf.
POST_INFO Post(int type, const char* name = "Gift", int count = 7) {
    POST_INFO p{};
    p.s_wType = static_cast<unsigned short>(type);
    p.s_nIndex = 900 + type;
    std::snprintf(p.s_CHAR_NAME, sizeof p.s_CHAR_NAME, "%s", name);
    p.s_nCount = count;
    return p;
}

// The buffer is deliberately not cleared: List_Text has to write a terminated text even for a type
// outside the table, where the result is empty.
std::string List(const POST_INFO& p) {
    char out[256];
    Post_Rules::List_Text(p, out, sizeof out);
    return out;
}

// Same contract as List, for the line shown in the popup.
std::string Popup(const POST_INFO& p) {
    char out[256];
    Post_Rules::Popup_Text(p, out, sizeof out);
    return out;
}

// Expected answers for one post type. The friend_post flag also decides which status and sender
// texts the loop expects.
struct Type_Case {
    int type;
    const char* list;
    const char* popup;
    bool friend_post;
    int receive_all;
    int free_slots;
};

TEST(Post_Types, TextsButtonsAndRoomOfEachType) {
    using Post_Rules::ALL_CHOCO;
    using Post_Rules::ALL_MONEY;
    using Post_Rules::ALL_NONE;
    // Only types 0 to 2 are friend posts. Free slots match the number in brackets for the card
    // packs (6 to 9, 13, 14), while the boxes 10 to 12 need none despite their ranges. Type 15 is
    // the one row whose list and popup lines differ.
    const Type_Case cases[] = {
        {0, "【巧克力饼干7个】", "【巧克力饼干7个】", true, ALL_CHOCO, 0},
        {1, "【宝石7个】", "【宝石7个】", true, ALL_MONEY, 0},
        {2, "【7闪电币】", "【7闪电币】", true, ALL_MONEY, 0},
        {3, "【7个普通卡牌包】", "【7个普通卡牌包】", false, ALL_CHOCO, 0},
        {4, "【7个高级卡牌包】", "【7个高级卡牌包】", false, ALL_NONE, 0},
        {5, "[7闪电币]", "[7闪电币]", false, ALL_MONEY, 0},
        {6, "[Gift : 普通卡牌包(1)]", "[Gift : 普通卡牌包(1)]", false, ALL_NONE, 1},
        {7, "[Gift : 普通卡牌包(5)]", "[Gift : 普通卡牌包(5)]", false, ALL_NONE, 5},
        {8, "[Gift : 高级卡牌包(1)]", "[Gift : 高级卡牌包(1)]", false, ALL_NONE, 1},
        {9, "[Gift : 高级卡牌包(5)]", "[Gift : 高级卡牌包(5)]", false, ALL_NONE, 5},
        {10, "[Gift : 宝石箱子(1~10)]", "[Gift : 宝石箱子(1~10)]", false, ALL_NONE, 0},
        {11, "[Gift : 宝石箱子(1~20)]", "[Gift : 宝石箱子(1~20)]", false, ALL_NONE, 0},
        {12, "[Gift : 宝石箱子(1~100)]", "[Gift : 宝石箱子(1~100)]", false, ALL_NONE, 0},
        {13, "[Gift : s级卡牌包(1)]", "[Gift : s级卡牌包(1)]", false, ALL_NONE, 1},
        {14, "[Gift : s级卡牌包(5)]", "[Gift : s级卡牌包(5)]", false, ALL_NONE, 5},
        {15, "【巧克力饼干7个】", "[Gift : 액션포인트 7]", false, ALL_MONEY, 0},
        // Outside the table: nothing is looked up for it.
        {16, "", "", false, ALL_NONE, 0},
        {0xFFFF, "", "", false, ALL_NONE, 0},
    };
    for (const Type_Case& c : cases) {
        const POST_INFO p = Post(c.type);
        EXPECT_EQ(List(p), c.list) << c.type;
        EXPECT_EQ(Popup(p), c.popup) << c.type;
        EXPECT_EQ(Post_Rules::Is_Friend_Post(c.type), c.friend_post) << c.type;
        EXPECT_STREQ(Post_Rules::Status_Text(c.type), c.friend_post ? "得到礼物" : "得到奖励") << c.type;
        // In a friend post the name field holds the sender; in the others it is the title used in
        // the list line, so the sender is a fixed text.
        EXPECT_STREQ(Post_Rules::Sender_Text(p), c.friend_post ? "Gift" : "운영자") << c.type;
        EXPECT_EQ(Post_Rules::Receive_All_Of(c.type), c.receive_all) << c.type;
        EXPECT_EQ(Post_Rules::Free_Slots(c.type), c.free_slots) << c.type;
    }
}

// With 63 letters the name needs 64 bytes including its zero. Post copies by the field's size, so
// the test also fails if that field gets shorter.
TEST(Post_Types, ALongTitleIsShownWhole) {
    const std::string title(63, 'T');
    const POST_INFO p = Post(6, title.c_str());
    EXPECT_EQ(List(p), "[" + title + " : 普通卡牌包(1)]");
    EXPECT_STREQ(Post_Rules::Sender_Text(p), "운영자");
    // A text cut by a small buffer is still terminated.
    char small[8];
    // Eight bytes leave seven characters and the zero: the bracket and six letters of the title.
    Post_Rules::List_Text(p, small, sizeof small);
    EXPECT_EQ(std::string(small), "[TTTTTT");
}

// There is room when owned plus cards does not exceed capacity: 15 + 5 fits 20, 16 + 5 does not.
// Zero cards fit even a bag that is already over its capacity, as with 30 of 20.
TEST(Post_Types, BagRoomForOneAndFiveCards) {
    const struct {
        int cards, owned, capacity;
        bool room;
    } cases[] = {{1, 19, 20, true}, {1, 20, 20, false}, {1, 25, 20, false}, {5, 15, 20, true},
                 {5, 16, 20, false}, {0, 30, 20, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Post_Rules::Room_For(c.cards, c.owned, c.capacity), c.room) << c.cards << " " << c.owned;
}

// The code is looked up in the friend list by the sender's index, and is empty when no friend
// matches. An operator's reward gives an empty code even when its sender number belongs to a
// friend.
TEST(Post_Types, HeadOfTheSendingFriendOrTheOperator) {
    // The friend list is global, so it is emptied before the test and again at its end to keep
    // rows from leaking between tests.
    g_Info.Reset();
    g_Info.m_Friend_List.Add(social_test::Friend_Row(2001, "f-1", "Mina", "7"));
    POST_INFO gift = Post(0);
    gift.s_nSender = 2001;
    EXPECT_EQ(Post_Rules::Head_Code(gift), "7");
    gift.s_nSender = 2002;  // not among the friends
    EXPECT_EQ(Post_Rules::Head_Code(gift), "");
    POST_INFO reward = Post(6);
    reward.s_nSender = 2001;
    EXPECT_EQ(Post_Rules::Head_Code(reward), "");
    g_Info.Reset();
}

// Types 100 and 200 grant choco and money like 0 and 1 but with no sound, lock or popup. A pack of
// -1 means no card pack, and types 8 and 13 share pack 4. The type is passed as a plain int here,
// so -1 can be tried too, which a post's unsigned field could not hold.
TEST(Post_Types, WhatEachRewardTypeGrants) {
    using namespace Post_Rules;
    const struct {
        int type;
        Reward_Kind kind;
        int pack;
        bool sound, lock, popup;
    } cases[] = {
        {0, REWARD_CHOCO, -1, true, false, false},       {1, REWARD_MONEY, -1, true, false, false},
        {2, REWARD_STAR, -1, true, false, false},        {3, REWARD_CHOCO, -1, false, false, true},
        {4, REWARD_STAR, -1, false, false, true},        {5, REWARD_MONEY, -1, false, false, true},
        {6, REWARD_ONE_CARD, 0, false, false, false},    {7, REWARD_FIVE_CARDS, 1, false, false, false},
        {8, REWARD_ONE_CARD, 4, false, false, false},    {9, REWARD_FIVE_CARDS, 3, false, false, false},
        {10, REWARD_JEWEL_BOX, -1, false, true, false},  {12, REWARD_JEWEL_BOX, -1, false, true, false},
        {13, REWARD_ONE_CARD, 4, false, false, false},   {14, REWARD_FIVE_CARDS, 5, false, false, false},
        {15, REWARD_ACTION_POINT, -1, false, true, true}, {100, REWARD_CHOCO, -1, false, false, false},
        {200, REWARD_MONEY, -1, false, false, false},    {16, REWARD_NONE, -1, false, false, false},
        {-1, REWARD_NONE, -1, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reward_Kind_Of(c.type), c.kind) << c.type;
        EXPECT_EQ(Pack_Kind_Of(c.type), c.pack) << c.type;
        EXPECT_EQ(Plays_Coin_Sound(c.type), c.sound) << c.type;
        EXPECT_EQ(Locks_Input(c.type), c.lock) << c.type;
        EXPECT_EQ(Shows_Popup(c.type), c.popup) << c.type;
    }
}

}  // namespace
