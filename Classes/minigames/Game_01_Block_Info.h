#pragma once
// One cell of the pairs board of mini-game 1: the picture kind it shows
// (0-9, 10 the bonus block), its block sprite and the bomb sprite that is
// shown only on the bomb block. Both sprites belong to the game layer.

#include "engine/Engine_Fwd.h"

struct Game_01_Block_Info {
    int m_Kind = 0;
    engine::Sprite* m_pBlock = nullptr;
    engine::Sprite* m_pItem = nullptr;
};
