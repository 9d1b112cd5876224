#pragma once
// One leg of the headless tour: a screen (or a short walk across screens)
// played as a player would, written as a list of steps. After the start-up
// has reached the lobby, the tour (Headless_Tour.h) runs the legs of the route
// (Headless_Route.cpp) in order. After every frame it runs the current step of
// the current leg once; a step returns RUNNING until what it waits for has
// happened, then DONE, and the tour logs the step's line
// ("headless: frame 812 step: pre-game: player: Start") and goes on with the
// next step in the same frame. The answering player (alarm box, network-delay
// popup) acts before the legs every frame; a leg simply waits meanwhile.
// README.md says how to add a screen.
//
// How to add a leg, for example for a screen the tour does not visit yet, a
// gallery reached from the game selection:
//  1. Write tools/headless/Leg_Gallery.cpp (the CMake glob picks it up): a
//     class derived from Headless_Leg whose constructor gives the leg's name
//     and adds its steps, and its factory:
//
//       class Leg_Gallery : public Headless_Leg {
//       public:
//           Leg_Gallery() : Headless_Leg("gallery") {
//               Step("player: Gallery", Tap_When_Tappable([](Headless_Tour& t) {
//                   auto* s = t.Screen<Scene_Select>();
//                   return s ? s->Button_Item(Scene_Select::BTN_GALLERY) : nullptr;
//               }));
//               Step("the gallery is open", [](Headless_Tour& t) {
//                   engine::Node* s = t.Screen<Scene_Gallery>();
//                   if (s && Headless_Tour::Is_Placeholder(s)) return t.Placeholder("the gallery");
//                   return s ? DONE : RUNNING;
//               });
//               ...    // its request: tap, Wait_Reply(type), then what the screen shows of it
//               Step("back on the game selection", Wait_Screen<Scene_Select>());
//           }
//       };
//       std::unique_ptr<Headless_Leg> Make_Leg_Gallery() { return std::make_unique<Leg_Gallery>(); }
//
//  2. In Headless_Route.cpp declare the factory beside the others and add it
//     to the route, with the place it starts from (Headless_Tour::SELECT
//     here), where the leg before it ends there. Legs after the lobby start
//     and end on the game selection screen unless their route line says
//     otherwise.
//  3. Steps end the leg early with FINISHED (the rest is not needed), with
//     SKIPPED through tour.Skip(why) (the servers' data do not allow it: a
//     switch off, nothing to use; tour.Placeholder(screen) for a screen that
//     is still a placeholder; tour.Unplayable(why) for a game that cannot be
//     played), or with FAILED through tour.Fail(why) (only what is the
//     client's fault). A skip says why, skips the rest of the leg's round, and
//     the tour's way back takes the player from wherever the leg left them to
//     where the next leg starts: a leg needs no way back of its own. A step
//     still RUNNING after its budget of game seconds fails the run.
//  4. Drive the game only through the tour's helpers: they touch through the
//     renderer's real touch path and wait for what the client itself saw. A
//     reply is applied on its request thread and shown by the GL thread a
//     frame or more later: a step that judges a reply waits for what its
//     screen shows (a popup up, the screen's request no longer running), never
//     for the answer count alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Headless_Tour.h"

class Headless_Leg {
public:
    using Outcome = Headless_Tour::Outcome;
    static constexpr Outcome RUNNING = Headless_Tour::RUNNING;
    static constexpr Outcome DONE = Headless_Tour::DONE;
    static constexpr Outcome FINISHED = Headless_Tour::FINISHED;
    static constexpr Outcome SKIPPED = Headless_Tour::SKIPPED;
    static constexpr Outcome FAILED = Headless_Tour::FAILED;
    using Step_Fn = std::function<Outcome(Headless_Tour&)>;
    // Default most game seconds one step may wait.
    static constexpr double STEP_BUDGET = 60.0;

    explicit Headless_Leg(std::string name);
    virtual ~Headless_Leg();
    Headless_Leg(const Headless_Leg&) = delete;
    Headless_Leg& operator=(const Headless_Leg&) = delete;

    const std::string& Name() const { return m_Name; }
    // The tour, after every frame: runs steps until one is RUNNING or the leg
    // ends. DONE means the leg finished (every step, or FINISHED).
    Outcome Frame(Headless_Tour& tour);

protected:
    // line: logged when the step is done (empty: nothing is logged).
    void Step(std::string line, Step_Fn fn, double budgetSeconds = STEP_BUDGET);

    // What the tour's counters held when the leg began (for Wait_Reply).
    const Headless_Tour::Mark& Leg_Mark() const { return m_Mark; }

    // ---- steps most legs need
    // DONE once the running screen is a T (no transition running).
    template <class T>
    static Step_Fn Wait_Screen() {
        return [](Headless_Tour& t) { return t.Screen<T>() ? DONE : RUNNING; };
    }
    // DONE once a request of this packet type was answered after the leg
    // began (its reply read and applied); what its screen makes of it comes
    // in a later frame: a step that judges the reply waits for that.
    Step_Fn Wait_Reply(unsigned short type) const;
    // Taps the item once a touch would reach it (item may be null meanwhile).
    static Step_Fn Tap_When_Tappable(std::function<engine::MenuItem*(Headless_Tour&)> item);

private:
    struct Leg_Step {
        std::string line;
        Step_Fn fn;
        double budget;
    };
    std::string m_Name;
    std::vector<Leg_Step> m_Steps;
    size_t m_Current = 0;
    double m_Step_Start = -1.0;
    bool m_bBegun = false;
    Headless_Tour::Mark m_Mark;
};
