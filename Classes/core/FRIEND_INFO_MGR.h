#pragma once
#include "Friend_Invite_Info.h"

// Doubly linked list of cool-down rows; the list owns its rows.
// The rent list is counted down by the background timer: hold
// g_Info.Table_Mutex() while changing or walking it off the GL thread.
class FRIEND_INFO_MGR {
public:
    FRIEND_INFO_MGR();
    ~FRIEND_INFO_MGR();
    FRIEND_INFO_MGR(const FRIEND_INFO_MGR&) = delete;
    FRIEND_INFO_MGR& operator=(const FRIEND_INFO_MGR&) = delete;

    void Add(Friend_Invite_Info* row);
    Friend_Invite_Info* Get_First() const;
    Friend_Invite_Info* Find_INFO(int id) const;
    void Reset();

    Friend_Invite_Info* m_pFirst;
    Friend_Invite_Info* m_pLast;
    int m_Count;
};
