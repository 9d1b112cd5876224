/*
 * Pairs a texture with a rectangle, loading the texture through TextureCache when given a name,
 * and holds a reference to it for the frame's lifetime.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& pictureName, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(pictureName), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWith<SpriteFrame>([&](SpriteFrame* f) { return f->initWithTexture(texture, rect); });
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

bool SpriteFrame::initWithTexture(Texture* texture, const Rect& rect) {
    // Retaining first keeps the texture alive when the frame is initialised again with the one it
    // already holds.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    m_rect = rect;
    return true;
}

}  // namespace engine
