#pragma once
// The tour of the game after the start-up: runs the legs of the route
// (Headless_Route.cpp) one after the other, each after every frame, and offers
// the legs what a player has: eyes on the running screen, a finger on the
// renderer's real touch path, the back key, the tilt sensor, and a count of
// what the client sent and received. It also watches the background timer's
// Choco clock: every request 29 must go out when the clock says, not before
// and not more than a tick late. Everything runs on the GL thread between
// frames. Headless_Leg.h says how to write a leg.
//
// The tour adapts to the servers it meets: a leg that finds their data
// missing or different (a switch off, an empty mailbox, a game that cannot be
// opened) skips the rest of its round with a line saying why, and the one way
// back (Headless_Way_Back.cpp) takes the player from wherever the leg left
// them to the screen the next leg starts from. Only what is the client's fault
// fails the run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Rect.h"
#include "engine/Scene.h"

class Headless_Count;
class Headless_Leg;

// The player's hand: the renderer's touch calls at view coordinates (y down),
// its key call, the tilt sensor and the on-screen keyboard.
struct Headless_Input {
    std::function<void(float x, float y)> down;
    std::function<void(float x, float y)> move;
    std::function<void(float x, float y)> up;
    std::function<void(int keyCode)> key;
    std::function<void(double x, double y)> tilt;
    std::function<void(const std::string& text)> type;
};

class Headless_Tour {
public:
    enum Outcome { RUNNING, DONE, FINISHED, SKIPPED, FAILED };
    // The screen a leg starts from: the one the leg before it ends on
    // (FOLLOWS), or one the way back can lead to after a skip or a restart.
    enum Place { FOLLOWS, LOBBY, SELECT };

    // One entry of the route: how to make the leg, the round it belongs to
    // (a skipped leg skips the rest of its round; -1: a round of its own) and
    // where it starts.
    struct Route_Entry {
        std::function<std::unique_ptr<Headless_Leg>()> make;
        int round;
        Place from;
    };
    struct Options {
        std::vector<int> games;    // the games to play, in order
        bool asked = false;        // the games were asked for: one that cannot be played fails the run
        uint32_t seed = 1;         // the player's input
        bool logout = false;       // only a logout from the settings after the lobby
        std::string java_friends;  // the Java stand-in's friends ("utype,id,name,picture;...")
    };
    struct Played_Game {
        int game;
        int score;
    };
    // A snapshot of the client's requests and answers per packet type.
    struct Mark {
        std::map<unsigned short, int> sent;
        std::map<unsigned short, int> answered;
    };

    Headless_Tour(Headless_Input input, const Headless_Count& count, Options options);
    ~Headless_Tour();
    Headless_Tour(const Headless_Tour&) = delete;
    Headless_Tour& operator=(const Headless_Tour&) = delete;

    // ---- the run's side
    // The lobby was reached: the route begins (again, after a restart).
    void Begin(int frame);
    // After every frame while the tour runs.
    void Frame(int frame);
    // The game went back to the logo (a give-up in an alarm box): the
    // interrupted round starts again once the lobby is reached again.
    void Restarted(int frame);
    bool Running() const { return m_bBegun && !Completed() && m_Failures.empty(); }
    bool Completed() const { return m_bBegun && m_Next >= m_Route.size() && !m_pLeg && !m_bAstray; }
    const std::vector<std::string>& Failures() const { return m_Failures; }
    // "completed: 98 legs done, 2 skipped, 0 restarts".
    std::string Summary() const;
    const std::vector<Played_Game>& Played() const { return m_Played; }
    // "leg: why", one per skipped leg, in order; the games the player's level
    // locked for one reason folded into one line where the first was skipped.
    std::vector<std::string> Skipped() const;
    int Choco_Requests() const { return m_Choco_Requests; }

    // ---- for the legs
    const Options& Get_Options() const { return m_Options; }
    int Frame_Number() const { return m_Frame; }
    // Game seconds since the tour began (engine clock).
    double Seconds() const;
    std::mt19937& Random() { return m_Random; }

    // The running screen (the first child of the running scene), or null
    // while a transition runs or no scene is up.
    static engine::Node* Running_Screen();
    template <class T>
    T* Screen() const {
        return dynamic_cast<T*>(Running_Screen());
    }
    // A stand-in screen of a subsystem not built yet.
    static bool Is_Placeholder(const engine::Node* screen);
    // The class name of a screen ("Scene_Select"), "(none)" for null.
    static std::string Screen_Name(const engine::Node* screen);

