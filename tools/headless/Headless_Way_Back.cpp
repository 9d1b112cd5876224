// The tour's one way back: after a leg skipped the rest of its round (or the
// game restarted), the player goes from whatever screen the leg left them on
// to the screen the next leg starts from, as a player finds the way: the
// back key, or, on a screen that takes no back key, its own close or back
// button (a popup's close button first); from the lobby its Start button to
// the game selection (once the boxes it opens by itself are closed), from the
// game selection its Back button to the lobby. Screens that move on by
// themselves (the tip screen, a game, the title) are waited for.
#include <string>

#include "Headless_Leg.h"
#include "Menu_Ex.h"
#include "Scene_Game_Base.h"
#include "Scene_Logo.h"
#include "Scene_MG_Score.h"
#include "Scene_Mission.h"
#include "Scene_Rank.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Scene_Student_Rank.h"
#include "Scene_Tip.h"
#include "Scene_Title.h"
#include "Util_Alarm_Box.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace {

// Frames between two moves: the screen a move leads to has come in by then.
constexpr int kMove_Gap = 45;
// Moves after which the way counts as blocked.
constexpr int kMost_Moves = 12;
// Game seconds the whole way may take (a screen that moves on by itself included).
constexpr double kWay_Budget = 120.0;

engine::MenuItem* First_Item(engine::Node* menu) {
    return menu && !menu->getChildren().empty() ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

class Leg_Way_Back : public Headless_Leg {
public:
    explicit Leg_Way_Back(Headless_Tour::Place to) : Headless_Leg("way back"), m_To(to) {
        Step("", [this](Headless_Tour& t) { return Walk(t); }, kWay_Budget);
    }

private:
    Outcome Walk(Headless_Tour& t) {
        engine::Node* screen = Headless_Tour::Running_Screen();
        if (!screen) return RUNNING;
        if (m_To == Headless_Tour::SELECT ? dynamic_cast<Scene_Select*>(screen) != nullptr : In_Lobby(t)) {
            if (m_Moves > 0) t.Line(std::string("back on ") + Headless_Tour::Place_Name(m_To));
            return DONE;
        }
        // The answering player deals with an alarm box first.
        if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->getParent() && gp_Util_Alarm_Box->isVisible()) return RUNNING;
        if (t.Frame_Number() - m_Last_Move < kMove_Gap) return RUNNING;
        if (m_Moves >= kMost_Moves)
            return t.Fail(std::string("the way back to ") + Headless_Tour::Place_Name(m_To) + " is blocked on " +
                          Headless_Tour::Screen_Name(screen));
        const char* move = Move(t, screen);
        if (!move) return RUNNING;
        ++m_Moves;
        m_Last_Move = t.Frame_Number();
        t.Line(std::string("to ") + Headless_Tour::Place_Name(m_To) + " from " + Headless_Tour::Screen_Name(screen) + ": player: " + move);
        return RUNNING;
    }

    // In the lobby with its own boxes and the info layers closed.
    bool In_Lobby(Headless_Tour& t) {
        Scene_Rank* lobby = Ready_Lobby(t);
        if (!lobby) return false;
        for (const Scene_Rank::Info_Layer& layer : lobby->m_Info)
            if (layer.m_pLayer && layer.m_pLayer->isVisible()) return false;
        return Close_Lobby_Boxes(t, m_Last_Box_Tap) == DONE;
    }

    // One move on the screen, or null while it offers none yet.
    const char* Move(Headless_Tour& t, engine::Node* screen) {
        if (dynamic_cast<Scene_Rank*>(screen)) {
            Scene_Rank* lobby = Ready_Lobby(t);
            if (!lobby) return nullptr;
            for (const Scene_Rank::Info_Layer& layer : lobby->m_Info)
                if (layer.m_pLayer && layer.m_pLayer->isVisible())
                    return layer.m_pLayer->getScale() >= 1.f && t.Tap_Item(layer.m_pClose_Button) ? "Close on the info layer" : nullptr;
            // On the way to the lobby its boxes are closed as it arrives.
            if (m_To == Headless_Tour::LOBBY || Close_Lobby_Boxes(t, m_Last_Box_Tap) != DONE) return nullptr;
            return t.Tap_Item(lobby->m_pStart_Button) ? "Start" : nullptr;
        }
        if (auto* select = dynamic_cast<Scene_Select*>(screen)) {
            if (select->Input_Locked() || select->Request_Busy()) return nullptr;
            return t.Tap_Item(select->Button_Item(Scene_Select::BTN_BACK)) ? "Back" : nullptr;
        }
        if (auto* board = dynamic_cast<Scene_Mission*>(screen)) {
            for (engine::MenuItem* close : {board->Help_Close_Button(), board->Pick_Close_Button(), board->Close_Button()})
                if (Headless_Tour::Tappable(close)) return t.Tap_Item(close) ? "Close" : nullptr;
            return nullptr;
        }
        if (auto* page = dynamic_cast<Scene_MG_Score*>(screen))
            return t.Tap_Item(First_Item(page->Back_Menu())) ? "Close" : nullptr;
        if (auto* ranking = dynamic_cast<Scene_Student_Rank*>(screen)) {
            if (ranking->Request_Running()) return nullptr;
            // An open popup first: its second button declines, a lone one closes it.
            for (int p = 0; p < Scene_Student_Rank::POP_COUNT; ++p) {
                const engine::Layer* popup = ranking->Popup_Layer(p);
                if (!popup || !popup->isVisible()) continue;
                for (int b : {1, 0})
                    if (Headless_Tour::Tappable(ranking->Popup_Button(p, b)))
                        return t.Tap_Item(ranking->Popup_Button(p, b)) ? "the popup's button" : nullptr;
                return nullptr;
            }
            return t.Tap_Item(ranking->Close_Button()) ? "Close" : nullptr;
        }
        if (auto* result = dynamic_cast<Scene_Result*>(screen)) {
            // Its left button leads to the game selection, whichever picture it shows.
            engine::MenuItem* left = nullptr;
            for (float y : {0.f, 146.f})
                if (!left) left = Headless_Tour::Find_Item(result->Get_Menu(), "Btn_Result(168x73).png", engine::Rect(0, y, 168, 73));
            return t.Tap_Item(left) ? "the left button" : nullptr;
        }
        // The logo, the title, the tip screen and a game move on by themselves.
        if (dynamic_cast<Scene_Logo*>(screen) || dynamic_cast<Scene_Title*>(screen) || dynamic_cast<Scene_Tip*>(screen) ||
            dynamic_cast<Scene_Game_Base*>(screen))
            return nullptr;
        t.Back_Key();
        return "the back key";
    }

    Headless_Tour::Place m_To;
    int m_Moves = 0;
    int m_Last_Move = -1000;
    int m_Last_Box_Tap = -1000;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Way_Back(Headless_Tour::Place to) { return std::make_unique<Leg_Way_Back>(to); }
