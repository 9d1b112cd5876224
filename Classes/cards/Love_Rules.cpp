/*
 * Answers the affection screens' questions about a place and drives their two small animations.
 * Read_State copies the place's numbers in one go under the table mutex, so a screen works on a
 * consistent snapshot. Gauge and Reveal hold their own timers and move on when their owner calls
 * Step each frame.
 */
#include "Love_Rules.h"

#include <cstdio>
#include <mutex>

#include "Info.h"

namespace Love_Rules {

State Read_State(int place) {
    State s;
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const bool dog = place == PLACE_DOG;
    s.m_Love = dog ? g_Info.m_WD_Love : g_Info.m_Fv_Love;
    const float* cool = dog ? g_Info.m_fWD_Time : g_Info.m_fFv_Time;
    for (int i = 0; i < kActions; ++i) s.m_Cool_Down[i] = cool[i];
    s.m_Bonus_Index = dog ? g_Info.m_WD_Bonus_Index : g_Info.m_Fv_Bonus;
    s.m_Bonus_Time = dog ? g_Info.m_fWD_Bonus_Time : g_Info.m_fFv_Bonus_Time;
    // The player record's third and fourth review values are the two skip prices.
    s.m_Skip_Price = g_Info.m_Review_Value[dog ? 2 : 3];
    return s;
}

bool Valid_Bonus(int place, int index) {
    if (place == PLACE_DOG) return index >= 0 && index < Info::WD_BONUS_COUNT;
    return index >= 1 && index <= 10;
}

bool Bonus_In_Effect(int place, int index) {
    if (place == PLACE_DOG) return index >= 0 && index <= 2;
    return index >= 1 && index <= 10;
}

int Talk_Line(int love) {
    if (love < 50) return 0;
    if (love < kLove_Full) return 1;
    return love == kLove_Full ? 2 : -1;
}

// Zero, negative and NaN times show 00:00. Fractions are cut, so 125.9 gives 02:05, and minutes
// run on past 59: 3600 gives 60:00.
void Clock_Text(float seconds, char* out, size_t size) {
    const int whole = seconds > 0.f ? static_cast<int>(seconds) : 0;
    std::snprintf(out, size, "%02d:%02d", whole / 60, whole % 60);
}

bool Gauge::Step(float dt) {
    // Written as a negated comparison so that NaN stops the gauge as well.
    if (!(m_fPending > 0.f)) return false;
    // With dt 0.12 one point fills and 0.07 stays over, so the next frame can fill another.
    m_fAcc += dt;
    if (m_fAcc < kStep) return false;
    // One point a frame; the rest of the time waits for the next.
    m_fAcc -= kStep;
    m_fPending -= 1.f;
    if (m_fPending < 0.f) m_fPending = 0.f;
    m_fValue += 1.f;
    if (m_fValue > static_cast<float>(kLove_Full)) {
        m_fValue = static_cast<float>(kLove_Full);
        m_fPending = 0.f;
    }
    return true;
}

void Reveal::Start(int frame, int first, int last) {
    m_fTime = kTime;
    m_fAcc = 0.f;
    m_nFrame = frame;
    m_nFirst = first;
    m_nLast = last;
}

Reveal::Event Reveal::Step(float dt, int* shown) {
    if (!Running()) return NONE;
    m_fTime -= dt;
    if (m_fTime <= 0.f) {
        m_fTime = 0.f;
        return END;
    }
    m_fAcc += dt;
    // Below 0.1 s of remaining time the last frame stays up until END.
    if (m_fAcc < kStep || m_fTime < kStep) return NONE;
    m_fAcc -= kStep;
    if (shown) *shown = m_nFrame;
    m_nFrame = m_nFrame >= m_nLast ? m_nFirst : m_nFrame + 1;
    return SHOW_FRAME;
}

}  // namespace Love_Rules
