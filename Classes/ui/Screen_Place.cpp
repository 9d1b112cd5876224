/*
 * Fits nodes laid out for a 480 x 800 screen to the actual window. Width and height scale
 * separately, so a window of another shape stretches the pictures.
 */
#include "Screen_Place.h"

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace Screen_Place {

float Scale_X() { return engine::Director::instance().getWinSize().width / 480.f; }
float Scale_Y() { return engine::Director::instance().getWinSize().height / 800.f; }

// In a 720 x 1280 window the scales are 1.5 and 1.6, and (0.5, 0.25) becomes (360, 320).
engine::Node* Put(engine::Node* parent, engine::Node* n, float fx, float fy, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    n->setScaleX(Scale_X());
    n->setScaleY(Scale_Y());
    n->setPosition(fx * win.width, fy * win.height);
    parent->addChild(n, z);
    return n;
}

engine::ColorLayer* Dimmer(engine::Node* parent, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.width, win.height);
    dim->setVisible(false);
    parent->addChild(dim, z);
    return dim;
}

}  // namespace Screen_Place
