/*
 * Declares a reference-counted texture and rectangle pair that a sprite can take its picture from.
 */
#pragma once
// A rectangle of a texture. Zero-size rectangles are allowed.
#include <string>

#include "engine/Rect.h"
#include "engine/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& pictureName, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    ~SpriteFrame() override;
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Borrowed: a caller that keeps the texture beyond the frame's life must retain it.
    Texture* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }

private:
    // Holds one reference, released by the destructor; null is allowed.
    Texture* m_texture = nullptr;
    Rect m_rect;
};

}  // namespace engine
