// One mini-game played to its end with seeded input: fingers that tap, hold
// and drag over the play field and a tilt that wanders, whatever the game
// listens to. The player closes a first play's tutorial, takes the game off
// pause should it ever pause, and declines the frame's offers (reversal
// ticket, more time). The leg ends when the game hands over to the tip screen.
#include <random>

#include "Headless_Leg.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Game_UI_Tutorial.h"
#include "Scene_Tip.h"
#include "engine/MenuItem.h"

namespace {

// Most game seconds a game may take: 50 s of play, the banners, a time
// extension, bonus time and the finish.
constexpr double kGame_Budget = 300.0;
// Frames an offer's popup takes to close after its button was pressed.
constexpr int kClosing_Frames = 90;

Scene_Game_UI* Frame_Of(engine::Node* game) {
    if (!game) return nullptr;
    for (engine::Node* c : game->getChildren())
        if (auto* f = dynamic_cast<Scene_Game_UI*>(c)) return f;
    return nullptr;
}

class Leg_Game : public Headless_Leg {
public:
    explicit Leg_Game(int game) : Headless_Leg("game " + std::to_string(game)), m_Game(game) {
        Step("", [this](Headless_Tour& t) { return Play(t); }, kGame_Budget);
    }

private:
    Outcome Play(Headless_Tour& t) {
        engine::Node* screen = Headless_Tour::Running_Screen();
        if (!screen) return RUNNING;
        if (dynamic_cast<Scene_Tip*>(screen)) {
            Lift(t);
            t.Line("over: score " + std::to_string(g_Info.Get_Last_Game_Score()) + " after " + std::to_string(m_Touches) +
                   " touches");
            t.Game_Played(m_Game, g_Info.Get_Last_Game_Score());
            return DONE;
        }
        Scene_Game_UI* frame = dynamic_cast<Scene_Game_Base*>(screen) ? Frame_Of(screen) : nullptr;
        if (!frame) return t.Fail("the running screen is neither the game nor the tip screen");
        if (Answer(t, frame)) return RUNNING;
        if (frame->m_Game_State != Scene_Game_UI::STATE_PLAYING) {
            Lift(t);
            return RUNNING;
        }
        Play_Input(t, frame);
        return RUNNING;
    }

    // The frame's overlays a player answers; true when one was up.
    bool Answer(Headless_Tour& t, Scene_Game_UI* frame) {
        if (frame->m_pTutorial && frame->m_pTutorial->isVisible()) {
            Lift(t);
            const engine::Size win = engine::Director::instance().getWinSize();
            if (!m_bTutorial_Closed) t.Line("player: closes the tutorial");
            m_bTutorial_Closed = true;
            t.Tap_At(engine::Point(0.5f * win.width, 0.5f * win.height));
            return true;
        }
        if (gp_Scene_Game_UI_Pause && gp_Scene_Game_UI_Pause->Is_Shown()) {
            Lift(t);
            if (t.Tap_Item(Headless_Tour::Find_Item(gp_Scene_Game_UI_Pause, "Btn_Etc(113x51).png", engine::Rect(226, 0, 113, 51))))
                t.Line("player: the game paused: Continue");
            return true;
        }
        struct Offer {
            const char* picture;
            engine::Rect cell;
            const char* line;
        };
        const Offer offers[] = {
            {"Btn_Pop_Turn_Buy(164x66).png", engine::Rect(0, 66, 164, 66), "player: declines the reversal ticket"},
            {"Btn_More5m(102x46).png", engine::Rect(0, 0, 102, 46), "player: declines more time"},
            {"Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), "player: OK on the frame's notice"},
        };
        for (const Offer& o : offers) {
            engine::MenuItem* item = Headless_Tour::Find_Item(frame, o.picture, o.cell);
            if (!item || !item->isVisibleInTree()) continue;
            Lift(t);
            // Pressed once, the popup takes a moment to close.
            if (item == m_pAnswered && t.Frame_Number() - m_Answered_Frame < kClosing_Frames) return true;
            if (t.Tap_Item(item)) {
                t.Line(o.line);
                m_pAnswered = item;
                m_Answered_Frame = t.Frame_Number();
            }
            return true;
        }
        return false;
    }

    // Fingers down, moving and up at random over the play field; the tilt
    // wanders. The pause button is left alone.
    void Play_Input(Headless_Tour& t, Scene_Game_UI* frame) {
        const engine::Size win = engine::Director::instance().getWinSize();
        std::mt19937& rng = t.Random();
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        if (++m_Frames % 10 == 0) t.Tilt(unit(rng) * 1.2 - 0.6, unit(rng) * 1.2 - 0.6);
        const float r = unit(rng);
        if (!m_bDown) {
            if (r > 0.35f) return;
            engine::Point p(win.width * (0.05f + 0.9f * unit(rng)), win.height * (0.08f + 0.72f * unit(rng)));
            if (Near_Pause(frame, p)) return;
            m_Finger = p;
            m_bDown = true;
            ++m_Touches;
            t.Touch_Down(p);
        } else if (r < 0.45f) {
            engine::Point p(m_Finger.x + win.width * 0.16f * (unit(rng) - 0.5f),
                            m_Finger.y + win.height * 0.1f * (unit(rng) - 0.5f));
            p.x = p.x < 0.02f * win.width ? 0.02f * win.width : (p.x > 0.98f * win.width ? 0.98f * win.width : p.x);
            p.y = p.y < 0.05f * win.height ? 0.05f * win.height : (p.y > 0.8f * win.height ? 0.8f * win.height : p.y);
            if (Near_Pause(frame, p)) return;
            m_Finger = p;
            t.Touch_Move(p);
        } else if (r < 0.8f) {
            Lift(t);
        }
    }

    static bool Near_Pause(Scene_Game_UI* frame, const engine::Point& p) {
        if (!frame->m_pPause_Menu || frame->m_pPause_Menu->getChildren().empty()) return false;
        const engine::Node* pause = frame->m_pPause_Menu->getChildren().front();
        const engine::Point c = Headless_Tour::Centre(pause);
        const float margin = 60.f;
        return p.x > c.x - margin && p.x < c.x + margin && p.y > c.y - margin && p.y < c.y + margin;
    }

    void Lift(Headless_Tour& t) {
        if (!m_bDown) return;
        m_bDown = false;
        t.Touch_Up(m_Finger);
    }

    int m_Game;
    bool m_bDown = false;
    engine::Point m_Finger;
    int m_Frames = 0;
    int m_Touches = 0;
    bool m_bTutorial_Closed = false;
    const engine::MenuItem* m_pAnswered = nullptr;
    int m_Answered_Frame = 0;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Game(int game) { return std::make_unique<Leg_Game>(game); }
