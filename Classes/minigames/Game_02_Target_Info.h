#pragma once
// One target of mini-game 2's column: a heap record owned by the column list;
// its sprites belong to the play layer.

#include "engine/Engine_Fwd.h"

struct Game_02_Target_Info {
    int m_Kind = 0;  // 0-3 the kind of a bin, 4 the bonus target
    engine::Sprite* m_pBody = nullptr;
    engine::Sprite* m_pMarker = nullptr;
    engine::Sprite* m_pBomb = nullptr;  // null when it carries no bomb
    Game_02_Target_Info* m_pPrev = nullptr;  // towards the front
    Game_02_Target_Info* m_pNext = nullptr;  // towards the back
    float m_fScale = 1.f;  // scale of the place it joined the column at
};
