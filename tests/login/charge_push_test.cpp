/*
 * Checks requests 117 and 69 twice over: the exact bytes they put in a packet, and what Run()
 * returns when a scripted peer answers, refuses the connection or stays silent. The fixture starts
 * the peer, points the server list at its port and installs a sample player's replies, which a
 * test may then replace. Requests take their data from the global g_Info, so a test fills that
 * record before it builds a request, and the fixture resets it on both sides of the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Info.h"
#include "Jewel_Charge_Request.h"
#include "Login_Request_Fixture.h"
#include "Net_Server_Info.h"
#include "Push_Msg_Request.h"
#include "engine/Log.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Player.h"

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Sample_Player;

namespace {

using login_test::Run_Request;
using login_test::Use_Servers;

// The size is passed explicitly because frames contain zero bytes; built from a bare pointer, the
// string would end at the first one.
std::string Frame_Of(const WM_Packet& p) { return std::string(p.Frame(), static_cast<size_t>(p.Frame_Size())); }

// The slot texts all differ, so a frame shows which slots went in: S2 and S6 are the two that
// request 117 leaves out.
void Fill_Login_Record() {
    g_Info.m_Echo_Byte = 3;
    g_Info.m_Play_Index = 1207;
    std::strcpy(g_Info.m_Open_ID, "qq_O");
    const char* slots[6] = {"t1", "S2", "t3", "t4", "t5", "S6"};
    for (int i = 0; i < 6; ++i) std::strcpy(g_Info.m_Login_Info[i], slots[i]);
    std::strcpy(g_Info.m_Balance_Value, "60");
    std::strcpy(g_Info.m_Balance_Text, "sig");
    g_Info.m_Balance = 60;
}

class Charge_Push : public ::testing::Test {
protected:
    void SetUp() override {
        g_Info.Reset();
        m_Port = m_Peer.Listen();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(m_Port, 0);
        Use_Servers({m_Port});
        Sample_Player p;
        p.m_Star = 100;
        p.Install(m_Peer, {m_Port});
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        engine::setPacketLineWatcher(nullptr);
        m_Peer.Stop();
        Use_Servers({});
        g_Info.Reset();
    }
    // Replaces the sample player's handler for this packet type, so call it after SetUp. The reply
    // is captured by value because the handler runs later, when the peer receives a request.
    void Answer(unsigned short type, Peer_Reply reply) {
        m_Peer.On(type, [reply](const peers::Peer_Request&) { return reply; });
    }
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
};

// ---- Request 117 --------------------------------------------------------------

TEST_F(Charge_Push, ChargeSendsTheLoginRecordButSlotsTwoAndSix) {
    Fill_Login_Record();
    Jewel_Charge_Request req;
    // The first two bytes are the little-endian length without the 4-byte header: 0x25 = 37, and
    // 37 + 4 = 41 bytes in all. Type 0x75 is 117, B7 04 00 00 is play index 1207, and the closing
    // 3C 00 00 00 is the balance 60.
    EXPECT_EQ(Frame_Of(req.Procedure().Packet()),
              std::string("\x25\x00\x75\x00\x88\x08\x02\x00\x03\xB7\x04\x00\x00"
                          "qq_O\0t1\0t3\0t4\0t5\0"
                          "60\0sig\0\x3C\x00\x00\x00",
                          41));
}

struct ChargeCase {
    const char* name;
    int balance;
    int star;
    int paid;
};

class Charge_Success : public Charge_Push, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charge_Success, StarAndPaidAsTheReplySays) {
    const ChargeCase& c = GetParam();
    Fill_Login_Record();
    // These slots travel in the packet, so a log line that quoted one of them would contain the
    // marker checked for below.
    for (char* slot : {g_Info.m_Open_ID, g_Info.m_Login_Info[0], g_Info.m_Login_Info[2], g_Info.m_Login_Info[4], g_Info.m_Balance_Text})
        std::strcpy(slot, "SECRET_x");
    // Only the integer balance changes; the balance text stays "60". The nothingPaid case
    // therefore shows that the paid amount follows the integer.
    g_Info.m_Balance = c.balance;
    // 7 differs from the server's star count of 100, so the result proves the reply replaces the
    // local value: 100 + 60 = 160, not 67.
    g_Info.Set_Star(7);
    login_test::Kept_Lines kept(true);
    Jewel_Charge_Request req;
    EXPECT_EQ(req.Run(), 0);
    EXPECT_TRUE(req.Succeeded());
    EXPECT_EQ(g_Info.Get_Star(), c.star);
    EXPECT_EQ(req.Paid(), c.paid);
    kept.Stop();
    for (const std::string& l : kept.Lines()) EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(Cases, Charge_Success,
                         ::testing::Values(ChargeCase{"paidSixty", 60, 160, 60}, ChargeCase{"nothingPaid", 0, 100, 0}),
                         [](const ::testing::TestParamInfo<ChargeCase>& i) { return std::string(i.param.name); });

// Shared by both outcome suites. The outcome is Run()'s return value; refused is separate, since a
// complete reply can carry a refusal and still return 0. The push suite ignores refused.
struct OutcomeCase {
    const char* name;
    Peer_Reply reply;
    int outcome;
    bool refused;
};

class Charge_Outcome : public Charge_Push, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Charge_Outcome, StarUnchanged) {
    const OutcomeCase& c = GetParam();
    // The server list now names a port that refuses connections, so the reply set next is never
    // sent.
    if (std::string(c.name) == "unreachable") Use_Servers({m_Peer.Refusing_Port()});
    Answer(117, c.reply);
    Fill_Login_Record();
    g_Info.Set_Star(7);
    const auto got = Run_Request(m_Peer, c.reply.m_Kind == Peer_Reply::Kind::Silent, [] {
        Jewel_Charge_Request req;
        const int outcome = req.Run();
        return std::make_pair(outcome, req.Refused());
    });
    EXPECT_EQ(got.first, c.outcome);
    EXPECT_EQ(got.second, c.refused);
    // The star replies below carry 900, so a value committed from a short or refused reply would
    // show up here instead of 7.
    EXPECT_EQ(g_Info.Get_Star(), 7);
}

// Result bytes 255, 250 and 240 give outcomes 2, 3 and 4. Result 9 with both integers is a
// complete reply, so it gives 0 plus refused; result 0 without the paid amount is cut short and
// gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Charge_Outcome,
    ::testing::Values(OutcomeCase{"unreachable", Peer_Reply::Answer(""), 1, false},
                      OutcomeCase{"oldVersion", Peer_Reply::Answer(Peer_Frame(117).u8(255).Bytes()), 2, false},
                      OutcomeCase{"informationError", Peer_Reply::Answer(Peer_Frame(117).u8(250).Bytes()), 3, false},
                      OutcomeCase{"loginExpired", Peer_Reply::Answer(Peer_Frame(117).u8(240).Bytes()), 4, false},
                      OutcomeCase{"silentServer", Peer_Reply::Silent(), 5, false},
                      OutcomeCase{"starWithoutPaidAmount", Peer_Reply::Answer(Peer_Frame(117).u8(0).i32(900).Bytes()), 3, false},
                      OutcomeCase{"refused", Peer_Reply::Answer(Peer_Frame(117).u8(9).i32(900).i32(60).Bytes()), 0, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return std::string(i.param.name); });

// ---- Request 69 ---------------------------------------------------------------

TEST_F(Charge_Push, PushHasNoVersionAndBoundsTheText) {
    g_Info.m_Play_Index = 1207;
    std::strcpy(g_Info.m_Push_Msg, "hi");
    // Length 0x0B = 11 is play index 4, four zero bytes, and "hi" with its terminator 3; the
    // header adds 4 to make 15.
    EXPECT_EQ(Frame_Of(Push_Msg_Request("qq_A1").Procedure().Packet()),
              std::string("\x0B\x00\x45\x00\xB7\x04\x00\x00\x00\x00\x00\x00hi\0", 15));

    // The longest text fits; a field without its zero byte is cut to the same length.
    std::memset(g_Info.m_Push_Msg, 'p', 8091);
    g_Info.m_Push_Msg[8091] = 0;
    // 8 fixed bytes + 8091 characters + 1 terminator = 8100.
    EXPECT_EQ(Push_Msg_Request("qq_A1").Procedure().Packet().Get_Length(), 8100);
    g_Info.m_Push_Msg[8091] = 'p';
    EXPECT_EQ(Push_Msg_Request("qq_A1").Procedure().Packet().Get_Length(), 8100);
}

class Push_Outcome : public Charge_Push, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Push_Outcome, OnlyACompleteReplyCounts) {
    const OutcomeCase& c = GetParam();
    if (std::string(c.name) == "unreachable") Use_Servers({m_Peer.Refusing_Port()});
    Answer(69, c.reply);
    std::strcpy(g_Info.m_Push_Msg, "gift from Mina");
    const int outcome = Run_Request(m_Peer, c.reply.m_Kind == Peer_Reply::Kind::Silent, [] { return Push_Msg_Request("qq_A1").Run(); });
    EXPECT_EQ(outcome, c.outcome);
}

// A bare header is already a full answer here, and result 250, an error for request 117, still
// gives 0. A wrong packet type gives 3, while three bytes followed by a close give 5, the same as
// silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, Push_Outcome,
    ::testing::Values(OutcomeCase{"bareHeader", Peer_Reply::Answer(Sample_Player::Push_Reply()), 0, false},
                      OutcomeCase{"resultByteIgnored", Peer_Reply::Answer(Peer_Frame(69).u8(250).Bytes()), 0, false},
                      OutcomeCase{"unreachable", Peer_Reply::Answer(""), 1, false},
                      OutcomeCase{"otherPacketType", Peer_Reply::Answer(Peer_Frame(70).Bytes()).Then_Hold(), 3, false},
                      OutcomeCase{"closedEarly", Peer_Reply::Close(Peer_Frame(69).u8(0).Bytes().substr(0, 3)), 5, false},
                      OutcomeCase{"silentServer", Peer_Reply::Silent(), 5, false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return std::string(i.param.name); });

}  // namespace
