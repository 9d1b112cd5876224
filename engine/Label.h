#pragma once
// TrueType label. Its size is deterministic: each ASCII byte is 0.5 × font size
// wide, every other code point 1.0 × font size; each line is font size high.
#include <string>

#include "engine/Node.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static Label* create(const char* text, const char* fontName, float fontSize);
    // A non-zero dimension fixes the content size; alignment is stored.
    static Label* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                         TextAlignment hAlignment, VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextAlignment hAlignment, VerticalTextAlignment vAlignment);

    // Null counts as "".
    virtual void setString(const char* text);
    virtual const char* getString() const { return m_string.c_str(); }
    // What is drawn (a text field shows its placeholder here when empty).
    const std::string& getDisplayedString() const { return m_string; }
    void setFontName(const char* fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextAlignment a) { m_hAlignment = a; }
    TextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(VerticalTextAlignment a) { m_vAlignment = a; }
    VerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void enableStroke(const Color3B& color, float size);
    void disableStroke() { m_strokeEnabled = false; }
    bool isStrokeEnabled() const { return m_strokeEnabled; }
    const Color3B& getStrokeColor() const { return m_strokeColor; }
    float getStrokeSize() const { return m_strokeSize; }

    // Width and height the rule above gives for a text.
    static Size measure(const std::string& text, float fontSize);
    std::string describe() const override;

protected:
    void updateContentSize();

    std::string m_string;
    std::string m_fontName;
    float m_fontSize = 0.f;
    Size m_dimensions;
    TextAlignment m_hAlignment = TextAlignment::Left;
    VerticalTextAlignment m_vAlignment = VerticalTextAlignment::Top;
    bool m_strokeEnabled = false;
    Color3B m_strokeColor;
    float m_strokeSize = 0.f;
};

}  // namespace engine
