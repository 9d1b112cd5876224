// The tip screen on both sides of a game: two seconds of a tip picture, then
// the mini-game of the last chosen id, or the result screen.
#include "Headless_Leg.h"
#include "Info.h"
#include "Scene_Game_Base.h"
#include "Scene_Result.h"
#include "Scene_Tip.h"

namespace {

class Leg_Tip : public Headless_Leg {
public:
    // game: the mini-game that follows; -1: the result screen.
    explicit Leg_Tip(int game) : Headless_Leg("tip") {
        Step("", Wait_Screen<Scene_Tip>());
        if (game < 0) {
            Step("the result screen follows", Wait_Screen<Scene_Result>(), 10.0);
            return;
        }
        Step("game " + std::to_string(game) + " follows", [game](Headless_Tour& t) {
            engine::Node* s = Headless_Tour::Running_Screen();
            if (!s || dynamic_cast<Scene_Tip*>(s)) return RUNNING;
            if (!dynamic_cast<Scene_Game_Base*>(s)) return t.Fail("no mini-game followed");
            return g_Info.Get_Last_Game_ID() == game ? DONE : t.Fail("another game followed");
        }, 10.0);
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Tip(int game) { return std::make_unique<Leg_Tip>(game); }
