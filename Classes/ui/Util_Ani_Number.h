#pragma once
// Right-aligned TrueType number printed through a format given one float
// ("+%.0f%%"), that can count up from 0 to its target in one second.
#include "engine/Color.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Ani_Number : public engine::Layer {
public:
    static const int FORMAT_SIZE = 64;

    static Util_Ani_Number* create();
    Util_Ani_Number();

    // node is not used.
    void Init(engine::Node* node, int z, const char* format, float scaleX, float scaleY, float factor);
    // Shows now at once; a later run ends on target.
    void setNumber(float now, float target);
    // Counts from 0 to the target in 20 ticks.
    void Set_Run();
    // Takes effect from the next display. A format that does not take exactly
    // one floating-point argument is refused.
    void setText(const char* format);
    void setCol(const engine::Color3B& color);
    // The label's right middle.
    void setPos(const engine::Point& point);
    void updateTime_Process(float dt);

    bool m_bRun;
    float m_fRun_Step;
    float m_fNumber;
    float m_fNumber_Target;
    engine::Label* m_pLabel;
    char m_Format[FORMAT_SIZE];

private:
    void Show();
};
