#pragma once
// What the frame tests share: a tiny game on the frame, the shared layers the
// title screen would have made, the fake clock and a loopback game server.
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
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Tip.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace frame_test {

// Stands in for a mini-game: it follows the contract and records the calls.
class Test_Game : public Scene_Game_Base {
public:
    static Test_Game* create(int id) {
        auto* g = new Test_Game();
        g->m_Id = id;
        if (!g->init()) {
            delete g;
            return nullptr;
        }
        g->autorelease();
        return g;
    }
    bool init() override {
        if (!Scene_Game_Base::init()) return false;
        m_pUI = Scene_Game_UI::create();
        if (!m_pUI) return false;
        m_pUI->Set_Game_Base(this, m_Id);
        addChild(m_pUI, 99999999);
        return true;
    }
    void Fever_Stage_Change(int stage, bool flag) override {
        m_bFever_Flag = flag;
        m_Stages.push_back(stage);
    }
    void Game_Over() override {
        ++s_Game_Overs;
        g_Info.Set_Last_Game_ID(m_Id);
        m_pUI->GAME_END();
    }

    int m_Id = 0;
    Scene_Game_UI* m_pUI = nullptr;
    std::vector<int> m_Stages;
    // Kept outside the game: GAME_END frees it within the same frame.
    inline static int s_Game_Overs = 0;
};

inline std::vector<MISSION_INFO>& Reported_Missions() {
    static std::vector<MISSION_INFO> v;
    return v;
}
inline void Record_Report(const MISSION_INFO& m) { Reported_Missions().push_back(m); }

using game_test_fixture::Make_Shared_Layers;
using game_test_fixture::Plays;
using game_test_fixture::Use_Servers;

// Each test starts from a fresh record with a best score in every game (so
// no tutorial), no offers switched on and no items chosen.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        Make_Shared_Layers();
        g_Info.Reset();
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100, true);
        g_Info.m_Play_Index = 0x01020304;
        g_Info.m_Echo_Byte = 0x5A;
        g_Pause = g_Pause_Time = doingPause = g_gotoHelp = false;
        UI_Pause_Btn_Type = 0;
        Reported_Missions().clear();
        Test_Game::s_Game_Overs = 0;
        Set_Mission_Report_Starter(&Record_Report);
        engine::SoundEngine::instance().reset();
        QV_srand48(7);
    }
    void TearDown() override {
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        Set_Mission_Report_Starter(nullptr);
        g_Info.Reset();
    }

    void Serve() {
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        Use_Servers({port});
    }
    void Answer(unsigned short type, const std::string& bytes) {
        m_Peer.On(type, [bytes](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(bytes); });
    }

    // A new scene holding the test game of that id, running.
    Test_Game* Start(int id = 0) {
        Test_Game* g = Test_Game::create(id);
        engine::Scene* s = engine::Scene::create();
        s->addChild(g);
        m_Kit.run(s);
        m_pGame = g;
        m_pUI = g->m_pUI;
        m_Kit.frame();
        return g;
    }
    // Frames until cond holds, at most maxSeconds; whether it held.
    template <class Cond>
    bool Until(Cond cond, float maxSeconds) {
        return game_test_fixture::Seconds_Until(m_Kit, cond, maxSeconds);
    }
    // READY (0.3 + 2.4 + 0.2) and GO (0.2 + 0.2 + 0.2): frames until play starts.
    void Through_Opening() {
        Until([this] { return m_pUI->m_Game_State != Scene_Game_UI::STATE_READY; }, 4.f);
    }

    // Frames until the frame's request owners are idle and the posted steps ran.
    void Settle() {
        for (int i = 0; i < 400; ++i) {
            const bool busy = m_pUI->m_Net.Busy() || m_pUI->m_Net_Time.Busy() || m_pUI->m_Net_Trend.Busy() ||
                              m_pUI->m_Trend_Pending.load() > 0 || game_test_fixture::Threads_Busy();
            if (!busy) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        m_Kit.frames(3);
    }

    // Presses a button where it stands on screen and lets its release run.
    void Press(engine::Node* button) {
        m_Kit.tapAtGL(button->getParent()->convertToWorldSpace(button->getPosition()));
        m_Kit.seconds(0.1f);
    }
    // Button i of the menu that popup holds.
    static engine::Node* Button_Of(engine::Node* popup, size_t i) {
        for (engine::Node* n : popup->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(n)) return menu->getChildren().at(i);
        ADD_FAILURE() << "no menu";
        return nullptr;
    }
    // Drawn at its picture's size, as it was built.
    static void Expect_Own_Size(const engine::Node* button) {
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);
    }

    bool Tip_Is_Running() const { return game_test_fixture::Running_Screen<Scene_Tip>() != nullptr; }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    Test_Game* m_pGame = nullptr;
    Scene_Game_UI* m_pUI = nullptr;
};

}  // namespace frame_test
