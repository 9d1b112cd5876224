// The pre-game screen: Start (without renting a friend's card when the
// overlay offers one), the game-start request 11, on to the tip screen.
#include "Headless_Leg.h"
#include "Info.h"
#include "Scene_CHAR_Select.h"
#include "Scene_Ready.h"
#include "Scene_Tip.h"
#include "engine/MenuItem.h"

namespace {

class Leg_Ready : public Headless_Leg {
public:
    Leg_Ready() : Headless_Leg("pre-game") {
        Step("", [this](Headless_Tour& t) { return Start(t); });
        Step("", [this](Headless_Tour& t) { return Started(t); });
        Step("request 11 answered", Wait_Reply(11));
        Step("the tip screen follows", Wait_Screen<Scene_Tip>());
    }

private:
    Outcome Start(Headless_Tour& t) {
        Scene_Ready* r = t.Screen<Scene_Ready>();
        if (!r || r->m_bInput_Lock) return RUNNING;
        if (g_Info.Get_Choco() <= 0)
            return t.Unplayable("no Choco left to start game " + std::to_string(g_Info.Get_Last_Game_ID()));
        if (!t.Tap_Item(Headless_Tour::Find_Item(r, "Btn_Game_Start(238x73).png", engine::Rect(0, 0, 238, 73))))
            return RUNNING;
        t.Line("player: Start (Choco " + std::to_string(g_Info.Get_Choco()) + ")");
        return DONE;
    }

    // The friend-card overlay opens when a friend shows a card: the player
    // starts without one. Otherwise the request is out already.
    Outcome Started(Headless_Tour& t) {
        Scene_Ready* r = t.Screen<Scene_Ready>();
        if (!r || t.Sent_Since(Leg_Mark(), 11) > 0) return DONE;
        if (r->m_Open_Popup >= 0) return t.Fail("the pre-game screen opened a shortage popup");
        Scene_CHAR_Select* overlay = r->m_pCHAR_Select;
        if (!overlay || !overlay->isVisible()) return RUNNING;
        if (!t.Tap_Item(Headless_Tour::Find_Item(overlay, "Btn_Nobuddy_Start(238x73).png", engine::Rect(0, 0, 238, 73))))
            return RUNNING;
        t.Line("player: the friend-card overlay opens: starts without a friend's card");
        return DONE;
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Ready() { return std::make_unique<Leg_Ready>(); }
