// The title's login state machine frame by frame against the loopback
// servers: the main road and its side roads.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "GL_Handover.h"
#include "TextField_Ex.h"
#include "Util_Nickname.h"
#include "engine/Director.h"
#include "engine/Sequence.h"
#include "title_harness.h"

namespace {

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Peer_Request;

class LoginStateTest : public Title_Harness {
protected:
    // A reply of the packet type with only a result byte (and the refusal's ints).
    static Peer_Reply Result_Only(unsigned short type, int result, int minutes = 0, int kind = 0) {
        Peer_Frame f(type);
        f.u8(static_cast<unsigned>(result));
        if (type == 5 && result != 255 && result != 250 && result != 240) f.i32(minutes).i32(kind);
        return Peer_Reply::Answer(f.Bytes());
    }

    void Set_Game_Server(int port) {
        GAME_SERVER_INFO g{};
        std::snprintf(g.m_IP, sizeof g.m_IP, "127.0.0.1");
        g.m_Port = port;
        Set_GAME_SERVER_INFO(&g, 1);
    }

    // An alarm of the title: the lobby's own requests (its web ranking has no
    // server here) may open the box once the lobby is there.
    bool Alarm_Shown() const {
        return gp_Util_Alarm_Box && gp_Util_Alarm_Box->isVisible() &&
               !dynamic_cast<Scene_Rank*>(gp_Util_Alarm_Box->Get_Base());
    }
};

TEST_F(LoginStateTest, MainRoadToTheLobby) {
    Scene_Title* t = Start_Title();
    EXPECT_FALSE(t->Get_Press_Any_Touch()->isVisible());
    ASSERT_TRUE(Reach_Touch_Start(t));
    EXPECT_STREQ(t->Get_User_ID(), "dockHive_10000001");
    EXPECT_TRUE(t->Get_Press_Any_Touch()->isVisible());
    EXPECT_TRUE(t->isTouchEnabled());
    EXPECT_EQ(Requests_Of(5), 0u);

    m_Kit.tap(240, 400);
    // The touch leaves touch-to-start at once (the request thread may already have moved on).
    EXPECT_NE(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
    t->retain();
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    // Both notices of the sample player, one after the other, before the record.
    ASSERT_EQ(m_Notice_Texts.size(), 2u);
    EXPECT_EQ(m_Notice_Texts[0], m_Player.m_Notices[0]);
    EXPECT_EQ(Requests_Of(5), 1u);
    EXPECT_EQ(Requests_Of(9), 1u);
    EXPECT_EQ(g_Info.m_Play_Index, m_Player.m_Play_Index);
    EXPECT_EQ(g_Info.m_Money, m_Player.m_Money);
    EXPECT_EQ(t->m_Login_Kind.load(), 3);
    EXPECT_TRUE(Logged("jni: JXSavePrefs"));
    // The record's thread logs its end after the lobby may have opened.
    ASSERT_TRUE(Until([] { return !game_test_fixture::Threads_Busy(); }));
    for (const char* line : {"Scene_Title.do_Socket_Auth: result = 0", "Scene_Title.do_Socket: Result = 0",
                             "Scene_Title::NET_USER_INFO: set m_CHK_Auth CHK_AUTH_GOT_USER_INFO"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(gp_Util_Core_Time->Running());
    // The shared layers left with the title.
    EXPECT_NE(gp_Util_Alarm_Box->getParent(), t);
    t->release();
}

TEST_F(LoginStateTest, RefusedPlatformLoginOffersTheButtonUntilALoginSucceeds) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Login_Check());
    // A popup earlier on the road may have left the button disabled.
    t->Get_Login_Button()->setEnabled(false);
    Java_Login(false);
    m_Kit.frame();
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_LOGIN_OFFERED);
    EXPECT_TRUE(t->Get_Login_Button()->getParent()->isVisible());
    EXPECT_TRUE(t->Get_Login_Button()->isEnabled());
    EXPECT_TRUE(t->isTouchEnabled());
    EXPECT_FALSE(Spinner_Shown());
    // A touch in this state does nothing.
    m_Kit.tap(240, 400);
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_LOGIN_OFFERED);

