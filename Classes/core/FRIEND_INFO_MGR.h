#pragma once
#include "Friend_Invite_Info.h"
#include "Owned_List.h"

// Doubly linked list of cool-down rows; the list owns its rows.
// The rent list is counted down by the background timer: hold
// g_Info.Table_Mutex() while changing or walking it off the GL thread.
class FRIEND_INFO_MGR : public Owned_List<Friend_Invite_Info> {
public:
    Friend_Invite_Info* Find_INFO(int id) const;
};
