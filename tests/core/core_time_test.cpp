#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Info.h"
#include "Net_Server_Info.h"
#include "Util_Core_Time.h"
#include "engine/Clock.h"
#include "engine/WorkTurns.h"
#include "peers/Game_Server_Peer.h"

using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

class Core_Time : public ::testing::Test {
protected:
    void SetUp() override {
        g_Info.Reset();
        m_Port = m_Peer.Listen();
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = m_Port;
        Set_GAME_SERVER_INFO(&s, 1);
        g_Info.m_Play_Index = 0x01020304;
        // A first tick only sets the clock.
        m_Timer.Tick();
    }
    void TearDown() override {
        m_Peer.Stop();
        Set_GAME_SERVER_INFO(nullptr, 0);
        g_Info.Reset();
    }
    bool Tick(double seconds) {
        m_Clock->step(seconds);
        return m_Timer.Tick();
    }
    void Choco(int have, int max, float left) {
        g_Info.Set_Choco(have);
        g_Info.m_Choco_Max = max;
        g_Info.m_fChoco_Time = 600.f;
        g_Info.m_fChoco_Left = left;
        g_Info.m_bChoco_Regen = 1;
    }
    void Reply_With(std::string bytes) {
        m_Peer.On(29, [bytes](const peers::Peer_Request&) { return Peer_Reply::Answer(bytes); });
    }

    engine::ScopedFakeClock m_Clock;
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
    Util_Core_Time m_Timer;
    int m_Frames = 0;  // frames run by a test that runs them
};

TEST_F(Core_Time, CountsDownToZeroAndNoFurther) {
    g_Info.m_fWD_Time[2] = 2.5f;
    g_Info.m_fFv_Time[4] = 0.f;
    g_Info.m_fMission_Time = -3.f;
    g_Info.m_fWeek_Rank_Time = 100.f;
    ASSERT_TRUE(Tick(1.0));
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[2], 1.5f);
    EXPECT_FLOAT_EQ(g_Info.m_fWeek_Rank_Time, 99.f);
    ASSERT_TRUE(Tick(1.0));
    ASSERT_TRUE(Tick(1.0));
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[2], 0.f);
    EXPECT_FLOAT_EQ(g_Info.m_fFv_Time[4], 0.f);
    EXPECT_FLOAT_EQ(g_Info.m_fMission_Time, -3.f);  // at or below 0 it stays
    EXPECT_FLOAT_EQ(m_Timer.Get_Time(), 3.f);
}

// Every countdown of the record above 0 goes down by the tick, and one left
// at exactly the tick reaches 0 in it.
TEST_F(Core_Time, EveryCountdownGoesDownWithTheTick) {
    struct Countdown {
        const char* name;
        float* seconds;
    };
    std::vector<Countdown> all = {{"weekly ranking", &g_Info.m_fWeek_Rank_Time},
                                  {"mission period", &g_Info.m_fMission_Time},
                                  {"dog bonus", &g_Info.m_fWD_Bonus_Time},
                                  {"village bonus", &g_Info.m_fFv_Bonus_Time}};
    for (int i = 0; i < 5; ++i) {
        all.push_back({"dog cool-down", &g_Info.m_fWD_Time[i]});
        all.push_back({"village cool-down", &g_Info.m_fFv_Time[i]});
    }
    for (const float start : {2.5f, 1.f}) {
        for (const Countdown& c : all) *c.seconds = start;
        ASSERT_TRUE(Tick(1.0));
        for (const Countdown& c : all) EXPECT_FLOAT_EQ(*c.seconds, start - 1.f) << c.name << " from " << start;
    }
}

TEST_F(Core_Time, CountsTheGiftAndRentCoolDowns) {
    auto* presents = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]();
    presents[0].m_fTime = 10.f;
    presents[1].m_fTime = 0.5f;
    presents[2].m_fTime = 10.f;  // beyond the count: not a running cool-down
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        delete[] g_Info.m_pChoco_Present;
        g_Info.m_pChoco_Present = presents;
        g_Info.m_Choco_Present_Count = 2;
    }
    auto* row = new Friend_Invite_Info{};
    row->m_fTime = 4.f;
    g_Info.m_Rent_Friend_List.Add(row);

    ASSERT_TRUE(Tick(2.0));
    EXPECT_FLOAT_EQ(presents[0].m_fTime, 8.f);
    EXPECT_FLOAT_EQ(presents[1].m_fTime, 0.f);
    EXPECT_FLOAT_EQ(presents[2].m_fTime, 10.f);
    EXPECT_FLOAT_EQ(row->m_fTime, 2.f);
    g_Info.m_Rent_Friend_List.Reset();
}

TEST_F(Core_Time, EachBonusEndsOnItsOwnWhenItsTimeRunsOut) {
    g_Info.m_Fv_Bonus = 4;
    g_Info.m_fFv_Bonus_Time = 0.5f;
    g_Info.m_WD_Bonus_Index = 2;
    g_Info.m_fWD_Bonus_Time = 50.f;
    ASSERT_TRUE(Tick(1.0));
    EXPECT_FLOAT_EQ(g_Info.m_fFv_Bonus_Time, 0.f);
    EXPECT_EQ(g_Info.m_Fv_Bonus, -1);
    EXPECT_EQ(g_Info.m_WD_Bonus_Index, 2);
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Bonus_Time, 49.f);

    g_Info.m_Fv_Bonus = 6;  // no time: not counted, left as it is
    g_Info.m_fWD_Bonus_Time = 1.f;
    ASSERT_TRUE(Tick(1.0));
    EXPECT_EQ(g_Info.m_WD_Bonus_Index, -1);
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Bonus_Time, 0.f);
    EXPECT_EQ(g_Info.m_Fv_Bonus, 6);
}

