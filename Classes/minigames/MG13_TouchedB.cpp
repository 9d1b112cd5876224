/*
 * Makes a touch cell that remembers its column and row, or returns null.
 */
#include "MG13_TouchedB.h"

MG13_TouchedB* MG13_TouchedB::createTouchedB(int column, int row) {
    MG13_TouchedB* t = engine::createObject<MG13_TouchedB>();
    if (!t) return nullptr;
    t->m_Column = column;
    t->m_Row = row;
    return t;
}
