/*
 * Shows a rectangle of a texture as a node and keeps the node's content size equal to that
 * rectangle. The create functions lead through an init function to initWithTexture, which resets
 * the look and takes the texture. Files are looked up through the shared TextureCache, while
 * frames bring their own texture and rectangle. The sprite holds one reference to its current
 * texture, exchanged on each change and dropped in the destructor.
 */
#include "engine/Sprite.h"

#include <cstdio>

#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// A null texture gives an empty rectangle, so a picture without a texture ends as an empty sprite.
Rect wholeTexture(const Texture* t) {
    return t ? Rect(0, 0, t->getContentSize().width, t->getContentSize().height) : Rect();
}

}  // namespace

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& pictureName) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(pictureName); });
}

Sprite* Sprite::create(const std::string& pictureName, const Rect& rect) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(pictureName, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithFile(const std::string& pictureName) {
    Texture* t = TextureCache::instance().addImage(pictureName);
    return initWithTexture(t, wholeTexture(t));
}

bool Sprite::initWithFile(const std::string& pictureName, const Rect& rect) {
    return initWithTexture(TextureCache::instance().addImage(pictureName), rect);
}

bool Sprite::initWithTexture(Texture* texture) { return initWithTexture(texture, wholeTexture(texture)); }

// Goes through the virtual setTextureRect, so a subclass override also runs on initialisation.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    m_anchorPoint = Point(0.5f, 0.5f);
    m_flipX = m_flipY = false;
    m_color = Color3B::white();
    m_opacity = 255;
    m_blendFunc = BlendFunc::normal();
    // The new texture is retained before the old one is released: if both are the same object and
    // this is its last reference, the other order would destroy it.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Fails before anything is changed, so the sprite keeps its former texture and look.
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect());
}

void Sprite::setTexture(Texture* texture) {
    // Has to be read before m_texture is replaced. A sprite that has no texture but was given a
    // non-zero rectangle is not empty and keeps that rectangle.
    const bool wasEmpty = !m_texture && m_rect.size == Size();
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    if (wasEmpty && texture) setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

// Swaps only texture and rectangle; flip, colour, opacity and blend stay, unlike with
// initWithSpriteFrame. A null frame changes nothing.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    Texture* t = frame->getTexture();
    if (t) t->retain();
    if (m_texture) m_texture->release();
    m_texture = t;
    setTextureRect(frame->getRect());
}

// Compares texture pointer and rectangle, not frame identity, so a different frame object with
// equal values also counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

SpriteFrame* Sprite::displayFrame() const { return SpriteFrame::createWithTexture(m_texture, m_rect); }

std::string Sprite::getPictureName() const { return m_texture ? m_texture->getName() : std::string(); }

std::string Sprite::describe() const {
    char buf[160];
    // snprintf cuts the text at the buffer size instead of writing past it. Of the two flips, only
    // flipX is reported.
    std::snprintf(buf, sizeof buf, " rect=(%.1f,%.1f,%.1f,%.1f) opacity=%d%s", m_rect.origin.x, m_rect.origin.y,
                  m_rect.size.width, m_rect.size.height, m_opacity, m_flipX ? " flipX" : "");
    return Node::describe() + " picture=\"" + getPictureName() + "\"" + buf;
}

}  // namespace engine
