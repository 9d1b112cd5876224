// The friend ranking of the chosen game, from the pre-game screen: its
// button, request 21, the rows sorted with the player's own, and the close
// sprite back to the pre-game screen.
#include <string>

#include "Game_Info_Rank.h"
#include "Headless_Leg.h"
#include "Info.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Ready.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

class Leg_Rank_Sub : public Headless_Leg {
public:
    Leg_Rank_Sub() : Headless_Leg("game ranking") {
        Step("player: the game's friend ranking", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Ready* r = t.Screen<Scene_Ready>();
                 if (!r || r->m_bInput_Lock) return nullptr;
                 return Headless_Tour::Find_Item(r, "Btn_Rank_Game(76x42).png", engine::Rect(0, 0, 76, 42));
             }));
        Step("request 21 answered", [this](Headless_Tour& t) { return Answered(t); });
        Step("", [](Headless_Tour& t) { return Shown(t); });
        Step("", [](Headless_Tour& t) {
            Scene_Rank_Sub* s = t.Screen<Scene_Rank_Sub>();
            if (!s || !s->isTouchEnabled()) return RUNNING;
            t.Tap(s->Close_Sprite());
            t.Line("player: Close");
            return DONE;
        });
        Step("the pre-game screen follows", Wait_Screen<Scene_Ready>());
    }

private:
    // The ranking opened before it asked: once request 21 is answered, a
    // running screen other than the ranking means it was left.
    Outcome Answered(Headless_Tour& t) const {
        if (Answered_Since(t) == 0) return RUNNING;
        engine::Node* screen = Headless_Tour::Running_Screen();
        if (!screen) return RUNNING;
        return t.Screen<Scene_Rank_Sub>() ? DONE : t.Fail("the game ranking was left before its rows came");
    }
    int Answered_Since(Headless_Tour& t) const { return t.Answered_Since(Leg_Mark(), 21); }

    static Outcome Shown(Headless_Tour& t) {
        Scene_Rank_Sub* s = t.Screen<Scene_Rank_Sub>();
        if (!s) return t.Fail("the game ranking was left before its rows came");
        const Rank_List& list = s->List();
        if (list.Row_Count() == 0 || !s->isTouchEnabled()) return RUNNING;
        for (int i = 1; i < list.Filled_Rows(); ++i) {
            if (list.Row(i - 1).m_Score < list.Row(i).m_Score)
                return t.Fail("the game ranking is not sorted at row " + std::to_string(i));
        }
        t.Line("the ranking of game " + std::to_string(g_MG_Rank_Sub_ID) + " shows " +
               std::to_string(list.Filled_Rows()) + " friends in " + std::to_string(list.Row_Count()) +
               " rows, the player's row " + std::to_string(list.Own_Row()));
        return DONE;
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Rank_Sub() { return std::make_unique<Leg_Rank_Sub>(); }
