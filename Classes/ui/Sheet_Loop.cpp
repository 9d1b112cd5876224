#include "Sheet_Loop.h"

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"

engine::Action* Make_Sheet_Loop(const char* picture, float cellW, float cellH, int cols, int rows, float delay,
                                float pause) {
    engine::Animation* animation = engine::Animation::create();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            animation->addSpriteFrameWithFileName(picture, engine::Rect(col * cellW, row * cellH, cellW, cellH));
        }
    }
    animation->setDelayPerUnit(delay);
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::Animate::create(animation), engine::DelayTime::create(pause)}));
}
