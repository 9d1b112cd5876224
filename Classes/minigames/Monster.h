#pragma once
// What stands behind one window of mini-game 5: a monster, the sister or,
// in bonus time, a boss piece.
#include "engine/Sprite.h"

class Monster : public engine::Sprite {
public:
    enum { KIND_SISTER = 3 };

    // Zero-filled, constructed and handed to the release pool.
    static Monster* createMonster();

    bool m_bBomb = false;
    int m_HP = 0;    // shots still needed: 1, 0 once shot, 2 for a boss piece
    int m_Kind = 0;  // 0-2 monsters, 3 the sister; boss pieces 2
};
