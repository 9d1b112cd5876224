// The list screens at their caps against loopback servers: the lobby with
// 1,020 friends, the school ranking with 2,081 students, the mailbox with 430
// posts and the card bag with 1,000 cards. Per screen: the slowest frame from
// its creation until its rows stand (build), a frame without input (idle), a
// drag step and its frame (scroll), the lobby and the school list also with a
// full gift cool-down table that names every row, one switch of the screen's
// input, and leaving it; with the nodes of the screen and the heap it holds.
// Debug lines are off (warnings and errors only), as on a release device.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Choco_Present.h"
#include "GL_Handover.h"
#include "Info.h"
#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Post.h"
#include "Scene_Rank.h"
#include "Scene_Student_Rank.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Work_Threads.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Lobby.h"
#include "peers/Sample_School.h"
#include "peers/Sample_Social.h"

namespace {

// The lobby record loops from 0 to kFriends inclusive: 1,021 entries, of which the one in the
// middle is the player and 1,020 are friends.
constexpr int kFriends = 1020;   // the player's own entry comes on top
constexpr int kStudents = 2081;
constexpr int kPosts = 430;
constexpr int kCards = 1000;
// Must stay apart from the generated play indexes: friends use 3000 to 4020, students 20000 to
// 22080, and the cool-down filler starts from 900000.
constexpr int kMe = 1207;
constexpr int kGroup = 4;
// Equals 10000 + 1, so it picks the second of the three schools that School_Screen::Record builds.
constexpr unsigned short kOwn_School = 10001;
constexpr int kDefinitions = 20;

using Clock = std::chrono::steady_clock;

// Elapsed time on the monotonic clock, independent of the fake clock the screens run on. It
// includes time in which the thread was off the processor, so a loaded machine inflates it.
double Since_Us(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Bytes in allocated malloc blocks. Memory that was freed but is still kept by the allocator does
// not count, nor do large blocks that glibc maps separately.
double Heap_MiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The node itself counts, so a leaf gives 1 and a parent with two leaves gives 3. The pointer must
// not be null.
int Nodes(const engine::Node* n) {
    int count = 1;
    for (const engine::Node* c : n->getChildren()) count += Nodes(c);
    return count;
}

// True while a worker thread runs or an HTTP request is pending. Open uses it to decide whether to
// sleep between frames, Settle to decide whether to go on waiting.
bool Threads_Busy() { return Work_Threads_Running() > 0 || engine::HttpClient::instance().pendingCount() > 0; }

// Call once per fresh record: the pointer is overwritten without freeing an earlier table.
// Everything that refers to a definition uses i % kDefinitions, so the indexes stay within 0 to
// 19.
void Card_Table() {
    auto* table = new CHAR_INFO[kDefinitions]();
    for (int i = 0; i < kDefinitions; ++i) {
        table[i].m_Index = i;
        std::snprintf(table[i].m_Pic, sizeof table[i].m_Pic, "Card_%02d(168x236).png", i);
        table[i].m_Rect_W = 168;
        table[i].m_Rect_H = 236;
    }
    g_Info.m_pCHAR_INFO = table;  // freed by the record's reset
    g_Info.m_CHAR_INFO_Count = kDefinitions;
}

// A full cool-down table: one running cool-down for each of the rows first, then others.
void Cool_Downs(const std::vector<int>& rows) {
    // Filled before the lock is taken, so the mutex is held only for the exchange.
    auto* table = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
    for (int i = 0; i < Info::CHOCO_PRESENT_MAX; ++i) {
        // Rows beyond the table's size get no entry. When there are fewer rows, the rest is filled
        // with indexes from 900000 up, which match no row, so the table is full either way.
        const int play = i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : 900000 + i;
        // The second value runs from 3600 to 4199 and repeats every 600 entries: entry 605 gets
        // 3605.
        table[i] = Choco_Present_Info{play, 3600.f + static_cast<float>(i % 600)};
    }
    // Freeing the old table and setting the new pointer and count happen under one lock, so a
    // reader that holds the same mutex sees neither a freed table nor a count that belongs to
    // another one.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    delete[] g_Info.m_pChoco_Present;
    g_Info.m_pChoco_Present = table;
    g_Info.m_Choco_Present_Count = Info::CHOCO_PRESENT_MAX;
}

// Scores with ties, in no order: what a sort has to work at.
int Score_Of(int i) { return ((i * 7919) % 997) * 100 + (i % 3 == 0 ? 50 : 0); }

// One list screen at its cap: how its record and server are set up, what
// shows that its rows stand, where a finger drags it, and its input switch.
struct List_Screen {
    // Bench_World deletes the screen through a pointer to this base, and School_Screen has
    // clean-up of its own to run then.
    virtual ~List_Screen() = default;
    // Called by Open on a record that was just reset and before Create, so that the screen finds
    // its data and its server in place from its first frame.
    virtual void Record(peers::Game_Server_Peer& peer, bool coolDowns) = 0;
    virtual engine::Node* Create() = 0;
    // Valid only after Create, since the implementations ask the screen they have created.
    virtual bool Ready() const = 0;
    virtual void Input(bool on) = 0;
    // GL height of a row a drag starts on; the number of rows, and the
    // background of one (to see the drag move them).
    virtual float Drag_Y() const = 0;
    virtual int Rows() const = 0;
    virtual const engine::Sprite* Row_Bg(int i) const = 0;
    // The height of the row under the point, as it stands.
    float Row_Y_At(const engine::Point& p) const {
        // The first row whose background holds the point wins. Rows without a background are
        // skipped.
        for (int i = 0; i < Rows(); ++i) {
            const engine::Sprite* bg = Row_Bg(i);
            if (bg && bg->boundingBox().containsPoint(p)) return bg->getPositionY();
        }
        // No row under the point. Grab takes any negative height as this answer.
        return -1.f;
    }
};

// The record and the server are filled with the same play indexes and open ids, so the friends the
// server reports are the ones the client already keeps.
struct Lobby_Screen : List_Screen {
    Scene_Rank* m_pScreen = nullptr;
    void Record(peers::Game_Server_Peer& peer, bool coolDowns) override {
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Group_Index = kGroup;
        std::snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "dockHive_10000001");
        std::snprintf(g_Info.m_Nickname, sizeof g_Info.m_Nickname, "Tori");
        std::snprintf(g_Info.m_Head_Pic, sizeof g_Info.m_Head_Pic, "7");
        g_Info.m_payMent = 3300;
        g_Info.Set_Money(23800);
        g_Info.Set_Star(45);
        g_Info.Set_Choco(3);
        g_Info.m_Choco_Max = 5;
        g_Info.m_Present_Point = 7;
        g_Info.m_Present_Point_Max = 10;
        g_Info.m_Action_Point = 250;
        g_Info.m_Action_Point_Max = 100;
        g_Info.m_Option_Choco = 1;
        g_Info.m_Grade_Type = 2;
        g_Info.m_Grade_Index = 3;
        Card_Table();
        g_Info.m_pRank_Banner = new Rank_Banner_Info[1]{};
        g_Info.m_pRank_Banner[0] = Rank_Banner_Info{1, "banner_event_01.png", Scene_Rank::BANNER_NONE};
        g_Info.m_wRank_Banner_Count = 1;
        // An empty table to start from. With cool-downs asked for, Cool_Downs deletes it and puts
        // the full one in its place.
        g_Info.m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
        // The second entry after a login: the kept friends go with request 19 at once.
        g_Info.m_Request_RankFriends = 2;
        peers::Sample_Lobby sample;
        // The sample's own friends and world entries go, so that the number of rows is decided
        // here alone.
        sample.m_Friends.clear();
        sample.m_World.clear();
        std::vector<int> rows;
        {
            // One lock for both lists. The block must close before Cool_Downs is called, which
            // takes the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            for (int i = 0; i <= kFriends; ++i) {
                // The player is entry 510, in the middle of the lists, so the screen does not
                // receive that entry already in its first place.
                const bool me = i == kFriends / 2;
                const int play = me ? kMe : 3000 + i;
                const std::string nick = me ? "Tori" : "F" + std::to_string(i);
                if (!me) {
                    // Only friends go to the server's list; the player's score is set through m_Me
                    // below. Odd friends carry -1 instead of a definition index: friend 37 has the
                    // values 12 and -1, friend 38 has 13 and 18.
                    sample.m_Friends.push_back(peers::Sample_Lobby::Friend{play, "o" + std::to_string(i), nick, "", 1,
                                                                           5 + i % 30, Score_Of(i), i % 2 ? -1 : i % kDefinitions, 1, 0});
                    rows.push_back(play);
                }
                // A new object for each list, so that no entry is shared between the two.
                for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List}) {
                    auto* e = new Net_Info_Rank();
                    e->m_Play_Index = play;
                    e->m_Group_Index = kGroup;
                    std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "%s", nick.c_str());
                    std::snprintf(e->m_Open_ID, sizeof e->m_Open_ID, "o%d", i);
                    list->Add(e);
                }
            }
        }
        // The same formula with the player's place in the loop: Score_Of(510) is 840 * 100 + 50 =
        // 84050.
        sample.m_Me.m_Score = Score_Of(kFriends / 2);
        sample.Install(peer);
        if (coolDowns) Cool_Downs(rows);
    }
    // The pointer is kept only to query the screen; nothing in this struct deletes it. It must not
    // be used once the screen has been taken off.
    engine::Node* Create() override { return m_pScreen = Scene_Rank::create(); }
    // Built rows are not enough: a request still running could change them during the measurement.
    bool Ready() const override { return m_pScreen->m_Friend_Rows.Built() && !m_pScreen->Request_Running(); }
    void Input(bool on) override { m_pScreen->Self_Run(on); }
    // In GL coordinates, counted from the bottom edge; a window 800 high gives 360.
    float Drag_Y() const override { return 0.45f * engine::Director::instance().getWinSize().height; }
    int Rows() const override { return m_pScreen->m_Friend_Rows.Count(); }
    const engine::Sprite* Row_Bg(int i) const override { return m_pScreen->m_Friend_Rows.Row(i).m_pBG; }
};

