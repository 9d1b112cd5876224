/*
 * Draws a bar by choosing how wide a strip of its picture is shown. Init makes the sprite and
 * starts a 0.05 s tick; after it, setNew gives the target and Set_Run starts the growth that
 * updateTime_Process carries out. Later width changes go through Apply_Width, which redraws at
 * once outside mode 1, while in mode 1 it only changes the frame rectangles that the next tick
 * draws from.
 */
#include "Util_Ani_Gage.h"

#include "engine/Clock.h"
#include "engine/Sprite.h"

namespace {
const float kTick = 0.05f;

uint32_t Now_Millis() {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(engine::clock().nowMicros() / 1000u);
}
}  // namespace

Util_Ani_Gage* Util_Ani_Gage::create() {
    return engine::createObject<Util_Ani_Gage>();
}

Util_Ani_Gage::Util_Ani_Gage()
    : m_bRun(false),
      m_fValue(0.f),
      m_fValue_New(0.f),
      m_fValue_Max(0.f),
      m_fRun_Step(0.f),
      m_fWidth(0.f),
      m_fHeight(0.f),
      m_pBar(nullptr),
      m_Mode(0),
      m_fFrame_Time(0.f),
      m_Frame_Index(0),
      m_Tick_Old(0),
      m_bLayer_Ready(false) {}

bool Util_Ani_Gage::init() {
    m_bLayer_Ready = engine::Layer::init();
    return m_bLayer_Ready;
}

void Util_Ani_Gage::Init(engine::Node*, int z, const char* picture, float value, float max, float width,
                         float height, float scaleX, float scaleY, float factor, int mode) {
    if (!m_bLayer_Ready) {
        init();  // a gauge held by value was only constructed
    }
    m_bRun = false;
    m_fValue = m_fValue_New = value;
    m_fValue_Max = max;
    m_fWidth = width;
    m_fHeight = height;
    m_fFrame_Time = 0.f;
    m_Frame_Index = 0;
    m_Tick_Old = 0;
    m_Mode = mode;

    // A repeated Init drops the old bar; the new one needs setPos again, which moves only the
    // present bar.
    if (m_pBar != nullptr) {
        removeChild(m_pBar, true);
    }
    m_pBar = engine::Sprite::create(picture != nullptr ? picture : "");
    if (m_pBar != nullptr) {
        // Anchored at its left middle, the bar grows to the right.
        m_pBar->setAnchorPoint(engine::Point(0.f, 0.5f));
        m_pBar->setScaleX(scaleX * factor);
        m_pBar->setScaleY(scaleY * factor);
        addChild(m_pBar, z);
        m_pBar->setTextureRect(engine::Rect(0, 0, Width_Of(value), height));
    }
    schedule(&Util_Ani_Gage::updateTime_Process, kTick);
    for (int i = 0; i < FRAME_COUNT; ++i) {
        m_Frame_Rect[i] = engine::Rect(0, i * height, Width_Of(value), height);
    }
}

float Util_Ani_Gage::Width_Of(float value) const {
    // Not capped here: with a full width of 200, 30 of 120 gives 50 and 150 of 120 gives 250.
    return m_fValue_Max > 0.f ? value / m_fValue_Max * m_fWidth : 0.f;
}

void Util_Ani_Gage::Apply_Width(float width) {
    if (m_Mode == 1) {
        for (int i = 0; i < FRAME_COUNT; ++i) {
            m_Frame_Rect[i] = engine::Rect(0, i * m_fHeight, width, m_fHeight);
        }
    } else if (m_pBar != nullptr) {
        m_pBar->setTextureRect(engine::Rect(0, 0, width, m_fHeight));
    }
}

void Util_Ani_Gage::setPos(const engine::Point& point) {
    if (m_pBar != nullptr) {
        m_pBar->setPosition(point);
    }
}

void Util_Ani_Gage::setRate(float value) {
    m_fValue = m_fValue_New = value;
    Apply_Width(Width_Of(value));
}

void Util_Ani_Gage::setPercent(float fraction) {
    // m_fValue is untouched, so during a run the next tick replaces this width with its own.
    Apply_Width(fraction * m_fWidth);
}

void Util_Ani_Gage::setNew(float value) {
    m_fValue_New = value;
}

// The step is taken from m_fValue_New now, so setNew comes first. With 50 and k 0.1 it is 5 a
// tick: the bar reaches 50 after ten ticks, 0.5 s, and the eleventh ends the run.
void Util_Ani_Gage::Set_Run(float k) {
    m_bRun = true;
    m_fValue = 0.f;
    m_fRun_Step = m_fValue_New * k;
}

void Util_Ani_Gage::setTexture(engine::Texture* texture) {
    if (m_pBar != nullptr) {
        m_pBar->setTexture(texture);
    }
}

void Util_Ani_Gage::setVisible(bool visible) {
    if (m_pBar != nullptr) {
        m_pBar->setVisible(visible);
    }
}

void Util_Ani_Gage::updateTime_Process(float) {
    if (m_pBar == nullptr) {
        return;
    }
    const uint32_t now = Now_Millis();
    // Unsigned difference: right across the 32-bit wrap of the millisecond clock.
    m_fFrame_Time += m_Tick_Old == 0 ? 0.f : static_cast<float>(now - m_Tick_Old) / 1000.f;
    m_Tick_Old = now;

    if (m_Mode == 1) {
        // Draws, then advances: nine ticks make a 0.45 s cycle. A width set further down shows on
        // the next tick.
        m_pBar->setTextureRect(m_Frame_Rect[m_Frame_Index]);
        m_Frame_Index = (m_Frame_Index + 1) % FRAME_COUNT;
    }
    if (m_bRun) {
        if (m_fValue < m_fValue_New) {
            m_fValue += m_fRun_Step;
            if (m_fValue > m_fValue_New) {
                m_fValue = m_fValue_New;
            }
        } else {
            m_bRun = false;
        }
        float width = Width_Of(m_fValue);
        if (width > m_fWidth) {
            width = m_fWidth;
        }
        Apply_Width(width);
    }
}
