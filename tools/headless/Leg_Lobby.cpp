// The lobby: its load chain and friend rows, the boxes it opens on its own
// (the weekly result, the attendance board) closed as a player would, one
// Choco gift to a friend whose cool-down is over, a friend's info layer and
// from it the score page and back, then the start button to the game selection.
#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_MG_Score.h"
#include "Scene_Rank.h"
#include "Scene_Select.h"
#include "Util_Attendance_Box.h"
#include "Util_Week_Rank_Box.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

// Plays the lobby as a chain of polled steps: one that returns RUNNING is tried again, and DONE
// hands over to the next. This gate yields the lobby only when it is the running screen, its
// friend rows are built and no request runs; otherwise it yields null and the caller waits. It
// does not look at blocked input, so steps that tap rows test that themselves. The row picked for
// the gift is carried on to the later steps, and boxes are cleared before rows or the start button
// are tapped.
Scene_Rank* Ready_Lobby(Headless_Tour& t) {
    Scene_Rank* s = t.Screen<Scene_Rank>();
    return s && s->m_Friend_Rows.Built() && !s->Request_Running() ? s : nullptr;
}

namespace {

// The cast is unchecked, so the first child of the menu must be a menu item. A null or empty menu
// gives null.
engine::MenuItem* First_Item(engine::Node* menu) {
    return menu && !menu->getChildren().empty() ? static_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

// A friend's row (not the player's) whose gift button takes a touch now; -1 for none.
int Giftable_Row(Scene_Rank* s) {
    for (int r = 0; r < s->m_Friend_Rows.Count(); ++r) {
        const Game_Info_Rank& row = s->m_Friend_Rows.Row(r);
        if (!row.m_pHead || row.m_Play_Index == g_Info.m_Play_Index || !row.m_pRent_Menu) continue;
        // The cool-down is not computed here; whether the button takes a touch at this moment
        // stands for it. The first row that passes wins.
        if (Headless_Tour::Tappable(First_Item(row.m_pRent_Menu))) return r;
    }
    return -1;
}

class Leg_Lobby : public Headless_Leg {
public:
    Leg_Lobby() : Headless_Leg("lobby") {
        Step("", [](Headless_Tour& t) {
            Scene_Rank* s = Ready_Lobby(t);
            if (!s) return RUNNING;
            t.Line("the friend rows stand: " + std::to_string(s->m_Friend_Rows.Count()) + " rows");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) { return Close_Lobby_Boxes(t, m_Last_Tap); });
        // The row is picked afresh on each try until the tap is taken, so a changed row list
        // cannot leave an old index behind. Without a giftable friend it stays -1 and the step
        // still ends.
        Step("player: sends a Choco gift", [this](Headless_Tour& t) {
            Scene_Rank* s = Ready_Lobby(t);
            if (!s || s->m_bInput_Blocked) return RUNNING;
            m_Gift_Row = Giftable_Row(s);
            if (m_Gift_Row < 0) {
                t.Line("no friend's gift button is free of its cool-down: no gift");
                return DONE;
            }
            return t.Tap_Item(First_Item(s->m_Friend_Rows.Row(m_Gift_Row).m_pRent_Menu)) ? DONE : RUNNING;
        });
        Step("the gift went out", [this](Headless_Tour& t) {
            Scene_Rank* s = t.Screen<Scene_Rank>();
            // Both cases leave here: without the lobby the step waits, and with the lobby but no
            // gift sent it ends at once, as no result popup will come.
            if (!s || m_Gift_Row < 0) return s ? DONE : RUNNING;
            engine::Layer* popup = s->m_pPopup[Scene_Rank::POP_CHOCO_RESULT];
            // A popup below full scale is visible but not yet at its final size, so OK is pressed
            // only from scale 1 on.
            if (!popup->isVisible() || popup->getScale() < 1.f) return RUNNING;
            if (!t.Tap_Item(s->m_pPopup_Button[Scene_Rank::POP_CHOCO_RESULT][0])) return RUNNING;
            t.Line(std::string("the gift result: ") + s->m_pPopup_Label[Scene_Rank::POP_CHOCO_RESULT]->getString() + "; player: OK");
            return DONE;
        });
        Step("player: opens a friend's info layer", [this](Headless_Tour& t) {
            Scene_Rank* s = Ready_Lobby(t);
            if (!s || s->m_bInput_Blocked) return RUNNING;
            // The friend who got the gift is reused. With -1 any other friend's row will do, since
            // opening the info layer needs no free gift button.
            const int row = m_Gift_Row >= 0 ? m_Gift_Row : Any_Friend(s);
            if (row < 0) return t.Skip("no friend's row to open");
            t.Tap(s->m_Friend_Rows.Row(row).m_pHead);
            // Ends without checking that the layer came up; the next step waits for it.
            return DONE;
        });
        Step("player: the info layer's score page", [](Headless_Tour& t) {
            Scene_Rank* s = t.Screen<Scene_Rank>();
            if (!s) return RUNNING;
            const Scene_Rank::Info_Layer& layer = s->m_Info[Scene_Rank::INFO_PLAYER];
            if (!layer.m_pLayer->isVisible() || layer.m_pLayer->getScale() < 1.f) return RUNNING;
            return t.Tap_Item(layer.m_pScore_Button) ? DONE : RUNNING;
        });
        Step("the score page opens", [](Headless_Tour& t) {
            Scene_MG_Score* s = t.Screen<Scene_MG_Score>();
            if (!s) return RUNNING;
            if (Headless_Tour::Is_Placeholder(s)) return t.Placeholder("the score page");
            return DONE;
        });
        Step("player: back to the lobby", [](Headless_Tour& t) {
            Scene_MG_Score* s = t.Screen<Scene_MG_Score>();
            if (!s) return t.Screen<Scene_Rank>() ? DONE : RUNNING;
            // The result of the tap is not used: the step repeats it while the score page runs and
            // ends only once the lobby is the running screen. Between the two screens it just
            // waits.
            t.Tap_Item(First_Item(s->Back_Menu()));
            return RUNNING;
        });
        // The lobby being the running screen is not enough here; its rows must be built and its
        // requests finished before boxes are looked for again.
        Step("the lobby again", [](Headless_Tour& t) { return Ready_Lobby(t) ? DONE : RUNNING; });
        Step("", [this](Headless_Tour& t) { return Close_Lobby_Boxes(t, m_Last_Tap); });
        Step("player: Start (to the game selection)", Tap_When_Tappable([](Headless_Tour& t) {
                 return t.Screen<Scene_Rank>() ? t.Screen<Scene_Rank>()->m_pStart_Button : nullptr;
             }));
        Step("the game selection opens", Wait_Screen<Scene_Select>());
    }

private:
    // Looser than the gift search: it needs only a head to tap and a row that is not the player's
    // own. Returns -1 when there is none.
    static int Any_Friend(Scene_Rank* s) {
        for (int r = 0; r < s->m_Friend_Rows.Count(); ++r) {
            const Game_Info_Rank& row = s->m_Friend_Rows.Row(r);
            if (row.m_pHead && row.m_Play_Index != g_Info.m_Play_Index) return r;
        }
        return -1;
    }

    int m_Gift_Row = -1;
    // Far enough in the past that the first closing tap is not held back: at frame 0 the distance
    // is already 1000, well over the 20 frames asked for.
    int m_Last_Tap = -1000;
};

}  // namespace

// Handles at most one box per call, in a fixed order: weekly rank, attendance, rank-down notice.
// While one is up it returns RUNNING, so DONE means that none was found and input is free. The
// caller owns lastTap, which must outlive the calls because it spaces the taps.
Headless_Tour::Outcome Close_Lobby_Boxes(Headless_Tour& t, int& lastTap) {
    using T = Headless_Tour;
    Scene_Rank* s = Ready_Lobby(t);
    if (!s) return T::RUNNING;
    Util_Week_Rank_Box* week = s->m_pWeek_Box;
    if (week && week->getParent() == s && week->isVisible()) {
        // The prize layer goes first: while it shows, the box's own close sprite is left alone.
        if (week->Reward_Layer()->isVisible()) {
            if (week->Reward_Layer()->getScale() >= 1.f && t.Tap_Item(week->Reward_OK()))
                t.Line("player: OK on the weekly prize");
            return T::RUNNING;
        }
        // An empty list means the box has nothing to show yet. After a tap at frame 500 the next
        // comes at frame 520 at the earliest, which gives the box time to go.
        if (week->List().Row_Count() == 0 || t.Frame_Number() - lastTap < 20) return T::RUNNING;
        // The place counts from zero, so 0 is printed as place 1.
        t.Line("player: closes the weekly rank box (place " + std::to_string(week->Get_Place() + 1) + ")");
        t.Tap(week->Close_Sprite());
        lastTap = t.Frame_Number();
        return T::RUNNING;
    }
    Util_Attendance_Box* attendance = s->m_pAttendance_Box;
    if (attendance && attendance->isVisible()) {
        if (t.Tap_Item(First_Item(attendance->Close_Menu()))) t.Line("player: closes the attendance board");
        return T::RUNNING;
    }
    if (s->m_pRank_Down && s->m_pRank_Down->isVisible()) {
        if (s->m_pRank_Down->getScale() >= 1.f && t.Tap_Item(First_Item(s->m_pRank_Down_Menu)))
            t.Line("player: OK on the rank-down notice");
        return T::RUNNING;
    }
    // Even with no box up, blocked input keeps the step waiting, so the next step finds a lobby
    // that takes touches.
    return s->m_bInput_Blocked ? T::RUNNING : T::DONE;
}

std::unique_ptr<Headless_Leg> Make_Leg_Lobby() { return std::make_unique<Leg_Lobby>(); }
