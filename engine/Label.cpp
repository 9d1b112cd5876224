/*
 * Holds a text with its font, alignment and stroke settings, and derives the node's content size
 * from an estimate, not from real glyphs. Changes to the text, font size or dimensions go through
 * updateContentSize to keep that size current.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Label* Label::create(const char* text, const char* fontName, float fontSize) {
    return createWith<Label>([&](Label* l) { return l->initWithString(text, fontName, fontSize); });
}

Label* Label::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                     TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    return createWith<Label>([&](Label* l) {
        return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool Label::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

bool Label::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    m_anchorPoint = Point(0.5f, 0.5f);
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Comes last because it measures the text with the font size and dimensions stored above.
    setString(text);
    return true;
}

void Label::setString(const char* text) {
    m_string = text ? text : "";
    updateContentSize();
}

// No new measurement: the estimate does not depend on the font name.
void Label::setFontName(const char* fontName) { m_fontName = fontName ? fontName : ""; }

void Label::setFontSize(float size) {
    m_fontSize = size;
    updateContentSize();
}

void Label::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    updateContentSize();
}

void Label::enableStroke(const Color3B& color, float size) {
    m_strokeEnabled = true;
    m_strokeColor = color;
    m_strokeSize = size;
}

// Counts half the font size per ASCII character, a full one per other code point, and one font
// size per line. "abc\nd" at size 20 has lines of 30 and 10, giving 30 x 40.
Size Label::measure(const std::string& text, float fontSize) {
    if (text.empty()) return Size();
    float widest = 0.f, line = 0.f;
    int lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.f;
            ++lines;
        } else if (c < 0x80) {
            line += 0.5f * fontSize;
        } else if ((c & 0xC0) != 0x80) {
            // Lead byte of a multi-byte code point; continuation bytes add nothing.
            line += fontSize;
        }
    }
    // The last line has no newline after it to count it in.
    widest = std::max(widest, line);
    return Size(widest, static_cast<float>(lines) * fontSize);
}

void Label::updateContentSize() {
    const Size m = measure(m_string, m_fontSize);
    // Each axis is decided alone: a positive dimension wins, otherwise the measured value is used.
    setContentSize(Size(m_dimensions.width > 0.f ? m_dimensions.width : m.width,
                        m_dimensions.height > 0.f ? m_dimensions.height : m.height));
}

std::string Label::describe() const {
    char buf[64];
    // A long font name is cut to fit the buffer; the text itself is appended whole.
    std::snprintf(buf, sizeof buf, " font=%s/%.1f", m_fontName.c_str(), m_fontSize);
    return Node::describe() + " text=\"" + m_string + "\"" + buf;
}

}  // namespace engine
