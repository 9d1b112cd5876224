#pragma once
// What the tests of mini-games 2 and 3 share: a fresh record with both games
// already played (no tutorial), no offers or items, a parameter table the
// record owns, the shared layers the title screen makes, the fake clock and a
// loopback game server that confirms trend events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Net_Server_Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Tip.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace games_test {

class Game_Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Shared_Layers();
        g_Info.Reset();
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100, true);
        g_Info.m_bSwitch[2] = 0;
        g_Info.m_bSwitch[16] = 0;
        g_Info.m_pMG_PARAM = new MG_PARAM[Info::MG_COUNT]();
        g_Info.m_MG_PARAM_Count = Info::MG_COUNT;
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.m_pMG_PARAM[g].m_Game_ID = g;
        g_Pause = g_Pause_Time = doingPause = g_gotoHelp = false;
        engine::SoundEngine::instance().reset();
        QV_srand48(23);
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        const std::string reply = peers::Peer_Frame(Scene_Game_UI::PT_CS_TREND_EVENT).u8(0).i32(1).Bytes();
        m_Peer.On(Scene_Game_UI::PT_CS_TREND_EVENT, [reply](const peers::Peer_Request&) {
            return peers::Peer_Reply::Answer(reply);
        });
    }
    void TearDown() override {
        engine::Director::instance().resume();
        if (m_pUI) Settle();
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
        g_Info.Reset();
    }

    // Runs the game in a scene of its own and plays through READY and GO.
    template <class Game>
    Game* Start() {
        g_Info.Set_Last_Game_ID(Game::GAME_ID);  // as the tip screen leaves it
        Game* game = Game::create();
        EXPECT_NE(game, nullptr);
        if (!game) return nullptr;
        m_Kit.runInScene(game);
        m_pUI = game->m_pUI;
        Through_Opening();
        return game;
    }
    void Through_Opening() {
        for (int i = 0; i < 600 && m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING; ++i) m_Kit.frame();
        ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }

    // Frames until the trend requests asked for are sent and answered.
    void Settle() {
        for (int i = 0; i < 400; ++i) {
            if (!m_pUI->m_Net_Trend.Busy() && m_pUI->m_Trend_Pending.load() == 0 && !game_test_fixture::Threads_Busy())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        m_Kit.frame();
    }
    int Trend_Requests() {
        Settle();
        int n = 0;
        for (const peers::Peer_Request& r : m_Peer.Requests()) n += r.m_Type == Scene_Game_UI::PT_CS_TREND_EVENT;
        return n;
    }

    static int Played(const char* sound) {
        int n = 0;
        for (const auto& c : engine::SoundEngine::instance().calls())
            n += c.op == engine::SoundEngine::Op::PlayEffect && c.file == sound;
        return n;
    }
    static bool Tip_Is_Running() { return game_test_fixture::Running_Screen<Scene_Tip>() != nullptr; }
    // Lets the clock run out (no extension is offered) and the FINISH banner end.
    void Run_Out_Clock() {
        m_pUI->Set_Time(0.05f);
        for (int i = 0; i < 400 && !Tip_Is_Running(); ++i) m_Kit.frame();
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    Scene_Game_UI* m_pUI = nullptr;
};

}  // namespace games_test