    // The first menu item under root whose normal image is a sprite of this
    // picture and cell (any state; check Tappable before tapping).
    static engine::MenuItem* Find_Item(engine::Node* root, const std::string& picture, const engine::Rect& cell);
    // A touch at the item's centre would reach it: it, its menu and every
    // ancestor visible and not scaled to nothing, item enabled, menu taking
    // touches.
    static bool Tappable(const engine::MenuItem* item);
    // Taps the item when Tappable and no other item was pressed in the last
    // third of a second (its action waits for the press animation); false
    // (nothing sent) otherwise.
    bool Tap_Item(engine::MenuItem* item);
    // Taps the centre of any node (a sprite of a list, a screen's button picture).
    void Tap(const engine::Node* node);
    // Finger down, moves and up at GL coordinates (y up), through the renderer.
    void Tap_At(const engine::Point& gl);
    void Touch_Down(const engine::Point& gl);
    void Touch_Move(const engine::Point& gl);
    void Touch_Up(const engine::Point& gl);
    // Down at from, `steps` moves to to, up at to, within this frame.
    void Drag(const engine::Point& from, const engine::Point& to, int steps = 6);
    void Back_Key();
    void Tilt(double x, double y);
    // The world-space centre of a node.
    static engine::Point Centre(const engine::Node* node);

    // Requests as the client counted them: frames sent, and requests
    // answered (the reply read and applied on the request thread; what the
    // GL thread does with it after, its screen shows a frame or more later:
    // a step that judges a reply waits for that state).
    int Answered(unsigned short type) const;
    int Sent(unsigned short type) const;
    Mark Take_Mark() const;
    int Answered_Since(const Mark& mark, unsigned short type) const;
    int Sent_Since(const Mark& mark, unsigned short type) const;

    // A step line of the current leg ("headless: frame N step: <leg>: what").
    void Line(const std::string& what);
    // End the current step: FAILED (the run fails), SKIPPED (the rest of the round).
    Outcome Fail(const std::string& why);
    Outcome Skip(const std::string& why);
    // A game that cannot be played here: skipped, or, when the games were
    // asked for, a failure.
    Outcome Unplayable(const std::string& why);
    // A game the player's level locks, with why the player cannot reach it all
    // the same ("the record switches the mission board off"): Unplayable.
    Outcome Locked_Game(int game, int level, const std::string& because);
    // A screen still a placeholder: its leg (and round) is skipped with a line.
    Outcome Placeholder(const std::string& screen);
    // A game played to its end, with the score the client computed.
    void Game_Played(int game, int score) { m_Played.push_back({game, score}); }
    static const char* Place_Name(Place place);

private:
    void Start_Next();
    void Leg_Ended(Outcome o);
    void Check_Choco_Clock();
    void Fail_Run(const std::string& why);

    Headless_Input m_Input;
    const Headless_Count& m_Count;
    Options m_Options;
    std::mt19937 m_Random;
    std::vector<Route_Entry> m_Route;
    size_t m_Next = 0;
    std::unique_ptr<Headless_Leg> m_pLeg;
    int m_Round = -1;
    size_t m_Round_Start = 0;
    bool m_bBegun = false;
    bool m_bRestarting = false;
    int m_Frame = 0;
    int m_Last_Press_Frame = -1000;
    uint64_t m_Start_Micros = 0;
    std::vector<std::string> m_Failures;
    int m_Legs_Done = 0, m_Legs_Skipped = 0, m_Restarts = 0;
    std::vector<std::string> m_Skipped;
    std::string m_Skip_Why;
    // The skips that were locked games (skip: the index in m_Skipped), and the
    // one the current leg skips with, if any (game -1: none).
    struct Locked {
        size_t skip;
        std::string leg;
        int game;
        int level;
        std::string because;
    };
    std::vector<Locked> m_Locked;
    Locked m_Skip_Locked{0, std::string(), -1, 0, std::string()};
    std::vector<Played_Game> m_Played;
    // A skip or a restart left the player off the route: the way back runs
    // before the next leg that starts from a place of its own.
    bool m_bAstray = false;
    bool m_bWay_Back = false;  // m_pLeg is the way back

    // The Choco clock: marks already checked, the clock's due moment (engine
    // micros; 0 none).
    size_t m_Choco_Seen = 0;
    uint64_t m_Choco_Due = 0;
    int m_Choco_Requests = 0;
};

// The route of the tour, in order (Headless_Route.cpp).
std::vector<Headless_Tour::Route_Entry> Headless_Route(const Headless_Tour::Options& options);
// The lobby's leg, which the tour runs again after a restart.
std::unique_ptr<Headless_Leg> Make_Leg_Lobby();
// The way back to a place (Headless_Way_Back.cpp).
std::unique_ptr<Headless_Leg> Make_Way_Back(Headless_Tour::Place to);
// The lobby once its load chain is over (rows built, no request running), or
// null; and the boxes it opens by itself closed, topmost first: DONE once its
// input is back (Leg_Lobby.cpp). lastTap: the frame of the last tap on a box.
class Scene_Rank;
Scene_Rank* Ready_Lobby(Headless_Tour& t);
Headless_Tour::Outcome Close_Lobby_Boxes(Headless_Tour& t, int& lastTap);
