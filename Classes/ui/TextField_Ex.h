#pragma once
// Single-line input field with a length limit in units: an ASCII letter or
// digit is one unit, every other character two, so a name of Chinese
// characters can be half as long as one of letters.
#include "engine/TextField.h"

class TextField_Ex : public engine::TextField {
public:
    // An empty field; placeholder may be null.
    static TextField_Ex* textFieldWithPlaceHolder(const char* placeholder, const engine::Size& size,
                                                  engine::TextAlignment alignment, const char* fontName,
                                                  float fontSize);

    // Design factors and the default limit of 20 units; right after creation.
    void Init_Ex();
    void Set_Length_Max(int units) { m_Length_Max = units; }
    int Get_Length_Max() const { return m_Length_Max; }
    // Replaces the input text; "" shows the placeholder.
    void setInputText(const char* text) { setString(text); }

    // An insertion is taken whole or refused whole; a lone "\n" closes the keyboard.
    void insertText(const char* text, int len) override;

    // Units of len bytes of text.
    static int Count_Units(const char* text, int len);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Length_Max = 20;
    int m_Text_Length_Current = 0;  // bytes of the input text when the last insertion began
};
