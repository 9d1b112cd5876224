/*
 * Shows digits with thousands separators and can count up to a number. setNumber stores the range
 * and the step, and the scheduled tick moves the value on and redraws it through setString, so
 * each step gets its separators. Init_Ex starts the tick and has to run before a count can move.
 */
#include "LabelAtlas_Ex.h"

#include <cstdio>
#include <cstring>

#include "Info.h"

namespace {
const float kTick = 0.01f;
const std::size_t kTextMax = 127;
const std::size_t kCommaBuffer = 64;  // what MAKE_NUMBER_COMMA works in
}  // namespace

LabelAtlas_Ex* LabelAtlas_Ex::create(const char* text, const char* charMapFile, int cellWidth, int cellHeight,
                                     int firstChar) {
    return engine::createWith<LabelAtlas_Ex>([&](LabelAtlas_Ex* l) {
        return l->initWithString(text, charMapFile, cellWidth, cellHeight, firstChar);
    });
}

void LabelAtlas_Ex::Init_Ex() {
    m_bCount_Run = false;
    m_dCount_Step = 0.0;
    m_dCount_Now = 0.0;
    m_dCount_Target = 0.0;
    schedule(&LabelAtlas_Ex::updateTime_Process, kTick);
}

void LabelAtlas_Ex::setString(const char* text) {
    const char* src = text != nullptr ? text : "";
    // Longer text is cut to 127 bytes, leaving room for the closing zero.
    const std::size_t n = strnlen(src, kTextMax);
    char buf[kTextMax + 1] = {};
    std::memcpy(buf, src, n);
    // Text of 64 bytes or more does not fit the separator buffer and is shown as it is.
    if (n < kCommaBuffer) {
        char separated[kCommaBuffer] = {};
        std::memcpy(separated, buf, n);
        MAKE_NUMBER_COMMA(separated);
        // The base label raises its capacity and rebuilds its quads and size.
        engine::DigitLabel::setString(separated);
        return;
    }
    engine::DigitLabel::setString(buf);
}

void LabelAtlas_Ex::setNumber(int from, int to) {
    m_bCount_Run = true;
    m_dCount_Step = (static_cast<double>(to) - from) * 0.04;
    // A step is 4% of the distance but at least 1. From 0 to 1000 it is 40, which takes 25 ticks;
    // from 0 to 10 it would be 0.4 and becomes 1.
    if (m_dCount_Step < 1.0) {
        m_dCount_Step = 1.0;
    }
    m_dCount_Now = from;
    m_dCount_Target = to;
    Show_Count();
}

void LabelAtlas_Ex::Show_Count() {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_dCount_Now));
    setString(text);
}

void LabelAtlas_Ex::updateTime_Process(float) {
    if (!m_bCount_Run) {
        return;
    }
    if (m_dCount_Target > m_dCount_Now) {
        m_dCount_Now += m_dCount_Step;
        // The last step may overshoot, so the value is cut back to land exactly on the target.
        if (m_dCount_Now > m_dCount_Target) {
            m_dCount_Now = m_dCount_Target;
        }
        Show_Count();
        return;
    }
    Show_Count();
    m_bCount_Run = false;
}
