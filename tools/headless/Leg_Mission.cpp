// The mission board, from the game selection: the stamps of the missions met
// during the tour, the standard draw of the lottery (request 93) and its
// reward box when the points reach the threshold (else the help that says
// why), and back to the game selection.
#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Mission.h"
#include "Scene_Select.h"
#include "Util_Effect_Jewel_Box.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// The board once its stamps have landed and its buttons take touches.
Scene_Mission* Idle_Board(Headless_Tour& t) {
    Scene_Mission* m = t.Screen<Scene_Mission>();
    // The null test must stay first, as the other conditions use the pointer. The close button
    // stands in for all the buttons when touches are tested.
    return m && m->Stamp_Running() == 0 && !m->Request_Running() && Headless_Tour::Tappable(m->Close_Button()) ? m
                                                                                                               : nullptr;
}

// The second step looks at the board and sets m_bDraw, which sends the third step to either the
// draw or the help. Both paths share m_bOpened, and both end only when their popup has been
// answered and is hidden again.
class Leg_Mission : public Headless_Leg {
public:
    Leg_Mission() : Headless_Leg("mission board") {
        Step("", [](Headless_Tour& t) {
            Scene_Select* s = t.Screen<Scene_Select>();
            if (!s || s->Input_Locked() || s->Request_Busy()) return RUNNING;
            engine::MenuItem* button = s->Button_Item(Scene_Select::BTN_MISSION);
            // Tested only after the input lock and the requests are over, so a hidden button
            // counts as switched off and not as still loading.
            if (!button || !button->isVisible()) return t.Skip("the record switches the mission button off");
            if (t.Answered(87) == 0) return t.Fail("the mission list (87) was never answered");
            if (!t.Tap_Item(button)) return RUNNING;
            t.Line("player: Missions");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Mission* m = Idle_Board(t);
            if (!m) return RUNNING;
            int done = 0;
            // Each comparison adds 0 or 1: three rows with a stamp among eight give 3.
            for (int i = 0; i < m->Row_Count(); ++i) done += m->Row(i).s_pStamp != nullptr;
            // Read before the tap, so it describes the board as the player found it. If the tap is
            // not taken, the next try reads it again.
            m_bDraw = m->Pick_Count_Label() && m->Pick_Count_Label()->isVisible();
            if (!t.Tap_Item(m->Stand_Button())) return RUNNING;
            t.Line("the board shows " + std::to_string(m->Row_Count()) + " missions, " + std::to_string(done) +
                   " stamped; player: standard draw" + (m_bDraw ? "" : " (too few points: the help opens)"));
            return DONE;
        });
        Step("", [this](Headless_Tour& t) { return m_bDraw ? Draw(t) : Help(t); });
        // Going through the idle test makes the tap wait until stamps and requests have finished
        // after the draw or the help.
        Step("player: Close", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Mission* m = Idle_Board(t);
                 return m ? m->Close_Button() : nullptr;
             }));
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    // Request 93, then the reward box: a tap opens it, OK closes it.
    Outcome Draw(Headless_Tour& t) {
        Scene_Mission* m = t.Screen<Scene_Mission>();
        if (!m) return RUNNING;
        if (!m_bAnswered) {
            // Counts only answers since this leg's mark, so a draw from earlier in the tour cannot
            // satisfy it. The flag then keeps the line from being written again on later calls.
            if (t.Answered_Since(Leg_Mark(), 93) == 0) return RUNNING;
            t.Line("request 93 answered");
            m_bAnswered = true;
        }
        Util_Effect_Jewel_Box* box = m->Reward_Box();
        // A hidden box has two meanings: before it was opened it has yet to appear, so the step
        // waits; afterwards it has closed, so the step is done.
        if (!box || !box->m_pBox_Layer || !box->m_pBox_Layer->isVisible()) return m_bOpened ? DONE : RUNNING;
        if (box->m_State == Util_Effect_Box::STATE_WAITING) {
            // The tap is repeated on each call while the box stays in the waiting state, but the
            // line is written just once.
            t.Tap(box->m_pBox_Sprite);
            if (!m_bOpened) t.Line("player: opens the reward box");
            m_bOpened = true;
            return RUNNING;
        }
        engine::MenuItem* ok = box->m_pMenu && !box->m_pMenu->getChildren().empty()
                                   ? dynamic_cast<engine::MenuItem*>(box->m_pMenu->getChildren().front())
                                   : nullptr;
        // OK counts only in the opened state; in the states between, the call falls through and
        // waits.
        if (box->m_State == Util_Effect_Box::STATE_OPENED && t.Tap_Item(ok)) {
            t.Line("player: OK on the reward (" + std::string(box->m_pReward_Label ? box->m_pReward_Label->getString() : "") + ")");
            // Set here too, so a box that reached the opened state without a tap from this step
            // still ends it once hidden.
            m_bOpened = true;
        }
        return RUNNING;
    }

    Outcome Help(Headless_Tour& t) {
        Scene_Mission* m = t.Screen<Scene_Mission>();
        if (!m || !m->Help_Popup()) return RUNNING;
        // Same double meaning as in the draw: hidden before the close tap means not yet shown,
        // hidden after it means finished.
        if (!m->Help_Popup()->isVisible()) return m_bOpened ? DONE : RUNNING;
        if (m->Help_Popup()->getScale() >= 1.f && t.Tap_Item(m->Help_Close_Button())) {
            t.Line("player: closes the help");
            m_bOpened = true;
        }
        return RUNNING;
    }

    bool m_bDraw = false;
    bool m_bAnswered = false;
    // Set by a taken tap on the help's close button or by a tap on the reward box or its OK;
    // without it a hidden popup would never end the step.
    bool m_bOpened = false;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Mission() { return std::make_unique<Leg_Mission>(); }
