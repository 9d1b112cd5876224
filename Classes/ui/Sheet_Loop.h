#pragma once
// The looping shine of head frames and top-grade cards: cells of one sheet read
// row by row, one delay per cell, then a pause, for ever.

#include "engine/Engine_Fwd.h"

// cols x rows cells of cellW x cellH from the picture's lower-left origin
// (0, 0), (cellW, 0), ..., then the next row.
engine::Action* Make_Sheet_Loop(const char* picture, float cellW, float cellH, int cols, int rows, float delay,
                                float pause);

// A button glint: the cells as above, then an empty frame that stays through
// the pause (0.05 s a frame, then 3 s), for ever.
engine::Action* Make_Glint(const char* picture, float cellW, float cellH, int cols, int rows);

// The glows laid over buttons, one layout wherever they are used.
extern const char* const kBig_Btn_Glow;   // "Eff_Big_Btn(238x73).png": 24 cells (2 x 12) and the empty frame
extern const char* const kCardshop_Glow;  // "Eff_Btn_Cardshop(68x65).png": 21 cells (3 x 7) and the empty frame
engine::Action* Make_Big_Btn_Glow();
engine::Action* Make_Cardshop_Glow();