// Unlike the other tables, the school list is an array inside this object and is only lent to the
// record, so the object must outlive the record's use of it.
struct School_Screen : List_Screen {
    Scene_Student_Rank* m_pScreen = nullptr;
    School_Info m_Schools[3];
    void Record(peers::Game_Server_Peer& peer, bool coolDowns) override {
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Group_Index = kGroup;
        Card_Table();
        const char* names[3] = {"Alpha", "Bravo", "Charlie"};
        for (int i = 0; i < 3; ++i) {
            // Record runs again at each Open, so every entry is cleared before it is filled.
            m_Schools[i] = School_Info{};
            m_Schools[i].m_ID = static_cast<unsigned short>(10000 + i);
            std::snprintf(m_Schools[i].m_City, sizeof m_Schools[i].m_City, "Seoul");
            std::snprintf(m_Schools[i].m_District, sizeof m_Schools[i].m_District, "Mapo");
            std::snprintf(m_Schools[i].m_Name, sizeof m_Schools[i].m_Name, "%s", names[i]);
        }
        g_Info.m_pSchool_A = m_Schools;  // given back before the record's reset
        g_Info.m_wSchool_A_Count = 3;
        g_Info.m_wSchool = kOwn_School;
        g_Info.m_Option_Choco = 1;
        g_Info.m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
        {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            auto* me = new Net_Info_Rank();
            me->m_Play_Index = kMe;
            me->m_Group_Index = kGroup;
            std::snprintf(me->m_Nickname, sizeof me->m_Nickname, "Tori");
            g_Info.m_Friend_List.Add(me);
        }
        peers::Sample_School sample;
        sample.m_Students.clear();
        std::vector<int> rows;
        // The player is one of the 2,081 students, number 1040, and is sent by the server like the
        // others. That leaves 2,080 rows that can have a cool-down.
        for (int i = 0; i < kStudents; ++i) {
            const bool me = i == kStudents / 2;
            const int play = me ? kMe : 20000 + i;
            sample.m_Students.push_back(peers::Sample_School::Student{play, "o" + std::to_string(i), me ? "Tori" : "S" + std::to_string(i),
                                                                      std::to_string(1 + i % 12), 1 + i % 40, Score_Of(i),
                                                                      i % 2 ? -1 : i % kDefinitions, 0});
            if (!me) rows.push_back(play);
        }
        sample.Install(peer);
        // Create takes no argument, so the school is set in this global beforehand.
        g_wScene_Student_Rank_School_ID = kOwn_School;
        if (coolDowns) Cool_Downs(rows);
    }
    engine::Node* Create() override { return m_pScreen = Scene_Student_Rank::create(); }
    // Waits for the full number of rows, so a list that is still partly filled does not count as
    // standing.
    bool Ready() const override { return m_pScreen->Row_Count() >= kStudents && !m_pScreen->Request_Running(); }
    void Input(bool on) override { m_pScreen->Self_Run(on); }
    float Drag_Y() const override { return 0.45f * engine::Director::instance().getWinSize().height; }
    int Rows() const override { return m_pScreen->Row_Count(); }
    const engine::Sprite* Row_Bg(int i) const override { return m_pScreen->Row(i).m_pBG; }
    // The array dies with this object, so the record must not go on pointing to it. The comparison
    // leaves a table alone that someone else has set since.
    ~School_Screen() override {
        if (g_Info.m_pSchool_A == m_Schools) g_Info.m_pSchool_A = nullptr, g_Info.m_wSchool_A_Count = 0;
    }
};

