#pragma once
// A star of the swimmer game, or the magnet item; once taken it only leaves.
#include "engine/Sprite.h"

class MG14_Star : public engine::Sprite {
public:
    enum { KIND_STAR = 0, KIND_MAGNET = 1, KIND_TAKEN = 99 };
    static MG14_Star* createStar();

    int m_Kind = KIND_STAR;
};
