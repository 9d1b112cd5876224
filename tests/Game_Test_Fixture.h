#pragma once
// Set-up the screen and mini-game tests share: the layers the title screen
// makes once for the process, the game-server list pointed at loopback peers,
// and a count of the effects played.
#include <cstring>
#include <vector>

#include "Net_Server_Info.h"
#include "Scene_Game_UI_Pause.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/SoundEngine.h"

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

// The pause layer as well, for screens that run a mini-game.
inline void Make_Shared_Layers() {
    if (!gp_Scene_Game_UI_Pause) {
        gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
        gp_Scene_Game_UI_Pause->init();
    }
    Make_Alarm_Layers();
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

// How often the effect was played since the sound engine's last reset.
inline int Plays(const char* sound) {
    int n = 0;
    for (const auto& c : engine::SoundEngine::instance().calls()) {
        if (c.op == engine::SoundEngine::Op::PlayEffect && c.file == sound) ++n;
    }
    return n;
}

}  // namespace game_test_fixture
