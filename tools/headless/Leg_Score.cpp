// The score page, from the game selection: the player's panel, its score
// button, the page listing the player's own best scores (no request for the
// player's own), its close button back to the game selection.
#include <string>

#include "Headless_Leg.h"
#include "Info.h"
#include "Scene_MG_Score.h"
#include "Scene_Select.h"
#include "Select_Player_Info.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// A round trip that keeps no state of its own: every step finds its screen anew through the tour,
// and the check in between compares the page with the scores held in g_Info.
class Leg_Score : public Headless_Leg {
public:
    Leg_Score() : Headless_Leg("score page") {
        Step("player: Profile", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = t.Screen<Scene_Select>();
                 // Null while the selection is locked or busy, so that the profile button is not
                 // tapped before the screen takes input.
                 if (!s || s->Input_Locked() || s->Request_Busy()) return nullptr;
                 return s->Button_Item(Scene_Select::BTN_PROFILE);
             }));
        Step("player: the panel's score button", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = t.Screen<Scene_Select>();
                 // The panel is searched only once it reports itself open; before that, null keeps
                 // the step waiting.
                 if (!s || !s->Player_Info() || !s->Player_Info()->Is_Open()) return nullptr;
                 return Headless_Tour::Find_Item(s->Player_Info()->Panel(), "Btn_Minigame_Score(70x60).png",
                                                 engine::Rect(0, 0, 70, 60));
             }));
        Step("", [](Headless_Tour& t) { return Shown(t); });
        Step("player: Close", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_MG_Score* p = t.Screen<Scene_MG_Score>();
                 return p ? Headless_Tour::Find_Item(p, "Btn_x(60x60).png", engine::Rect(0, 0, 60, 60)) : nullptr;
             }));
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    // The page with the record's best score of each listed game.
    static Outcome Shown(Headless_Tour& t) {
        Scene_MG_Score* p = t.Screen<Scene_MG_Score>();
        if (!p) return RUNNING;
        // The player's own scores are already in g_Info, so a running request means the page took
        // the path for somebody else's.
        if (p->Request_Running()) return t.Fail("the score page asked the server for the player's own scores");
        // An empty page would pass the loop below unchecked, and Row(0) in the closing line needs
        // a row.
        if (p->Row_Count() == 0) return t.Fail("the score page lists no game");
        for (int i = 0; i < p->Row_Count(); ++i) {
            const Scene_MG_Score::Score_Row& row = p->Row(i);
            // Texts are compared, not numbers: a best score of 1200 must read exactly "1200", and
            // "1,200" would fail. The first mismatch ends the check and names the game.
            const std::string want = std::to_string(g_Info.Get_Score(row.s_ID));
            if (want != row.s_pScore->getString())
                return t.Fail("the score page shows " + std::string(row.s_pScore->getString()) + " for game " +
                              std::to_string(row.s_ID) + " instead of " + want);
        }
        t.Line("the score page lists " + std::to_string(p->Row_Count()) + " games, featured game " +
               std::to_string(p->Row(0).s_ID) + " first, with the player's own best scores");
        return DONE;
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Score() { return std::make_unique<Leg_Score>(); }
