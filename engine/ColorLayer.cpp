/*
 * Builds a layer that carries a colour, an opacity and a size. Both create overloads and init()
 * end in the three-argument initWithColor. The forms without a size read the director's window
 * size once, so a later setWinSize does not resize the layer.
 */
#include "engine/ColorLayer.h"

#include <cstdio>

#include "engine/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    return createWith<ColorLayer>([&](ColorLayer* l) { return l->initWithColor(color); });
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createWith<ColorLayer>([&](ColorLayer* l) { return l->initWithColor(color, width, height); });
}

bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(const Color4B& color) {
    const Size win = Director::instance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // A node keeps colour and opacity apart, so (255, 0, 0, 128) becomes red with opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

std::string ColorLayer::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " rgba=(%d,%d,%d,%d)", m_color.r, m_color.g, m_color.b, m_opacity);
    return Node::describe() + buf;
}

}  // namespace engine