    Clear_Log();
    Tap_Item(t->Get_Login_Button());
    m_Kit.seconds(0.1f);
    EXPECT_TRUE(Logged("jni: mirelLOGIN -->"));
    // An open id that does not fit its slot is one more failed login.
    Java_Login(true, std::string(70, '9').c_str());
    m_Kit.frame();
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_LOGIN_OFFERED);

    Java_Login(true);
    ASSERT_TRUE(Until([t] { return t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_TOUCH_START; }));
    EXPECT_STREQ(g_Info.m_Nickname, "Tori");
    EXPECT_FALSE(t->Get_Login_Button()->getParent()->isVisible());
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
}

TEST_F(LoginStateTest, ProfileOfOpenIdNoneLeavesTheTitleWaiting) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Login_Check());
    std::snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "NONE");
    t->m_CHK_Auth_CHN = Scene_Title::CHK_AUTH_CN_OVER;
    m_Kit.frames(3);
    EXPECT_EQ(t->Get_CHK_Auth(), 0);
    EXPECT_FALSE(t->Get_Press_Any_Touch()->isVisible());
}

// A profile reply that lacks its fields gives empty texts and 0 values, and
// the login goes on to the start touch: no alarm sends the player back to the logo.
TEST_F(LoginStateTest, ProfileReplyWithoutItsFieldsStillOffersTheStartTouch) {
    for (const char* body : {R"({"flag":"1"})", R"({"flag":"1","retMap":{"info":{"nickname":"Tori","upic":"4"}}})"}) {
        SCOPED_TRACE(body);
        m_Web_Server.On_Web("userAction_getInfo.action",
                            [body](const Http_Peer::Request&) { return Http_Peer::Reply::Json(body); });
        Scene_Title* t = Start_Title();
        g_Info.m_payMent = 77;
        ASSERT_TRUE(Reach_Touch_Start(t));
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        EXPECT_EQ(g_Info.m_payMent, 0);
        EXPECT_EQ(g_Info.m_User_Type, 0);
    }
}

TEST_F(LoginStateTest, AuthRefusalShowsTheAccountPopupThenTouchToStart) {
    struct Case {
        int kind;
        const char* text;
    };
    const Case cases[] = {{0, "被删除的账号。\n2时5分后，可以再生成"}, {1, "禁止使用的账号。\n2时5分后，可以再生成"}};
    for (const Case& c : cases) {
        m_Servers.On(5, [c](const Peer_Request&) { return Result_Only(5, 7, 125, c.kind); });
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Reach_Touch_Start(t));
        Clear_Log();
        m_Kit.tap(240, 400);
        ASSERT_TRUE(Until([t, this] { return Popup_Open(t, Scene_Title::POP_ACCOUNT); })) << c.kind;
        EXPECT_STREQ(t->Get_Popup_Label(Scene_Title::POP_ACCOUNT)->getString(), c.text);
        EXPECT_FALSE(Alarm_Shown());
        EXPECT_FALSE(Logged("jni: mirelGAMEOUT"));
        m_Kit.seconds(0.3f);
        Press_OK(t, Scene_Title::POP_ACCOUNT);
        EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
        EXPECT_TRUE(t->isTouchEnabled());
        EXPECT_EQ(t->m_Game_Out_Done, 1);
        EXPECT_EQ(Requests_Of(9), 0u);
    }
}

