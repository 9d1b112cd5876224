#pragma once
// Layer filled with one colour and opacity.
#include "engine/BlendFunc.h"
#include "engine/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    // Window-sized unless a size is given.
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    BlendFunc getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& f) { m_blendFunc = f; }
    std::string describe() const override;

private:
    BlendFunc m_blendFunc = {BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA};
};

}  // namespace engine
