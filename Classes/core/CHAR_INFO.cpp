/*
 * Scales a card's stored bonuses linearly with its level; a bonus slot outside 0 to 5 counts as no
 * bonus.
 */
#include "CHAR_INFO.h"

#include "Info.h"

float CHAR_INFO::Get_Bonus(int k, unsigned short level) const {
    if (k < 0 || k >= 6) {
        return 0.0f;
    }
    const float b = m_Bonus[k];
    return b + b * static_cast<float>(level) * g_Info.m_fCHAR_Lv_Rate;
}

float Bonus_Rate_At_Level(float value, unsigned short level) {
    const float v = value * 0.01f;
    // With a rate of 0.1, value 20 at level 3 gives 0.2 + 0.06 = 0.26.
    return v + v * g_Info.m_fCHAR_Lv_Rate * static_cast<float>(level);
}

float CHAR_INFO::Get_Bonus_Rate(int k, unsigned short level) const {
    if (k < 0 || k >= 6) {
        return 0.0f;
    }
    return Bonus_Rate_At_Level(m_Bonus[k], level);
}