TEST_F(LoginStateTest, EmptyNicknameOpensTheNicknamePopupWithThePlatformName) {
    // The platform reported a nickname at login; the web service knows no profile.
    m_Web.m_Profiles.clear();
    m_Web.Install(m_Web_Server);
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Login_Check());
    Java_Entry_SetNickName("PlatformTori");
    Java_Login(true);
    ASSERT_TRUE(Until([t] { return t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_TOUCH_START; }));
    EXPECT_STREQ(t->Get_Platform_Nickname(), "PlatformTori");
    EXPECT_STREQ(g_Info.m_Nickname, "");
    m_Kit.tap(240, 400);
    Util_Nickname* popup = nullptr;
    ASSERT_TRUE(Until([&] {
        for (engine::Node* n : t->getChildren())
            if ((popup = dynamic_cast<Util_Nickname*>(n))) return true;
        return false;
    }));
    EXPECT_STREQ(popup->m_pText_Field->getString(), "PlatformTori");
    EXPECT_EQ(Requests_Of(9), 0u);
    // The popup saved the name and closed.
    std::snprintf(g_Info.m_Nickname, sizeof g_Info.m_Nickname, "Tori");
    t->delegateNickname(false);
    m_Kit.frames(3);
    EXPECT_EQ(Requests_Of(9), 0u);
    t->delegateNickname(true);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    EXPECT_EQ(m_Notice_Texts.size(), 2u);
}

TEST_F(LoginStateTest, NoticesShowOneByOneWithBackslashLineBreaks) {
    m_Player.m_Notices = {"first\\nline", "second", "third"};
    m_Player.Install(m_Servers, {m_Game_Port});
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    m_Kit.tap(240, 400);
    size_t shownBefore9 = 0;
    m_Servers.On(9, [&](const Peer_Request&) {
        shownBefore9 = m_Notice_Texts.size();
        return Peer_Reply::Answer(m_Player.User_Info_Reply());
    });
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    const std::vector<std::string> expect = {"first \nline", "second", "third"};
    EXPECT_EQ(m_Notice_Texts, expect);
    EXPECT_EQ(shownBefore9, 3u);

    // No notices: the record is asked for at once.
    m_Player.m_Notices.clear();
    m_Player.Install(m_Servers, {m_Game_Port});
    m_Notice_Texts.clear();
    t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    EXPECT_TRUE(m_Notice_Texts.empty());
}

TEST_F(LoginStateTest, BalanceAnswerWaitsForThePlayerRecord) {
    struct Case {
        const char* name;
        int sig;
        int balance;
        bool popup;      // the payment popup before the lobby
        bool tokenError; // the login-expired popup instead
        int refusal = 0; // the charge's result when the server refuses it
    };
    const Case cases[] = {
        {"nothing to charge", 1, 0, false, false},
        {"paid 60", 1, 60, true, false},
        // The popup's bound: one paid jewel is a payment.
        {"paid 1", 1, 1, true, false},
        {"query failed", 10, 0, false, true},
        // A refused credit keeps the balance and still reaches the lobby.
        {"charge refused", 1, 60, false, false, 9},
    };
    for (const Case& c : cases) {
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Reach_Touch_Start(t));
        if (c.refusal) m_Servers.On(117, [c](const Peer_Request&) { return Result_Only(117, c.refusal); });
        const int star = m_Player.m_Star;
        const size_t charges = Requests_Of(117);
        // The answer arrives before the authentication: nothing moves yet.
        g_Info.m_Balance = c.balance;
        g_CHK_SIG = c.sig;
        m_Kit.frames(3);
        EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START) << c.name;
        EXPECT_EQ(g_CHK_SIG.load(), c.sig) << c.name;
        m_Kit.tap(240, 400);
        t->retain();
        ASSERT_TRUE(Drive(t, [&] {
            return Showing<Scene_Rank>() || Popup_Open(t, Scene_Title::POP_JEWEL) || Popup_Open(t, Scene_Title::POP_TOKEN_ERROR);
        })) << c.name;
        EXPECT_EQ(g_CHK_SIG.load(), 0) << c.name;
        EXPECT_EQ(Requests_Of(117), charges + (c.balance > 0 ? 1 : 0)) << c.name;
        if (c.popup) {
            m_Kit.seconds(0.3f);
            EXPECT_EQ(g_Info.Get_Star(), star + c.balance) << c.name;
            EXPECT_EQ(t->Get_Paid_Amount(), c.balance) << c.name;
            EXPECT_EQ(std::string(t->Get_Popup_Label(Scene_Title::POP_JEWEL)->getString()),
                      "결제 " + std::to_string(c.balance) + " 완료 되었습니다.");
            for (const char* line : {"JX PAYMENT : 1 NET_SHOP_JEWEL_CHK_CHN() !!", "JX PAYMENT : 2 NET_SHOP_JEWEL_CHK_CHN() !!",
                                     "JX PAYMENT : PT_CS_SHOP_JEWEL_CHN 받은 메세지-----> (Jewel -> "})
                EXPECT_TRUE(Logged(line)) << line;
            EXPECT_FALSE(Showing<Scene_Rank>());
            Press_OK(t, Scene_Title::POP_JEWEL);
            m_Kit.frame();
            EXPECT_TRUE(Showing<Scene_Rank>()) << c.name;
        } else if (c.tokenError) {
            m_Kit.seconds(0.3f);
            Press_OK(t, Scene_Title::POP_TOKEN_ERROR);
            m_Kit.frame();
            EXPECT_TRUE(Showing<Scene_Logo>()) << c.name;
        } else {
            EXPECT_TRUE(Showing<Scene_Rank>()) << c.name;
            EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_FINISHED) << c.name;
            EXPECT_EQ(g_Info.Get_Star(), star) << c.name;
            EXPECT_FALSE(Alarm_Shown()) << c.name << ": alarm " << gp_Util_Alarm_Box->Get_Kind() << " of packet "
                                        << gp_Util_Alarm_Box->Get_Packet_Type();
        }
        t->release();
        // The lobby's web requests end here: a late failure of theirs must not
        // open the alarm box over the next case's title.
        EXPECT_TRUE(Settle_Shared_Layers()) << c.name;
        g_Info.Reset();
        Point_Auth_At(m_Auth_Port);
    }
}

