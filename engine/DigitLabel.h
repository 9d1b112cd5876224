#pragma once
// Text drawn from a character-map picture of fixed cells, consecutive codes from
// a first character. Size = length × cell width by cell height.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

class DigitLabel : public Node {
public:
    static DigitLabel* create(const char* text, const char* charMapFile, int cellWidth, int cellHeight, int firstChar);
    // Calls setString virtually, so a subclass's override already shapes the first text.
    ~DigitLabel() override;
    bool initWithString(const char* text, const char* charMapFile, int cellWidth, int cellHeight, int firstChar);

    // Null counts as "".
    virtual void setString(const char* text);
    virtual const char* getString() const { return m_string.c_str(); }

    // Cells the quad buffer holds; raised by setString when the text is longer.
    std::size_t getCapacity() const { return m_capacity; }
    void resizeCapacity(std::size_t capacity) { if (capacity > m_capacity) m_capacity = capacity; }
    std::size_t getQuadsToDraw() const { return m_quadsToDraw; }
    // Rebuilds the quads from the text (the cell rectangle of each character).
    void updateAtlasValues();
    // Cell rectangle of character i of the text in the picture; zero rect when outside the map.
    Rect cellRectAt(std::size_t index) const;

    Texture* getTexture() const { return m_texture; }
    const std::string& getCharMapFile() const { return m_charMapFile; }
    int getCellWidth() const { return m_cellWidth; }
    int getCellHeight() const { return m_cellHeight; }
    int getFirstChar() const { return m_firstChar; }
    std::string describe() const override;

protected:
    std::string m_string;
    std::string m_charMapFile;
    Texture* m_texture = nullptr;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_firstChar = 0;
    std::size_t m_capacity = 0;
    std::size_t m_quadsToDraw = 0;
};

}  // namespace engine