struct Post_Screen : List_Screen {
    Scene_Post* m_pScreen = nullptr;
    void Record(peers::Game_Server_Peer& peer, bool) override {
        g_Info.m_Echo_Byte = 0x5A;
        Card_Table();
        peers::Sample_Social sample;
        sample.m_Posts.clear();
        // Without names: the most posts one list frame carries.
        const int types[] = {0, 2, 6, 10, 15, 7};
        // Every fifth post has 0 as its second value, and the types repeat every six: post 1 is
        // {1001, 2001, 0, 2, "", 2}, post 5 is {1005, 0, 0, 7, "", 2}. The divisor 6 must match
        // the length of types.
        for (int i = 0; i < kPosts; ++i) sample.m_Posts.push_back({1000 + i, i % 5 ? 0 : 2000 + i, 0, types[i % 6], "", 1 + i % 4});
        sample.Install(peer);
    }
    engine::Node* Create() override { return m_pScreen = Scene_Post::create(); }
    bool Ready() const override { return m_pScreen->Row_Count() >= kPosts && !m_pScreen->Request_Running(); }
    void Input(bool on) override { m_pScreen->Self_Run(on); }
    float Drag_Y() const override { return 0.45f * engine::Director::instance().getWinSize().height; }
    int Rows() const override { return m_pScreen->Row_Count(); }
    const engine::Sprite* Row_Bg(int i) const override { return m_pScreen->Row(i).s_pBg; }
};

