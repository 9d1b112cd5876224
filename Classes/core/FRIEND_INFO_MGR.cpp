/*
 * Finds a friend's cool-down row by a walk from the head; the first match wins.
 */
#include "FRIEND_INFO_MGR.h"

Friend_Invite_Info* FRIEND_INFO_MGR::Find_INFO(int id) const {
    for (Friend_Invite_Info* row = m_pFirst; row != nullptr; row = row->m_pNext) {
        if (row->m_ID == id) {
            return row;
        }
    }
    return nullptr;
}
