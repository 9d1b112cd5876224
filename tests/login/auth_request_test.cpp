#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Info.h"
#include "Login_Request_Fixture.h"
#include "Net_Server_Info.h"
#include "User_Auth_Request.h"
#include "engine/Log.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Player.h"

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Sample_Player;

namespace {

void Add_Friend(const std::string& openId) {
    auto* row = new Net_Info_Rank();
    std::strncpy(row->m_Open_ID, openId.c_str(), sizeof row->m_Open_ID - 1);
    g_Info.m_Friend_List.Add(row);
}

std::string Frame_Of(const User_Auth_Request& req) {
    auto& p = const_cast<User_Auth_Request&>(req).Procedure().Packet();
    return std::string(p.Frame(), static_cast<size_t>(p.Frame_Size()));
}

std::vector<int> Failure_List() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return std::vector<int>(g_pGAME_SERVER_List, g_pGAME_SERVER_List + g_GAME_SERVER_INFO_Count_Max);
}

std::vector<int> Server_Ports() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    std::vector<int> ports;
    for (int i = 0; i < g_GAME_SERVER_INFO_Count_Max; ++i) ports.push_back(g_GAME_SERVER_INFO[i].m_Port);
    return ports;
}

User_Auth_Reply Decode(const std::string& frame, bool* malformed = nullptr) {
    return login_test::Decode<User_Auth_Request, User_Auth_Reply>(frame, malformed);
}

class Auth_Request : public ::testing::Test {
protected:
    void SetUp() override {
        g_Info.Reset();
        Set_GAME_SERVER_INFO(nullptr, 0);
        CHK_Version_Diff = 0;
    }
    void TearDown() override {
        g_Info.Reset();
        Set_AUTH_SERVER_INFO(nullptr, 0);
        Set_GAME_SERVER_INFO(nullptr, 0);
    }
};

// ---- Request bytes ------------------------------------------------------------

TEST_F(Auth_Request, NoFriendsSendsCountZeroAndNothingAfter) {
    User_Auth_Request req("qq_A1");
    EXPECT_EQ(Frame_Of(req), std::string("\x0C\x00\x05\x00\x88\x08qq_A1\x00\x00\x00\x00\x00", 16));
}

TEST_F(Auth_Request, FriendsFollowWithRunningIndex) {
    Add_Friend("qq_F1");
    Add_Friend("qq_F22");
    User_Auth_Request req("qq_A1");
    EXPECT_EQ(Frame_Of(req), std::string("\x1D\x00\x05\x00\x88\x08qq_A1\x00\x02\x00\x00\x00"
                                         "\x00\x00qq_F1\x00\x01\x00qq_F22\x00",
                                         33));
}

TEST_F(Auth_Request, FriendsBeyondThePacketAreLeftOutOfCountAndList) {
    const std::string id(63, 'f');  // 2 + 64 bytes each: 123 fit beside the version, account id and count
    for (int i = 0; i < 200; ++i) Add_Friend(id);
    User_Auth_Request req("qq_A1");
    const std::string frame = Frame_Of(req);
    ASSERT_LE(frame.size(), 8192u);
    int count = 0;
    std::memcpy(&count, frame.data() + 12, 4);
    EXPECT_EQ(count, 123);
    EXPECT_EQ(frame.size(), 16u + 123u * 66u);
}

// ---- Reply decoding --------------------------------------------------------------

TEST_F(Auth_Request, DecodesPlayerServersAndNotices) {
    Sample_Player p;
    p.m_Notices = {"first", "", std::string(300, 'n')};
    bool bad = true;
    const User_Auth_Reply r = Decode(p.Auth_Reply({4001, 4002}), &bad);
    EXPECT_FALSE(bad);
    EXPECT_EQ(r.m_Play_Index, 1207);
    EXPECT_EQ(r.m_Group_Index, 4);
    ASSERT_EQ(r.m_Servers.size(), 2u);
    EXPECT_STREQ(r.m_Servers[1].m_IP, "127.0.0.1");
    EXPECT_EQ(r.m_Servers[1].m_Port, 4002);
    EXPECT_EQ(r.m_Servers[1].m_Value_0, 1);
    ASSERT_EQ(r.m_Notices.size(), 3u);
    EXPECT_STREQ(r.m_Notices[0].m_Text, "first");
    EXPECT_STREQ(r.m_Notices[1].m_Text, "");
    EXPECT_EQ(std::string(r.m_Notices[2].m_Text), std::string(255, 'n'));
}

