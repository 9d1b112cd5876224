#pragma once
// A picture's size and, when it came from bytes, its RGBA8888 pixels.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Size.h"

namespace engine {

class Texture : public Ref {
public:
    // Copies width × height × 4 bytes; null (with an error line) for a bad size or no bytes.
    static Texture* createWithRGBA(const unsigned char* rgba, int width, int height);
    // No pixels, only a size (what a picture name gives).
    static Texture* createWithSize(const std::string& name, float width, float height);
    bool init() { return true; }

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    float getPixelsWide() const { return m_size.width; }
    float getPixelsHigh() const { return m_size.height; }
    const Size& getContentSize() const { return m_size; }
    void setContentSize(const Size& size) { m_size = size; }
    bool hasPixels() const { return !m_pixels.empty(); }
    const std::vector<unsigned char>& getPixels() const { return m_pixels; }

private:
    std::string m_name;
    Size m_size;
    std::vector<unsigned char> m_pixels;
};

}  // namespace engine