TEST_F(LoginStateTest, GameOutKeepsTouchToStartAndTheRoadStillEndsInTheLobby) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    Clear_Log();
    g_CHK_GameOut = 1;
    m_Kit.frames(3);
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
    EXPECT_TRUE(Logged("jni: mirelGAMEOUT"));
    EXPECT_EQ(g_CHK_GameOut.load(), 1);
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    EXPECT_EQ(Requests_Of(5), 1u);
}

TEST_F(LoginStateTest, PushTextIsSentOnceAuthenticated) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    ASSERT_TRUE(Java_Entry_PushMsg("hello"));
    m_Kit.frames(3);
    EXPECT_EQ(g_CHK_Push_Msg.load(), 1);  // no game server yet
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    // The push runs on a thread of its own: it may reach the server after the lobby opened.
    EXPECT_TRUE(Until([this] { return Requests_Of(69) >= 1; }));
    EXPECT_EQ(Requests_Of(69), 1u);
    EXPECT_EQ(g_CHK_Push_Msg.load(), 0);
}

TEST_F(LoginStateTest, PlayerRecordTakesTheInputAndGivesItBack) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    // The record's answer waits until the taken input was seen.
    game_test_fixture::Reply_Gate gate;
    m_Servers.On(9, gate.Hold([this](const Peer_Request&) { return Peer_Reply::Answer(m_Player.User_Info_Reply()); }));
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Requests_Of(9) == 1; }));
    EXPECT_FALSE(t->isTouchEnabled());
    EXPECT_FALSE(t->isKeypadEnabled());
    gate.Open();
    t->retain();
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    EXPECT_TRUE(t->isTouchEnabled());
    EXPECT_TRUE(t->isKeypadEnabled());
    t->release();
}

TEST_F(LoginStateTest, PushTextNeverHoldsBackThePlayerRecord) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    // The push text and the player record start in the same frame; the
    // push's server answers only once the lobby is open.
    game_test_fixture::Reply_Gate gate;
    m_Servers.On(69, gate.Hold([](const Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(69).Bytes()); }));
    ASSERT_TRUE(Java_Entry_PushMsg("hello"));
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Requests_Of(69) == 1; }));
    // The record is sent and the input comes back while the push still waits.
    ASSERT_TRUE(Drive(t, [this] { return Requests_Of(9) == 1; }, 600));
    EXPECT_TRUE(t->Request_Running());
    t->retain();
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }, 600));
    EXPECT_TRUE(t->Request_Running()) << "the lobby opens while the push still waits";
    gate.Open();
    ASSERT_TRUE(Until([t] { return !t->Request_Running(); }, 5000));
    m_Kit.frames(2);
    t->release();
}

