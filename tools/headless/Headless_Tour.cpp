/*
 * Plays a route of legs against the running game, driven once per frame. Frame checks the Choco
 * clock, lets Start_Next pick a leg, runs it and passes its outcome to Leg_Ended, going on to the
 * next leg within the same frame until one is still running. m_Next, the current round and the
 * astray flag are the shared state that decides where play resumes after a skip or a restart.
 * Begin must come first, and again after Restarted once the lobby is back. Legs act through the
 * helpers at the end, which find and touch items, count packets and report outcomes; the first
 * recorded failure stops the tour.
 */
#include "Headless_Tour.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Headless_Count.h"
#include "Headless_Leg.h"
#include "Scene_Placeholder.h"
#include "engine/Clock.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

// Key code of the renderer's back key.
constexpr int kKeycode_Back = 4;
// The most a tick of the background timer spans: a second of the engine clock
// (on the fake clock up to a frame more), with room for a busy machine on real time.
constexpr double kTimer_Tick_Seconds = 1.5;
// Longest time between the Choco clock falling due and request 29: a tick,
// and room for a busy machine on real time.
constexpr double kChoco_Late_Seconds = 5.0;
// Frames between two presses of menu items.
constexpr int kPress_Gap = 20;

void Print(const std::string& line) {
    // Flushed line by line, so that the output is complete up to the last step if the process
    // dies.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// The seed is read from the member because the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so m_Options has to be declared before
// m_Random.
Headless_Tour::Headless_Tour(Headless_Input input, const Headless_Count& count, Options options)
    : m_Input(std::move(input)), m_Count(count), m_Options(std::move(options)), m_Random(m_Options.seed) {
    m_Route = Headless_Route(m_Options);
}

Headless_Tour::~Headless_Tour() = default;

// ===========================================================================
// The run's side
// ===========================================================================

void Headless_Tour::Begin(int frame) {
    m_Frame = frame;
    if (!m_bBegun) {
        m_bBegun = true;
        // Set once and kept over restarts, so Seconds() measures from the first arrival in the
        // lobby.
        m_Start_Micros = engine::clock().nowMicros();
        char line[128];
        std::snprintf(line, sizeof line, "headless: frame %d tour: %zu legs, games", frame, m_Route.size());
        std::string games;
        for (int g : m_Options.games) games += " " + std::to_string(g);
        Print(line + (games.empty() ? std::string(" none") : games));
        return;
    }
    // Later arrivals in the lobby during normal play change nothing.
    if (!m_bRestarting) return;
    // After a restart: the lobby again, then the interrupted round from its
    // start, the way back leading to where that round starts.
    m_bRestarting = false;
    // The route begins with the lobby's leg: it is the one run here.
    m_Next = m_Round_Start > 0 ? m_Round_Start : 1;
    // If the round began at entry 5 and the game fell back during entry 7, m_Next is 5 again and
    // the whole round is replayed. The lobby's leg is made directly, outside the route, so m_Next
    // does not move for it.
    m_pLeg = Make_Leg_Lobby();
    // The interrupted leg may have been a way back. Left set, the flag would make Leg_Ended take
    // the lobby's leg for one and clear m_bAstray, and the round would start from the wrong place.
    m_bWay_Back = false;
    m_bAstray = true;
    // No round is current any more, so the next entry records its own start again.
    m_Round = -1;
    Print("headless: frame " + std::to_string(frame) + " tour: the lobby is back; the interrupted round starts again");
}

// Has no effect before Begin, after completion or while a restart is already pending, so repeated
// calls count as one restart. It destroys the current leg and therefore must not be called from
// inside that leg's Frame.
void Headless_Tour::Restarted(int frame) {
    m_Frame = frame;
    if (!m_bBegun || Completed() || m_bRestarting) return;
    m_bRestarting = true;
    ++m_Restarts;
    m_pLeg.reset();
    Print("headless: frame " + std::to_string(m_Frame) + " tour: the game went back to the logo; the tour waits for the lobby");
}

const char* Headless_Tour::Place_Name(Place place) {
    switch (place) {
        case LOBBY: return "the lobby";
        case SELECT: return "the game selection";
        case FOLLOWS: break;
    }
    return "where the last leg ended";
}

void Headless_Tour::Start_Next() {
    if (m_pLeg) return;
    // The tour ends in the lobby.
    const Place from = m_Next < m_Route.size() ? m_Route[m_Next].from : LOBBY;
    // An entry that starts where the last leg ended gets no way back, and the flag stays set until
    // an entry names a place. Past the end of the route the place is the lobby, so a skip in the
    // last round still leads back there.
    if (m_bAstray && from != FOLLOWS) {
        m_pLeg = Make_Way_Back(from);
        m_bWay_Back = true;
        return;
    }
    if (m_Next >= m_Route.size()) return;
    const Route_Entry& e = m_Route[m_Next];
    // Entries with a negative round each form their own restart point. With rounds -1, -1, 3, 3, 3
    // at entries 0 to 4, starting entry 4 leaves m_Round_Start at 2.
    if (e.round < 0 || e.round != m_Round) {
        m_Round = e.round;
        m_Round_Start = m_Next;
    }
    m_pLeg = e.make();
    // From here m_Next names the entry after the running leg, which Leg_Ended relies on when it
    // passes over the rest of a round.
    ++m_Next;
}

void Headless_Tour::Leg_Ended(Outcome o) {
    // A way back is no entry of the route, so it is counted neither as done nor as skipped.
    if (m_bWay_Back) {
        m_bWay_Back = false;
        m_bAstray = false;
    } else if (o == SKIPPED) {
        ++m_Legs_Skipped;
        if (m_Skip_Locked.game >= 0) {
            // Taken before the push below, so the index is that of the line about to be added;
            // Skipped() uses it to find the line again.
            m_Skip_Locked.skip = m_Skipped.size();
            m_Skip_Locked.leg = m_pLeg->Name();
            m_Locked.push_back(m_Skip_Locked);
        }
        m_Skipped.push_back(m_pLeg->Name() + ": " + m_Skip_Why);
        // The rest of the round stands on what this leg would have done.
        if (m_Round >= 0)
            while (m_Next < m_Route.size() && m_Route[m_Next].round == m_Round) ++m_Next;
        // A skipped leg may have stopped on any screen, so the next entry that names a place is
        // reached by a way back first.
        m_bAstray = true;
    } else {
        ++m_Legs_Done;
    }
    m_pLeg.reset();
}

void Headless_Tour::Frame(int frame) {
    m_Frame = frame;
    if (!m_bBegun || !m_Failures.empty()) return;
    // Runs before the restart test, so the clock is also watched while the tour waits for the
    // lobby.
    Check_Choco_Clock();
    if (m_bRestarting) return;
    for (;;) {
        Start_Next();
        // The failures are looked at again because the Choco check may have added one in this very
        // frame.
        if (!m_pLeg || !m_Failures.empty()) return;
        const Outcome o = m_pLeg->Frame(*this);
        if (o == RUNNING) return;
        // A leg has to give this outcome through Fail(), which records the failure. Without a
        // record the next frame would carry on with the following entry.
        if (o == FAILED) {
            m_pLeg.reset();
            return;
        }
        Leg_Ended(o);
        if (Completed()) {
            Print("headless: frame " + std::to_string(frame) + " tour: completed");
            return;
        }
    }
}

// Merges skips of locked games that share a leg name and a reason into one line, placed where the
// first of them stood; other skips keep their own text.
std::vector<std::string> Headless_Tour::Skipped() const {
    std::vector<std::string> out;
    std::vector<bool> folded(m_Skipped.size(), false);
    for (size_t i = 0; i < m_Skipped.size(); ++i) {
        if (folded[i]) continue;
        std::vector<const Locked*> group;
        for (const Locked& l : m_Locked) {
            const Locked* first = group.empty() ? nullptr : group.front();
            // The group opens with the locked game behind line i and then takes later matches. An
            // earlier match cannot turn up here, since it would have folded line i already.
            if ((l.skip == i) || (first && l.leg == first->leg && l.because == first->because)) group.push_back(&l);
        }
        // Either no locked game belongs to this line or it is the only one of its kind, so the
        // line stays as it was.
        if (group.size() < 2) {
            out.push_back(m_Skipped[i]);
            continue;
        }
        std::string games, levels;
        for (size_t g = 0; g < group.size(); ++g) {
            folded[group[g]->skip] = true;
            games += (games.empty() ? "" : ", ") + std::to_string(group[g]->game);
            // Games next to each other at the same level share one part: 3 and 5 at level 4, then
            // 7 at level 6, give "3, 5 at level 4; 7 at level 6".
            const bool last_of_level = g + 1 == group.size() || group[g + 1]->level != group[g]->level;
            if (!last_of_level) continue;
            levels += (levels.empty() ? "" : "; ") + games + " at level " + std::to_string(group[g]->level);
            games.clear();
        }
        const bool one_level = group.front()->level == group.back()->level;
        std::string all;
        for (const Locked* l : group) all += (all.empty() ? "" : ", ") + std::to_string(l->game);
        out.push_back(group.front()->leg + ": " +
                      (one_level ? "games " + all + " are locked at the player's level " + std::to_string(group.front()->level) +
                                       " and " + group.front()->because
                                 : std::to_string(group.size()) + " games are locked at the player's level and " +
                                       group.front()->because + ": " + levels));
    }
    return out;
}

std::string Headless_Tour::Summary() const {
    if (!m_bBegun) return "not begun";
    // The failures count as well because the Choco check goes on in frames after the last leg and
    // can still fail a completed tour.
    std::string s = Completed() && m_Failures.empty() ? "completed" : "not completed";
    s += ": " + std::to_string(m_Legs_Done) + " legs done, " + std::to_string(m_Legs_Skipped) + " skipped, " +
         std::to_string(m_Restarts) + (m_Restarts == 1 ? " restart" : " restarts");
    return s;
}

// ===========================================================================
// The Choco clock
// ===========================================================================

// The timer ticks once a second of the engine clock and takes off the Choco
// clock what the engine clock moved since its last tick, so a request 29 goes
// out within one tick of the due moment, either side.
void Headless_Tour::Check_Choco_Clock() {
    const uint64_t now = engine::clock().nowMicros();
    const double tick = kTimer_Tick_Seconds;
    const std::vector<Headless_Count::Choco_Mark> marks = m_Count.Choco_Marks();
    // m_Choco_Seen keeps its place between frames, so a mark is handled once and in the order it
    // was made.
    for (; m_Choco_Seen < marks.size(); ++m_Choco_Seen) {
        const Headless_Count::Choco_Mark& m = marks[m_Choco_Seen];
        if (m.due_seconds >= 0) {
            // A later mark replaces the due moment. One made at 10 s with 30 s to go puts it at
            // 40000000 microseconds; 0 stands for no clock running.
            m_Choco_Due = m.micros + static_cast<uint64_t>(m.due_seconds * 1e6);
        } else if (m.due_seconds == Headless_Count::CHOCO_SENT) {
            if (m_Choco_Due == 0) {
                Fail_Run("Choco clock: request 29 went out while no clock was running");
                return;
            }
            // Both moments become doubles before the subtraction, since the unsigned difference
            // would wrap when the request is early. With the clock due at 40 s, a request at 39.2
            // s is 0.8 s early and passes, while one at 38 s is 2 s early and fails the 1.5 s
            // limit.
            const double late = (static_cast<double>(m.micros) - static_cast<double>(m_Choco_Due)) / 1e6;
            char line[160];
            std::snprintf(line, sizeof line, "Choco clock: request 29 went out %.1f game s %s it fell due (a tick of the timer spans up to %.1f)",
                          late < 0 ? -late : late, late < 0 ? "before" : "after", tick);
            // This judges earliness alone; lateness is judged after the loop, while the request is
            // still awaited.
            if (late < -tick) {
                Fail_Run(line);
                return;
            }
            ++m_Choco_Requests;
            Print("headless: frame " + std::to_string(m_Frame) + " " + line);
            m_Choco_Due = 0;
        } else {
            m_Choco_Due = 0;
        }
    }
    // Also guards the unsigned subtraction below, which needs now at or past the due moment. For a
    // clock due at 40 s the failure comes once the time is past 45 s.
    if (m_Choco_Due == 0 || now < m_Choco_Due) return;
    if (static_cast<double>(now - m_Choco_Due) / 1e6 > kChoco_Late_Seconds) {
        char why[160];
        std::snprintf(why, sizeof why, "Choco clock: it fell due %.1f game s ago and no request 29 went out",
                      static_cast<double>(now - m_Choco_Due) / 1e6);
        Fail_Run(why);
    }
}

// ===========================================================================
// For the legs
// ===========================================================================

double Headless_Tour::Seconds() const {
    return static_cast<double>(engine::clock().nowMicros() - m_Start_Micros) / 1e6;
}

engine::Node* Headless_Tour::Running_Screen() {
    // The screen is the first child of the running scene. During a transition there is none to act
    // on, so callers must be ready for null.
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

std::string Headless_Tour::Screen_Name(const engine::Node* screen) {
    if (!screen) return "(none)";
    // Dereferencing gives the type of the actual object and not of the base pointer. The demangled
    // text comes from malloc, hence std::free as the deleter; if demangling fails the raw name is
    // returned.
    const std::type_info& type = typeid(*screen);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool Headless_Tour::Is_Placeholder(const engine::Node* screen) {
    if (!screen) return false;
    for (const engine::Node* c : screen->getChildren())
        if (c->getTag() == kPlaceholder_Label_Tag) return true;
    return false;
}

// Searches depth first and returns the first match, which still belongs to the tree. Texture name
// and cell must both agree, because items cut from one texture differ by their cell alone. An item
// that does not match has its children searched too.
engine::MenuItem* Headless_Tour::Find_Item(engine::Node* root, const std::string& picture, const engine::Rect& cell) {
    if (!root) return nullptr;
    if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        if (sprite && sprite->getTexture() && sprite->getTexture()->getName() == picture &&
            sprite->getTextureRect().equals(cell))
            return item;
    }
    for (engine::Node* c : root->getChildren())
        if (engine::MenuItem* found = Find_Item(c, picture, cell)) return found;
    return nullptr;
}

bool Headless_Tour::Tappable(const engine::MenuItem* item) {
    if (!item || !item->isEnabled() || !item->isVisibleInTree() || !item->isRunning()) return false;
    // A popup that starts to open from scale 0 has nothing to touch yet.
    for (const engine::Node* n = item; n; n = n->getParent())
        if (n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    // The item must be a direct child of a menu; under any other parent it counts as not tappable.
    const auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    return menu && menu->isEnabled() && menu->isTouchEnabled() && menu->getState() == engine::Menu::State::Waiting;
}

// False means nothing was pressed, and the caller can try again in a later frame. The gap is
// shared by all items: after a press at frame 100 the next is accepted from frame 120. Tap and
// Tap_At go round this gap.
bool Headless_Tour::Tap_Item(engine::MenuItem* item) {
    // A menu item acts once its press animation is over: a second press
    // meanwhile would start it again.
    if (m_Frame - m_Last_Press_Frame < kPress_Gap || !Tappable(item)) return false;
    m_Last_Press_Frame = m_Frame;
    Tap(item);
    return true;
}

engine::Point Headless_Tour::Centre(const engine::Node* node) {
    // Half the content size is the centre in the node's own space; the conversion then brings in
    // the placement of the node and its parents.
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(0.5f * s.width, 0.5f * s.height));
}

void Headless_Tour::Tap(const engine::Node* node) { Tap_At(Centre(node)); }

void Headless_Tour::Tap_At(const engine::Point& gl) {
    Touch_Down(gl);
    Touch_Up(gl);
}

void Headless_Tour::Touch_Down(const engine::Point& gl) {
    // The helpers take positions in GL space, while the input expects view positions, so each
    // touch is converted here and in the two methods below.
    const engine::Point v = engine::Director::instance().convertToUI(gl);
    m_Input.down(v.x, v.y);
}

void Headless_Tour::Touch_Move(const engine::Point& gl) {
    const engine::Point v = engine::Director::instance().convertToUI(gl);
    m_Input.move(v.x, v.y);
}

void Headless_Tour::Touch_Up(const engine::Point& gl) {
    const engine::Point v = engine::Director::instance().convertToUI(gl);
    m_Input.up(v.x, v.y);
}

// The whole drag goes out within one frame. From x 100 to 200 in 4 steps the moves are at 125,
// 150, 175 and 200, so the last one already lies on the end point; with 0 steps there is just a
// press and a release.
void Headless_Tour::Drag(const engine::Point& from, const engine::Point& to, int steps) {
    Touch_Down(from);
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        Touch_Move(engine::Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
    }
    Touch_Up(to);
}

void Headless_Tour::Back_Key() { m_Input.key(kKeycode_Back); }
void Headless_Tour::Tilt(double x, double y) { m_Input.tilt(x, y); }

int Headless_Tour::Answered(unsigned short type) const { return m_Count.Of(type).answered; }
int Headless_Tour::Sent(unsigned short type) const { return m_Count.Of(type).sent; }

// Packet counts run over the whole session, so a leg takes a mark before it acts and later asks
// for the difference.
Headless_Tour::Mark Headless_Tour::Take_Mark() const {
    Mark m;
    for (const auto& p : m_Count.Packets()) {
        m.sent[p.first] = p.second.sent;
        m.answered[p.first] = p.second.answered;
    }
    return m;
}

int Headless_Tour::Answered_Since(const Mark& mark, unsigned short type) const {
    auto it = mark.answered.find(type);
    // A type absent from the mark had not been seen then and counts from 0. With 3 answers at the
    // mark and 5 now the result is 2.
    return Answered(type) - (it == mark.answered.end() ? 0 : it->second);
}

int Headless_Tour::Sent_Since(const Mark& mark, unsigned short type) const {
    auto it = mark.sent.find(type);
    return Sent(type) - (it == mark.sent.end() ? 0 : it->second);
}

void Headless_Tour::Line(const std::string& what) {
    Print("headless: frame " + std::to_string(m_Frame) + " step: " + (m_pLeg ? m_pLeg->Name() + ": " : "") + what);
}

void Headless_Tour::Fail_Run(const std::string& why) {
    // A single entry here is enough to make Frame return early from the next frame on.
    m_Failures.push_back(why);
    Print("headless: FAILED: " + why);
}

// Returns the outcome, so that a leg can record the failure and end itself in one return
// statement.
Headless_Tour::Outcome Headless_Tour::Fail(const std::string& why) {
    Fail_Run((m_pLeg ? m_pLeg->Name() + ": " : "") + why);
    return FAILED;
}

Headless_Tour::Outcome Headless_Tour::Skip(const std::string& why) {
    m_Skip_Why = why;
    // Clears what an earlier locked game left behind, so that this skip is not filed under that
    // game.
    m_Skip_Locked.game = -1;
    Line("skipped: " + why);
    return SKIPPED;
}

Headless_Tour::Outcome Headless_Tour::Unplayable(const std::string& why) {
    // A game the run was told to play turns the skip into a failure.
    return m_Options.asked ? Fail(why + ", and the run was asked to play it") : Skip(why);
}

Headless_Tour::Outcome Headless_Tour::Locked_Game(int game, int level, const std::string& because) {
    const Outcome o = Unplayable("game " + std::to_string(game) + " is locked at the player's level " + std::to_string(level) +
                                 " and " + because);
    // Must follow Unplayable, whose Skip resets this record. The index and the leg name are blank
    // for now and are filled in by Leg_Ended.
    if (o == SKIPPED) m_Skip_Locked = Locked{0, std::string(), game, level, because};
    return o;
}

Headless_Tour::Outcome Headless_Tour::Placeholder(const std::string& screen) {
    return Skip(screen + " is still a placeholder");
}
