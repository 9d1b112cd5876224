// The school ranking, from the lobby: the player's info layer and its school
// button, the ranking of the player's school (request 99), a Choco gift to a
// schoolmate whose cool-down is over (requests 73 and 53), a student's info
// layer (request 85), the close button back to the lobby; then a friend of
// another school, that school's ranking from the friend's info layer, and a
// change of school (request 95), after which the game shows the lobby again.
#include <string>

#include "Game_Info_Rank.h"
#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Rank.h"
#include "Scene_Student_Rank.h"
#include "School_Tables.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// The lobby once its load chain is over and it takes input.
Scene_Rank* Idle_Lobby(Headless_Tour& t) {
    Scene_Rank* s = t.Screen<Scene_Rank>();
    // Null stands for "not yet" as well as for another screen: callers return RUNNING on it and
    // look again. The rows must be built before a step searches them.
    return s && s->m_Friend_Rows.Built() && !s->Request_Running() && !s->m_bInput_Blocked ? s : nullptr;
}

// The school ranking once its students are listed and it takes input.
Scene_Student_Rank* Idle_Ranking(Headless_Tour& t) {
    Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
    // An empty list counts as not ready, so a caller gets a ranking with at least one row or null.
    return r && r->Row_Count() > 0 && !r->Request_Running() && !r->Inactive() ? r : nullptr;
}

// The layers grow as they open: one that is visible at a scale of 0.5 is still opening and gives
// false. Null gives false too, so callers pass a layer without testing it first.
bool Open(const engine::Node* layer) { return layer && layer->isVisible() && layer->getScale() >= 1.f; }

// An id that the school table does not hold still gives a text: 7 would read "7 (no school)". The
// log lines can therefore print the player's school before and after the change without a test.
std::string School_Text(unsigned short id) {
    const School_Info* school = School_Tables::Find(id);
    return std::to_string(id) + (school ? std::string(" (") + school->m_Name + ")" : std::string(" (no school)"));
}

// The label's text comes first, as it is what the row shows; the record's own name serves a row
// without a label.
std::string Nickname(const Game_Info_Rank& row) {
    return row.m_pNickname_Label ? row.m_pNickname_Label->getString() : std::string(row.m_Nickname);
}

// A student's row whose centre lies in the band where the list takes taps.
bool In_Band(const Game_Info_Rank& row) {
    // The limits are fractions of the window height, so they are scaled by it before the
    // comparison. The row must have a head sprite, whose centre is measured here: callers test
    // m_pHead first.
    const float h = engine::Director::instance().getWinSize().height;
    const float y = Headless_Tour::Centre(row.m_pHead).y;
    return y > Scene_Student_Rank::BAND_LOW * h && y < Scene_Student_Rank::BAND_HIGH * h;
}