// Every failure of the three requests, answered with reconnect (the connection
// failure's box) or quit (every other box).
TEST_F(LoginStateTest, RequestFailuresAndTheirAnswers) {
    enum Fault { REFUSED_PORT, RESULT, SILENT };
    struct Case {
        const char* name;
        unsigned short packet;   // 5, 9 or 117
        Fault fault;
        int result;
        int kind;                // alarm kind
        bool reconnect;          // else quit / the version button
    };
    const Case cases[] = {
        {"auth connect, reconnect", 5, REFUSED_PORT, 0, 0, true},
        {"auth connect, quit", 5, REFUSED_PORT, 0, 0, false},
        {"auth 255", 5, RESULT, 255, 1, false},
        {"auth 250", 5, RESULT, 250, 3, false},
        {"auth 240", 5, RESULT, 240, 2, false},
        {"auth time-out", 5, SILENT, 0, 4, false},
        {"record connect, reconnect", 9, REFUSED_PORT, 0, 0, true},
        {"record 255", 9, RESULT, 255, 1, false},
        {"record 240", 9, RESULT, 240, 2, false},
        {"record refused", 9, RESULT, 7, 3, false},
        {"charge connect, reconnect", 117, REFUSED_PORT, 0, 0, true},
        {"charge 250", 117, RESULT, 250, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lobby an earlier case reached may have left its own alarm up.
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->setVisible(false);
        g_Info.Reset();
        m_Player.Install(m_Servers, {m_Game_Port});
        Point_Auth_At(m_Auth_Port);
        const int refusing = m_Servers.Refusing_Port();
        CHK_Version_Diff = 0;
        std::snprintf(g_Info.m_Config_Text[5], sizeof g_Info.m_Config_Text[5], "https://store.example/app");
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Reach_Touch_Start(t));
        const size_t before = Requests_Of(c.packet);
        const size_t auths = Requests_Of(5);

        if (c.packet == 117) {
            // The charge follows the record: the balance answer is already there.
            g_Info.m_Balance = 60;
            g_CHK_SIG = 1;
        }
        if (c.fault == RESULT) {
            m_Servers.On(c.packet, [c](const Peer_Request&) { return Result_Only(c.packet, c.result); });
        } else if (c.fault == SILENT) {
            m_Servers.On(c.packet, [](const Peer_Request&) { return Peer_Reply::Silent(); });
        } else if (c.packet == 5) {
            Point_Auth_At(refusing);
        } else if (c.packet == 9) {
            // The servers named by the authentication reply refuse connections.
            m_Servers.On(5, [this, refusing](const Peer_Request&) { return Peer_Reply::Answer(m_Player.Auth_Reply({refusing})); });
        } else {
            // After the record, the game server goes away.
            m_Servers.On(9, [this, refusing](const Peer_Request&) {
                Set_Game_Server(refusing);
                return Peer_Reply::Answer(m_Player.User_Info_Reply());
            });
        }
        t->retain();
        m_Kit.tap(240, 400);
        ASSERT_TRUE(Drive(t, [&] { return Alarm_Shown() || Showing<Scene_Rank>(); }, 4000));
        m_Kit.seconds(0.2f);
        ASSERT_TRUE(Alarm_Open(c.kind, c.packet == 117 ? 119 : c.packet)) << gp_Util_Alarm_Box->Get_Kind();
        EXPECT_FALSE(Showing<Scene_Rank>());
        // No second request while the box waits for the player.
        m_Kit.tap(240, 400);
        m_Kit.frames(3);
        EXPECT_EQ(Requests_Of(5), auths + (c.packet == 5 && c.fault == REFUSED_PORT ? 0 : 1));

        if (c.reconnect) {
            m_Player.Install(m_Servers, {m_Game_Port});
            Point_Auth_At(m_Auth_Port);
            if (c.packet == 9) Set_Game_Server(m_Game_Port);
            if (c.packet == 117) Set_Game_Server(m_Game_Port);
            Tap_Item(gp_Util_Alarm_Box->Get_Reconnect());
            ASSERT_TRUE(Drive(t, [&] { return Showing<Scene_Rank>() || Popup_Open(t, Scene_Title::POP_JEWEL); }));
            EXPECT_GE(Requests_Of(c.packet), before + 1);
        } else {
            Clear_Log();
            Tap_Item(gp_Util_Alarm_Box->Get_Version()->isVisible() ? gp_Util_Alarm_Box->Get_Version()
                                                                  : gp_Util_Alarm_Box->Get_Quit());
            m_Kit.frame();
            EXPECT_TRUE(Showing<Scene_Logo>());
            EXPECT_EQ(Logged("jni: execURLJNI"), c.packet == 5 && c.result == 255);
        }
        ASSERT_TRUE(Until([t] { return !t->Request_Running(); }));
        t->release();
        // What the lobby reached by a reconnect still has under way ends with this case.
        EXPECT_TRUE(Settle_Shared_Layers());
    }
}

}  // namespace

