#pragma once
// One texture per picture name. A missing file never fails: the size comes from
// the cell size in the name ("Name(512x512).png"), or from a true size set by tests.
#include <map>
#include <string>

#include "engine/Size.h"

namespace engine {

class Texture;

class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture, made on first use.
    Texture* addImage(const std::string& name);
    // Registers (retains) a texture under key, replacing any other; returns it.
    Texture* addTexture(const std::string& key, Texture* texture);
    Texture* textureForKey(const std::string& key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    std::size_t count() const { return m_textures.size(); }

    // The size a picture really has (tests); applies now and to later loads.
    void setTrueSize(const std::string& name, const Size& size);
    void clearTrueSizes() { m_trueSizes.clear(); }

    // "(WxH)" before the extension: fractional values, 'x' or 'X', and a missing
    // '(' are accepted. False (size 0 x 0) when the name carries no size.
    static bool sizeFromName(const std::string& name, Size* out);

private:
    std::map<std::string, Texture*> m_textures;
    std::map<std::string, Size> m_trueSizes;
};

}  // namespace engine
