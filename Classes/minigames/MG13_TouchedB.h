#pragma once
// The fixed, hidden touch cell of one board cell: presses are matched against
// these, never against the blocks that slide and fall through them.
#include "engine/Sprite.h"

class MG13_TouchedB : public engine::Sprite {
public:
    static MG13_TouchedB* createTouchedB(int column, int row);

    int m_Column = 0;
    int m_Row = 0;
};
