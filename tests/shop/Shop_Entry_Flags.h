#pragma once
// Puts the flags the shop's Java entries raise back to their resting values,
// for the shop tests and the Java entry tests that drive them.
#include "Info.h"
#include "Java_Entry.h"
#include "Shop_Java_Entry.h"

inline void Clear_Shop_Entry_Flags() {
    g_CHK_SIG = 0;
    g_CHK_SIG_ID = 0;
    g_CHK_LogOut = 0;
    g_CHK_GameOut = 0;
    g_Receipt_Row = -1;
    g_Info.m_bItem_Process = 0;
    g_Info.m_Item_Process_Index = -1;
}
