#pragma once
// One customer kind of mini-game 0: the picture file and frame of each pose
// (0 waiting, 1 served, 2 missed).
#include "engine/Rect.h"

struct Game_00_NPC_Info {
    enum { WAIT = 0, YES = 1, MISS = 2, POSES = 3 };
    char m_File[POSES][512] = {};
    engine::Rect m_Rect[POSES];
};
