#pragma once
// Egg reward popup of the coupon box: a list of rewards under a title, as one text.
#include <string>

#include "Util_Effect_Box.h"

class Util_Effect_Egg_Box : public Util_Effect_Box {
public:
    Util_Effect_Egg_Box();
    // n rewards of types (1 Money, 2 jewels, 3 new card, 4 intensify card)
    // and values (an amount, or a card definition index for 3 and 4).
    void On(const char* title, int n, const int* types, const int* values);

    // "恭喜您获得" title "：\n" then the rewards joined by ", ".
    static std::string Make_Text(const char* title, int n, const int* types, const int* values);
};
