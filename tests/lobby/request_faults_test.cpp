// The lobby's smaller requests (gifts, switch, review, offer, profile) under
// the common results and cut replies, each started the way the alarm box's
// Reconnect starts it; and the exact bytes of the two without a test of their own.
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

TEST_F(Lobby, EveryLobbyRequestAnswersTheCommonResultsWithItsAlarm) {
    // The fields that follow the result byte (none for the switch).
    const struct {
        int type;
        int pre;     // ints before the result byte
        bool fields;
    } requests[] = {
        {Scene_Rank::PT_CS_PRESENT_CHOCO_PERMISSION, 0, false}, {Scene_Rank::PT_CS_PRESENT_CHOCO, 2, true},
        {Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD, 0, true},      {Scene_Rank::PT_CS_OPTION_CHK, 2, true},
        {Scene_Rank::PT_CS_REVIEW_REWARD, 0, true},             {Scene_Rank::PT_CS_RANDOM_SALE, 0, true},
        {Scene_Rank::PT_CS_PROFILE, 2, true},
    };
    const struct {
        const char* name;
        int result;
        bool cut;
        int kind;
    } replies[] = {{"old version", 255, false, 1}, {"login taken", 240, false, 2}, {"information error", 250, false, 3},
                   {"cut after the result", 0, true, 3}};
    Kept_Friends();
    Serve();
    Open_Ready();
    for (const auto& q : requests) {
        for (const auto& a : replies) {
            if (a.cut && !q.fields) continue;
            SCOPED_TRACE(std::to_string(q.type) + " " + a.name);
            Peer_Frame f(static_cast<unsigned short>(q.type));
            for (int i = 0; i < q.pre; ++i) f.i32(0);
            f.u8(static_cast<unsigned>(a.result));
            const std::string bytes = f.Bytes();
            m_Peer.On(static_cast<unsigned short>(q.type), [bytes](const Peer_Request&) { return Peer_Reply::Answer(bytes); });
            const int before = Requests(static_cast<unsigned short>(q.type));
            m_pLobby->Result_Alarm_Box(q.type, Util_Alarm_Box::ACTION_RETRY);
            ASSERT_TRUE(Alarm_Open());
            EXPECT_EQ(Requests(static_cast<unsigned short>(q.type)) - before, 1);
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), a.kind);
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), q.type);
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            gp_Util_Alarm_Box->setVisible(false);
            m_pLobby->Result_Alarm_Box(q.type, Util_Alarm_Box::ACTION_TIP);
            EXPECT_FALSE(Spinning());
        }
    }
    // A web failure's Reconnect with nothing failed, and an unknown packet type, start nothing.
    const size_t web = m_Web.Requests().size();
    const size_t sent = m_Peer.Requests().size();
    m_pLobby->Result_Alarm_Box(Scene_Rank::PT_WEB, Util_Alarm_Box::ACTION_RETRY);
    m_pLobby->Result_Alarm_Box(Scene_Rank::PT_CS_SCHOOL_RANK, Util_Alarm_Box::ACTION_RETRY);
    m_Kit.frames(3);
    EXPECT_EQ(m_Web.Requests().size(), web);
    EXPECT_EQ(m_Peer.Requests().size(), sent);
}

TEST_F(Lobby, RewardAndOfferRequestsCarryThePrefixOnly) {
    Kept_Friends();
    Serve();
    Open_Ready();
    for (int type : {Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD, Scene_Rank::PT_CS_RANDOM_SALE}) {
        SCOPED_TRACE(type);
        m_pLobby->Result_Alarm_Box(type, Util_Alarm_Box::ACTION_RETRY);
        Settle();
        EXPECT_EQ(m_Peer.Requests().back().m_Frame,
                  Peer_Frame(static_cast<unsigned short>(type)).u16(2184).u8(kEcho).i32(kMe).Bytes());
    }
}

}  // namespace
}  // namespace lobby_test
