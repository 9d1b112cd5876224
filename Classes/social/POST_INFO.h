#pragma once
// One mailbox post as the client keeps it: a friend's gift (types 0 to 2) or
// an operator's reward (types 3 to 15), in the order of the mailbox list.
struct POST_INFO {
    unsigned short s_wType;  // 0 to 15; anything else is shown without a reward line
    int s_nIndex;            // the server's index of the post, sent back to read it
    int s_nSender;           // play index of the friend who sent it (friend posts)
    int s_nValue;            // kept with the post, not used
    char s_CHAR_NAME[64];    // sender's name, or the operator's title of the reward
    int s_nCount;            // the amount the post's texts show
};
