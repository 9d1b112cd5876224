#pragma once
// A monster of the brawler walking in from one side of the street: a fire
// monster, a monkey or a goblin (two blows).
#include "engine/Sprite.h"

class MG10_Monster : public engine::Sprite {
public:
    enum { KIND_FIRE = 0, KIND_MONKEY = 1, KIND_GOBLIN = 2 };
    enum { SIDE_RIGHT = 0, SIDE_LEFT = 1 };

    // An empty sprite with one hit point; the caller gives it its picture.
    static MG10_Monster* createMonster();

    int m_HP = 1;             // 0 once knocked out
    int m_Side = SIDE_RIGHT;  // the half of the street it is on
    int m_Kind = KIND_FIRE;
    int m_ID = 0;             // its shadow carries tag id + 100
    bool m_bStunned = false;  // a goblin thrown back by its first blow
};