// Needs nothing from the server: the cards go straight into Own_Cards, so the peer and the
// cool-down flag are ignored.
struct Bag_Screen : List_Screen {
    Scene_CHAR_Buy* m_pScreen = nullptr;
    void Record(peers::Game_Server_Peer&, bool) override {
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.Set_Money(10000);
        g_Info.Set_Star(40);
        Card_Table();
        std::fill(g_Info.m_Tutorial, g_Info.m_Tutorial + Info::TUTORIAL_COUNT, 1);
        for (int& e : g_Info.m_Equip_CHAR) e = -1;
        // The slot limit and the capacity of Own_Cards are both raised to the number of cards
        // before the cards are put in.
        g_Info.m_CHAR_Slot_Max = kCards;
        Own_Cards::Set_Capacity(kCards);
        Own_Cards::Block block;
        // Card numbers run from 100 to 1099, each unique, while the definitions repeat: card 125
        // has definition 5.
        for (int i = 0; i < kCards; ++i) block.m_Cards.push_back({100 + i, static_cast<unsigned short>(i % kDefinitions), 0});
        Own_Cards::Replace(block);
    }
    engine::Node* Create() override { return m_pScreen = Scene_CHAR_Buy::create(); }
    bool Ready() const override { return m_pScreen->m_nSlot_Count > 0; }
    void Input(bool on) override { m_pScreen->Self_Run(on); }
    float Drag_Y() const override { return 0.3f * engine::Director::instance().getWinSize().height; }
    int Rows() const override { return m_pScreen->m_nSlot_Count; }
    const engine::Sprite* Row_Bg(int i) const override { return m_pScreen->m_pSlot_List[i].m_pSlot_Bg; }
};

