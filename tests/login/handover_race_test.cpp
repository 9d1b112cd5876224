// The record's hand-over between threads, all at once: a Java thread hands
// friends, nickname, push text and login in, a request thread builds its
// packets from the friend list and commits the player record, and the GL
// thread runs its frames, reads what it shows and resets the record. Run
// under ThreadSanitizer this must stay silent; here it also checks that the
// lists come out whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Login_Request_Fixture.h"
#include "Net_Server_Info.h"
#include "User_Auth_Request.h"
#include "User_Info_Request.h"
#include "Util_Core_Time.h"
#include "engine/Director.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Player.h"

namespace {

TEST(Record_Handover, JavaWriterAndRequestCommitAgainstGlReadersAndReset) {
    const std::thread::id glBefore = GL_Thread();
    Util_Core_Time* const timer = gp_Util_Core_Time;  // the record reply would start it
    gp_Util_Core_Time = nullptr;
    GL_Thread_Here();
    g_Info.Reset();
    info_PlatFormName = "dockHive";

    peers::Game_Server_Peer peer{20.0};
    const int port = peer.Listen();
    ASSERT_NE(port, 0);
    peers::Sample_Player player;
    player.Install(peer, {port});
    login_test::Use_Servers({port});

    constexpr int kRounds = 40;
    std::atomic<bool> javaDone{false}, requestsDone{false};
    std::atomic<int> committed{0};
    std::thread java([&] {
        const char* login[7] = {"10000001", "t", "k", "n", "p", "s", "e"};
        for (int i = 0; i < kRounds; ++i) {
            const std::string id = "f-" + std::to_string(i);
            Java_Entry_Friend(0, id.c_str(), "Mina", "");
            Java_Entry_Friend(1, id.c_str(), "Sol", "");
            Java_Entry_SetNickName(i % 2 ? "Tori" : "Jun");
            Java_Entry_PushMsg("hello");
            Java_Entry_LogIn(1, login);
        }
        javaDone = true;
    });
    std::thread requests([&] {
        for (int i = 0; i < kRounds / 4; ++i) {
            // Request 5 walks the friend list as it builds its packet.
            User_Auth_Request auth("acct");
            User_Info_Request info("acct");
            if (info.Run() == 0 && info.Succeeded()) ++committed;
        }
        requestsDone = true;
    });
    // The GL thread: frames, what the screens read, and now and then a reset.
    for (int frame = 0; !(javaDone && requestsDone) && frame < 20000; ++frame) {
        engine::Director::instance().mainLoop(0.f);
        int rows = 0;
        for (const Net_Info_Rank* f = g_Info.m_Friend_List.Get_First(); f; f = f->m_pNext) rows += f->m_Nickname[0] == 'M';
        EXPECT_EQ(rows, g_Info.m_Friend_List.m_Count);
        EXPECT_LT(std::strlen(g_Info.m_Nickname), sizeof g_Info.m_Nickname);
        (void)g_Info.Get_Choco_Time();
        if (frame % 7 == 3) {
            g_Info.Reset();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // the other threads are busy
    }
    java.join();
    requests.join();
    engine::Director::instance().mainLoop(0.f);
    EXPECT_TRUE(javaDone && requestsDone);
    EXPECT_GT(committed.load(), 0);
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, g_Info.m_Friend_Rank_List.m_Count);

    peer.Stop();
    Set_GAME_SERVER_INFO(nullptr, 0);
    g_CHK_LogIn = 0;
    g_CHK_Push_Msg = 0;
    g_Info.Reset();
    gp_Util_Core_Time = timer;
    GL_Thread_Set(glBefore);
}

}  // namespace
