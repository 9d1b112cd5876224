#pragma once
// What the tests of the two player info layers share: the record such a layer
// reads (owned and equipped cards, school, the player's friend entry), put in
// place and taken back, and small helpers.
#include <cstdio>
#include <cstring>

#include "Info.h"
#include "Net_Info_Rank.h"
#include "engine/Node.h"

namespace player_info_test {

constexpr int ME = 42;

inline Net_Info_Rank* Entry(int playIndex, int lv, const char* nick, const char* pic, int score,
                            unsigned short school) {
    auto* e = new Net_Info_Rank;
    e->m_Play_Index = playIndex;
    e->m_Lv = lv;
    std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "%s", nick);
    std::snprintf(e->m_Pic, sizeof e->m_Pic, "%s", pic);
    e->m_Score = score;
    e->m_wSchool_ID = school;
    return e;
}

template <class T>
T* Child_Of(engine::Node* parent) {
    for (engine::Node* n : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
}

// The player "momo" (entry ME, level 12, score 777, school "North High")
// owning the first ownCount of cards 501, 502, 503; equipped: 501, an empty
// slot, and 999, which is not owned.
class Player_Record {
public:
    void Fill(int ownCount) {
        m_Kept_Own = g_Info.m_pOWN_CHAR_INFO;
        m_Kept_Count = g_Info.m_CHAR_Count;
        m_Kept_Slots = g_Info.m_CHAR_Slot_Max;
        m_Kept_School = g_Info.m_pSchool_A;
        m_Kept_School_Count = g_Info.m_wSchool_A_Count;
        std::memcpy(m_Kept_Equip, g_Info.m_Equip_CHAR, sizeof m_Kept_Equip);

        m_Own[0] = {501, 0, 3};
        m_Own[1] = {502, 1, 0};
        m_Own[2] = {503, 2, 7};
        g_Info.m_pOWN_CHAR_INFO = m_Own;
        g_Info.m_CHAR_Count = ownCount;
        g_Info.m_CHAR_Slot_Max = ownCount;
        g_Info.m_Equip_CHAR[0] = 501;
        g_Info.m_Equip_CHAR[1] = -1;
        g_Info.m_Equip_CHAR[2] = 999;
        m_School = School_Info{};
        std::strcpy(m_School.m_Name, "North High");
        g_Info.m_pSchool_A = &m_School;
        g_Info.m_wSchool_A_Count = 1;
        g_Info.m_Play_Index = ME;
        g_Info.m_wSchool = 10000;
        std::strcpy(g_Info.m_Nickname, "momo");
        std::strcpy(g_Info.m_Head_Pic, "3");
        g_Info.m_bSwitch[14] = 1;
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_List.Add(Entry(7, 30, "other", "5", 1, 0));
        g_Info.m_Friend_List.Add(Entry(ME, 12, "momo", "3", 777, 10000));
        g_Info.m_My_Friend_Index = 1;
    }
    void Restore() {
        g_Info.m_Friend_List.Reset();
        g_Info.m_pOWN_CHAR_INFO = m_Kept_Own;
        g_Info.m_CHAR_Count = m_Kept_Count;
        g_Info.m_CHAR_Slot_Max = m_Kept_Slots;
        g_Info.m_pSchool_A = m_Kept_School;
        g_Info.m_wSchool_A_Count = m_Kept_School_Count;
        std::memcpy(g_Info.m_Equip_CHAR, m_Kept_Equip, sizeof m_Kept_Equip);
    }

private:
    OWN_CHAR_INFO m_Own[3];
    School_Info m_School;
    OWN_CHAR_INFO* m_Kept_Own = nullptr;
    int m_Kept_Count = 0, m_Kept_Slots = 0;
    School_Info* m_Kept_School = nullptr;
    unsigned short m_Kept_School_Count = 0;
    int m_Kept_Equip[3] = {};
};

}  // namespace player_info_test
