/*
 * Gives a player row its unset state and copies one row's data over another's without moving
 * either in its list.
 */
#include "Net_Info_Rank.h"

#include <cstring>

Net_Info_Rank::Net_Info_Rank()
    : m_Group_Index(-1),
      m_Play_Index(-1),
      m_User_Type(1),
      m_Nickname{},
      m_Lv(0),
      m_Open_ID{},
      m_Pic{},
      m_CHAR_ID(-1),
      m_wCHAR_Lv(0),
      m_wSchool_ID(0),
      m_Score(0),
      m_pPrev(nullptr),
      m_pNext(nullptr) {}

void Net_Info_Rank::Copy(const Net_Info_Rank* other) {
    if (other == nullptr || other == this) {
        return;
    }
    m_Group_Index = other->m_Group_Index;
    m_Play_Index = other->m_Play_Index;
    m_User_Type = other->m_User_Type;
    // The arrays are copied at full size, not as strings, so a text that fills its array without a
    // zero byte comes over unchanged.
    std::memcpy(m_Nickname, other->m_Nickname, sizeof(m_Nickname));
    m_Lv = other->m_Lv;
    std::memcpy(m_Open_ID, other->m_Open_ID, sizeof(m_Open_ID));
    std::memcpy(m_Pic, other->m_Pic, sizeof(m_Pic));
    m_CHAR_ID = other->m_CHAR_ID;
    m_wCHAR_Lv = other->m_wCHAR_Lv;
    m_wSchool_ID = other->m_wSchool_ID;
    m_Score = other->m_Score;
}
