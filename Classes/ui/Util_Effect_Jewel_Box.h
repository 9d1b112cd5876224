#pragma once
// Treasure-chest reward popup: one reward given by type and amount.
#include "Util_Effect_Box.h"

class Util_Effect_Jewel_Box : public Util_Effect_Box {
public:
    enum { REWARD_MONEY = 1, REWARD_JEWEL = 2, REWARD_CHAR = 3, REWARD_INTEN = 4, REWARD_HERO = 5 };

    Util_Effect_Jewel_Box();
    // type 1 Money (doubled: shown as half x 2), 2 jewels, 3 character card,
    // 4 intensify card, 5 superhero card (value = card definition index).
    void On(int type, int value, int doubled);

    int m_Reward_Type;
    int m_Reward_Value;
};
