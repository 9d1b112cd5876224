#pragma once
// A box on the roof of the train runner's train: jumped over for points,
// run into for a miss, smashed by the giant.
#include "engine/Sprite.h"

class TZ_Box : public engine::Sprite {
public:
    // An empty sprite with both flags clear; the caller gives it its picture.
    static TZ_Box* createTZ_Box();

    bool m_bSpent = false;    // it hit the hero or was smashed
    bool m_bCleared = false;  // it was jumped over, or cleared away by bonus time
};
