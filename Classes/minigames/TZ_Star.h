#pragma once
// A star riding on the train runner's roof; the hero collects it by meeting it.
#include "engine/Sprite.h"

class TZ_Star : public engine::Sprite {
public:
    // An empty sprite; the caller gives it its picture.
    static TZ_Star* createTZ_Star();
};