namespace {

TEST_F(LoginStateTest, MaintenanceHoldsTheTitleUntilTheApplicationCloses) {
    m_Files.m_Maintenance = "YES";
    ASSERT_TRUE(m_Files.Write(m_Patch_Dir));
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Until([t] { return t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_MAINTENANCE; }));
    EXPECT_FALSE(Logged("jni: mirelLOGIN_CHK"));
    EXPECT_STREQ(g_Info.m_Config_Text[0], m_Files.m_Maintenance_Message.c_str());
    m_Kit.tap(240, 400);
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(Popup_Open(t, Scene_Title::POP_SERVER_CHK));
    EXPECT_EQ(Requests_Of(5), 0u);
    t->retain();
    Press_OK(t, Scene_Title::POP_SERVER_CHK);
    m_Kit.frame();
    EXPECT_EQ(engine::Director::instance().getRunningScene(), nullptr);
    t->release();
}

TEST_F(LoginStateTest, UnreachablePatchServerOpensTheNetworkDelayPopupAndRestarts) {
    struct Case {
        const char* name;
        const char* path;   // the file that fails
    };
    const Case cases[] = {{"patch list", "/PatchList.txt"}, {"configuration", "/QV.txt"}};
    for (const Case& c : cases) {
        m_File_Server.Set_Fault("", Http_Peer::Fault::None);
        m_File_Server.Set_Fault(c.path, Http_Peer::Fault::Not_Found);
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Until([&] { return Popup_Open(t, Scene_Title::POP_NETWORK_DELAY); })) << c.name;
        EXPECT_FALSE(Logged("jni: mirelLOGIN_CHK")) << c.name;
        m_Kit.seconds(0.3f);
        t->retain();
        Clear_Log();
        Press_OK(t, Scene_Title::POP_NETWORK_DELAY);
        m_Kit.frame();
        EXPECT_TRUE(Showing<Scene_Logo>()) << c.name;
        EXPECT_TRUE(Logged("jni: mirelLOGOUT")) << c.name;
        t->release();
        m_File_Server.Set_Fault(c.path, Http_Peer::Fault::None);
    }
}

TEST_F(LoginStateTest, StoreChannelLogin) {
    info_PlatFormName = "fastra";
    m_Web.m_Tokens["tok-ok"] = "77001";
    m_Web.m_Profiles["fastra_77001"].m_Nickname = "Fern";
    m_Web.Install(m_Web_Server);
    struct Case {
        const char* token;
        int state;
    };
    const Case cases[] = {{"tok-bad", Scene_Title::CHK_AUTH_LOGIN_OFFERED}, {"tok-ok", Scene_Title::CHK_AUTH_TOUCH_START}};
    for (const Case& c : cases) {
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Reach_Login_Check());
        // The Java side hands over its token on its own thread.
        std::thread java([&] { Java_Entry_FastraLogin(c.token); });
        java.join();
        ASSERT_TRUE(Until([&] { return t->Get_CHK_Auth() == c.state; })) << c.token;
        Clear_Log();
    }
    EXPECT_STREQ(Title()->Get_User_ID(), "fastra_77001");
    EXPECT_STREQ(g_Info.m_Nickname, "Fern");
}

}  // namespace

