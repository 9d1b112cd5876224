#pragma once
// Bitmap-digit label that shows numbers with thousands separators and can
// count up from one number to another (the result screen's total score).
#include "engine/DigitLabel.h"

class LabelAtlas_Ex : public engine::DigitLabel {
public:
    // The character map needs a cell for ','. The first text already goes
    // through setString.
    static LabelAtlas_Ex* create(const char* text, const char* charMapFile, int cellWidth, int cellHeight, int firstChar);

    // Clears the count-up and starts the 0.01 s tick; once, before setNumber.
    void Init_Ex();
    // Shows from at once, then counts up to to.
    void setNumber(int from, int to);
    // A non-negative whole number, shown with thousands separators.
    void setString(const char* text) override;
    void updateTime_Process(float dt);

    bool m_bCount_Run = false;
    double m_dCount_Step = 0.0;
    double m_dCount_Now = 0.0;
    double m_dCount_Target = 0.0;

private:
    void Show_Count();
};