// The values are the benchmarks' first argument, cast back in Screen_Arg, so reordering them
// changes what a given argument measures.
enum Which { LOBBY, SCHOOL, POST, BAG };

std::unique_ptr<List_Screen> Make(Which w) {
    switch (w) {
        case LOBBY: return std::make_unique<Lobby_Screen>();
        case SCHOOL: return std::make_unique<School_Screen>();
        case POST: return std::make_unique<Post_Screen>();
        // Falls out to the return below, which gives the function a result on every path; a value
        // outside the enum ends there too.
        case BAG: break;
    }
    return std::make_unique<Bag_Screen>();
}

// The shared layers, the fake clock, the kit and a loopback game server; a
// screen opened on a fresh record.
class Bench_World {
public:
    explicit Bench_World(Which which) : m_pScreen(Make(which)) {
        // Run once per process, by the first world. The loading and alarm layers are shared by all
        // later worlds and are not deleted here.
        static const bool once = [] {
            engine::setLogLevel(engine::LogLevel::Warn);
            GL_Thread_Here();
            gp_Util_Alarm_Loading = new Util_Alarm_Loading();
            gp_Util_Alarm_Loading->init();
            gp_Util_Alarm_Box = new Util_Alarm_Box();
            gp_Util_Alarm_Box->init();
            return true;
        }();
        (void)once;
        // The peer reports the port it listens on, which then becomes the only entry in the server
        // table.
        const int port = m_Peer.Listen();
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = port;
        Set_GAME_SERVER_INFO(&s, 1);
    }
    ~Bench_World() {
        // The order matters: the screen goes first, then the server address, then the server
        // itself. Settle then gives threads time to finish before the record they may still use is
        // reset.
        Leave();
        Set_GAME_SERVER_INFO(nullptr, 0);
        m_Peer.Stop();
        Settle();
        m_pScreen.reset();
        g_Info.Reset();
    }

