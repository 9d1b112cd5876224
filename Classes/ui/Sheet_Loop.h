#pragma once
// The looping shine of head frames and top-grade cards: cells of one sheet read
// row by row, one delay per cell, then a pause, for ever.
namespace engine {
class Action;
}

// cols x rows cells of cellW x cellH from the picture's lower-left origin
// (0, 0), (cellW, 0), ..., then the next row.
engine::Action* Make_Sheet_Loop(const char* picture, float cellW, float cellH, int cols, int rows, float delay,
                                float pause);
