#pragma once
// One question of the arithmetic quiz, kept as a plain record. It is a sprite
// only so that the game's retained question list can own it.
#include "engine/Sprite.h"

class TZ_Question : public engine::Sprite {
public:
    // Autoreleased; marker and digits cleared.
    static TZ_Question* createTZ_Question();
    ~TZ_Question() override;

    bool m_bChance_Mark = false;
    int m_First = 0;   // left operand as shown
    int m_Second = 0;  // right operand as shown
    int m_Operator = 0;  // 1 addition, 3 subtraction, 0 multiplication
    int m_Answer = 0;
    int m_Digits = 1;  // 1 or 2
    int m_Tens = 0;    // set for two-digit answers
    int m_Ones = 0;

    static constexpr int OP_MUL = 0;
    static constexpr int OP_ADD = 1;
    static constexpr int OP_SUB = 3;
};
