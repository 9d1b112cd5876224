/*
 * Builds textures in two ways, from raw RGBA bytes or from a name and a size alone; only the first
 * fills the pixel store, so hasPixels tells them apart.
 */
#include "engine/Texture.h"

#include <limits>

#include "engine/Log.h"

namespace engine {

Texture* Texture::createWithRGBA(const unsigned char* rgba, int width, int height) {
    // 16384 is beyond any texture a phone takes; it also keeps w × h × 4 far from overflow.
    constexpr int kMaxSide = 16384;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        QV_LOGE("engine", "texture from bytes refused: %dx%d", width, height);
        return nullptr;
    }
    Texture* t = createObject<Texture>();
    // Counted in size_t at four bytes a pixel: 2 x 3 gives 24, and rgba must hold at least that
    // many.
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    t->m_pixels.assign(rgba, rgba + n);
    t->m_size = Size(static_cast<float>(width), static_cast<float>(height));
    return t;
}

Texture* Texture::createWithSize(const std::string& name, float width, float height) {
    Texture* t = createObject<Texture>();
    t->m_name = name;
    t->m_size = Size(width, height);
    return t;
}

}  // namespace engine
