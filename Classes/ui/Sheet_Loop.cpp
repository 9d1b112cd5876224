/*
 * Cuts a sheet into cells and plays them as an endless loop; both makers go through the local
 * Sheet_Loop, and the two glow functions only supply a picture with its layout.
 */
#include "Sheet_Loop.h"

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"

const char* const kBig_Btn_Glow = "Eff_Big_Btn(238x73).png";
const char* const kCardshop_Glow = "Eff_Btn_Cardshop(68x65).png";

namespace {

engine::Action* Sheet_Loop(const char* picture, float cellW, float cellH, int cols, int rows, float delay,
                           float pause, bool endEmpty) {
    engine::Animation* animation = engine::Animation::create();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            animation->addSpriteFrameWithFileName(picture, engine::Rect(col * cellW, row * cellH, cellW, cellH));
        }
    }
    // A zero-size rectangle draws nothing, so the pause passes blank; without it the last cell
    // would stay up through the pause.
    if (endEmpty) animation->addSpriteFrameWithFileName(picture, engine::Rect(0, 0, 0, 0));
    animation->setDelayPerUnit(delay);
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::Animate::create(animation), engine::DelayTime::create(pause)}));
}

}  // namespace

engine::Action* Make_Sheet_Loop(const char* picture, float cellW, float cellH, int cols, int rows, float delay,
                                float pause) {
    return Sheet_Loop(picture, cellW, cellH, cols, rows, delay, pause, false);
}

engine::Action* Make_Glint(const char* picture, float cellW, float cellH, int cols, int rows) {
    return Sheet_Loop(picture, cellW, cellH, cols, rows, 0.05f, 3.f, true);
}

// 24 cells and the empty frame at 0.05 s take 1.25 s; with the 3 s pause a round lasts 4.25 s.
engine::Action* Make_Big_Btn_Glow() { return Make_Glint(kBig_Btn_Glow, 238, 73, 2, 12); }

engine::Action* Make_Cardshop_Glow() { return Make_Glint(kCardshop_Glow, 68, 65, 3, 7); }
