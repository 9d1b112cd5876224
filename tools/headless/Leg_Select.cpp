// The game selection: choosing one game for the pre-game screen (the
// featured button, a slot of the list scrolled into view, or, for a game the
// player's level still locks, the play button of its mission on the mission
// board), and leaving for the lobby at the end of the tour.
#include <mutex>

#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Mission.h"
#include "Scene_Rank.h"
#include "Scene_Ready.h"
#include "Scene_Select.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// Where a list slot can be tapped: the list takes touches from 0.18 to 0.59 of
// the screen height; a slot centred in this band is tapped, else scrolled.
constexpr float kTap_Low = 0.2f, kTap_High = 0.57f;
// A drag starts on a slot inside this band and ends inside it.
constexpr float kDrag_Low = 0.22f, kDrag_High = 0.57f;
// Points a drag moves at least: the screen takes a touch that moved ten or
// fewer points for a tap.
constexpr float kShortest_Drag = 30.f;

float Height() { return engine::Director::instance().getWinSize().height; }

// The screen once it takes input (its mission list request is over).
Scene_Select* Ready_Select(Headless_Tour& t) {
    Scene_Select* s = t.Screen<Scene_Select>();
    return s && !s->Input_Locked() && !s->Request_Busy() ? s : nullptr;
}

// An open mission of the game on the board (index into the record's missions), or -1.
int Open_Mission_Of(int game) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const int n = g_Info.Get_Mission_Count() < Info::MISSION_MAX ? g_Info.Get_Mission_Count() : Info::MISSION_MAX;
    const int base = (game + 1) * 100;
    for (int i = 0; i < n; ++i) {
        const MISSION_INFO& m = g_Info.Get_MISSION_LIST()[i];
        if (m.m_State == 0 && m.m_Condition >= base && m.m_Condition <= base + 2) return i;
    }
    return -1;
}

class Leg_Select : public Headless_Leg {
public:
    explicit Leg_Select(int game) : Headless_Leg("game selection"), m_Game(game) {
        Step("", [](Headless_Tour& t) { return Ready_Select(t) ? DONE : RUNNING; });
        Step("", [this](Headless_Tour& t) { return Choose(t); });
        Step("", [this](Headless_Tour& t) { return m_bVia_Mission ? Play_Mission(t) : DONE; });
        Step("", [this](Headless_Tour& t) {
            if (!t.Screen<Scene_Ready>()) return RUNNING;
            if (g_Info.Get_Last_Game_ID() != m_Game)
                return t.Fail("the pre-game screen opened for game " + std::to_string(g_Info.Get_Last_Game_ID()) +
                              " instead of " + std::to_string(m_Game));
            t.Line("the pre-game screen opens for game " + std::to_string(m_Game));
            return DONE;
        });
    }

private:
    Outcome Choose(Headless_Tour& t) {
        if (Scene_Select* open = t.Screen<Scene_Select>())
            if (open->Notice()) return t.Fail("a tap opened the locked-game notice");
        Scene_Select* s = Ready_Select(t);
        if (!s) return RUNNING;
        const std::string game = "game " + std::to_string(m_Game);
        if (g_Info.m_MG_Pick == m_Game && s->Pick_Button()) {
            t.Line("player: taps the featured " + game);
            t.Tap(s->Pick_Button());
            return DONE;
        }
        const GAME_INFO_SLOT* slot = nullptr;
        int row = -1, col = -1;
        for (int r = 0; r < s->Row_Count() && !slot; ++r)
            for (int c = 0; c < 2 && !slot; ++c)
                if (s->Slot(r, c).s_ID == m_Game && s->Slot(r, c).s_pIcon) {
                    slot = &s->Slot(r, c);
                    row = r;
                    col = c;
                }
        if (!slot || slot->s_pLock) {
            // The reason a locked game cannot be reached through its mission either.
            const auto unreachable = [&](const std::string& because) {
                return slot ? t.Locked_Game(m_Game, g_Info.Get_Lv(), because)
                            : t.Unplayable(game + " is not on the game list and " + because);
            };
            engine::MenuItem* mission = s->Button_Item(Scene_Select::BTN_MISSION);
            if (!mission || !mission->isVisible()) return unreachable("the record switches the mission board off");
            if (Open_Mission_Of(m_Game) < 0) return unreachable("no open mission leads to it");
            if (!Headless_Tour::Tappable(mission)) return RUNNING;
            t.Line("player: " + game + (slot ? " is locked" : " is not listed") + ": opens the mission board to play it");
            t.Tap(mission);
            m_bVia_Mission = true;
            return DONE;
        }
        const float h = Height();
        const float y = Headless_Tour::Centre(slot->s_pButton).y;
        if (y < kTap_Low * h || y > kTap_High * h) return Scroll_Towards(t, s, y);
        t.Line("player: taps " + game + " in the list (row " + std::to_string(row + 1) + (col ? ", right)" : ", left)"));
        t.Tap(slot->s_pButton);
        return DONE;
    }

