#pragma once
// One of the four customer slots of mini-game 0, used in turn: its kind, its
// picture, its order bubble and the steps of the drink it ordered.

#include "engine/Engine_Fwd.h"

struct Game_00_Customer {
    int m_Kind = 0;
    engine::Sprite* m_pSprite = nullptr;  // on the play layer; null when the slot is empty
    engine::Sprite* m_pOrder = nullptr;   // on the play layer; null when the slot is empty
    int m_Steps[4] = {-1, -1, -1, -1};
};
