#pragma once
// A picture decoded from PNG or JPEG bytes into RGBA8888 (rows from the top),
// with real decoders. The format is detected from the bytes themselves.
// Broken, truncated or oversized pictures are refused with a log line.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Texture;

class Image : public Ref {
public:
    enum class Format { Unknown, PNG, JPEG };

    // Larger pictures are refused before any pixel memory is taken.
    static constexpr int kMaxSide = 4096;
    static constexpr long kMaxPixels = 4096L * 4096L;

    static Image* create() { return createObject<Image>(); }
    bool init() { return true; }

    // False (and no pixels) when the bytes are not a readable PNG or JPEG.
    bool initWithImageData(const unsigned char* data, std::size_t size);
    static Format detectFormat(const unsigned char* data, std::size_t size);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    Format getFormat() const { return m_format; }
    bool hasPixels() const { return !m_rgba.empty(); }
    const std::vector<unsigned char>& getData() const { return m_rgba; }

    // A texture with these pixels (autoreleased); null when there are none.
    Texture* createTexture() const;

    static bool sizeAllowed(long width, long height);

private:
    bool decodePng(const unsigned char* data, std::size_t size);
    bool decodeJpeg(const unsigned char* data, std::size_t size);

    int m_width = 0;
    int m_height = 0;
    Format m_format = Format::Unknown;
    std::vector<unsigned char> m_rgba;
};

}  // namespace engine