TEST_F(Auth_Request, LongAddressIsCutToItsField) {
    const std::string f = Peer_Frame(5).u8(0).i32(1).i32(2).u16(0).i32(1).i32(0).i32(0).text("127.000.000.001.99").i32(80).i32(0).Bytes();
    bool bad = true;
    const User_Auth_Reply r = Decode(f, &bad);
    EXPECT_FALSE(bad);
    ASSERT_EQ(r.m_Servers.size(), 1u);
    EXPECT_STREQ(r.m_Servers[0].m_IP, "127.000.000.001");  // 15 bytes kept
    EXPECT_EQ(r.m_Servers[0].m_Port, 80);
}

struct CountCase {
    const char* name;
    int servers;
    int notices;
    size_t keptServers;
    size_t keptNotices;
    bool malformed;
};

class Auth_Counts : public Auth_Request, public ::testing::WithParamInterface<CountCase> {};

// One server record and one notice follow whatever counts are declared.
TEST_P(Auth_Counts, CountsBoundTheLists) {
    const CountCase& c = GetParam();
    Peer_Frame f(5);
    f.u8(0).i32(1).i32(2).u16(0).i32(c.servers);
    if (c.servers > 0) f.i32(0).i32(0).text("127.0.0.1").i32(80);
    f.i32(c.notices);
    if (c.notices > 0) f.text("hello");
    bool bad = false;
    const User_Auth_Reply r = Decode(f.Bytes(), &bad);
    EXPECT_EQ(bad, c.malformed);
    EXPECT_EQ(r.m_Servers.size(), c.keptServers);
    EXPECT_EQ(r.m_Notices.size(), c.keptNotices);
}

