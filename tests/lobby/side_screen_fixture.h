#pragma once
// What the tests of the lobby's boxes and side screens share: the shared
// layers the title screen would have made, the fake clock, a loopback game
// server, a player record set up per test and put back afterwards, touches
// in GL points and the screen that runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GL_Handover.h"
#include "Game_Test_Fixture.h"
#include "Info.h"
#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace side_test {

constexpr int ME = 0x01020304;
constexpr int MY_GROUP = 0x0A0B0C0D;
constexpr unsigned char ECHO = 0x5A;

inline Net_Info_Rank* Entry(int play, int score, const char* nick = "", int card = -1, int cardLv = 0,
                            int group = 0) {
    auto* f = new Net_Info_Rank();
    f->m_Play_Index = play;
    f->m_Group_Index = group;
    f->m_Score = score;
    f->m_CHAR_ID = card;
    f->m_wCHAR_Lv = static_cast<unsigned short>(cardLv);
    std::strncpy(f->m_Nickname, nick, sizeof f->m_Nickname - 1);
    return f;
}

// n entries with scores 100, 200, ... in that order (so the sort turns them
// round); the one that sorts to 0-based place `ownPlace` is the player (none
// for -1). Play indices of the others are 500 + their list position.
inline void Fill_Ranked(NET_INFO_MGR& list, int n, int ownPlace) {
    for (int k = 0; k < n; ++k) {
        const int place = n - 1 - k;
        list.Add(Entry(place == ownPlace ? ME : 500 + k, (k + 1) * 100, place == ownPlace ? "me" : "friend"));
    }
}

class Side : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        g_Info.Reset();
        g_Info.m_Play_Index = ME;
        g_Info.m_Group_Index = MY_GROUP;
        g_Info.m_Echo_Byte = ECHO;
        engine::SoundEngine::instance().reset();
    }
    void TearDown() override {
        if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        g_Info.Reset();
        engine::SoundEngine::instance().reset();
    }

    void Serve() { ASSERT_TRUE(game_test_fixture::Serve_On(m_Peer)); }
    void Answer(unsigned short type, const std::string& bytes) {
        game_test_fixture::Answer_With(m_Peer, type, bytes);
    }
    // The server refuses every connection.
    void Refuse() {
        GAME_SERVER_INFO s{};
        std::strcpy(s.m_IP, "127.0.0.1");
        s.m_Port = m_Peer.Refusing_Port();
        Set_GAME_SERVER_INFO(&s, 1);
    }
    // Frames while busy() holds (a request thread runs) or a thread has not
    // posted its last steps yet, then a few more.
    template <class Busy>
    void Settle(Busy busy) {
        for (int i = 0; i < 400 && (busy() || game_test_fixture::Threads_Busy()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        m_Kit.frames(3);
    }

    // Screen size and touches in GL points (y up).
    static float W() { return engine::Director::instance().getWinSize().width; }
    static float H() { return engine::Director::instance().getWinSize().height; }
    void Down(float x, float y) { m_Kit.touchDown(x, H() - y); }
    void Move(float x, float y) { m_Kit.touchMove(x, H() - y); }
    void Up(float x, float y) { m_Kit.touchUp(x, H() - y); }

    // The screen of class T in the running scene, or null.
    template <class T>
    T* Running() const {
        return game_test_fixture::Running_Screen<T>();
    }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
};

}  // namespace side_test