namespace {

TEST_F(LoginStateTest, NoFilesDirectoryFetchesNothing) {
    // What the logo leaves when the package name was refused.
    info_Android_files.clear();
    const bool listBefore = std::filesystem::exists("PatchList.txt");
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Until([t, this] { return Popup_Open(t, Scene_Title::POP_NETWORK_DELAY); }));
    EXPECT_TRUE(m_File_Server.Requests().empty());
    EXPECT_EQ(std::filesystem::exists("PatchList.txt"), listBefore);
    EXPECT_FALSE(std::filesystem::exists("Tutorial.txt"));
}

}  // namespace

namespace {

// What the Java entry points hand to the state machine: called on a Java
// thread, stored on the next GL frame, the flag behind the data.
template <class Fn>
auto From_Java(Fn fn) {
    decltype(fn()) r{};
    std::thread([&] { r = fn(); }).join();
    return r;
}

void GL_Frame() { engine::Director::instance().mainLoop(0.f); }

TEST(LoginJavaEntry, FlagsFollowTheStoredData) {
    const std::thread::id glBefore = GL_Thread();
    GL_Thread_Here();
    g_Info.Reset();
    g_CHK_LogIn = 0;
    g_CHK_Push_Msg = 0;
    const struct {
        size_t length;
        bool sent;
    } pushes[] = {{8091, true}, {8092, false}, {0, true}};
    for (const auto& p : pushes) {
        g_CHK_Push_Msg = 0;
        const std::string text(p.length, 'p');
        EXPECT_EQ(From_Java([&] { return Java_Entry_PushMsg(text.c_str()); }), p.sent) << p.length;
        EXPECT_EQ(g_CHK_Push_Msg.load(), 0) << "nothing before the GL frame";
        GL_Frame();
        EXPECT_EQ(g_CHK_Push_Msg.load(), p.sent ? 1 : 0) << p.length;
        if (p.sent) {
            EXPECT_EQ(std::strlen(g_Info.m_Push_Msg), p.length);
        }
    }
    g_CHK_Push_Msg = 0;
    EXPECT_FALSE(From_Java([] { return Java_Entry_PushMsg(nullptr); }));
    GL_Frame();
    EXPECT_EQ(g_CHK_Push_Msg.load(), 0);

    const char* texts[7] = {"10000001", "a", "b", "c", "d", "e", "f"};
    const struct {
        int result;
        const char* openId;
        int flag;
    } logins[] = {{1, "10000001", 1}, {0, "10000001", 10}, {2, "10000001", 10}, {1, nullptr, 10}};
    for (const auto& l : logins) {
        g_CHK_LogIn = 0;
        std::string longId(80, '7');
        texts[0] = l.openId ? l.openId : longId.c_str();
        From_Java([&] { return Java_Entry_LogIn(l.result, texts); });
        EXPECT_EQ(g_CHK_LogIn.load(), 0) << l.result;
        GL_Frame();
        EXPECT_EQ(g_CHK_LogIn.load(), l.flag) << l.result;
    }

    // 19 bytes at most, never half a character: "가" is three bytes.
    EXPECT_EQ(From_Java([] { return Java_Entry_SetNickName("가가가가가가가"); }), 1);
    GL_Frame();
    EXPECT_STREQ(g_Info.m_Nickname, "가가가가가가");
    EXPECT_EQ(Java_Entry_SetNickName(nullptr), 1);  // on the GL thread: at once
    EXPECT_STREQ(g_Info.m_Nickname, "");
    g_CHK_LogIn = 0;
    g_Info.Reset();
    GL_Thread_Set(glBefore);
}

}  // namespace
