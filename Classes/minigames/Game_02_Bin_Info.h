#pragma once
// One bin beside the column of mini-game 2: the target kind it takes and its
// picture. Bins 0 and 2 stand on the left, 1 and 3 on the right.

#include "engine/Engine_Fwd.h"

struct Game_02_Bin_Info {
    int m_Kind = 0;                      // 0-3
    engine::Sprite* m_pSprite = nullptr;  // owned by the play layer
};
