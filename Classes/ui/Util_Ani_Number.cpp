/*
 * Prints a number into a label through a stored printf format and can count it up. Init makes the
 * label, checks the format and starts the tick; setNumber then sets the target from which Set_Run
 * takes its step. updateTime_Process adds a step while m_bRun is set, and Show formats the current
 * value.
 */
#include "Util_Ani_Number.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Util_Ani_Number";
const float kTick = 0.05f;

bool Takes_One_Double(const char* format) {
    for (const char* one : {"", "%f", "%e", "%g", "%a", "%F", "%E", "%G", "%A"}) {
        if (GAME_INFO_TEXT::Same_Conversions(one, format)) {
            return true;
        }
    }
    return false;
}
}  // namespace

Util_Ani_Number* Util_Ani_Number::create() {
    return engine::createObject<Util_Ani_Number>();
}

Util_Ani_Number::Util_Ani_Number()
    : m_bRun(false), m_fRun_Step(0.f), m_fNumber(0.f), m_fNumber_Target(0.f), m_pLabel(nullptr), m_Format() {}

void Util_Ani_Number::Init(engine::Node*, int z, const char* format, float scaleX, float scaleY, float factor) {
    m_bRun = false;
    m_fRun_Step = 0.f;
    m_fNumber = 0.f;
    m_fNumber_Target = 0.f;
    // Each Init makes a new label, so colour and position set on the old one have to be set again.
    if (m_pLabel != nullptr) {
        removeChild(m_pLabel, true);
    }
    m_pLabel = engine::Label::create("0", "Arial", 22);
    if (m_pLabel != nullptr) {
        m_pLabel->setColor(engine::Color3B(255, 127, 0));
        m_pLabel->setAnchorPoint(engine::Point(1.f, 0.5f));
        m_pLabel->setScaleX(scaleX * factor);
        m_pLabel->setScaleY(scaleY * factor);
        addChild(m_pLabel, z);
    }
    setText(format);
    schedule(&Util_Ani_Number::updateTime_Process, kTick);
}

void Util_Ani_Number::setText(const char* format) {
    // The format is given one double: anything that would read another
    // argument (or write through %n) is refused.
    if (format == nullptr || !Takes_One_Double(format)) {
        QV_LOGE(kTag, "setText: format \"%s\" does not take one number, refused", format != nullptr ? format : "(null)");
        // The format kept before stays in use.
        return;
    }
    // Copied through "%s", so its percent signs stay literal and the caller's string need not live
    // on; at most 63 characters fit.
    std::snprintf(m_Format, sizeof m_Format, "%s", format);
}

void Util_Ani_Number::Show() {
    if (m_pLabel == nullptr) {
        return;
    }
    char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Safe: setText only keeps formats that take exactly one double.
    std::snprintf(text, sizeof text, m_Format, static_cast<double>(m_fNumber));
#pragma GCC diagnostic pop
    m_pLabel->setString(text);
}

void Util_Ani_Number::setNumber(float now, float target) {
    m_fNumber_Target = target;
    m_fNumber = now;
    Show();
}

// Takes the step from the target, so setNumber comes first. For 80 the step is 4, and 20 ticks of
// 0.05 s make the second.
void Util_Ani_Number::Set_Run() {
    m_bRun = true;
    m_fNumber = 0.f;
    m_fRun_Step = m_fNumber_Target * 0.05f;
}

void Util_Ani_Number::setCol(const engine::Color3B& color) {
    if (m_pLabel != nullptr) {
        m_pLabel->setColor(color);
    }
}

void Util_Ani_Number::setPos(const engine::Point& point) {
    if (m_pLabel != nullptr) {
        m_pLabel->setPosition(point);
    }
}

void Util_Ani_Number::updateTime_Process(float) {
    if (!m_bRun) {
        return;
    }
    if (m_fNumber < m_fNumber_Target) {
        m_fNumber += m_fRun_Step;
        // The last step is cut to the target, so rounding in the sum cannot show a number beyond
        // it.
        if (m_fNumber > m_fNumber_Target) {
            m_fNumber = m_fNumber_Target;
        }
    } else {
        m_bRun = false;
    }
    Show();
}
