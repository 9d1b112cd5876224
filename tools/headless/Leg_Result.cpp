// The result screen: once the card bonuses have landed, what a card given to
// the leg (the one the bag leg equipped) added, the left button (on to the
// game selection), the level-up and rank-up popups when they open, the game
// result 13 and the rank list 19, and the game selection again.
#include <cstdio>
#include <string>

#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace {

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

engine::MenuItem* First_Item(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* item = dynamic_cast<engine::MenuItem*>(root)) return item;
    for (engine::Node* c : root->getChildren())
        if (engine::MenuItem* found = First_Item(c)) return found;
    return nullptr;
}

class Leg_Result : public Headless_Leg {
public:
    // card: the unique id of an owned card whose bonus must be on the result (-1 none).
    explicit Leg_Result(int card) : Headless_Leg("result") {
        Step("", [card](Headless_Tour& t) {
            Scene_Result* r = t.Screen<Scene_Result>();
            if (!r || !r->Get_Menu() || !r->Get_Menu()->isVisible()) return RUNNING;
            return card < 0 ? DONE : Card_Credited(t, *r, card);
        });
        Step("", [](Headless_Tour& t) {
            Scene_Result* r = t.Screen<Scene_Result>();
            if (!r) return RUNNING;
            const bool best = r->Is_New_Best();
            engine::MenuItem* left = Headless_Tour::Find_Item(r->Get_Menu(), "Btn_Result(168x73).png",
                                                              engine::Rect(0, best ? 0 : 146, 168, 73));
            if (!t.Tap_Item(left)) return RUNNING;
            t.Line(std::string("total score ") + std::to_string(r->Get_Total_Score()) + (best ? ", a new best" : "") +
                   (r->Level_Up_Pending() ? ", level up" : "") + (r->Rank_Up_Pending() ? ", rank up" : "") +
                   "; player: " + (best ? "Boast" : "Game") + " (to the game selection)");
            return DONE;
        });
        Step("request 13 answered", [this](Headless_Tour& t) { return Popups_Until(t, 13); });
        Step("request 19 answered", [this](Headless_Tour& t) { return Popups_Until(t, 19); });
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    // The equip slot of the card (the result's slots 0 to 2 are the equip
    // slots) and what the result credited for it.
    static Outcome Card_Credited(Headless_Tour& t, const Scene_Result& r, int card) {
        int slot = -1;
        for (int i = 0; i < 3; ++i)
            if (g_Info.m_Equip_CHAR[i] == card) slot = i;
        if (slot < 0 || !r.Get_Card_View(slot).Has_Card())
            return t.Fail("card " + std::to_string(card) + " is not on the result");
        // A small score can round a card's share down to nothing: what was credited is shown as it is.
        const int money = r.Get_Card_Credit(slot, 0), exp = r.Get_Card_Credit(slot, 1);
        std::string bonus;
        OWN_CHAR_INFO own{};
        if (Own_Cards::Find(card, &own) >= 0)
            if (const CHAR_INFO* def = g_Info.Get_CHAR_INFO(own.m_CHAR_Index))
                bonus = ", bonuses " + Number(def->m_Bonus[0]) + " and " + Number(def->m_Bonus[1]);
        t.Line("card " + std::to_string(card) + " (equip slot " + std::to_string(slot) + bonus + ") credited Money +" +
               std::to_string(money) + ", experience +" + std::to_string(exp) + " (all " +
               std::to_string(r.Get_Card_Count()) + " cards: Money +" + std::to_string(r.Get_Total_Money_Display()) +
               ", experience +" + std::to_string(r.Get_Exp_Bonus_Sum()) + ")");
        return DONE;
    }

    // Answers the level-up and rank-up popups until the reply of type arrived.
    Outcome Popups_Until(Headless_Tour& t, unsigned short type) {
        if (t.Answered_Since(Leg_Mark(), type) > 0) return DONE;
        Scene_Result* r = t.Screen<Scene_Result>();
        if (!r) return RUNNING;
        const struct {
            engine::Layer* popup;
            const char* line;
        } popups[] = {{r->Get_Level_Up_Popup(), "player: OK on the level-up popup"},
                      {r->Get_Rank_Up_Popup(), "player: OK on the rank-up popup"}};
        for (const auto& p : popups) {
            if (!p.popup || !p.popup->isVisible() || p.popup->getScale() < 1.f) continue;
            if (t.Tap_Item(First_Item(p.popup))) t.Line(p.line);
            return RUNNING;
        }
        return RUNNING;
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Result(int card) { return std::make_unique<Leg_Result>(card); }
