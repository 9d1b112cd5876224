#include "FRIEND_INFO_MGR.h"

FRIEND_INFO_MGR::FRIEND_INFO_MGR() : m_pFirst(nullptr), m_pLast(nullptr), m_Count(0) {}

FRIEND_INFO_MGR::~FRIEND_INFO_MGR() { Reset(); }

void FRIEND_INFO_MGR::Add(Friend_Invite_Info* row) {
    if (row == nullptr) {
        return;
    }
    row->m_pNext = nullptr;
    row->m_pPrev = m_pLast;
    if (m_pLast != nullptr) {
        m_pLast->m_pNext = row;
    } else {
        m_pFirst = row;
    }
    m_pLast = row;
    ++m_Count;
}

Friend_Invite_Info* FRIEND_INFO_MGR::Get_First() const { return m_pFirst; }

Friend_Invite_Info* FRIEND_INFO_MGR::Find_INFO(int id) const {
    for (Friend_Invite_Info* row = m_pFirst; row != nullptr; row = row->m_pNext) {
        if (row->m_ID == id) {
            return row;
        }
    }
    return nullptr;
}

void FRIEND_INFO_MGR::Reset() {
    Friend_Invite_Info* row = m_pFirst;
    while (row != nullptr) {
        Friend_Invite_Info* next = row->m_pNext;
        delete row;
        row = next;
    }
    m_pFirst = nullptr;
    m_pLast = nullptr;
    m_Count = 0;
}