// Two visits to the ranking make up the leg, first to the player's own school and then to a
// friend's. School_Button and Listed serve both, told apart by an argument. Two fields carry facts
// between steps: m_Gift_Row tells the step after Gift whether a result popup is due, and
// m_Old_School lets the last step prove that the school changed.
class Leg_School : public Headless_Leg {
public:
    // The order of the steps is the order of the player's taps, and each relies on the screen the
    // one before it left. The lambdas that capture this read Leg_Mark() or a field through a raw
    // pointer, so the leg has to stay at one address while its steps can run.
    Leg_School() : Headless_Leg("school ranking") {
        // The player's info layer shows the own entry of the friend list.
        Step("player: Profile", [](Headless_Tour& t) {
            Scene_Rank* s = Idle_Lobby(t);
            if (!s) return RUNNING;
            if (s->m_Friend_Rows.Find(g_Info.m_Play_Index) < 0) return t.Skip("the lobby lists no row of the player's own");
            // The rect picks the button by its cell in the image: x from 62 to 124, the second
            // cell of that width. A refused tap gives RUNNING, so it is tried again.
            return t.Tap_Item(Headless_Tour::Find_Item(s, "Btn_Sub(62x65).png", engine::Rect(62, 0, 62, 65))) ? DONE : RUNNING;
        });
        Step("", [](Headless_Tour& t) { return School_Button(t, Scene_Rank::INFO_MY); });
        Step("", [this](Headless_Tour& t) { return Listed(t, true); });
        Step("", [this](Headless_Tour& t) { return Gift(t); });
        Step("", [this](Headless_Tour& t) {
            // Gift leaves the index negative when it sent nothing; no result popup follows then,
            // and waiting for one would never end.
            if (m_Gift_Row < 0) return DONE;
            Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
            if (!r) return t.Fail("the school ranking was left during the gift");
            engine::Layer* popup = r->Popup_Layer(Scene_Student_Rank::POP_CHOCO_RESULT);
            // The open popup with no request running ends the wait. The reply counts of 73 and 53
            // are only printed below, not tested.
            if (!Open(popup) || r->Request_Running()) return RUNNING;
            if (!t.Tap_Item(r->Popup_Button(Scene_Student_Rank::POP_CHOCO_RESULT, 0))) return RUNNING;
            t.Line("requests 73 and 53 answered (" + std::to_string(t.Answered_Since(Leg_Mark(), 73)) + ", " +
                   std::to_string(t.Answered_Since(Leg_Mark(), 53)) + "): " +
                   r->Popup_Label(Scene_Student_Rank::POP_CHOCO_RESULT)->getString() + "; player: OK");
            return DONE;
        });
        Step("", [](Headless_Tour& t) {
            Scene_Student_Rank* r = Idle_Ranking(t);
            if (!r) return RUNNING;
            for (int i = 0; i < r->Row_Count(); ++i) {
                const Game_Info_Rank& row = r->Row(i);
                // The head is tested before In_Band, which measures it. A row outside the band is
                // passed over, since the list would not take a tap there; the player's own row is
                // no schoolmate.
                if (!row.m_pHead || !row.m_pNickname_Label || row.m_Play_Index == g_Info.m_Play_Index || !In_Band(row))
                    continue;
                t.Tap(row.m_pHead);
                t.Line("player: taps the row of " + Nickname(row));
                return DONE;
            }
            return t.Skip("the school ranking lists no schoolmate");
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
            if (!r) return RUNNING;
            if (!Open(r->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER))) {
                // A closed layer is a failure only when all three hold: the reply came, no request
                // runs and the screen is active. Until then the layer may still be on its way.
                if (t.Answered_Since(Leg_Mark(), Scene_Student_Rank::PT_CS_PROFILE) > 0 && !r->Request_Running() &&
                    !r->Inactive())
                    return t.Fail("request 85 answered without the student's info layer");
                return RUNNING;
            }
            // The tap comes before the text is gathered, so a refused tap returns early and the
            // line is written just once, when the step ends.
            if (!t.Tap_Item(r->Info_Button(Scene_Student_Rank::LAYER_PLAYER, 0))) return RUNNING;
            int cards = 0;
            for (int i = 0; i < Scene_Student_Rank::CARD_COUNT; ++i)
                cards += r->Info_Card(Scene_Student_Rank::LAYER_PLAYER, i).Has_Card() ? 1 : 0;
            std::string name = r->Info_Name(Scene_Student_Rank::LAYER_PLAYER)->getString();
            // The label may break the name over lines; "A\nB" becomes "A B" to keep the report on
            // one line.
            for (char& c : name)
                if (c == '\n') c = ' ';
            t.Line("request 85 answered: the info layer of " + name + " shows " + std::to_string(cards) +
                   " card(s); player: Close");
            return DONE;
        });
        Step("player: Close (to the lobby)", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Student_Rank* r = Idle_Ranking(t);
                 // The student's info layer was told to close in the step before. The close button
                 // of the ranking is offered only once that layer is gone; until then null means
                 // there is nothing to tap yet.
                 return r && !r->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible() ? r->Close_Button() : nullptr;
             }));
        // The lobby opens on its second tab: the friends are on the first.
        Step("", [](Headless_Tour& t) {
            Scene_Rank* s = Idle_Lobby(t);
            if (!s) return RUNNING;
            if (s->m_Tab == Scene_Rank::TAB_FRIEND) return DONE;
            t.Tap(s->m_pTab_Sprite[Scene_Rank::TAB_FRIEND]);
            t.Line("the lobby; player: the friends' tab");
            // RUNNING rather than DONE after the tap: the next call reads m_Tab again, and the
            // step ends only when the friends' tab is really the current one.
            return RUNNING;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Rank* s = Idle_Lobby(t);
            if (!s) return RUNNING;
            for (int r = 0; r < s->m_Friend_Rows.Count(); ++r) {
                const Game_Info_Rank& row = s->m_Friend_Rows.Row(r);
                // Skipped are the player's own row, friends of the player's own school, and
                // friends whose school id is not in the table.
                if (!row.m_pHead || row.m_Play_Index == g_Info.m_Play_Index || row.m_wSchool_ID == g_Info.m_wSchool ||
                    !School_Tables::Find(row.m_wSchool_ID))
                    continue;
                // Kept before the change is asked for, because the last step compares it with
                // g_Info.m_wSchool after the reply.
                m_Old_School = g_Info.m_wSchool;
                t.Tap(row.m_pHead);
                t.Line("player: opens the info layer of " + Nickname(row) + ", of school " + School_Text(row.m_wSchool_ID));
                return DONE;
            }
            return t.Skip("no friend of another school");
        });
        Step("", [](Headless_Tour& t) { return School_Button(t, Scene_Rank::INFO_PLAYER); });
        Step("", [this](Headless_Tour& t) { return Listed(t, false); });
        Step("player: Yes", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
                 // Two popups follow the join button, this one and then the price; button 0 is the
                 // Yes of both. Waiting for full size keeps the tap off a popup that is still
                 // growing.
                 return r && Open(r->Popup_Layer(Scene_Student_Rank::POP_ADMISSION))
                            ? r->Popup_Button(Scene_Student_Rank::POP_ADMISSION, 0)
                            : nullptr;
             }));
        Step("", [](Headless_Tour& t) {
            Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
            if (!r || !Open(r->Popup_Layer(Scene_Student_Rank::POP_PRICE))) return RUNNING;
            if (!t.Tap_Item(r->Popup_Button(Scene_Student_Rank::POP_PRICE, 0))) return RUNNING;
            t.Line("the change costs " + std::to_string(g_Info.m_wSchool_Value) + " jewels of " +
                   std::to_string(g_Info.Get_Star()) + "; player: Yes");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            // While the ranking is still shown, the jewel popup means the change cannot be paid,
            // which is a Skip and not a failure; without it the step goes on waiting.
            if (Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>()) {
                if (Open(r->Popup_Layer(Scene_Student_Rank::POP_JEWEL)))
                    return t.Skip("too few jewels for the change of school");
                return RUNNING;
            }
            if (!t.Screen<Scene_Rank>()) return RUNNING;
            // Reaching the lobby is not enough: it must come after the reply to request 95, and
            // the reply must have changed the school. With an old school of 12 and still 12 now,
            // the next test fails the leg.
            if (t.Answered_Since(Leg_Mark(), Scene_Student_Rank::PT_CS_SCHOOL_ADMISSION) == 0)
                return t.Fail("the school ranking left before request 95 was answered");
            if (g_Info.m_wSchool == m_Old_School) return t.Fail("request 95 answered and the school stayed");
            t.Line("request 95 answered: the player's school " + School_Text(m_Old_School) + " -> " +
                   School_Text(g_Info.m_wSchool) + "; the lobby");
            return DONE;
        });
    }

