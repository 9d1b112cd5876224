#pragma once
// What each of the sixteen mailbox post types shows and needs, and what each
// reward type of a read reply grants. A type outside the table indexes
// nothing: it has no reward line, needs no bag room and enables no
// receive-all button.
#include <cstddef>
#include <string>

#include "POST_INFO.h"

namespace Post_Rules {

constexpr int TYPE_COUNT = 16;
// Read modes of request 49.
enum { READ_ONE = 0, READ_ALL_CHOCO = 100, READ_ALL_MONEY = 200 };
// The receive-all button a post type switches on.
enum { ALL_NONE = 0, ALL_CHOCO = 1, ALL_MONEY = 2 };
// What a reward type of a read reply grants.
enum Reward_Kind {
    REWARD_NONE,
    REWARD_CHOCO,        // 0, 3, 100: Choco total
    REWARD_MONEY,        // 1, 5, 200: coin total
    REWARD_STAR,         // 2, 4: jewel total
    REWARD_ONE_CARD,     // 6, 8, 13
    REWARD_FIVE_CARDS,   // 7, 9, 14
    REWARD_JEWEL_BOX,    // 10, 11, 12: jewels won and the jewel total
    REWARD_ACTION_POINT, // 15: action-point total
};
constexpr int CARDS_MAX = 5;

bool Valid_Type(int type);
// Types 0 to 2 come from friends; every other type from the operator.
bool Is_Friend_Post(int type);
int Receive_All_Of(int type);
// Free card-bag places that reading a post of this type needs (0: none).
int Free_Slots(int type);
// Whether `cards` more cards fit a bag of `capacity` holding `owned`.
bool Room_For(int cards, int owned, int capacity);

// The reward line of a post's row, and the first line of its result popup
// (both empty for a type outside the table).
void List_Text(const POST_INFO& post, char* out, std::size_t size);
void Popup_Text(const POST_INFO& post, char* out, std::size_t size);
// The status line: a friend's gift or an operator's reward.
const char* Status_Text(int type);
// The sender line: the friend's name, or the operator's.
const char* Sender_Text(const POST_INFO& post);
// The head code a row shows: the sending friend's (from the friend ranking
// list); empty, the empty photo, for operator posts and a sender who is not
// there.
std::string Head_Code(const POST_INFO& post);

Reward_Kind Reward_Kind_Of(int rewardType);
// Pack kind of the card-pack effect for a card reward; -1 for other types.
int Pack_Kind_Of(int rewardType);
// Reward types whose answer plays the coin sound, locks the screen, or shows
// the result popup.
bool Plays_Coin_Sound(int rewardType);
bool Locks_Input(int rewardType);
bool Shows_Popup(int rewardType);

}  // namespace Post_Rules