    // One drag of the list that moves the target slot's row towards the
    // band's middle: it starts on the slot inside the band farthest from
    // where the list moves (so that the drag is long) and ends inside the band.
    Outcome Scroll_Towards(Headless_Tour& t, Scene_Select* s, float targetY) {
        const float h = Height();
        const bool up = targetY < 0.4f * h;  // the list moves up to bring the target in
        const GAME_INFO_SLOT* from = nullptr;
        engine::Point start;
        for (int r = 0; r < s->Row_Count(); ++r) {
            const GAME_INFO_SLOT& slot = s->Slot(r, 0);
            if (!slot.s_pIcon) continue;
            const engine::Point p = Headless_Tour::Centre(slot.s_pButton);
            if (p.y < kDrag_Low * h || p.y > kDrag_High * h) continue;
            if (!from || (up ? p.y < start.y : p.y > start.y)) {
                from = &slot;
                start = p;
            }
        }
        if (!from) return t.Fail("no slot of the game list to scroll by");
        float dy = 0.4f * h - targetY;
        if (start.y + dy > kDrag_High * h) dy = kDrag_High * h - start.y;
        if (start.y + dy < kDrag_Low * h) dy = kDrag_Low * h - start.y;
        // A short drag would be a tap.
        if ((dy < 0 ? -dy : dy) < kShortest_Drag || ++m_Drags > 20)
            return t.Fail("the game list does not scroll game " + std::to_string(m_Game) + " into view");
        t.Drag(start, engine::Point(start.x, start.y + dy));
        if (m_Drags == 1) t.Line("player: scrolls the game list");
        return RUNNING;
    }

    Outcome Play_Mission(Headless_Tour& t) {
        Scene_Mission* m = t.Screen<Scene_Mission>();
        if (!m || m->Stamp_Running() > 0) return RUNNING;
        const int index = Open_Mission_Of(m_Game);
        if (index < 0 || index >= m->Row_Count() || !m->Row(index).s_pMenu) return t.Fail("the mission board shows no open mission of game " + std::to_string(m_Game));
        engine::MenuItem* play = m->Row(index).s_pMenu->getChildren().empty()
                                     ? nullptr
                                     : dynamic_cast<engine::MenuItem*>(m->Row(index).s_pMenu->getChildren().front());
        if (!t.Tap_Item(play)) return RUNNING;
        t.Line("player: plays the mission \"" + std::string(g_Info.Get_MISSION_LIST()[index].m_Text) + "\" of game " +
               std::to_string(m_Game));
        return DONE;
    }

    int m_Game;
    bool m_bVia_Mission = false;
    int m_Drags = 0;
};

// The end of the tour: the game selection's back button to the lobby.
class Leg_Select_Back : public Headless_Leg {
public:
    Leg_Select_Back() : Headless_Leg("back to the lobby") {
        Step("player: Back (to the lobby)", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = Ready_Select(t);
                 return s ? s->Button_Item(Scene_Select::BTN_BACK) : nullptr;
             }));
        Step("", [](Headless_Tour& t) {
            Scene_Rank* lobby = t.Screen<Scene_Rank>();
            if (!lobby) return RUNNING;
            t.Line(Headless_Tour::Is_Placeholder(lobby) ? "the lobby (still a placeholder)" : "the lobby");
            return DONE;
        });
    }
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Select(int game) { return std::make_unique<Leg_Select>(game); }
std::unique_ptr<Headless_Leg> Make_Leg_Select_Back() { return std::make_unique<Leg_Select_Back>(); }
