#pragma once
// A title screen on the fake clock with a files directory of its own and the
// loopback game and authentication servers answering as a sample player.
// Request threads and the HTTP worker run in real time: Until() drives frames
// (with a 1 ms pause each while a thread is busy, so that loopback replies
// can arrive) until a condition holds, bounded by a frame count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Net_Server_Info.h"
#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Scene_Title.h"
#include "Settings.h"
#include "User_Auth_Request.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Core_Time.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Login_Files.h"
#include "peers/Sample_Player.h"
#include "peers/Web_Service_Login.h"

class Title_Harness : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qv-title-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Dir = m_Root + "/files/";
        m_Patch_Dir = m_Root + "/patch/";
        std::filesystem::create_directories(m_Dir);
        std::filesystem::create_directories(m_Patch_Dir);
        info_Android_files = m_Dir;
        Settings::instance().Override(Settings::FILES_ROOT, m_Dir);
        info_PlatFormName = "dockHive";
        g_Info.Reset();
        Clear_Flags();
        m_Auth_Port = m_Servers.Listen();
        m_Game_Port = m_Servers.Listen();
        ASSERT_GT(m_Auth_Port, 0);
        ASSERT_GT(m_Game_Port, 0);
        Point_Auth_At(m_Auth_Port);
        m_Player.Install(m_Servers, {m_Game_Port});

        // The patch server: the sample data files and a configuration naming the authentication server.
        ASSERT_TRUE(m_Files.Add_Sample_Data(std::string(QV_BINARY_DIR) + "/data"));
        m_Files.m_Auth_Port = m_Auth_Port;
        ASSERT_TRUE(m_Files.Write(m_Patch_Dir));
        m_File_Server.Serve_Files(m_Patch_Dir);
        m_Web.m_Profiles["dockHive_10000001"].m_Nickname = "Tori";
        m_Web.Install(m_Web_Server);
        ASSERT_TRUE(m_File_Server.Start(120.0));
        ASSERT_TRUE(m_Web_Server.Start(120.0));
        Settings::instance().Override(Settings::FILE_SERVER_URL, m_File_Server.Base_URL() + "/");
        Settings::instance().Override(Settings::WEB_SERVICE_URL, m_Web_Server.Web_URL());
        engine::setLogWatcher([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_Log_Mutex);
            m_Log.push_back(line);
        });
    }

    void TearDown() override {
        engine::setLogWatcher(nullptr);
        // Let request threads of this test end before the peers go.
        Until([] { return !Scene_Title::Running() || !Scene_Title::Running()->Request_Running(); }, 2000);
        m_Servers.Stop();
        m_File_Server.Stop();
        m_Web_Server.Stop();
        EXPECT_TRUE(Settle_Shared_Layers()) << "a background thread outlived its test";
        if (gp_Util_Core_Time) gp_Util_Core_Time->Stop();
        Clear_Flags();
        Settings::instance().Override(Settings::FILES_ROOT, "");
        Settings::instance().Override(Settings::FILE_SERVER_URL, "");
        Settings::instance().Override(Settings::WEB_SERVICE_URL, "");
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
        g_Info.Reset();
    }

    // The last posted steps of the threads still at work run now, not in the
    // next test or case; what they showed on the shared layers (an alarm of a
    // screen already left, the spinner) goes with them. False when a thread
    // was still at work.
    bool Settle_Shared_Layers() {
        const bool settled = game_test_fixture::Settle_Threads(m_Kit);
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
        if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
        return settled;
    }

    static void Clear_Flags() {
        g_CHK_LogIn = 0;
        g_CHK_Push_Msg = 0;
        g_CHK_GameOut = 0;
        g_CHK_SIG = 0;
        CHK_Version_Diff = 0;
    }

    void Point_Auth_At(int port) {
        AUTH_SERVER_INFO a{};
        std::snprintf(a.m_IP, sizeof a.m_IP, "127.0.0.1");
        a.m_Port = port;
        Set_AUTH_SERVER_INFO(&a, 1);
    }

    // A new title: the log lines of an earlier one no longer count.
    Scene_Title* Start_Title() {
        Clear_Log();
        Scene_Title* t = Scene_Title::create();
        m_Kit.runInScene(t);
        return t;
    }

    engine::Node* Screen() const {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        return (s && !s->getChildren().empty()) ? s->getChildren().front() : nullptr;
    }
    Scene_Title* Title() const { return dynamic_cast<Scene_Title*>(Screen()); }
    template <class T>
    bool Showing() const {
        return dynamic_cast<T*>(Screen()) != nullptr;
    }

    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        return game_test_fixture::Frames_Until(m_Kit, done, maxFrames, engine::TestKit::kFrame, 1);
    }

    // The Java side's answer to a login check or the login button.
    static void Java_Login(bool ok, const char* openId = "10000001") {
        const char* texts[7] = {openId, "token", "key", "nick", "pic", "sig", "extra"};
        Java_Entry_LogIn(ok ? 1 : 10, texts);
    }

    // Waits for the platform login check, which the Java side answers.
    bool Reach_Login_Check() {
        return Until([this] { return Logged("jni: mirelLOGIN_CHK"); });
    }

    // From a new title to the start touch: animation, patch check,
    // configuration, platform login and the web profile of the service.
    bool Reach_Touch_Start(Scene_Title* t) {
        if (!Reach_Login_Check()) return false;
        Java_Login(true);
        return Until([t] { return t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_TOUCH_START; });
    }

    // Frames until done; every notice popup that has opened is answered with OK.
    bool Drive(Scene_Title* t, const std::function<bool()>& done, int maxFrames = 3000) {
        return Until(
            [&] {
                if (done()) return true;
                if (Scene_Title::Running() == t && Popup_Open(t, Scene_Title::POP_NOTICE) &&
                    t->Get_Popup(Scene_Title::POP_NOTICE)->getScale() >= 1.f) {
                    m_Notice_Texts.push_back(t->Get_Popup_Label(Scene_Title::POP_NOTICE)->getString());
                    Press_OK(t, Scene_Title::POP_NOTICE);
                }
                return false;
            },
            maxFrames);
    }

    // A real tap on a button where it is now.
    void Tap_Item(engine::MenuItem* item) {
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    // Taps a popup's OK and lets its press and its closing run.
    void Press_OK(Scene_Title* t, int popup) {
        Tap_Item(t->Get_Popup_OK(popup));
        m_Kit.seconds(0.35f);
    }
    int Clicks() const {
        int n = 0;
        for (const auto& c : engine::SoundEngine::instance().calls()) n += c.file == "SOUND_UI_Click.wav";
        return n;
    }

    bool Popup_Open(Scene_Title* t, int popup) const { return t->Get_Popup(popup)->isVisible(); }
    bool Spinner_Shown() const {
        return gp_Util_Alarm_Loading && gp_Util_Alarm_Loading->Get_Spinner()->isVisible();
    }
    bool Alarm_Open(int kind, int packetType) const {
        return gp_Util_Alarm_Box && gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->Get_Kind() == kind &&
               gp_Util_Alarm_Box->Get_Packet_Type() == packetType;
    }
    size_t Requests_Of(unsigned short type) const {
        size_t n = 0;
        for (const peers::Peer_Request& r : m_Servers.Requests()) n += r.m_Type == type;
        return n;
    }
    void Clear_Log() {
        std::lock_guard<std::mutex> lock(m_Log_Mutex);
        m_Log.clear();
    }
    bool Logged(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_Log_Mutex);
        for (const std::string& l : m_Log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Servers{120.0};
    peers::Sample_Player m_Player;
    int m_Auth_Port = 0;
    int m_Game_Port = 0;
    Http_Peer m_File_Server;
    Http_Peer m_Web_Server;
    peers::Login_Files m_Files;
    peers::Web_Service_Login m_Web;
    std::string m_Root, m_Dir, m_Patch_Dir;
    std::vector<std::string> m_Notice_Texts;
    mutable std::mutex m_Log_Mutex;
    std::vector<std::string> m_Log;
};
