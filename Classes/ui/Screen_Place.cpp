#include "Screen_Place.h"

#include "engine/Director.h"
#include "engine/Node.h"

namespace Screen_Place {

float Scale_X() { return engine::Director::instance().getWinSize().width / 480.f; }
float Scale_Y() { return engine::Director::instance().getWinSize().height / 800.f; }

engine::Node* Put(engine::Node* parent, engine::Node* n, float fx, float fy, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    n->setScaleX(Scale_X());
    n->setScaleY(Scale_Y());
    n->setPosition(fx * win.width, fy * win.height);
    parent->addChild(n, z);
    return n;
}

}  // namespace Screen_Place
