#pragma once
// A thief running along the train runner's roof: knocked out by an attack,
// a miss when he reaches the hero otherwise.
#include "engine/Sprite.h"

class TZ_Monster : public engine::Sprite {
public:
    // An empty sprite with one hit point; the caller gives it its picture.
    static TZ_Monster* createTZ_Monster();

    int m_HP = 1;  // 0 once knocked out
};
