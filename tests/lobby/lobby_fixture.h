#pragma once
// What the lobby tests share: a logged-in sample player in g_Info, the
// shared layers the title screen would have made, the fake clock, loopback
// game, web and share servers answering as peers::Sample_Lobby, and the
// lobby itself. Everything process-wide is put back as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Choco_Present.h"
#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Java_Entry.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Scene_Rank.h"
#include "Settings.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Sample_Lobby.h"

namespace lobby_test {

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Peer_Request;

class Lobby : public ::testing::Test {
protected:
    static constexpr int kMe = 1207;
    static constexpr int kGroup = 4;
    static constexpr unsigned char kEcho = 0x5A;

    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        gp_Util_Alarm_Box->setVisible(false);
        gp_Util_Alarm_Loading->Set_Active(false);
        g_Info.Reset();
        Sample_Record();
        g_TAB_RANK_SELECT = 0;
        g_CHK_CHOCO_PRESENT.store(0);
        g_CHK_CHN_Share_Result.store(0);
        engine::MessageBox::clear();
        engine::SoundEngine::instance().reset();
        m_Kept_Schools = Schools{g_Info.m_pSchool_A, g_Info.m_wSchool_A_Count, g_Info.m_pSchool_B, g_Info.m_wSchool_B_Count,
                                 g_Info.m_pSchool_C, g_Info.m_wSchool_C_Count};
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        ASSERT_TRUE(m_Web.Start(30.0));
        ASSERT_TRUE(m_Share.Start(30.0));
        Settings::instance().Override(Settings::WEB_SERVICE_URL, m_Web.Web_URL());
        Settings::instance().Override(Settings::SHARE_SERVICE_URL, m_Share.Base_URL());
    }