struct ChocoCase {
    const char* name;
    int count;      // in the reply
    bool regen;     // switched on again
};

class Core_Time_Choco : public Core_Time, public ::testing::WithParamInterface<ChocoCase> {};

TEST_P(Core_Time_Choco, DueChocoAsksForTheNewCount) {
    const ChocoCase& c = GetParam();
    Choco(3, 5, 0.4f);
    Reply_With(Peer_Frame(29).u8(0).i32(c.count).Bytes());
    EXPECT_TRUE(Tick(1.0));

    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Frame, std::string("\x06\x00\x1D\x00\x88\x08\x04\x03\x02\x01", 10));
    EXPECT_EQ(g_Info.Get_Choco(), c.count);
    EXPECT_EQ(g_Info.m_bChoco_Regen, c.regen ? 1 : 0);
    EXPECT_FLOAT_EQ(g_Info.m_fChoco_Left, c.regen ? 600.f : 0.f);
    EXPECT_EQ(m_Timer.m_bChoco_Changed.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Core_Time_Choco,
                         ::testing::Values(ChocoCase{"belowCeiling", 4, true}, ChocoCase{"atCeiling", 5, false}),
                         [](const ::testing::TestParamInfo<ChocoCase>& i) { return std::string(i.param.name); });

TEST_F(Core_Time, NothingIsAskedBeforeTheChocoFallsDue) {
    Choco(3, 5, 1.5f);
    EXPECT_TRUE(Tick(1.0));
    EXPECT_TRUE(m_Peer.Requests().empty());
    EXPECT_EQ(g_Info.m_bChoco_Regen, 1);
}

TEST_F(Core_Time, RefusingReplyEndsTheTimer) {
    for (int result : {250, 240, 255}) {
        Choco(3, 5, 0.4f);
        Reply_With(Peer_Frame(29).u8(result).Bytes());
        EXPECT_FALSE(Tick(1.0)) << result;
        EXPECT_EQ(g_Info.Get_Choco(), 3);
        EXPECT_EQ(m_Timer.m_bChoco_Changed.load(), 0);
    }
}

TEST_F(Core_Time, FailedRequestKeepsTicking) {
    Choco(3, 5, 0.4f);
    // Malformed (no count after result 0), then no server at all.
    Reply_With(Peer_Frame(29).u8(0).Bytes());
    EXPECT_TRUE(Tick(1.0));
    EXPECT_EQ(g_Info.Get_Choco(), 3);
    EXPECT_EQ(g_Info.m_bChoco_Regen, 0);  // switched off until the next player record

    Choco(3, 5, 0.4f);
    Set_GAME_SERVER_INFO(nullptr, 0);
    g_Info.m_fWD_Time[0] = 5.f;
    EXPECT_TRUE(Tick(1.0));
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[0], 4.f);
    EXPECT_EQ(m_Timer.m_bChoco_Changed.load(), 0);
}

// In turns (the headless run's frame loop) the timer ticks in the settle of
// the frame that reaches each second of the engine clock since its start, and
// its request 29 is answered before that frame runs.
TEST_F(Core_Time, InTurnsTicksOnTheFrameThatReachesEachSecond) {
    engine::ScopedWorkTurns turns;
    Util_Core_Time timer;
    g_Info.m_fWD_Time[0] = 5.f;
    Choco(3, 5, 1.5f);
    Reply_With(Peer_Frame(29).u8(0).i32(4).Bytes());
    ASSERT_TRUE(timer.Start());
    // Frames of 1/60 s: the first tick (frame 60) only sets the clock; the
    // second (frame 120, 2.00004 s) counts 1 s; the third (frame 180) finds the Choco due.
    auto frames_to = [&](int last) {
        for (int f = m_Frames + 1; f <= last; ++f) {
            m_Clock->step(1.f / 60.f);
            turns->settle();
        }
        m_Frames = last;
    };
    frames_to(119);
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[0], 5.f);
    frames_to(120);
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[0], 4.f);
    frames_to(179);
    EXPECT_TRUE(m_Peer.Requests().empty());
    EXPECT_EQ(g_Info.Get_Choco(), 3);
    frames_to(180);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    EXPECT_EQ(g_Info.Get_Choco(), 4);
    EXPECT_EQ(timer.m_bChoco_Changed.load(), 1);
    EXPECT_FLOAT_EQ(g_Info.m_fWD_Time[0], 3.f);
    // Stopped while it waits for its next second.
    timer.Stop();
    EXPECT_FALSE(timer.Running());
}

TEST(Core_Time_Thread, StartsOnlyOnce) {
    Util_Core_Time timer;
    EXPECT_TRUE(timer.Start());
    EXPECT_TRUE(timer.Running());
    EXPECT_FALSE(timer.Start());
    timer.Stop();
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(timer.Start());  // a later player record starts it again
    timer.Stop();
}

}  // namespace
