#pragma once
// A star of the platform jumper; once a magnet has taken it, it only flies in.
#include "engine/Sprite.h"

class MG11_Star : public engine::Sprite {
public:
    static MG11_Star* createStar();

    bool m_bAttracted = false;
};
