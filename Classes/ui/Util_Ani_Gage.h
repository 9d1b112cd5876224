#pragma once
// Horizontal bar whose width shows a value out of a maximum. It can grow from
// empty to its value over a number of ticks and, in mode 1, cycle through nine
// frames stacked in its picture. Created with create() or held by value; the
// bar is the gauge's own child.
#include <cstdint>

#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"
#include "engine/Rect.h"

class Util_Ani_Gage : public engine::Layer {
public:
    static const int FRAME_COUNT = 9;

    static Util_Ani_Gage* create();
    Util_Ani_Gage();
    bool init() override;

    // node is not used. Width and height are those of a full bar in picture
    // pixels; mode 0 one bar picture, mode 1 nine frames one above the other.
    void Init(engine::Node* node, int z, const char* picture, float value, float max, float width, float height,
              float scaleX, float scaleY, float factor, int mode);
    // Puts the bar's left middle at point.
    void setPos(const engine::Point& point);
    // Shows value at once (not capped at a full bar).
    void setRate(float value);
    // Draws fraction of a full bar; the values stay.
    void setPercent(float fraction);
    // The value a later run grows to.
    void setNew(float value);
    // Grows from 0 by k of the new value per tick.
    void Set_Run(float k);
    void setTexture(engine::Texture* texture);
    // Shows or hides the bar only.
    void setVisible(bool visible) override;
    void updateTime_Process(float dt);

    bool m_bRun;
    float m_fValue;
    float m_fValue_New;
    float m_fValue_Max;
    float m_fRun_Step;
    float m_fWidth;
    float m_fHeight;
    engine::Sprite* m_pBar;
    int m_Mode;
    engine::Rect m_Frame_Rect[FRAME_COUNT];
    float m_fFrame_Time;
    int m_Frame_Index;
    uint32_t m_Tick_Old;

private:
    // Width of value; a maximum of 0 or less is an empty bar.
    float Width_Of(float value) const;
    void Apply_Width(float width);

    bool m_bLayer_Ready;
};
