/*
 * Turns a string into a row of fixed cells cut from one picture. initWithString stores the texture
 * and cell layout first and then calls setString, which keeps the text, the quad count and the
 * content size in step. cellRectAt later maps a character to its place in the picture from that
 * same state.
 */
#include "engine/DigitLabel.h"

#include <cstdio>

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

DigitLabel* DigitLabel::create(const char* text, const char* charMapFile, int cellWidth, int cellHeight,
                               int firstChar) {
    return createWith<DigitLabel>([&](DigitLabel* l) {
        return l->initWithString(text, charMapFile, cellWidth, cellHeight, firstChar);
    });
}

DigitLabel::~DigitLabel() {
    if (m_texture) m_texture->release();
}

bool DigitLabel::initWithString(const char* text, const char* charMapFile, int cellWidth, int cellHeight,
                                int firstChar) {
    if (!charMapFile || cellWidth <= 0 || cellHeight <= 0) return false;
    m_charMapFile = charMapFile;
    Texture* t = TextureCache::instance().addImage(m_charMapFile);
    // Retained before the old texture is released, since the cache may hand back the same one.
    t->retain();
    if (m_texture) m_texture->release();
    m_texture = t;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_firstChar = firstChar;
    // Virtual on purpose: a subclass shapes the first text too.
    setString(text);
    return true;
}

void DigitLabel::setString(const char* text) {
    m_string = text ? text : "";
    resizeCapacity(m_string.size());
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(m_string.size()) * static_cast<float>(m_cellWidth),
                        static_cast<float>(m_cellHeight)));
}

void DigitLabel::updateAtlasValues() { m_quadsToDraw = m_string.size(); }

Rect DigitLabel::cellRectAt(std::size_t index) const {
    if (index >= m_string.size() || !m_texture || m_cellWidth <= 0 || m_cellHeight <= 0) return Rect();
    // The unsigned cast keeps bytes above 127 from turning negative.
    const int code = static_cast<unsigned char>(m_string[index]) - m_firstChar;
    const int cols = static_cast<int>(m_texture->getPixelsWide()) / m_cellWidth;
    const int rows = static_cast<int>(m_texture->getPixelsHigh()) / m_cellHeight;
    // With a 160 x 32 picture, 16 x 16 cells and first character 48, there are 10 columns and 2
    // rows. Character 59 gives code 11, so column 1 of row 1, at (16, 16); code 20 would be row 2
    // and gets the empty rectangle.
    if (code < 0 || cols <= 0 || code / cols >= rows) return Rect();
    return Rect(static_cast<float>((code % cols) * m_cellWidth), static_cast<float>((code / cols) * m_cellHeight),
                static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

std::string DigitLabel::describe() const {
    return Node::describe() + " text=\"" + m_string + "\" picture=\"" + m_charMapFile + "\"";
}

}  // namespace engine
