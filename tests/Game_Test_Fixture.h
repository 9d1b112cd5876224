#pragma once
// Set-up the screen and mini-game tests share: the layers the title screen
// makes once for the process, the game-server list pointed at loopback peers,
// and a count of the effects played.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Net_Server_Info.h"
#include "Scene_Game_UI_Pause.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Work_Threads.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace game_test_fixture {

// The spinner and the alarm box, made once and kept for the process.
inline void Make_Alarm_Layers() {
    if (!gp_Util_Alarm_Loading) {
        gp_Util_Alarm_Loading = new Util_Alarm_Loading();
        gp_Util_Alarm_Loading->init();
    }
    if (!gp_Util_Alarm_Box) {
        gp_Util_Alarm_Box = new Util_Alarm_Box();
        gp_Util_Alarm_Box->init();
    }
}

// A fixture's own spinner and alarm box in place of the process-wide ones,
// for tests that read what those show; Restore puts the kept ones back, once
// no thread can post to this fixture's any more.
class Own_Alarm_Layers {
protected:
    void Install_Alarm_Layers() {
        m_pBox = new Util_Alarm_Box;
        ASSERT_TRUE(m_pBox->init());
        m_pSpinner = new Util_Alarm_Loading;
        ASSERT_TRUE(m_pSpinner->init());
        m_pKept_Box = gp_Util_Alarm_Box;
        m_pKept_Spinner = gp_Util_Alarm_Loading;
        gp_Util_Alarm_Box = m_pBox;
        gp_Util_Alarm_Loading = m_pSpinner;
    }
    void Restore_Alarm_Layers() {
        gp_Util_Alarm_Box = m_pKept_Box;
        gp_Util_Alarm_Loading = m_pKept_Spinner;
        m_pBox->release();
        m_pSpinner->release();
    }

    Util_Alarm_Box* m_pBox = nullptr;
    Util_Alarm_Loading* m_pSpinner = nullptr;

private:
    Util_Alarm_Box* m_pKept_Box = nullptr;
    Util_Alarm_Loading* m_pKept_Spinner = nullptr;
};

// The pause layer as well, for screens that run a mini-game.
inline void Make_Shared_Layers() {
    if (!gp_Scene_Game_UI_Pause) {
        gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
        gp_Scene_Game_UI_Pause->init();
    }
    Make_Alarm_Layers();
}

// A request thread, the patch download or an HTTP request is at work: only
// then may a test wait on real time for it.
inline bool Threads_Busy() { return Work_Threads_Running() > 0 || engine::HttpClient::instance().pendingCount() > 0; }

// A short real-time pause while a thread is busy, none otherwise.
inline void Wait_For_Threads(int ms = 1) {
    if (Threads_Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Frames of dt until cond holds, at most maxFrames of them; a short real pause
// before a frame only while a background thread is at work.
template <class Cond>
bool Frames_Until(engine::TestKit& kit, Cond cond, int maxFrames, float dt = engine::TestKit::kFrame, int pauseMs = 2) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        Wait_For_Threads(pauseMs);
        kit.frame(dt);
    }
    return cond();
}

// Frames of the kit's frame time until cond holds, at most maxSeconds of
// them, with no real-time pause (for screens that start no thread); whether
// it held.
template <class Cond>
bool Seconds_Until(engine::TestKit& kit, Cond cond, float maxSeconds) {
    for (float t = 0.f; t < maxSeconds; t += engine::TestKit::kFrame) {
        if (cond()) return true;
        kit.frame();
    }
    return cond();
}

// Frames, with short real-time waits, until no background thread is at work,
// then `after` frames more, so that the steps the threads posted (an alarm,
// the release of a screen) run before the kit's reset could drop them. False
// when a thread was still at work after about ten seconds.
inline bool Settle_Threads(engine::TestKit& kit, int after = 2) {
    for (int i = 0; i < 2000 && Threads_Busy(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kit.frame();
    }
    // Below 0: a thread body was run without Net_Start counting it.
    const bool settled = !Threads_Busy() && Work_Threads_Running() == 0;
    kit.frames(after);
    return settled;
}

// Game servers on 127.0.0.1 at these ports, in this order (none: no server).
inline void Use_Servers(const std::vector<int>& ports) {
    std::vector<GAME_SERVER_INFO> s(ports.size());
    for (size_t i = 0; i < ports.size(); ++i) {
        s[i] = GAME_SERVER_INFO{};
        std::strcpy(s[i].m_IP, "127.0.0.1");
        s[i].m_Port = ports[i];
    }
    Set_GAME_SERVER_INFO(s.data(), static_cast<int>(s.size()));
}

// The one game server on 127.0.0.1 at port.
inline void Use_Port(int port) { Use_Servers({port}); }

// An int as it goes on the wire (4 bytes, little-endian).
inline std::string Le32(int v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return b;
}

// The game-server list points at a new listening port of peer; false when none opened.
inline bool Serve_On(peers::Game_Server_Peer& peer) {
    const int port = peer.Listen();
    if (port == 0) return false;
    Use_Port(port);
    return true;
}

// peer answers every request of type with bytes.
inline void Answer_With(peers::Game_Server_Peer& peer, unsigned short type, const std::string& bytes) {
    peer.On(type, [bytes](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(bytes); });
}

// The end of a test whose screen may have asked a server: its request ends,
// and the alarm box and spinner it may have opened are closed again.
inline void Leave_Screen(engine::TestKit& kit) {
    kit.run(engine::Scene::create());
    EXPECT_TRUE(Settle_Threads(kit)) << "a request thread outlived its test";
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
}

// The end of a screen test against a loopback server: the alarm box closed,
// an empty scene run, no game servers, the server stopped. A request still
// waiting on it ends now; its screen is let go on the GL thread, so frames
// run for it; the alarm box and the spinner are left hidden.
inline void Leave_Screen_And_Server(engine::TestKit& kit, peers::Game_Server_Peer& peer) {
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
    kit.run(engine::Scene::create());
    kit.frames(2);
    Set_GAME_SERVER_INFO(nullptr, 0);
    peer.Stop();
    EXPECT_TRUE(Settle_Threads(kit)) << "a request thread outlived its test";
    // An alarm or spinner those threads posted has no screen to answer it.
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
}

// Holds a peer's answers until the test has seen what must come before them
// (input taken away while a request runs, say) and opens the gate. A gate
// never opened lets the answer go after about five seconds, so that a failed
// test does not hang the peer.
class Reply_Gate {
public:
    peers::Peer_Handler Hold(peers::Peer_Handler answer) const {
        std::shared_ptr<std::atomic<bool>> open = m_pOpen;
        return [open, answer](const peers::Peer_Request& r) {
            for (int i = 0; i < 5000 && !open->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return answer(r);
        };
    }
    void Open() const { m_pOpen->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_pOpen = std::make_shared<std::atomic<bool>>(false);
};

// The screen of class T among the running scene's children, or null.
template <class T>
T* Running_Screen() {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    if (!s) return nullptr;
    for (engine::Node* c : s->getChildren()) {
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

// How often the effect was played since the sound engine's last reset.
inline int Plays(const char* sound) {
    int n = 0;
    for (const auto& c : engine::SoundEngine::instance().calls()) {
        if (c.op == engine::SoundEngine::Op::PlayEffect && c.file == sound) ++n;
    }
    return n;
}

}  // namespace game_test_fixture
