#pragma once
// Textured node: texture rectangle, flip, colour, opacity, blend function.
#include <string>

#include "engine/BlendFunc.h"
#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // Empty: no texture, zero size (still hit-tests by its content size).
    static Sprite* create();
    // The whole picture.
    static Sprite* create(const std::string& pictureName);
    static Sprite* create(const std::string& pictureName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& pictureName);
    bool initWithFile(const std::string& pictureName, const Rect& rect);
    bool initWithTexture(Texture* texture);
    // Re-initialisation: resets anchor, flip, colour, opacity and blend; keeps position and scale.
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the rectangle; an empty sprite gets the whole picture.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }
    // Also sets the content size to the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Texture and rectangle shown now, as a new frame.
    SpriteFrame* displayFrame() const;
    // Name of the texture shown ("" when empty).
    std::string getPictureName() const;

    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const BlendFunc& f) { m_blendFunc = f; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    std::string describe() const override;

protected:
    Texture* m_texture = nullptr;
    Rect m_rect;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blendFunc = BlendFunc::normal();
};

}  // namespace engine