    void TearDown() override {
        gp_Util_Alarm_Box->setVisible(false);
        gp_Util_Alarm_Loading->Set_Active(false);
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Use_Servers({});
        m_Peer.Stop();
        // Requests and web replies still under way end now; their screen is let go on the GL thread.
        for (int i = 0; i < 200 && (game_test_fixture::Threads_Busy() || i < 10); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        m_Web.Stop();
        m_Share.Stop();
        Settings::instance().Override(Settings::WEB_SERVICE_URL, "");
        Settings::instance().Override(Settings::SHARE_SERVICE_URL, "");
        g_Info.m_pSchool_A = m_Kept_Schools.a;
        g_Info.m_wSchool_A_Count = m_Kept_Schools.na;
        g_Info.m_pSchool_B = m_Kept_Schools.b;
        g_Info.m_wSchool_B_Count = m_Kept_Schools.nb;
        g_Info.m_pSchool_C = m_Kept_Schools.c;
        g_Info.m_wSchool_C_Count = m_Kept_Schools.nc;
        delete[] m_pSchools;
        g_Info.Reset();
        g_TAB_RANK_SELECT = 0;
        g_CHK_CHOCO_PRESENT.store(0);
        g_CHK_CHN_Share_Result.store(0);
        engine::MessageBox::clear();
    }

    // The record after a login of the sample player: play index, the login
    // record, currencies, gauges, a card table with owned cards, gift
    // cool-downs, banners; no school.
    void Sample_Record() {
        Info& in = g_Info;
        in.m_Play_Index = kMe;
        in.m_Group_Index = kGroup;
        in.m_Echo_Byte = kEcho;
        std::snprintf(in.m_Open_ID, sizeof in.m_Open_ID, "dockHive_10000001");
        std::snprintf(in.m_Login_Info[0], sizeof in.m_Login_Info[0], "token-1");
        std::snprintf(in.m_Login_Info[1], sizeof in.m_Login_Info[1], "app-77");
        std::snprintf(in.m_Nickname, sizeof in.m_Nickname, "Tori");
        std::snprintf(in.m_Head_Pic, sizeof in.m_Head_Pic, "7");
        in.m_User_Type = 1;
        in.m_Grade_Type = 2;
        in.m_Grade_Index = 3;
        in.m_payMent = 3300;
        in.Set_Money(23800);
        in.Set_Star(45);
        in.Set_Choco(3);
        in.m_Choco_Max = 5;
        in.m_Present_Point = 7;
        in.m_Present_Point_Max = 10;
        in.m_Action_Point = 250;
        in.m_Action_Point_Max = 100;
        in.m_Option_Choco = 1;
        in.m_CHAR_INFO_Count = 20;
        in.m_pCHAR_INFO = new CHAR_INFO[20]{};
        for (int i = 0; i < 20; ++i) {
            in.m_pCHAR_INFO[i].m_Index = i;
            std::snprintf(in.m_pCHAR_INFO[i].m_Pic, sizeof in.m_pCHAR_INFO[i].m_Pic, "Char_%d(100x100).png", i);
            in.m_pCHAR_INFO[i].m_Rect_W = in.m_pCHAR_INFO[i].m_Rect_H = 100;
        }
        in.m_CHAR_Slot_Max = 40;
        in.m_CHAR_Slot = 20;
        in.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[40]{};
        const OWN_CHAR_INFO owned[] = {{5001, 3, 2}, {5002, 17, 0}, {5003, 8, 5}};
        for (int i = 0; i < 3; ++i) in.m_pOWN_CHAR_INFO[i] = owned[i];
        in.m_CHAR_Count = 3;
        in.m_Equip_CHAR[0] = 5001;
        in.m_Equip_CHAR[1] = 5003;
        in.m_Equip_CHAR[2] = -1;
        in.m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
        in.m_pChoco_Present[0] = Choco_Present_Info{2001, 3600.f};
        in.m_pChoco_Present[1] = Choco_Present_Info{2002, 7200.f};
        in.m_Choco_Present_Count = 2;
        in.m_pRank_Banner = new Rank_Banner_Info[1]{};
        in.m_pRank_Banner[0] = Rank_Banner_Info{1, "banner_event_01.png", Scene_Rank::BANNER_NONE};
        in.m_wRank_Banner_Count = 1;
    }

    // A district of school table A: entries i have ids 10000 + i; the player's school is set.
    void Schools_A(const std::vector<School_Info>& rows, unsigned short mine) {
        delete[] m_pSchools;
        m_pSchools = new School_Info[rows.size()];
        for (size_t i = 0; i < rows.size(); ++i) m_pSchools[i] = rows[i];
        g_Info.m_pSchool_A = m_pSchools;
        g_Info.m_wSchool_A_Count = static_cast<unsigned short>(rows.size());
        g_Info.m_wSchool = mine;
    }

    // Installs the sample's answers as they stand (call after changing m_Sample).
    void Serve() { m_Sample.Install(m_Peer), m_Sample.Install_Web(m_Web, m_Share); }

    Scene_Rank* Open() {
        m_pLobby = Scene_Rank::create();
        m_Kit.runInScene(m_pLobby);
        return m_pLobby;
    }
    // Frames with short real waits (the loopback peers answer in real time) until cond holds.
    template <class Cond>
    bool Until(Cond cond, int maxFrames = 1500, float dt = engine::TestKit::kFrame) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames, dt);
    }
    bool Rows_Built() { return m_pLobby->m_Friend_Rows.Built(); }
    // The next case of a table: a new lobby on the sample record.
    void Next_Case() {
        Leave_Lobby();
        g_Info.Reset();
        Sample_Record();
    }
    // Takes the lobby off the screen and lets its request and web replies end; it is gone after.
    void Leave_Lobby() {
        gp_Util_Alarm_Box->setVisible(false);
        if (!m_pLobby) return;
        m_pLobby->retain();
        m_Kit.run(engine::Scene::create());
        // The screen a button led to may have a request of its own under way.
        Until([this] { return !m_pLobby->Request_Running() && !game_test_fixture::Threads_Busy(); });
        m_Kit.frames(3);
        m_pLobby->release();
        m_pLobby = nullptr;
    }
    // Opens the lobby and waits for its friend rows.
    Scene_Rank* Open_Ready() {
        Open();
        EXPECT_TRUE(Until([this] { return Rows_Built() && !m_pLobby->Request_Running(); }));
        m_Kit.frames(2);
        return m_pLobby;
    }
    // Frames until the lobby's request ended and its outcome was shown.
    void Settle() {
        Until([this] { return !m_pLobby->Request_Running(); });
        m_Kit.frames(3);
    }
    static bool Spinning() { return gp_Util_Alarm_Loading->Get_Spinner()->isVisible(); }
    // dt 0.5 lets a silent server's 30 s pass.
    bool Alarm_Open(float dt = engine::TestKit::kFrame) {
        const bool open = Until([] { return gp_Util_Alarm_Box->isVisible(); }, 800, dt);
        m_Kit.seconds(0.5f);  // its opening animation
        return open;
    }
    // The second entry after a login: the kept friend list (the sample's
    // friends, the player after the first of them) goes with request 19 at once.
    void Kept_Friends() {
        g_Info.m_Request_RankFriends = 2;
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        std::vector<peers::Sample_Lobby::Friend> rows = m_Sample.m_Friends;
        peers::Sample_Lobby::Friend me = m_Sample.m_Me;
        me.m_Nickname = "Tori";
        rows.insert(rows.begin() + (rows.empty() ? 0 : 1), me);
        for (const auto& r : rows) {
            for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List}) {
                auto* e = new Net_Info_Rank();
                e->m_Play_Index = r.m_Play_Index;
                e->m_Group_Index = kGroup;
                std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "%s", r.m_Nickname.c_str());
                std::snprintf(e->m_Open_ID, sizeof e->m_Open_ID, "%s", r.m_Open_ID.c_str());
                list->Add(e);
            }
        }
    }
    // count friends for the sample: play indices 3000 + i, the scores given.
    void Friends(int count, int myScore, int (*score)(int)) {
        m_Sample.m_Friends.clear();
        for (int i = 0; i < count; ++i) {
            m_Sample.m_Friends.push_back(peers::Sample_Lobby::Friend{3000 + i, "o" + std::to_string(i), "F" + std::to_string(i), "",
                                                                     1, 5, score(i), i % 2 ? -1 : 2, 1, 0});
        }
        m_Sample.m_Me.m_Score = myScore;
        m_Sample.m_World.clear();
    }

    int Requests(unsigned short type) const {
        int n = 0;
        for (const Peer_Request& r : m_Peer.Requests()) n += r.m_Type == type;
        return n;
    }
    std::vector<Http_Peer::Request> Web(const std::string& action) const {
        std::vector<Http_Peer::Request> out;
        for (const Http_Peer::Request& r : m_Web.Requests())
            if (r.path == std::string(Http_Peer::WEB_ROOT) + "/" + action) out.push_back(r);
        return out;
    }
    template <class T>
    T* Running() const {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        if (!s) return nullptr;
        for (engine::Node* c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Presses a menu item as a finger would (down and up on its centre).
    void Press(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.3f);
    }
    // The first menu item under root whose normal image shows picture.
    static engine::MenuItem* Item_Of(engine::Node* root, const char* picture) {
        for (engine::Node* n : root->getChildren()) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(n)) {
                auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage());
                if (image && image->getPictureName() == picture) return item;
            }
            if (engine::MenuItem* inner = Item_Of(n, picture)) return inner;
        }
        return nullptr;
    }
    // The GL point of a node's centre.
    static engine::Point Centre(const engine::Node* n) {
        const engine::Rect b = n->boundingBox();
        return n->getParent()->convertToWorldSpace(engine::Point(b.origin.x + 0.5f * b.size.width, b.origin.y + 0.5f * b.size.height));
    }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    struct Schools {
        School_Info* a;
        unsigned short na;
        School_Info* b;
        unsigned short nb;
        School_Info* c;
        unsigned short nc;
    };
    Schools m_Kept_Schools{};
    School_Info* m_pSchools = nullptr;

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{30.0};
    Http_Peer m_Web;
    Http_Peer m_Share;
    peers::Sample_Lobby m_Sample;
    Scene_Rank* m_pLobby = nullptr;
};

}  // namespace lobby_test
