#pragma once
// A fish of the swimmer game: small and medium fish cross in lanes, big fish
// stop in front of the hero, follow his height for a while and dash.
#include "engine/Sprite.h"

class MG14_Fish : public engine::Sprite {
public:
    enum { KIND_CROSSING = 0, KIND_BIG = 2, KIND_HIT = 99 };
    static MG14_Fish* createFish();

    int m_Kind = KIND_CROSSING;
    int m_Follow_Steps = 0;
    bool m_bFollowing = false;
};
