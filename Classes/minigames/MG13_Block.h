#pragma once
// A block of the match-3 board: its kind (0-5 normal, 7-10 items) and the cell
// the board names for it, which is where it is going, not where its sprite is.
#include "engine/Sprite.h"

class MG13_Block : public engine::Sprite {
public:
    static MG13_Block* createBlock(int kind, int column, int row);

    int m_Kind = 0;
    int m_Column = 0;
    int m_Row = 0;
    bool m_bMoving = false;  // sliding or falling
    bool m_bFired = false;   // an item fires once
};