    // Opens the screen; the slowest frame (its creation counted as one) until its rows stand, in µs.
    double Open(bool coolDowns) {
        Leave();
        g_Info.Reset();
        g_Info.m_Play_Index = kMe;
        m_pScreen->Record(m_Peer, coolDowns);
        // Taken after Record, so the tables and the server's sample data are not charged to the
        // screen.
        m_fHeap_Before = Heap_MiB();
        auto t0 = Clock::now();
        m_Kit.runInScene(m_pScreen->Create());
        double slowest = Since_Us(t0);
        // Gives up after 20,000 frames, so a screen that does not fill cannot hang the run.
        for (int i = 0; i < 20000 && !m_pScreen->Ready(); ++i) {
            // Gives the network threads real time to deliver, which the fake clock cannot do. The
            // sleep comes before t0 is read, so it is not part of the frame's time.
            if (Threads_Busy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            t0 = Clock::now();
            m_Kit.frame();
            const double us = Since_Us(t0);
            if (us > slowest) slowest = us;
        }
        // Figures for a half-built screen would look valid, so the whole program stops instead.
        if (!m_pScreen->Ready()) {
            std::fprintf(stderr, "list_scale_bench: the screen's rows never stood\n");
            std::abort();
        }
        // A popup's opening and the like run out.
        m_Kit.frames(30);
        // Set only now, when there is a complete screen for Leave to take off.
        m_bOpen = true;
        return slowest;
    }
    // Takes the screen off; the time of that and the next frame, in µs.
    double Leave() {
        // Makes Leave safe to repeat: Open and the destructor call it without knowing whether a
        // screen is up, and it then returns 0.
        if (!m_bOpen) return 0;
        m_bOpen = false;
        // The alarm box is shared between screens, so it is hidden here and does not carry over to
        // the next one.
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
        const auto t0 = Clock::now();
        m_Kit.run(engine::Scene::create());
        m_Kit.frame();
        const double us = Since_Us(t0);
        // Outside the measured time: waiting for threads is not part of the cost of leaving.
        Settle();
        return us;
    }
    // Call while the screen is open, because the nodes are counted from the running scene and the
    // heap is compared with the level noted in Open.
    void Counters(benchmark::State& state) {
        state.counters["nodes"] = Nodes(engine::Director::instance().getRunningScene());
        state.counters["heap_MiB"] = Heap_MiB() - m_fHeap_Before;
    }
    // A finger down on a row and one step up, which must move the rows.
    void Grab() {
        // Must come before Drag_Step and Release, which reuse the start height stored here and
        // rely on the finger being down.
        const float x = 0.5f * engine::Director::instance().getWinSize().width;
        m_fDrag_Y = m_pScreen->Drag_Y();
        Finger(&engine::TestKit::touchDown, x, m_fDrag_Y);
        const float before = m_pScreen->Row_Y_At(engine::Point(x, m_fDrag_Y));
        Finger(&engine::TestKit::touchMove, x, m_fDrag_Y + 12.f);
        m_Kit.frame();
        // Looks under the point where the finger is now: a row that stood at 360 must stand at
        // exactly 372. Otherwise the scroll figures would time a list that does not move.
        if (before < 0.f || m_pScreen->Row_Y_At(engine::Point(x, m_fDrag_Y + 12.f)) != before + 12.f) {
            std::fprintf(stderr, "list_scale_bench: the drag moved no row\n");
            std::abort();
        }
    }
    // Drag steps of 12 points up and back.
    void Drag_Step(int i) {
        const float x = 0.5f * engine::Director::instance().getWinSize().width;
        // Grab leaves the finger at +12, so step 0 goes to +24, step 1 back to +12 and so on. Each
        // step moves 12 points and the list does not drift towards its end, however many
        // iterations run.
        Finger(&engine::TestKit::touchMove, x, m_fDrag_Y + (i % 2 ? 12.f : 24.f));
    }
    void Release() {
        const float x = 0.5f * engine::Director::instance().getWinSize().width;
        Finger(&engine::TestKit::touchUp, x, m_fDrag_Y + 12.f);
        // The lifted finger gets a frame of its own before the world is taken down.
        m_Kit.frame();
    }

    engine::TestKit& Kit() { return m_Kit; }
    List_Screen& Screen() { return *m_pScreen; }

private:
    void Settle() {
        // Waits at most about 2,000 times 2 ms, some four seconds, then returns even if threads
        // are still busy. Frames are run meanwhile so that the engine keeps working while results
        // arrive.
        for (int i = 0; i < 2000 && Threads_Busy(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_Kit.frame();
        }
        m_Kit.frames(2);
    }
    void Finger(void (engine::TestKit::*touch)(float, float, int), float x, float glY) {
        // The screens' heights count from the bottom, the kit's touches use UI coordinates, so
        // each point is converted here. Finger number 0 is used throughout, which makes down, move
        // and up one gesture.
        const engine::Point v = engine::Director::instance().convertToUI(engine::Point(x, glY));
        (m_Kit.*touch)(v.x, v.y, 0);
    }

    // Declared first, so it is set up before the kit, the peer and the screen, and goes after all
    // of them.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{3600.0};
    std::unique_ptr<List_Screen> m_pScreen;
    double m_fHeap_Before = 0;
    float m_fDrag_Y = 0;
    bool m_bOpen = false;
};

Which Screen_Arg(const benchmark::State& state) { return static_cast<Which>(state.range(0)); }
bool Cool_Arg(const benchmark::State& state) { return state.range(1) != 0; }

void BM_Build_Frame(benchmark::State& state) {
    Bench_World world(Screen_Arg(state));
    // Once untimed: the process's heap grows to the screen's size, as it has by the time a player opens it.
    world.Open(Cool_Arg(state));
    world.Leave();
    for (auto _ : state) {
        // Open returns microseconds and the library expects seconds. Only the slowest frame is
        // reported, not the whole of the opening.
        state.SetIterationTime(world.Open(Cool_Arg(state)) * 1e-6);
        state.PauseTiming();
        // Must precede Leave, which replaces the scene whose nodes are counted.
        world.Counters(state);
        world.Leave();
        state.ResumeTiming();
    }
}

void BM_Idle_Frame(benchmark::State& state) {
    Bench_World world(Screen_Arg(state));
    world.Open(Cool_Arg(state));
    for (auto _ : state) world.Kit().frame();
    world.Counters(state);
}

void BM_Scroll_Frame(benchmark::State& state) {
    Bench_World world(Screen_Arg(state));
    world.Open(Cool_Arg(state));
    world.Grab();
    // Carries on across iterations, so that the steps alternate between the two heights.
    int i = 0;
    for (auto _ : state) {
        world.Drag_Step(i++);
        world.Kit().frame();
    }
    world.Release();
}

void BM_Input_Toggle(benchmark::State& state) {
    Bench_World world(Screen_Arg(state));
    world.Open(false);
    // Starts with off, so the calls alternate off and on instead of repeating one state.
    bool on = false;
    for (auto _ : state) {
        world.Screen().Input(on);
        on = !on;
    }
    // An odd number of iterations ends with the input off, so it is switched on again before the
    // screen is left.
    world.Screen().Input(true);
}

void BM_Leave(benchmark::State& state) {
    Bench_World world(Screen_Arg(state));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a screen of its own, since Leave on a closed one returns 0.
        world.Open(false);
        state.ResumeTiming();
        state.SetIterationTime(world.Leave() * 1e-6);
    }
}

// Arguments: the screen (0 lobby, 1 school ranking, 2 mailbox, 3 card bag) and cool-downs (1 a full table).
void Screens(benchmark::internal::Benchmark* b, bool withCoolDowns) {
    b->ArgNames({"screen", "cooldowns"});
    // Cool-downs add a second run only for the two screens whose Record uses them: six runs with
    // the flag, four without.
    for (int s : {LOBBY, SCHOOL, POST, BAG}) {
        b->Args({s, 0});
        if (withCoolDowns && (s == LOBBY || s == SCHOOL)) b->Args({s, 1});
    }
}

// One iteration per repetition, so each of the three repetitions builds its own world and gives
// one slowest frame; the report shows only the aggregates.
BENCHMARK(BM_Build_Frame)
    ->Apply([](benchmark::internal::Benchmark* b) { Screens(b, true); })
    ->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// No fixed iteration count here: a single idle frame is short, so the library chooses how many to
// time.
BENCHMARK(BM_Idle_Frame)
    ->Apply([](benchmark::internal::Benchmark* b) { Screens(b, true); })
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scroll_Frame)
    ->Apply([](benchmark::internal::Benchmark* b) { Screens(b, true); })
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Input_Toggle)
    ->Apply([](benchmark::internal::Benchmark* b) { Screens(b, false); })
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Leave)
    ->Apply([](benchmark::internal::Benchmark* b) { Screens(b, false); })
    ->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
