/*
 * Adds up frame time during a wait and ends it at the limit.
 */
#include "Java_Wait.h"

bool Java_Wait::Gave_Up(float dt) {
    if (!m_bWaiting) return false;
    m_fWaited += dt;
    if (m_fWaited < LIMIT) return false;
    m_bWaiting = false;
    return true;
}
