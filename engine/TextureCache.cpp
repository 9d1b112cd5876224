/*
 * Keeps a map from key to texture, with one retain held by each entry, and makes a texture without
 * pixels when a name is first asked for. A new texture's size comes from the true-size map first
 * and from the name otherwise. Replacing or removing an entry gives its retain back.
 */
#include "engine/TextureCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/Texture.h"

namespace engine {

namespace {

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Parses the number in name[begin, end); false unless it is a positive finite value.
bool parseNumber(const std::string& name, std::size_t begin, std::size_t end, float* out) {
    if (begin >= end) return false;
    const std::string s = name.substr(begin, end - begin);
    char* stop = nullptr;
    const double v = std::strtod(s.c_str(), &stop);
    // strtod must consume the whole piece, so 1.2.3, where it stops after 1.2, is refused, as is a
    // value above one million.
    if (stop != s.c_str() + s.size() || !std::isfinite(v) || v <= 0.0 || v > 1e6) return false;
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache* c = new TextureCache();
    return *c;
}

// Reads backwards from the end mark. In Name(512x256).png the mark is at index 12, the height
// starts at 9, the x stands at 8 and the width fills 5 to 7, giving 512 x 256.
bool TextureCache::sizeFromName(const std::string& name, Size* out) {
    if (out) *out = Size();
    // The size ends at the last ')' or, without one, at the extension.
    std::size_t end = name.rfind(')');
    if (end == std::string::npos) end = name.rfind('.');
    if (end == std::string::npos) end = name.size();
    std::size_t hBegin = end;
    while (hBegin > 0 && isNumberChar(name[hBegin - 1])) --hBegin;
    if (hBegin == end || hBegin == 0) return false;
    const char sep = name[hBegin - 1];
    if (sep != 'x' && sep != 'X') return false;
    const std::size_t wEnd = hBegin - 1;
    std::size_t wBegin = wEnd;
    while (wBegin > 0 && isNumberChar(name[wBegin - 1])) --wBegin;
    float w = 0.f, h = 0.f;
    if (!parseNumber(name, wBegin, wEnd, &w) || !parseNumber(name, hBegin, end, &h)) return false;
    if (out) *out = Size(w, h);
    return true;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    Size size;
    auto trueSize = m_trueSizes.find(name);
    if (trueSize != m_trueSizes.end()) size = trueSize->second;
    else sizeFromName(name, &size);
    // A name without a size still gets a cached 0 x 0 texture, which setTrueSize can resize later.
    return addTexture(name, Texture::createWithSize(name, size.width, size.height));
}

Texture* TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return nullptr;
    // Retaining before the old entry is released keeps a texture alive when it is registered again
    // under its own key.
    texture->retain();
    if (texture->getName().empty()) texture->setName(key);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        Texture* old = it->second;
        it->second = texture;
        old->release();
    } else {
        m_textures.emplace(key, texture);
    }
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture) {
    // Only the first matching key goes; the texture stays under any other key it has.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        if (it->second == texture) {
            m_textures.erase(it);
            texture->release();
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) return;
    Texture* t = it->second;
    m_textures.erase(it);
    t->release();
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture*> all;
    all.swap(m_textures);
    for (auto& kv : all) kv.second->release();
}

void TextureCache::setTrueSize(const std::string& name, const Size& size) {
    m_trueSizes[name] = size;
    if (Texture* t = textureForKey(name)) t->setContentSize(size);
}

}  // namespace engine
