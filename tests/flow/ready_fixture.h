#pragma once
// What the pre-game screen tests share: the shared layers the title screen
// would have made, the fake clock, a loopback game server and a running
// pre-game screen built from the record each test sets up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Scene_Ready.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace ready_test {

inline Net_Info_Rank* Friend(int play, int group, int card, const char* nick = "") {
    auto* f = new Net_Info_Rank();
    f->m_Play_Index = play;
    f->m_Group_Index = group;
    f->m_CHAR_ID = card;
    std::strncpy(f->m_Nickname, nick, sizeof f->m_Nickname - 1);
    return f;
}

class Ready : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        g_Info.Reset();
        g_Info.m_Play_Index = 0x01020304;
        g_Info.m_Group_Index = 0x0A0B0C0D;
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.Set_Choco(5);
        g_Info.Set_Money(1000);
        for (int& e : g_Info.m_Equip_CHAR) e = -1;
        engine::SoundEngine::instance().reset();
    }
    void TearDown() override {
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        g_Info.Reset();
    }

    void Serve() { ASSERT_TRUE(game_test_fixture::Serve_On(m_Peer)); }
    void Answer(unsigned short type, const std::string& bytes) {
        game_test_fixture::Answer_With(m_Peer, type, bytes);
    }

    Scene_Ready* Open() {
        m_pReady = Scene_Ready::create();
        m_Kit.runInScene(m_pReady);
        m_Kit.frame();
        return m_pReady;
    }
    // Frames until the screen's request thread ended and its outcome was
    // shown. A screen that was left may be gone: m_pReady is then cleared.
    void Settle() {
        EXPECT_TRUE(game_test_fixture::Settle_Threads(m_Kit, 3));
        Still_Open();
    }
    bool Still_Open() {
        if (m_pReady && Running<Scene_Ready>() != m_pReady) m_pReady = nullptr;
        return m_pReady != nullptr;
    }

    template <class T>
    T* Running() const {
        return game_test_fixture::Running_Screen<T>();
    }
public:
    template <class T>
    bool Running_Screen() const {
        return Running<T>() != nullptr;
    }

protected:
    bool Popup_Open(int popup) const { return m_pReady->m_pPopup[popup]->isVisible(); }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    Scene_Ready* m_pReady = nullptr;
};

}  // namespace ready_test
