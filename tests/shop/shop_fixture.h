#pragma once
// What the shop and settings tests share: the layers the title would have
// made, the fake clock, a loopback game server and web service answering as
// the sample shop, and the flags and texts the Java side hands over, all put
// back as they were found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Net_Info_Rank.h"
#include "Net_Server_Info.h"
#include "Scene_Base.h"
#include "Settings.h"
#include "Shop_Java_Entry.h"
#include "shop/Shop_Entry_Flags.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Sample_Shop.h"

namespace shop_test {

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Peer_Request;

inline std::string Le16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(int v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return b;
}
// A whole request frame of a type around its payload.
inline std::string Frame(unsigned short type, const std::string& payload) {
    return Le16(static_cast<unsigned>(payload.size())) + Le16(type) + payload;
}
// The prefix of most requests: version 2184, the player byte and the player index of the fixture.
inline std::string Prefix() { return Le16(2184) + std::string(1, '\x5A') + Le32(0x01020304); }

inline Net_Info_Rank* Friend_Row(int play, int group, const char* openId, const char* nick, const char* pic = "") {
    auto* f = new Net_Info_Rank();
    f->m_Play_Index = play;
    f->m_Group_Index = group;
    std::snprintf(f->m_Open_ID, sizeof f->m_Open_ID, "%s", openId);
    std::snprintf(f->m_Nickname, sizeof f->m_Nickname, "%s", nick);
    std::snprintf(f->m_Pic, sizeof f->m_Pic, "%s", pic);
    return f;
}

class Shop_Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_GL_Before = GL_Thread();
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        m_Saved_Channel = info_PlatFormName;
        m_Saved_Pay = info_PayPlat;
        m_Saved_Files = info_Android_files;
        m_Saved_Back_Shop = g_Back_Scene_ID_Shop;
        m_Saved_Back_Setting = g_Back_Scene_ID_Setting;
        info_PlatFormName = "dockHive";
        info_PayPlat = "";
        Save_Kept_Tables(true);
        g_Info.Reset();
        g_Info.m_Play_Index = 0x01020304;
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.Set_Star(45);
        g_Info.Set_Money(23800);
        g_Info.Set_Choco(3);
        Clear_Flags();
        engine::SoundEngine::instance().reset();
        auto watch = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_Log_Mutex);
            m_Log.push_back(line);
        };
        engine::setLogWatcher(watch);
        engine::setPacketLineWatcher(watch);
    }

    void TearDown() override {
        engine::setLogWatcher(nullptr);
        engine::setPacketLineWatcher(nullptr);
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        Set_GAME_SERVER_INFO(nullptr, 0);
        m_Peer.Stop();
        m_Web.Stop();
        // A request still waiting on the stopped server ends now; its screen
        // is let go on the GL thread, so frames must run for it.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        if (gp_Util_Alarm_Loading) {
            gp_Util_Alarm_Loading->Set_Active(false);
            gp_Util_Alarm_Loading->Set_Base(nullptr);
        }
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Base(nullptr);
        if (m_bWeb_Set) Settings::instance().Override(Settings::WEB_SERVICE_URL, "");
        Shop_Entry_Process_Item(1, "", "");
        Clear_Flags();
        g_Info.Reset();
        Save_Kept_Tables(false);
        info_PlatFormName = m_Saved_Channel;
        info_PayPlat = m_Saved_Pay;
        info_Android_files = m_Saved_Files;
        g_Back_Scene_ID_Shop = m_Saved_Back_Shop;
        g_Back_Scene_ID_Setting = m_Saved_Back_Setting;
        GL_Thread_Set(m_GL_Before);
    }

    // The jewel columns the record keeps across Reset: saved, and put back.
    void Save_Kept_Tables(bool save) {
        auto copy = [save](auto& kept, auto& field) {
            for (size_t i = 0; i < 6; ++i) (save ? kept[i] : field[i]) = (save ? field[i] : kept[i]);
        };
        copy(m_Kept_Jewel_2, g_Info.m_Shop_Jewel_2);
        copy(m_Kept_ID, g_Info.m_Shop_Jewel_Product_ID);
        copy(m_Kept_ID_2, g_Info.m_Shop_Jewel_Product_ID_2);
        copy(m_Kept_Price_2, g_Info.m_fShop_Jewel_Price_2);
        copy(m_Kept_Palis, g_Info.m_Shop_Jewel_Palis);
    }

    static void Clear_Flags() { Clear_Shop_Entry_Flags(); }

    // The loopback game server answering as the sample shop.
    void Serve() {
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        m_Sample.Install(m_Peer);
    }
    // The web service answering the pay actions as the sample shop.
    void Serve_Web() {
        m_Sample.Install_Web(m_Web);
        ASSERT_TRUE(m_Web.Start(30.0));
        Settings::instance().Override(Settings::WEB_SERVICE_URL, m_Web.Web_URL());
        m_bWeb_Set = true;
    }
    void Answer(unsigned short type, const std::string& bytes) {
        m_Peer.On(type, [bytes](const Peer_Request&) { return Peer_Reply::Answer(bytes); });
    }
    size_t Requests_Of(unsigned short type) const {
        size_t n = 0;
        for (const Peer_Request& r : m_Peer.Requests()) n += r.m_Type == type;
        return n;
    }
    std::string Last_Frame(unsigned short type) const {
        std::string f;
        for (const Peer_Request& r : m_Peer.Requests())
            if (r.m_Type == type) f = r.m_Frame;
        return f;
    }

    // Frames until cond holds (with a short real pause while a thread is at work).
    bool Until(const std::function<bool()>& cond, int maxFrames = 1500) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames);
    }

    template <class T>
    T* Running() const {
        return game_test_fixture::Running_Screen<T>();
    }

    // A finger on a menu item's centre, down and up, and the release
    // animation run out: the item acts only when it is visible, enabled,
    // touchable and first in line there.
    void Tap(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        m_Kit.tapAtGL(item->convertToWorldSpaceAR(engine::Point(0, 0)));
        m_Kit.seconds(0.1f);
    }
    // A button of the alarm box once it has grown.
    void Tap_Alarm(engine::MenuItem* button) {
        m_Kit.seconds(0.15f);
        Tap(button);
    }

    bool Alarm_Open(int kind, int packetType) const {
        return gp_Util_Alarm_Box && gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->Get_Kind() == kind &&
               gp_Util_Alarm_Box->Get_Packet_Type() == packetType;
    }
    bool Spinner_Shown() const { return gp_Util_Alarm_Loading && gp_Util_Alarm_Loading->Get_Spinner()->isVisible(); }

    bool Logged(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_Log_Mutex);
        for (const std::string& l : m_Log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Log() const {
        std::lock_guard<std::mutex> lock(m_Log_Mutex);
        return m_Log;
    }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{30.0};
    Http_Peer m_Web;
    peers::Sample_Shop m_Sample;
    bool m_bWeb_Set = false;
    std::thread::id m_GL_Before;
    std::string m_Saved_Channel, m_Saved_Pay, m_Saved_Files;
    int m_Saved_Back_Shop = 2, m_Saved_Back_Setting = 2;
    int m_Kept_Jewel_2[6] = {}, m_Kept_ID[6] = {}, m_Kept_ID_2[6] = {};
    float m_Kept_Price_2[6] = {};
    std::string m_Kept_Palis[6];
    mutable std::mutex m_Log_Mutex;
    std::vector<std::string> m_Log;
};

}  // namespace shop_test
