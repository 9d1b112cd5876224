#include "CHAR_INFO.h"

#include "Info.h"

float CHAR_INFO::Get_Bonus(int k, unsigned short level) const {
    if (k < 0 || k >= 6) {
        return 0.0f;
    }
    const float b = m_Bonus[k];
    return b + b * static_cast<float>(level) * g_Info.m_fCHAR_Lv_Rate;
}