private:
    // The school button of one of the lobby's info layers, once it has grown.
    static Outcome School_Button(Headless_Tour& t, int which) {
        Scene_Rank* s = t.Screen<Scene_Rank>();
        if (!s) return RUNNING;
        const Scene_Rank::Info_Layer& layer = s->m_Info[which];
        // The button is judged only after the layer has fully opened and no request runs, so one
        // that is not set up yet is not mistaken for one switched off.
        if (!Open(layer.m_pLayer) || s->Request_Running()) return RUNNING;
        // The record's school switch turns it on; a school found may show it all the same.
        if (!layer.m_pSchool_Button->isVisible() || !layer.m_pSchool_Button->isEnabled())
            return t.Skip("the info layer's school button is off");
        if (!t.Tap_Item(layer.m_pSchool_Button)) return RUNNING;
        t.Line(std::string("player: the info layer's school button (") + layer.m_pSchool->getString() + ")");
        return DONE;
    }

    // The ranking of the player's own school (own) or of another one, listed;
    // on another school, its join button is tapped.
    Outcome Listed(Headless_Tour& t, bool own) {
        Scene_Student_Rank* r = Idle_Ranking(t);
        if (!r) return RUNNING;
        if (t.Answered_Since(Leg_Mark(), Scene_Student_Rank::PT_CS_STUDENT_RANK) == 0) return RUNNING;
        // Catches the wrong ranking in both directions: with own true another school's list fails,
        // and with own false the player's own does.
        if (r->Own_School() != own)
            return t.Fail("the school ranking of " + School_Text(r->School_ID()) + " opened instead of " +
                          (own ? "the player's own" : "another school"));
        // Composed before the join button is tapped, so it describes the ranking as it was listed,
        // whatever the tap then changes.
        const std::string listed = "request 99 answered: " + School_Text(r->School_ID()) + " lists " +
                                   std::to_string(r->Student_Count()) + " students, score " +
                                   std::to_string(r->School_Score()) + ", " + r->Place_Label()->getString();
        if (own) {
            t.Line(listed);
            return DONE;
        }
        if (!Headless_Tour::Tappable(r->Admission_Button()) || !t.Tap_Item(r->Admission_Button())) return RUNNING;
        t.Line(listed + "; player: Change school");
        return DONE;
    }

    // A Choco gift to the first schoolmate whose gift button is free of its
    // cool-down, confirmed with Yes; none is given when every button cools down.
    Outcome Gift(Headless_Tour& t) {
        Scene_Student_Rank* r = t.Screen<Scene_Student_Rank>();
        if (!r) return RUNNING;
        // The step runs in two phases, told apart by m_Gift_Row. While it is negative, a calls
        // looks for a button to tap; once it holds a row, calls wait for the confirmation popup
        // and tap Yes.
        if (m_Gift_Row >= 0) {
            if (!Open(r->Popup_Layer(Scene_Student_Rank::POP_CHOCO_PRESENT))) return RUNNING;
            if (!t.Tap_Item(r->Popup_Button(Scene_Student_Rank::POP_CHOCO_PRESENT, 0))) return RUNNING;
            t.Line("player: Yes");
            return DONE;
        }
        if (!Idle_Ranking(t)) return RUNNING;
        for (int i = 0; i < r->Row_Count(); ++i) {
            const Game_Info_Rank& row = r->Row(i);
            if (!row.m_pNickname_Label || row.m_Play_Index == g_Info.m_Play_Index || !row.m_pRent_Menu) continue;
            // The buttons are tagged with their row's index, so row 3 looks for tag 3 in its own
            // menu.
            auto* item = dynamic_cast<engine::MenuItem*>(row.m_pRent_Menu->getChildByTag(i));
            if (!Headless_Tour::Tappable(item)) continue;
            if (!t.Tap_Item(item)) return RUNNING;
            // Set only after the tap was accepted: a refused one leaves -1, and the next call
            // searches again from the first row. RUNNING below keeps the step alive for the popup.
            m_Gift_Row = i;
            t.Line("player: sends a Choco gift to " + Nickname(row));
            return RUNNING;
        }
        t.Line("no schoolmate's gift button is free of its cool-down: no gift");
        return DONE;
    }

    // Row of the schoolmate the gift goes to, or -1 while none was chosen.
    int m_Gift_Row = -1;
    // The player's school id before the change; meaningful only once the friend's row has been
    // tapped.
    unsigned short m_Old_School = 0;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_School() { return std::make_unique<Leg_School>(); }
