// Button glows: every cell of the sheet in turn, then the empty frame, which
// stays through the pause; then the loop starts again.
#include <functional>

#include "Sheet_Loop.h"
#include "Ui_Fixture.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

namespace {

class Sheet_Loop : public Ui_Fixture {};

TEST_F(Sheet_Loop, GlowsShowEveryCellThenTheirEmptyFrameThroughThePause) {
    struct Case {
        const char* picture;
        // A function, not a finished action, so each glow gets a new action just before it runs.
        std::function<engine::Action*()> make;
        float cw, ch;
        int cols, cells;
    } cases[] = {
        {kBig_Btn_Glow, Make_Big_Btn_Glow, 238, 73, 2, 24},
        {kCardshop_Glow, Make_Cardshop_Glow, 68, 65, 3, 21},
        {"Eff_Btn_Event_Invite(174x36).png", [] { return Make_Glint("Eff_Btn_Event_Invite(174x36).png", 174, 36, 3, 7); },
         174, 36, 3, 21},
    };
    const float dt = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        engine::Sprite* glow = engine::Sprite::create(c.picture, engine::Rect(0, 0, c.cw, c.ch));
        layer->addChild(glow);
        glow->runAction(c.make());
        float t = 0.f;
        // Moves on to a time counted from the start of the action; t remembers how far the clock
        // has come.
        auto until = [&](float when) {
            kit.seconds(when - t, dt);
            t = when;
        };
        for (int k = 0; k < c.cells; ++k) {
            // Samples in the middle of each 0.05 s cell, so rounding and the 0.01 s steps cannot
            // tip it into a neighbour.
            until(0.05f * static_cast<float>(k) + 0.025f);
            // Cells run row by row: cell 5 of a 3 column sheet of 68 x 65 is column 2 of row 1, at
            // (136, 65).
            const engine::Rect want((k % c.cols) * c.cw, (k / c.cols) * c.ch, c.cw, c.ch);
            ASSERT_EQ(glow->getTextureRect(), want) << "cell " << k;
        }
        const float empty = 0.05f * static_cast<float>(c.cells);
        for (float at : {empty + 0.025f, empty + 1.5f, empty + 0.05f + 2.9f}) {
            until(at);
            EXPECT_EQ(glow->getTextureRect().size.width, 0.f) << at;
            EXPECT_EQ(glow->getTextureRect().size.height, 0.f) << at;
        }
        // With 24 cells the empty frame comes at 1.2 s, lasts 0.05 s and then the 3 s pause, so
        // the loop restarts at 4.25 s.
        until(empty + 0.05f + 3.f + 0.025f);
        EXPECT_EQ(glow->getTextureRect(), engine::Rect(0, 0, c.cw, c.ch)) << "the loop starts again";
        glow->removeFromParentAndCleanup(true);
    }
}

}  // namespace
