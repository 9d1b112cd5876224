#pragma once
// What the tests of the slashing game and the window game share: a fresh
// record with the game's parameter row, no tutorial and no offers, the shared
// layers the title screen would have made, a loopback game server that
// answers trend events, and helpers to run the game through READY and GO.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Mission_Report.h"
#include "Net_Server_Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Tip.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace game_test {

using game_test_fixture::Plays;

// Frames of dt until the frame's trend requests are done, so no thread
// outlives the frame (real waits only meanwhile), then one frame more.
inline void Settle_Trends(engine::TestKit& kit, Scene_Game_UI* ui, float dt = engine::TestKit::kFrame) {
    for (int i = 0; i < 400; ++i) {
        if (!ui->m_Net_Trend.Busy() && ui->m_Trend_Pending.load() <= 0 && !game_test_fixture::Threads_Busy()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kit.frame(dt);
    }
    kit.frame(dt);
}

template <class Game>
class Game_Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Shared_Layers();
        g_Info.Reset();
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100, true);  // no tutorial
        g_Info.Set_Last_Game_ID(0);
        g_Info.m_bSwitch[2] = 0;   // no time extension
        g_Info.m_bSwitch[16] = 0;  // no reversal offer
        for (int i = 0; i < 4; ++i) g_Info.Set_Game_Item(i, false);
        g_Info.Set_Item_Kind(-1, -1);
        g_Pause = g_Pause_Time = doingPause = g_gotoHelp = false;
        m_Saved_Params = g_Info.m_pMG_PARAM;
        m_Saved_Count = g_Info.m_MG_PARAM_Count;
        for (MG_PARAM& r : m_Rows) r = MG_PARAM{};
        g_Info.m_pMG_PARAM = m_Rows;
        g_Info.m_MG_PARAM_Count = Info::MG_COUNT;
        engine::SoundEngine::instance().reset();
        QV_srand48(45);
        Reported().clear();
        Set_Mission_Report_Starter([](const MISSION_INFO& m) { Reported().push_back(m.m_ID); });

        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        m_Peer.On(Scene_Game_UI::PT_CS_TREND_EVENT, [](const peers::Peer_Request&) {
            return peers::Peer_Reply::Answer(peers::Peer_Frame(Scene_Game_UI::PT_CS_TREND_EVENT).u8(0).i32(1).Bytes());
        });
        game_test_fixture::Use_Port(port);
    }
    void TearDown() override {
        Settle();
        engine::Director::instance().resume();
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
        g_Info.m_pMG_PARAM = m_Saved_Params;
        g_Info.m_MG_PARAM_Count = m_Saved_Count;
        g_Info.Reset();
        Set_Mission_Report_Starter(nullptr);
    }

    // Ids of the missions met and reported, in order.
    static std::vector<int>& Reported() {
        static std::vector<int> ids;
        return ids;
    }
    // Missions of this game met by ending with exactly the score of each target.
    static void Exact_End_Missions(int game, const std::vector<int>& targets) {
        MISSION_INFO* m = g_Info.Get_MISSION_LIST();
        for (size_t i = 0; i < targets.size(); ++i) {
            m[i] = MISSION_INFO{};
            m[i].m_ID = static_cast<unsigned short>(100 + i);
            m[i].m_Condition = static_cast<unsigned short>((game + 1) * 100);
            m[i].m_Target = targets[i];
        }
        g_Info.Set_Mission_Count(static_cast<int>(targets.size()));
    }

    // Builds the game (its init draws scripted when given) and plays through
    // READY (0.3 + 2.4 + 0.2 s) and GO (0.6 s).
    void Start(const std::vector<long>& initDraws = {}) {
        if (!initDraws.empty()) QV_Random_Script(initDraws);
        m_pGame = Game::create();
        ASSERT_NE(m_pGame, nullptr);
        Before_Opening();
        m_Kit.runInScene(m_pGame);
        m_Kit.seconds(3.7f);
        ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    virtual void Before_Opening() {}
    Scene_Game_UI* UI() const { return m_pGame->Get_UI(); }
    // Runs the time out and steps into the end; the frame comes back held, to
    // read its final score after the game has gone (the test releases it).
    Scene_Game_UI* Time_Over_Holding_Frame() {
        Scene_Game_UI* ui = UI();
        ui->retain();
        ui->Set_Time(0.01f);
        m_Kit.frames(2);
        return ui;
    }

    // Frames until the frame's trend requests are done, so no thread outlives the frame.
    void Settle() {
        if (!m_pGame || !Game_Running()) return;
        Settle_Trends(m_Kit, UI());
    }
    int Trend_Requests() const {
        int n = 0;
        for (const auto& r : m_Peer.Requests()) n += r.m_Type == Scene_Game_UI::PT_CS_TREND_EVENT;
        return n;
    }
    bool Game_Running() const {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        if (!s) return false;
        for (engine::Node* c : s->getChildren()) {
            if (c == m_pGame) return true;
        }
        return false;
    }
    bool Tip_Is_Running() const { return game_test_fixture::Running_Screen<Scene_Tip>() != nullptr; }
    // Taps (or, for a move, drags onto) a node's position in the play layer.
    engine::Point World(const engine::Node* node) const {
        return m_pGame->Get_Play_Layer()->convertToWorldSpace(node->getPosition());
    }
    void Tap(const engine::Node* node) { m_Kit.tapAtGL(World(node)); }
    void Move_To(const engine::Point& gl) {
        const engine::Point view = engine::Director::instance().convertToUI(gl);
        m_Kit.touchMove(view.x, view.y);
    }

    // The clock runs out with no extension: FINISH, Game_Over, the tip screen.
    void Expect_Game_End(int id) {
        UI()->Set_Time(0.01f);
        m_Kit.frames(2);
        EXPECT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
        Settle();
        m_Kit.seconds(3.f);
        EXPECT_TRUE(Tip_Is_Running());
        EXPECT_EQ(g_Tip_Type, 200);
        EXPECT_EQ(g_Info.Get_Last_Game_ID(), id);
        m_pGame = nullptr;
    }

    // The game's row of the parameter table: the points (value 0) and the
    // chance of its special (value 4).
    void Set_Param_Row(int points, int chance) {
        MG_PARAM& row = m_Rows[Game::GAME_ID];
        row.m_Game_ID = Game::GAME_ID;
        row.m_Value[0] = points;
        row.m_Value[4] = chance;
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{30.0};
    Game* m_pGame = nullptr;
    MG_PARAM m_Rows[Info::MG_COUNT];
    MG_PARAM* m_Saved_Params = nullptr;
    int m_Saved_Count = 0;
};

}  // namespace game_test
