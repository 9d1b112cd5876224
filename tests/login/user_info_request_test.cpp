/*
 * Follows a reply of type 9 from its bytes into the global player record g_Info. Sample_Player
 * builds the fields, Decode turns a frame into a User_Info_Record, and User_Info_Request::Commit
 * copies that into g_Info; the first tests take these steps by hand, without a socket. The later
 * fixture runs the whole request against a loopback server and checks outcome codes, the timer and
 * that a failed reply leaves the record alone. Since g_Info outlives each test, the base fixture
 * resets it before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Info.h"
#include "Login_Request_Fixture.h"
#include "Net_Server_Info.h"
#include "User_Info_Request.h"
#include "Util_Core_Time.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Player.h"

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Sample_Player;

namespace {

using login_test::Use_Servers;

// Fixes the request and record types for the shared decoder. The flag is optional: tests that
// leave it out rely on a well-formed sample.
User_Info_Record Decode(const std::string& frame, bool* malformed = nullptr) {
    return login_test::Decode<User_Info_Request, User_Info_Record>(frame, malformed);
}

// Takes the table mutex itself, so a test must not hold it when calling: a std::mutex cannot be
// locked twice by one thread.
int Rent_Count() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return g_Info.m_Rent_Friend_List.m_Count;
}

// Commit appends to the rent list instead of replacing it, so rows left by another test would
// raise later counts. That is why the list gets a reset of its own, under its mutex, on both sides
// of a test.
class User_Info : public ::testing::Test {
protected:
    void SetUp() override {
        g_Info.Reset();
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Rent_Friend_List.Reset();
    }
    void TearDown() override {
        g_Info.Reset();
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Rent_Friend_List.Reset();
    }
};

// ---- Request bytes ------------------------------------------------------------

TEST_F(User_Info, RequestCarriesConstantPlayAndGroup) {
    g_Info.m_Play_Index = 1207;
    g_Info.m_Group_Index = -2;
    User_Info_Request req("qq_A1");
    const WM_Packet& p = req.Procedure().Packet();
    // Low byte first: 0x0C is 12, the bytes after the first four, and 09 is the request type. Play
    // index 1207 is 0x4B7 and so travels as B7 04 00 00; group -2 becomes FE FF FF FF. The length
    // 16 is given because the literal holds zero bytes. The id passed to the constructor is not
    // part of the frame.
    EXPECT_EQ(std::string(p.Frame(), static_cast<size_t>(p.Frame_Size())),
              std::string("\x0C\x00\x09\x00\x88\x08\x02\x00\xB7\x04\x00\x00\xFE\xFF\xFF\xFF", 16));
}

// ---- Decoding and commit ---------------------------------------------------------

TEST_F(User_Info, SamplePlayerReachesEveryPartOfTheRecord) {
    Sample_Player p;
    // Starts as true, so the check below passes only if the decoder really clears it.
    bool bad = true;
    const User_Info_Record rec = Decode(p.User_Info_Reply(), &bad);
    ASSERT_FALSE(bad);
    User_Info_Request::Commit(rec);
    const Info& in = g_Info;

    EXPECT_EQ(in.m_Play_Index, 1207);
    EXPECT_EQ(in.m_Echo_Byte, 3);
    EXPECT_EQ(in.m_Lv, 12);
    EXPECT_EQ(in.Get_Money(), 23800);
    EXPECT_EQ(in.Get_Star(), 45);
    EXPECT_EQ(in.Get_Choco(), 3);
    EXPECT_EQ(in.Get_Item_Kind_0(), 1);
    EXPECT_EQ(in.Get_Item_Kind_1(), -1);
    EXPECT_EQ(in.m_CHAR_Slot, 20);
    EXPECT_EQ(in.m_WD_Bonus_Index, 1);
    EXPECT_FLOAT_EQ(in.m_fWD_Bonus_Time, 1800.f);
    EXPECT_FLOAT_EQ(in.m_fWD_Time[3], 3600.f);
    EXPECT_EQ(in.m_Fv_Bonus, 5);
    EXPECT_FLOAT_EQ(in.m_fFv_Time[0], 60.f);

    ASSERT_EQ(in.m_CHAR_Count, 4);
    EXPECT_EQ(in.m_pOWN_CHAR_INFO[2].m_Unique_ID, 5003);
    EXPECT_EQ(in.m_pOWN_CHAR_INFO[2].m_CHAR_Index, 8);
    EXPECT_EQ(in.m_pOWN_CHAR_INFO[2].m_Lv, 5);
    EXPECT_EQ(in.m_pOWN_CHAR_INFO[99].m_Unique_ID, 0);  // the array holds the card capacity
    EXPECT_EQ(in.m_Equip_CHAR[1], 5003);
    EXPECT_EQ(in.m_Equip_CHAR[2], -1);
    EXPECT_EQ(in.Get_Score(3), 15230);
    EXPECT_EQ(in.Get_Score(14), 7070);
    EXPECT_FLOAT_EQ(in.m_fWeek_Rank_Time, 302400.f);
    EXPECT_EQ(in.m_Attendance_Count, 3);
    EXPECT_EQ(in.m_bAttendance_Show, 1);

    ASSERT_EQ(in.m_Choco_Present_Count, 2);
    EXPECT_EQ(in.m_pChoco_Present[1].m_Play_Index, 2002);
    EXPECT_FLOAT_EQ(in.m_pChoco_Present[1].m_fTime, 7200.f);
    ASSERT_EQ(Rent_Count(), 1);
    EXPECT_EQ(in.m_Rent_Friend_List.Get_First()->m_ID, 2003);
    // A rent row in the reply is two numbers without an open id, so this text stays empty.
    EXPECT_STREQ(in.m_Rent_Friend_List.Get_First()->m_Open_ID, "");

    EXPECT_EQ(in.m_MG_Count, 8);
    // With eight games, places 0 to 7 come from the reply. From place 8 on the order holds -1 and
    // the state 0, which keeps an unused place apart from game 0.
    EXPECT_EQ(in.m_MG_Order[7], 7);
    EXPECT_EQ(in.m_MG_Order[8], -1);
    EXPECT_EQ(in.m_MG_Order_State[6], 5);
    EXPECT_EQ(in.m_MG_Order_State[8], 0);
    EXPECT_EQ(in.m_MG_Pick, 4);
    EXPECT_EQ(in.m_MG_Pick_State, 1);

    EXPECT_EQ(in.m_Present_Point_Max, 10);  // the later gauge maximum, not the first (8)
    EXPECT_EQ(in.m_Random_Box_Value, 30);   // from the price list, not the six values (35)
    EXPECT_EQ(in.m_Time_Add_Sec, 10);
    EXPECT_EQ(in.m_CHAR_Slot_Max, 100);
    EXPECT_EQ(in.m_Choco_Max, 5);
    EXPECT_FLOAT_EQ(in.m_fChoco_Time, 420.f);
    EXPECT_FLOAT_EQ(in.m_fMoney_Rate, 0.1f);
    EXPECT_EQ(in.m_CHAR_Sell_Value[3], 2700);
    EXPECT_FLOAT_EQ(in.m_fCHAR_Sell_Rate, 1.5f);
    // The zeros stand at 4, 5, 9 and 14, an uneven pattern, so reading the block one byte off
    // would not match.
    const unsigned char switches[17] = {1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    EXPECT_EQ(std::memcmp(in.m_bSwitch, switches, 17), 0);
    EXPECT_EQ(in.Get_Game_Item_Price(3), 1000);
    EXPECT_EQ(in.m_CHAR_Inten_Price, 3000);
    EXPECT_EQ(in.m_Capsule_Price[2], 10);
    EXPECT_EQ(in.m_Random_Sale_Price, 50);
    EXPECT_EQ(in.m_Shop_Money[5], 250000);
    EXPECT_FLOAT_EQ(in.m_fShop_Jewel_Price[0], 0.99f);
    EXPECT_EQ(in.m_Shop_Choco_Price[4], 75);

    ASSERT_EQ(in.m_wRank_Banner_Count, 2);
    EXPECT_STREQ(in.m_pRank_Banner[1].m_Pic, "banner_shop_02.png");
    EXPECT_EQ(in.m_pRank_Banner[1].m_Action, 6);
    EXPECT_EQ(in.m_wSchool, 10023);
    EXPECT_EQ(in.m_Mission_Luck_Price, 3);
    EXPECT_EQ(in.m_Reversal_Price[1], 20);
    EXPECT_EQ(in.m_wMission_Value, 25);
    EXPECT_EQ(in.m_Action_Point_Max, 100);
    EXPECT_EQ(in.m_Reversal_Effect[2].m_Score, 10000);
    EXPECT_EQ(in.m_Reversal_Effect[2].m_Shield, 1);
    EXPECT_EQ(in.m_Trend_Event, 2);
    EXPECT_EQ(in.m_Review_Value[1], 10);
    // Last field of the reply: a wrong width anywhere before it would shift this value.
    EXPECT_EQ(in.m_Card_Pack_Price, 50);
}

struct RegenCase {
    const char* name;
    int choco;
    int timer;
    // Time left on the regeneration clock after Commit, and below it whether the clock runs.
    float left;
    int regen;
};

class User_Info_Regen : public User_Info, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(User_Info_Regen, BelowTheMaximumStartsTheClock) {
    const RegenCase& c = GetParam();
    // Marks that Commit must leave alone at or above the maximum. The sample's maximum is 5: with
    // 3 the clock takes the 420 from the reply and starts, with 5 or 9 the 100 and the 0 stay.
    g_Info.m_fChoco_Left = 100.f;
    g_Info.m_bChoco_Regen = 0;
    Sample_Player p;
    p.m_Choco = c.choco;
    p.m_Choco_Timer = c.timer;
    User_Info_Request::Commit(Decode(p.User_Info_Reply()));
    EXPECT_FLOAT_EQ(g_Info.m_fChoco_Left, c.left);
    EXPECT_EQ(g_Info.m_bChoco_Regen, c.regen);
}

// These names become part of the test names, where GoogleTest does not accept spaces; hence the
// joined words.
INSTANTIATE_TEST_SUITE_P(Cases, User_Info_Regen,
                         ::testing::Values(RegenCase{"below", 3, 420, 420.f, 1}, RegenCase{"atMaximum", 5, 420, 100.f, 0},
                                           RegenCase{"aboveMaximum", 9, 420, 100.f, 0}),
                         [](const ::testing::TestParamInfo<RegenCase>& i) { return std::string(i.param.name); });

// Each case changes the sample; the decoded record must stay aligned to the
// end (the last field) and keep what its arrays can hold.
struct ListCase {
    const char* name;
    // Edits the sample before it is encoded. The counts can be set apart from the rows, which lets
    // a case send a count that does not match.
    std::function<void(Sample_Player&)> change;
    std::function<void(const User_Info_Record&)> check;
};

class User_Info_Lists : public User_Info, public ::testing::WithParamInterface<ListCase> {};

TEST_P(User_Info_Lists, CountsKeepWhatFitsAndStayAligned) {
    Sample_Player p;
    // Differs from the sample's usual 50, so the check on the last field cannot pass by way of a
    // default.
    p.m_Last = 77;
    GetParam().change(p);
    bool bad = true;
    // The byte 0 in front is the result code for success; the player's fields follow it.
    const User_Info_Record rec = Decode(Peer_Frame(9).u8(0).raw(p.User_Info_Fields()).Bytes(), &bad);
    ASSERT_FALSE(bad);
    EXPECT_EQ(rec.m_Card_Pack_Price, 77);
    GetParam().check(rec);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, User_Info_Lists,
    ::testing::Values(
        ListCase{"allEmpty",
                 [](Sample_Player& p) {
                     p.m_Cards.clear(), p.m_Gift_Cool.clear(), p.m_Rent_Cool.clear(), p.m_Games.clear(), p.m_Game_Marks.clear(), p.m_Banners.clear();
                 },
                 [](const User_Info_Record& r) {
                     EXPECT_TRUE(r.m_Cards.empty() && r.m_Choco_Present.empty() && r.m_Rent.empty() && r.m_Banners.empty());
                     EXPECT_EQ(r.m_MG_Count, 0);
                 }},
        ListCase{"negativeCountsAreZero",
                 [](Sample_Player& p) {
                     // The rows go as well: a negative count is read as zero, so rows sent after
                     // it would be taken for the next fields.
                     p.m_Cards.clear(), p.m_Gift_Cool.clear(), p.m_Rent_Cool.clear(), p.m_Games.clear(), p.m_Game_Marks.clear();
                     p.m_Card_Count = -3, p.m_Gift_Count = -1, p.m_Rent_Count = -7, p.m_Game_Count = -5;
                 },
                 [](const User_Info_Record& r) {
                     EXPECT_TRUE(r.m_Cards.empty() && r.m_Choco_Present.empty() && r.m_Rent.empty());
                     EXPECT_EQ(r.m_MG_Count, 0);
                 }},
        ListCase{"gameListAboveFifteen",
                 [](Sample_Player& p) {
                     // Two games more than the record holds. Place 14, the last one kept, gets
                     // values of its own; games 15 and 16 must still be read past, or the last
                     // field would be wrong.
                     p.m_Games.assign(17, 2);
                     p.m_Games[14] = 9;
                     p.m_Game_Marks.assign(17, 4);
                     p.m_Game_Marks[14] = 1;
                 },
                 [](const User_Info_Record& r) {
                     EXPECT_EQ(r.m_MG_Count, 15);
                     EXPECT_EQ(r.m_MG_Order[14], 9);
                     EXPECT_EQ(r.m_MG_Order_State[14], 1);
                 }},
        ListCase{"giftsAboveTheTable",
                 [](Sample_Player& p) {
                     p.m_Gift_Cool.clear();
                     // Each row carries its own number, so the last one kept, 2999, shows that the
                     // first 3000 stay and the five at the end are dropped.
                     for (int i = 0; i < 3005; ++i) p.m_Gift_Cool.push_back({i, 60});
                 },
                 [](const User_Info_Record& r) {
                     ASSERT_EQ(r.m_Choco_Present.size(), 3000u);
                     EXPECT_EQ(r.m_Choco_Present.back().m_Play_Index, 2999);
                 }},
        ListCase{"bannerNameCutToItsField",
                 [](Sample_Player& p) { p.m_Banners = {{7, std::string(200, 'b'), 1}}; },
                 [](const User_Info_Record& r) {
                     ASSERT_EQ(r.m_Banners.size(), 1u);
                     // 200 characters are cut to 127, which leaves room for the closing zero. The
                     // action behind the name must still be read from its right place.
                     EXPECT_EQ(std::string(r.m_Banners[0].m_Pic), std::string(127, 'b'));
                     EXPECT_EQ(r.m_Banners[0].m_Action, 1);
                 }}),
    [](const ::testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

// The gift permission and the message switch travel side by side: each lands
// in its own field.
TEST_F(User_Info, GiftPermissionAndMessageSwitchEachInTheirField) {
    // The two values differ in both rounds; with equal ones, swapped fields would go unnoticed.
    for (const auto& c : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
        Sample_Player p;
        p.m_Gift_Permission = c.first;
        p.m_Message_Switch = c.second;
        User_Info_Request::Commit(Decode(p.User_Info_Reply()));
        EXPECT_EQ(g_Info.m_Option_Choco, c.first);
        EXPECT_EQ(g_Info.m_Option_Message, c.second);
    }
}

TEST_F(User_Info, MoreCardsThanTheCapacityAllFitTheArray) {
    Sample_Player p;
    p.m_Cards.clear();
    for (int i = 0; i < 130; ++i) p.m_Cards.push_back({9000 + i, 1, 0});
    User_Info_Request::Commit(Decode(p.User_Info_Reply()));
    // The card array follows the number of cards, not the slot maximum of 100: card 129 must lie
    // inside it and carry 9000 + 129. The maximum itself is not raised.
    ASSERT_EQ(g_Info.m_CHAR_Count, 130);
    EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[129].m_Unique_ID, 9129);
    EXPECT_EQ(g_Info.m_CHAR_Slot_Max, 100);
}

TEST_F(User_Info, NoBannersKeepsTheRowsAndRentsAppend) {
    Sample_Player p;
    User_Info_Request::Commit(Decode(p.User_Info_Reply()));
    // Kept to show that a reply without banners leaves the old array in place and sets only the
    // count to 0. Code that walks the rows must therefore go by the count.
    const Rank_Banner_Info* rows = g_Info.m_pRank_Banner;
    p.m_Banners.clear();
    p.m_Rent_Cool = {{3001, 10}, {3002, 20}};
    User_Info_Request::Commit(Decode(p.User_Info_Reply()));
    EXPECT_EQ(g_Info.m_pRank_Banner, rows);
    EXPECT_EQ(g_Info.m_wRank_Banner_Count, 0);
    // One row from the first reply and two from the second.
    EXPECT_EQ(Rent_Count(), 3);
}

TEST_F(User_Info, EveryTruncationIsMalformed) {
    const std::string fields = Sample_Player().User_Info_Fields();
    // From no field at all up to a single missing byte, so a cut is noticed at the very end too.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{90}, size_t{130}, fields.size() / 2, fields.size() - 2, fields.size() - 1}) {
        bool bad = false;
        Decode(Peer_Frame(9).u8(0).raw(fields.substr(0, cut)).Bytes(), &bad);
        EXPECT_TRUE(bad) << "cut at " << cut;
    }
}

// ---- Through the request procedure -----------------------------------------------

class User_Info_Peer : public User_Info {
protected:
    // The port is known only after Listen(), so the server list is filled after it. The base class
    // goes first here and last in TearDown().
    void SetUp() override {
        User_Info::SetUp();
        m_Port = m_Peer.Listen();
        ASSERT_NE(m_Port, 0);
        Use_Servers({m_Port});
        Sample_Player().Install(m_Peer, {m_Port});
    }
    void TearDown() override {
        m_Peer.Stop();
        // Empties the list, so that no later test connects to the port of a stopped peer.
        Use_Servers({});
        User_Info::TearDown();
    }
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
};

TEST_F(User_Info_Peer, SuccessCommitsAndStartsTheTimerOnce) {
    Util_Core_Time timer;
    Util_Core_Time* const shared = gp_Util_Core_Time;  // the title's, put back after
    // The request reaches the timer through this global pointer. It points at a local object here,
    // so it must be put back before the test ends; the checks in between are EXPECTs, which do not
    // leave the function early.
    gp_Util_Core_Time = &timer;
    login_test::Kept_Lines kept(true);
    // The second run meets a timer that is already running and must still succeed.
    for (int run = 0; run < 2; ++run) {
        User_Info_Request req("qq_SECRET77");
        EXPECT_EQ(req.Run(), 0);
        EXPECT_TRUE(req.Succeeded());
        EXPECT_TRUE(timer.Running());
    }
    kept.Stop();
    EXPECT_FALSE(timer.Start());  // the one started by the first reply still runs
    // Stopped before it goes out of scope, and before the shared pointer returns.
    timer.Stop();
    gp_Util_Core_Time = shared;
    EXPECT_EQ(g_Info.Get_Star(), 45);
    // Each of the two replies added its one rent row.
    EXPECT_EQ(Rent_Count(), 2);
    // The open id given to the request must not appear in any log line.
    for (const std::string& l : kept.Lines()) EXPECT_EQ(l.find("SECRET77"), std::string::npos) << l;
}

struct OutcomeCase {
    const char* name;
    Peer_Reply reply;
    // The value Run() returns. A refusal by the server is told apart by the second field, because
    // Run() returns 0 for it as it does for success.
    int outcome;
    bool refused;
};

class User_Info_Outcome : public User_Info_Peer, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(User_Info_Outcome, NothingReachesTheRecord) {
    const OutcomeCase& c = GetParam();
    // Found by its name, since this case needs another port instead of another reply; renaming it
    // would turn it into an ordinary answer.
    const bool unreachable = std::string(c.name) == "unreachable";
    if (unreachable) Use_Servers({m_Peer.Refusing_Port()});
    const Peer_Reply reply = c.reply;
    // The handler holds its own copy of the reply and does not depend on the test parameter.
    m_Peer.On(9, [reply](const peers::Peer_Request&) { return reply; });

    const auto got = login_test::Run_Request(m_Peer, reply.m_Kind == Peer_Reply::Kind::Silent, [] {
        User_Info_Request req("qq_A1");
        const int outcome = req.Run();
        return std::make_pair(outcome, req.Refused());
    });
    EXPECT_EQ(got.first, c.outcome);
    EXPECT_EQ(got.second, c.refused);
    // These are the values of a freshly reset record, so nothing of the reply has been committed.
    EXPECT_EQ(g_Info.Get_Star(), 0);
    EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO, nullptr);
    EXPECT_EQ(g_Info.m_Lv, 1);
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    // A server that cannot be reached is marked with -1 in the list. One that answers badly, or
    // not at all, keeps its 0.
    EXPECT_EQ(g_pGAME_SERVER_List[0], unreachable ? -1 : 0);
}

// The result code says success and only the last three bytes are missing, so the error shows up in
// decoding and not in the code.
std::string Truncated() {
    const std::string fields = Sample_Player().User_Info_Fields();
    return Peer_Frame(9).u8(0).raw(fields.substr(0, fields.size() - 3)).Bytes();
}

// Result codes 255, 250 and 240 give outcomes 2, 3 and 4. A cut record and an oversized frame also
// end as 3, like the information error. The last case sends code 7 with complete fields: they
// could be decoded, yet must not reach the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, User_Info_Outcome,
    ::testing::Values(OutcomeCase{"unreachable", Peer_Reply::Answer(""), 1, false},
                      OutcomeCase{"oldVersion", Peer_Reply::Answer(Peer_Frame(9).u8(255).Bytes()), 2, false},
                      OutcomeCase{"informationError", Peer_Reply::Answer(Peer_Frame(9).u8(250).Bytes()), 3, false},
                      OutcomeCase{"loginExpired", Peer_Reply::Answer(Peer_Frame(9).u8(240).Bytes()), 4, false},
                      OutcomeCase{"silentServer", Peer_Reply::Silent(), 5, false},
                      OutcomeCase{"truncatedRecord", Peer_Reply::Answer(Truncated()), 3, false},
                      OutcomeCase{"aboveTheReplyBuffer", Peer_Reply::Answer(Peer_Frame(9).u8(0).Bytes(4093)).Then_Hold(), 3, false},
                      OutcomeCase{"otherRefusal", Peer_Reply::Answer(Peer_Frame(9).u8(7).raw(Sample_Player().User_Info_Fields()).Bytes()), 0, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return std::string(i.param.name); });

}  // namespace
