/*
 * Runs the mission list request (87) against a loopback server and checks what it leaves in
 * g_Info, the alarm layers and the screen's input. The record is first filled with old values, so
 * both a stored list and an unwanted write can be seen. A test sets the reply or a refusing port,
 * then Run starts the request, waits for its thread, lets the posted steps run and polls once, as
 * a screen would. The input switches the request asks for are collected in order, so a missing or
 * repeated one fails the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Mission_List_Request.h"
#include "Net_Owner.h"
#include "Net_Server_Info.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

using game_test_fixture::Use_Port;

struct Mission {
    unsigned short id;
    std::string text;
    unsigned short condition;
    int target;
};

// Writes result 0, the missions, the ids already done, the countdown and the bonus points in the
// order the client reads them. A negative count stands for the real number of missions.
std::string List_Reply(const std::vector<Mission>& missions, const std::vector<unsigned short>& done, int seconds,
                       unsigned short bonus, int count = -1) {
    Peer_Frame f(87);
    f.u8(0).u16(count < 0 ? static_cast<unsigned>(missions.size()) : static_cast<unsigned>(count));
    for (const Mission& m : missions) f.u16(m.id).text(m.text).u16(m.condition).i32(m.target);
    f.u16(static_cast<unsigned>(done.size()));
    for (unsigned short id : done) f.u16(id);
    return f.i32(seconds).u16(bonus).Bytes();
}

// Eight distinct records, each in state 1, so that any write shows.
void Fill_Records() {
    for (int i = 0; i < Info::MISSION_MAX; ++i) {
        MISSION_INFO& m = g_Info.m_MISSION_INFO[i];
        m.m_ID = static_cast<unsigned short>(100 + i);
        std::snprintf(m.m_Text, sizeof m.m_Text, "old %d", i);
        m.m_Condition = static_cast<unsigned short>(200 + i);
        m.m_Target = 300 + i;
        // State 1 differs from both 0 and the 2 given to missions on the done list, so a state
        // that was kept, cleared or set can be told apart.
        m.m_State = 1;
    }
    g_Info.Set_Mission_Count(Info::MISSION_MAX);
    g_Info.m_fMission_Time = 0.f;
    g_Info.Set_Mission_Bonus_Count(4);
}

class Mission_List : public ::testing::Test, protected game_test_fixture::Own_Alarm_Layers {
protected:
    void SetUp() override {
        m_Port = m_Peer.Listen();
        ASSERT_NE(m_Port, 0);
        Use_Port(m_Port);
        // A fatal failure inside a helper only leaves that helper; this wrapper makes it end SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(Install_Alarm_Layers());
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Play_Index = 0x01020304;
        g_Info.m_bSwitch[13] = 1;
        Fill_Records();
        // The request gets a pointer to m_Owner, which is declared before it and so is destroyed
        // after it.
        m_Request.Bind(&m_Owner, [this](bool on) { m_Input.push_back(on); });
    }
    void TearDown() override {
        Restore_Alarm_Layers();
        m_Peer.Stop();
        // The server address is global, so it is cleared to keep the next test from dialling this
        // peer's port.
        Set_GAME_SERVER_INFO(nullptr, 0);
    }
    void Reply_With(const std::string& bytes) {
        m_Peer.On(87, [bytes](const peers::Peer_Request&) { return Peer_Reply::Answer(bytes); });
    }
    // Starts the request as the screen does, waits for its thread and runs the
    // posted steps and the screen's per-frame poll.
    void Run() {
        ASSERT_TRUE(m_Request.Start());
        // The thread works in real time while the clock is fake, so this waits with real sleeps,
        // 1000 times 5 ms or about 5 s at most. Only then do the frames below run the steps the
        // thread has posted.
        for (int i = 0; i < 1000 && game_test_fixture::Threads_Busy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Kit.seconds(0.2f);
        ASSERT_FALSE(m_Owner.Busy());
        m_Request.Poll();
    }
    bool Spinner_Shown() const { return m_pSpinner->Get_Spinner()->isVisible(); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
    Net_Owner m_Owner;
    Mission_List_Request m_Request;
    std::vector<bool> m_Input;  // every Self_Run the request asked for
};

TEST_F(Mission_List, SendsEchoAndPlayer) {
    Reply_With(List_Reply({}, {}, 60, 0));
    Run();
    const auto req = m_Peer.Requests();
    ASSERT_EQ(req.size(), 1u);
    // Same layout as the other requests: length 7 for the bytes after the first four, type 0x57 =
    // 87, and at the end the echo byte and the play index, lowest byte first.
    const std::string expected("\x07\x00\x57\x00\x88\x08\x5A\x04\x03\x02\x01", 11);
    EXPECT_EQ(req[0].m_Frame, expected);
}

TEST_F(Mission_List, ThreeMissionsFillTheFirstSlotsAndClearTheRest) {
    // Slot 1 is done by the server; 999 names no mission; slot 0 keeps its state 1.
    Reply_With(List_Reply({{7, "play three games", 101, 3}, {8, "score", 205, 5000}, {9, "combo", 310, 20}},
                          {8, 999}, 3600, 2));
    Run();
    EXPECT_EQ(g_Info.Get_Mission_Count(), 3);
    const MISSION_INFO* m = g_Info.m_MISSION_INFO;
    EXPECT_EQ(m[0].m_ID, 7);
    EXPECT_STREQ(m[0].m_Text, "play three games");
    EXPECT_EQ(m[0].m_Condition, 101);
    EXPECT_EQ(m[0].m_Target, 3);
    // States stay with the slot, not the mission: slot 0 held id 100 before and now holds 7, but
    // its state 1 remains.
    EXPECT_EQ(m[0].m_State, 1);
    EXPECT_EQ(m[1].m_ID, 8);
    EXPECT_EQ(m[1].m_State, 2);
    EXPECT_EQ(m[2].m_Target, 20);
    EXPECT_EQ(m[2].m_State, 1);
    const MISSION_INFO cleared{};
    // Compared byte by byte with an empty record, so no text or number of the old list may survive
    // behind the new one.
    for (int i = 3; i < Info::MISSION_MAX; ++i) EXPECT_EQ(std::memcmp(&m[i], &cleared, sizeof cleared), 0) << i;
    EXPECT_FLOAT_EQ(g_Info.m_fMission_Time, 3600.f);
    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 2);
    EXPECT_EQ(m_Input, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Spinner_Shown());
    EXPECT_FALSE(m_pBox->isVisible());
    // Asked again only once the countdown has run out.
    EXPECT_FALSE(Mission_List_Request::Wanted());
    g_Info.m_fMission_Time = 0.f;
    EXPECT_TRUE(Mission_List_Request::Wanted());
    // The switch has the last word: with it off no list is wanted, even with the countdown at 0.
    g_Info.m_bSwitch[13] = 0;
    EXPECT_FALSE(Mission_List_Request::Wanted());
}

TEST_F(Mission_List, MoreThanEightKeepsEightAndReadsTheLaterFields) {
    std::vector<Mission> list;
    for (int i = 0; i < 10; ++i) list.push_back({static_cast<unsigned short>(i + 1), "m", 101, i});
    list[0].text = std::string(200, 'x');  // longer than the record holds
    // Missions 9 and 10 are dropped but must still be read, or the done list, countdown and points
    // behind them would be taken from the wrong bytes. Done id 10 names a dropped mission and must
    // do no harm; id 2 marks slot 1.
    Reply_With(List_Reply(list, {10, 2}, 90, 6));
    Run();
    EXPECT_EQ(g_Info.Get_Mission_Count(), Info::MISSION_MAX);
    // The long text is cut to 127 characters and still ends properly.
    EXPECT_EQ(std::string(g_Info.m_MISSION_INFO[0].m_Text), std::string(127, 'x'));
    EXPECT_EQ(g_Info.m_MISSION_INFO[7].m_ID, 8);
    EXPECT_EQ(g_Info.m_MISSION_INFO[1].m_State, 2);
    EXPECT_FLOAT_EQ(g_Info.m_fMission_Time, 90.f);
    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 6);
}

struct Failure_Case {
    const char* name;
    std::string reply;  // empty: the server refuses the connection
    int kind;           // alarm kind, -1 none
};
void PrintTo(const Failure_Case& c, std::ostream* os) { *os << c.name; }

class Mission_List_Failure : public Mission_List, public ::testing::WithParamInterface<Failure_Case> {};

TEST_P(Mission_List_Failure, LeavesTheRecordAsItWas) {
    const Failure_Case& c = GetParam();
    if (c.reply.empty()) {
        Use_Port(m_Peer.Refusing_Port());
    } else {
        Reply_With(c.reply);
    }
    MISSION_INFO before[Info::MISSION_MAX];
    // A byte copy of the eight records catches any write, including one made before the error was
    // noticed.
    std::memcpy(before, g_Info.m_MISSION_INFO, sizeof before);
    Run();
    EXPECT_EQ(std::memcmp(before, g_Info.m_MISSION_INFO, sizeof before), 0);
    EXPECT_EQ(g_Info.Get_Mission_Count(), Info::MISSION_MAX);
    EXPECT_FLOAT_EQ(g_Info.m_fMission_Time, 0.f);
    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 4);
    if (c.kind < 0) {
        EXPECT_FALSE(m_pBox->isVisible());
        EXPECT_FALSE(Spinner_Shown());
        EXPECT_EQ(m_Input, (std::vector<bool>{false, true}));
    } else {
        ASSERT_TRUE(m_pBox->isVisible());
        EXPECT_EQ(m_pBox->Get_Kind(), c.kind);
        EXPECT_EQ(m_pBox->Get_Packet_Type(), 87);
        // Input and spinner wait for the answer in the box.
        EXPECT_TRUE(Spinner_Shown());
        // Only the switch-off is recorded; input comes back once the alarm has been answered.
        EXPECT_EQ(m_Input, std::vector<bool>{false});
    }
}

// Result 7 raises no alarm and gives input back, but brings no list. The two broken lists start
// with success, so the record may be written only after the whole reply has been read.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mission_List_Failure,
    ::testing::Values(
        Failure_Case{"otherResultIsSuccessWithoutList", Peer_Frame(87).u8(7).Bytes(), -1},
        Failure_Case{"unreachable", "", 0},
        Failure_Case{"oldVersion", Peer_Frame(87).u8(255).Bytes(), 1},
        Failure_Case{"infoError", Peer_Frame(87).u8(250).Bytes(), 3},
        Failure_Case{"loginExpired", Peer_Frame(87).u8(240).Bytes(), 2},
        // Cut after the first mission's target: the done list and the countdown are missing.
        Failure_Case{"truncatedList", Peer_Frame(87).u8(0).u16(2).u16(5).text("a").u16(1).i32(1).Bytes(), 3},
        Failure_Case{"textWithoutEnd", Peer_Frame(87).u8(0).u16(1).u16(5).raw("abc").Bytes(), 3}),
    [](const ::testing::TestParamInfo<Failure_Case>& i) { return std::string(i.param.name); });

TEST_F(Mission_List, RetryAsksAgainAndOtherPacketsAreNotOurs) {
    Use_Port(m_Peer.Refusing_Port());
    Run();
    ASSERT_TRUE(m_pBox->isVisible());

    // Packet 11 belongs to another request, so the answer is turned down and the spinner stays.
    EXPECT_FALSE(m_Request.Answer(11, Util_Alarm_Box::ACTION_RETRY, nullptr));
    EXPECT_TRUE(Spinner_Shown());

    Use_Port(m_Port);
    Reply_With(List_Reply({{3, "again", 101, 1}}, {}, 30, 0));
    m_Input.clear();
    // The retry starts the request itself, so Run, which would call Start again, cannot be used;
    // its waiting steps are repeated here instead. Port and reply must be in place before this
    // call.
    ASSERT_TRUE(m_Request.Answer(87, Util_Alarm_Box::ACTION_RETRY, nullptr));
    for (int i = 0; i < 1000 && game_test_fixture::Threads_Busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_Kit.seconds(0.2f);
    m_Request.Poll();
    // One request, because the first attempt went to the refusing port and never reached this
    // handler.
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    EXPECT_EQ(g_Info.Get_Mission_Count(), 1);
    EXPECT_EQ(m_Input, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(Mission_List, LeftScreenStillStoresTheListButGetsNoInput) {
    Reply_With(List_Reply({{3, "x", 101, 1}}, {}, 30, 0));
    // The screen is gone before the reply arrives. The list belongs to the global record and is
    // still stored, but the input callback belongs to the screen and must not be called again.
    m_Owner.Leave();
    Run();
    EXPECT_EQ(g_Info.Get_Mission_Count(), 1);
    EXPECT_EQ(m_Input, std::vector<bool>{false});
}

}  // namespace
