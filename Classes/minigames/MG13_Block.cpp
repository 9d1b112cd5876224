/*
 * Makes a block and stores its kind and cell; picture and position are left to the caller.
 */
#include "MG13_Block.h"

MG13_Block* MG13_Block::createBlock(int kind, int column, int row) {
    MG13_Block* b = engine::createObject<MG13_Block>();
    if (!b) return nullptr;
    b->m_Kind = kind;
    b->m_Column = column;
    b->m_Row = row;
    return b;
}
