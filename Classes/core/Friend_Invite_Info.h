#pragma once

// One per-friend cool-down (an invitation or a card rent). The filler clears
// a new row itself; value-initialise it with Friend_Invite_Info{}.
struct Friend_Invite_Info {
    char m_Open_ID[64];
    int m_ID;               // the friend's play index
    float m_fTime;          // seconds left
    Friend_Invite_Info* m_pPrev;
    Friend_Invite_Info* m_pNext;
};