INSTANTIATE_TEST_SUITE_P(Cases, Auth_Counts,
                         ::testing::Values(CountCase{"bothOne", 1, 1, 1, 1, false},
                                           CountCase{"noServersNoNotices", 0, 0, 0, 0, false},
                                           CountCase{"negativeCountsReadAsZero", -4, -1, 0, 0, false},
                                           CountCase{"serverCountAboveTheReply", 3, 0, 1, 0, true},
                                           CountCase{"noticeCountAboveTheReply", 1, 1000000, 1, 1, true}),
                         [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST_F(Auth_Request, EveryTruncationIsMalformed) {
    const std::string whole = Sample_Player().Auth_Reply({4001});
    const std::string payload = whole.substr(4);
    // Cut inside the ids, the skipped records, a server address, the notice count and the last notice.
    for (size_t cut : {3u, 12u, 20u, 40u, static_cast<unsigned>(payload.size() - 45), static_cast<unsigned>(payload.size() - 1)}) {
        bool bad = false;
        Decode(Peer_Frame(5).raw(payload.substr(0, cut)).Bytes(), &bad);
        EXPECT_TRUE(bad) << "cut at " << cut;
    }
}

TEST_F(Auth_Request, RefusalCarriesBlockMinutesAndKind) {
    const User_Auth_Reply r = Decode(Peer_Frame(5).u8(3).i32(130).i32(1).Bytes());
    EXPECT_EQ(r.m_Block_Minutes, 130);
    EXPECT_EQ(r.m_Block_Kind, 1);
}

// ---- Commit ------------------------------------------------------------------------

TEST_F(Auth_Request, CommitReplacesServersAndNotices) {
    Set_GAME_SERVER_INFO(nullptr, 0);
    User_Auth_Reply r = Decode(Sample_Player().Auth_Reply({4001, 4002, 4003}));
    g_NOTICE_TEXT_INFO_Index = 1;
    User_Auth_Request::Commit(r);
    EXPECT_EQ(g_Info.m_Play_Index, 1207);
    EXPECT_EQ(g_Info.m_Group_Index, 4);
    EXPECT_EQ(Server_Ports(), (std::vector<int>{4001, 4002, 4003}));
    EXPECT_EQ(Failure_List(), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(g_NOTICE_TEXT_INFO_Count_Max, 2);
    EXPECT_EQ(g_NOTICE_TEXT_INFO_Index, 0);
    EXPECT_STREQ(g_pNOTICE_TEXT_INFO[1], "Maintenance on Tuesday 04:00-06:00.");

    // No servers and no notices: the old failure marks stay, nothing is left to choose.
    Mark_Game_Server_Failed(1);
    Sample_Player none;
    none.m_Notices.clear();
    User_Auth_Request::Commit(Decode(none.Auth_Reply({})));
    EXPECT_EQ(g_GAME_SERVER_INFO_Count_Max, 0);
    EXPECT_EQ(Make_Server_Index(), -1);
    EXPECT_EQ(g_NOTICE_TEXT_INFO_Count_Max, 0);
    {
        std::lock_guard<std::mutex> lock(Net_Server_Mutex());
        EXPECT_EQ(g_pGAME_SERVER_List[1], -1);
    }
}

// ---- Through the request procedure ------------------------------------------------

class Auth_Peer : public Auth_Request {
protected:
    void SetUp() override {
        Auth_Request::SetUp();
        m_Auth_Port = m_Peer.Listen();
        m_Game_Port = m_Peer.Listen();
        ASSERT_NE(m_Auth_Port, 0);
        Use_Auth(m_Auth_Port);
        Sample_Player().Install(m_Peer, {m_Game_Port});
        std::strcpy(g_Info.m_Nickname, "Mina");
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        m_Peer.Stop();
        Auth_Request::TearDown();
    }
    static void Use_Auth(int port) {
        AUTH_SERVER_INFO a{};
        std::strcpy(a.m_IP, "127.0.0.1");
        a.m_Port = port;
        Set_AUTH_SERVER_INFO(&a, 1);
    }
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Auth_Port = 0;
    int m_Game_Port = 0;
};

TEST_F(Auth_Peer, SuccessFillsTheRecordAndNeverLogsTheAccount) {
    login_test::Kept_Lines kept(false);
    CHK_Version_Diff = 1;
    User_Auth_Request req("qq_SECRET77");
    EXPECT_EQ(req.Run(), 0);
    kept.Stop();
    EXPECT_FALSE(req.Refused());
    EXPECT_EQ(CHK_Version_Diff, 0);
    EXPECT_EQ(g_Info.m_Play_Index, 1207);
    EXPECT_EQ(Server_Ports(), std::vector<int>{m_Game_Port});
    EXPECT_EQ(g_NOTICE_TEXT_INFO_Count_Max, 2);
    for (const std::string& l : kept.Lines()) EXPECT_EQ(l.find("SECRET77"), std::string::npos) << l;
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Port, m_Auth_Port);
}

struct OutcomeCase {
    const char* name;
    int result;        // -1: the reply below
    Peer_Reply reply;
    int outcome;
    int versionDiff;
    bool refused;
};

class Auth_Outcome : public Auth_Peer, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Auth_Outcome, LeavesTheRecordAloneUnlessHandled) {
    const OutcomeCase& c = GetParam();
    if (std::string(c.name) == "unreachable") Use_Auth(m_Peer.Refusing_Port());
    Peer_Reply reply = c.result >= 0 ? Peer_Reply::Answer(Peer_Frame(5).u8(static_cast<unsigned>(c.result)).i32(45).i32(0).Bytes()) : c.reply;
    m_Peer.On(5, [reply](const peers::Peer_Request&) { return reply; });
    g_Info.m_Play_Index = 77;
    CHK_Version_Diff = 5;  // neither value: shows whether the request wrote it

    const auto got = login_test::Run_Request(m_Peer, reply.m_Kind == Peer_Reply::Kind::Silent, [] {
        User_Auth_Request req("qq_A1");
        const int outcome = req.Run();
        return std::make_pair(outcome, req.Refused());
    });
    EXPECT_EQ(got.first, c.outcome);
    EXPECT_EQ(got.second, c.refused);
    EXPECT_EQ(CHK_Version_Diff, c.versionDiff);
    EXPECT_EQ(g_Info.m_Play_Index, 77);
    EXPECT_EQ(g_GAME_SERVER_INFO_Count_Max, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Auth_Outcome,
    ::testing::Values(OutcomeCase{"unreachable", 0, {}, 1, 5, false},
                      OutcomeCase{"oldVersion", 255, {}, 2, 1, false},
                      OutcomeCase{"informationError", 250, {}, 3, 5, false},
                      OutcomeCase{"loginExpired", 240, {}, 4, 5, false},
                      OutcomeCase{"silentServer", -1, Peer_Reply::Silent(), 5, 5, false},
                      OutcomeCase{"closedEarly", -1, Peer_Reply::Close(Peer_Frame(5).u8(0).i32(1).Bytes().substr(0, 6)), 5, 5, false},
                      OutcomeCase{"truncatedServerList", -1, Peer_Reply::Answer(Peer_Frame(5).u8(0).i32(1).i32(2).u16(0).i32(2).Bytes()), 3, 5, false},
                      OutcomeCase{"refusedAccount", 3, {}, 0, 0, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return std::string(i.param.name); });

}  // namespace
