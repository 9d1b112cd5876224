// Rules of the player record: level, experience, Choco, bonuses, scores, missions, separators.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <mutex>

#include "Info.h"
#include "Mission_Report.h"
#include "Net_Server_Info.h"
#include "Work_Threads.h"
#include "engine/Log.h"
#include "peers/Game_Server_Peer.h"

namespace {

// Each test gets an Info of its own, built in SetUp, so levels, scores and tables left by one test
// never reach the next.
class RecordRules : public ::testing::Test {
protected:
    void SetUp() override { info = std::make_unique<Info>(); }

    // Entry i is the experience at which level i begins. Pointer and count are set together,
    // because the count alone tells the record where the table ends. The array comes from new[]
    // and the fixture does not delete it; the record holds it from here on.
    void Set_Exp_Table(const std::vector<int>& t) {
        info->m_pExp_Table = new int[t.size()];
        std::copy(t.begin(), t.end(), info->m_pExp_Table);
        info->m_Exp_Table_Count = static_cast<int>(t.size());
    }

    std::unique_ptr<Info> info;
};

TEST_F(RecordRules, LevelFromExperience) {
    // With these thresholds 299 is still level 1, because level 2 begins at 300. Anything below
    // zero counts as level 0, and anything past the last threshold stays at the last index, 4.
    Set_Exp_Table({0, 100, 300, 600, 1000});
    const struct {
        int exp;
        int lv;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {999, 3}, {1000, 4}, {1000000, 4}, {-5, 0}};
    for (const auto& c : cases) {
        info->m_Exp = c.exp;
        EXPECT_EQ(info->Get_Lv(), c.lv) << "exp " << c.exp;
        // Get_Lv also writes the level it works out into m_Lv, which other rules then read without
        // recomputing it.
        EXPECT_EQ(info->m_Lv, c.lv);
    }
}

TEST_F(RecordRules, LevelStopsAtNinetyNineOnALongTable) {
    std::vector<int> t;
    // The thresholds run from 0 to 1290, so 5000 experience would be level 129 if only the table
    // set the limit.
    for (int i = 0; i < 130; ++i) {
        t.push_back(i * 10);
    }
    Set_Exp_Table(t);
    info->m_Exp = 5000;
    EXPECT_EQ(info->Get_Lv(), 99);
    info->m_Exp = 995;  // threshold 99 is 990, threshold 100 is 1000
    EXPECT_EQ(info->Get_Lv(), 99);
    // 985 lies between thresholds 980 and 990, so just below the cap the level again follows the
    // table.
    info->m_Exp = 985;
    EXPECT_EQ(info->Get_Lv(), 98);
}

// No table is set here, so there are no thresholds to compare with: the stored 7 comes back
// whatever the experience is, and the rate is 0.
TEST_F(RecordRules, LevelWithoutATableKeepsTheStoredLevel) {
    info->m_Lv = 7;
    info->m_Exp = 100;
    EXPECT_EQ(info->Get_Lv(), 7);
    EXPECT_FLOAT_EQ(info->Get_Exp_Rate(), 0.0f);
}

TEST_F(RecordRules, ExperienceRateAndAddExp) {
    // The threshold 300 appears twice, so level 2 has no width and 300 experience leads straight
    // to level 3.
    Set_Exp_Table({0, 100, 300, 300, 600});
    info->m_Exp = 150;
    info->Get_Lv();
    // Level 1 spans 100 to 300, so 150 is (150 - 100) / (300 - 100) = 0.25 of the way.
    EXPECT_FLOAT_EQ(info->Get_Exp_Rate(), 0.25f);

    info->m_Exp = 0;
    // Brings m_Lv back to 0 before Add_Exp, whose result depends on the level held before the
    // addition.
    info->Get_Lv();
    EXPECT_EQ(info->Add_Exp(0), 0);
    EXPECT_EQ(info->Add_Exp(99), 0);
    // The result is 1 although the level goes from 0 to 3, so it tells that the level rose, not by
    // how many steps.
    EXPECT_EQ(info->Add_Exp(350), 1);  // 449 crosses 100 and 300 at once
    EXPECT_EQ(info->m_Lv, 3);
    // Level 2 spans 300..300: an empty level shows no progress instead of dividing by zero.
    info->m_Lv = 2;
    EXPECT_FLOAT_EQ(info->Get_Exp_Rate(), 0.0f);
    // The last level has no upper threshold to divide by.
    info->m_Lv = 4;
    EXPECT_FLOAT_EQ(info->Get_Exp_Rate(), 0.0f);
}

TEST_F(RecordRules, LevelBonusRate) {
    // Levels count from 0, so a stored 9 is the tenth level and gives ten hundredths.
    info->m_Lv = 9;
    EXPECT_FLOAT_EQ(info->Get_Lv_Bonus_Rate(), 10 * 0.01f);
}

TEST_F(RecordRules, ChocoRegeneration) {
    info->m_Choco = 2;
    info->m_Choco_Max = 5;
    info->m_bChoco_Regen = 1;
    info->m_fChoco_Left = 0.5f;
    // One second passes with half a second left. The clock ends at 0 rather than -0.5, the
    // regeneration flag is cleared, and the 1 tells the caller that a Choco is due.
    EXPECT_EQ(info->Make_Choco(1.0f), 1);
    EXPECT_EQ(info->m_bChoco_Regen, 0);
    EXPECT_FLOAT_EQ(info->m_fChoco_Left, 0.0f);
    // With the flag cleared the same call reports nothing, so one elapsed wait is told once.
    EXPECT_EQ(info->Make_Choco(1.0f), 0);
    EXPECT_EQ(info->m_Choco, 2);  // only the server's count adds Choco

    info->m_bChoco_Regen = 1;
    info->m_fChoco_Left = 10.0f;
    EXPECT_EQ(info->Make_Choco(1.0f), 0);
    EXPECT_FLOAT_EQ(info->m_fChoco_Left, 9.0f);

    info->m_Choco = 5;  // at the ceiling the clock stands
    EXPECT_EQ(info->Make_Choco(100.0f), 0);
    EXPECT_FLOAT_EQ(info->m_fChoco_Left, 9.0f);
    EXPECT_EQ(info->m_bChoco_Regen, 1);
}

// A count below the ceiling is filled up to it, 3 to 5, while a count above it, such as 9, is
// kept.
TEST_F(RecordRules, SetChocoMaxNeverLowers) {
    info->m_Choco_Max = 5;
    info->m_Choco = 3;
    info->Set_Choco_Max();
    EXPECT_EQ(info->m_Choco, 5);
    info->m_Choco = 9;
    info->Set_Choco_Max();
    EXPECT_EQ(info->m_Choco, 9);
}

// Sets up four card definitions and three owned cards. Equipped slots name a card by its unique
// id, the owned card names its definition by index, and the bonus comes from the definition, so a
// lookup passes through both tables.
class BonusRules : public RecordRules {
protected:
    void SetUp() override {
        RecordRules::SetUp();
        // The braces zero the definitions, so each bonus not set below counts as 0 in the sums.
        info->m_pCHAR_INFO = new CHAR_INFO[4]{};
        info->m_CHAR_INFO_Count = 4;
        info->m_pCHAR_INFO[1].m_Bonus[0] = 0.05f;
        info->m_pCHAR_INFO[1].m_Bonus[3] = 0.5f;
        info->m_pCHAR_INFO[2].m_Bonus[3] = 0.25f;
        // Allocated for the full number of slots, not just the three in use, so a test can add a
        // further owned card.
        info->m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[info->m_CHAR_Slot_Max]{};
        // The fields are unique id, definition index and level: card 501 uses definition 1 at
        // level 2.
        info->m_pOWN_CHAR_INFO[0] = OWN_CHAR_INFO{501, 1, 2};
        info->m_pOWN_CHAR_INFO[1] = OWN_CHAR_INFO{502, 2, 0};
        info->m_pOWN_CHAR_INFO[2] = OWN_CHAR_INFO{503, 60000, 1};  // definition outside the table
        info->m_CHAR_Count = 3;
    }
};

TEST_F(BonusRules, SumsEquippedRentedAndDog) {
    EXPECT_FLOAT_EQ(info->Get_Bonus(0), 0.0f);

    info->m_Equip_CHAR[1] = 501;
    // Each level adds a fifth of the base value: 0.05 + 0.05 * 2 * 0.2 = 0.07. Kind 0 is held in
    // hundredths, so the result is 0.0007.
    const float card = 0.05f + 0.05f * 2.0f * 0.2f;
    EXPECT_FLOAT_EQ(info->Get_Bonus(0), card * 0.01f);
    EXPECT_FLOAT_EQ(info->Get_Bonus(0), 0.0007f);

    info->m_Equip_CHAR[0] = 503;  // a card whose definition does not exist adds nothing
    info->m_Rent_CHAR_Index = 2;  // rented: level 0, no growth
    // The rented card is given by definition index, not by unique id. Card 501 gives 0.5 + 0.2 =
    // 0.7 and definition 2 adds its plain 0.25, together 0.95.
    EXPECT_FLOAT_EQ(info->Get_Bonus(3), 0.5f + 0.5f * 2 * 0.2f + 0.25f);

    info->m_WD_Bonus_Index = 1;
    info->m_fWD_Bonus_Time = 0.0f;  // no time left: no dog bonus
    EXPECT_FLOAT_EQ(info->Get_Bonus(3), 0.7f + 0.25f);
    info->m_fWD_Bonus_Time = 5.0f;
    // The remaining time switches the dog bonus on. Its 1.2 comes from the record's own dog table,
    // which this fixture does not fill, so changing that table changes this number.
    EXPECT_FLOAT_EQ(info->Get_Bonus(3), 0.7f + 0.25f + 1.2f);
    EXPECT_FLOAT_EQ(info->Get_Bonus(2), 3920.0f);  // k 2 to 5 are not scaled

    // Money and experience of the rented card and the dog are rates of level 0.
    info->m_Equip_CHAR[1] = -1;
    info->m_pCHAR_INFO[2].m_Bonus[1] = 5.0f;
    info->m_WD_BONUS_INFO[1].m_Bonus[1] = 20.0f;
    // Kind 1 is scaled by 0.01 as well: 5 becomes 0.05 and 20 becomes 0.2. Card 501 was taken off
    // above, and card 503 still has no definition.
    EXPECT_FLOAT_EQ(info->Get_Bonus(1), 0.05f + 0.2f);

    // The dog time is still 5 seconds here, so only the range of the index can keep the bonus out.
    info->m_WD_Bonus_Index = 6;  // outside the dog table: ignored
    EXPECT_FLOAT_EQ(info->Get_Bonus(2), 0.0f);
    EXPECT_FLOAT_EQ(info->Get_Bonus(6), 0.0f);
}

// The search over the owned cards does not stop at the first match: one equipped id found in two
// slots adds 0.7 twice, 1.4 in all.
TEST_F(BonusRules, ADuplicatedUniqueIdCountsTwice) {
    info->m_pOWN_CHAR_INFO[3] = OWN_CHAR_INFO{501, 1, 2};
    info->m_CHAR_Count = 4;
    info->m_Equip_CHAR[0] = 501;
    EXPECT_FLOAT_EQ(info->Get_Bonus(3), 2 * (0.5f + 0.5f * 2 * 0.2f));
}

TEST_F(RecordRules, CardBonusGrowsWithLevel) {
    CHAR_INFO c{};
    c.m_Bonus[4] = 10.0f;
    // Level 3 adds three fifths of the base: 10 + 10 * 3 * 0.2 = 16.
    EXPECT_FLOAT_EQ(c.Get_Bonus(4, 3), 16.0f);
    EXPECT_FLOAT_EQ(c.Get_Bonus(4, 0), 10.0f);
}

// The result is 1 only when an unforced value beats the stored best; an equal value is no new
// best. Forcing stores the value even when it is lower, and still returns 0.
TEST_F(RecordRules, BestScores) {
    const struct {
        int best;
        int value;
        bool force;
        int result;
        int stored;
    } cases[] = {
        {500, 500, false, 0, 500},
        {499, 500, false, 1, 500},
        {500, 10, true, 0, 10},
        {500, 10, false, 0, 500},
    };
    for (const auto& c : cases) {
        info->m_Best_Score[3] = c.best;
        EXPECT_EQ(info->Set_Score(3, c.value, c.force), c.result);
        EXPECT_EQ(info->Get_Score(3), c.stored);
    }
    // There are fifteen games, 0 to 14. An index outside them is refused even when forced, and
    // reading one gives 0.
    EXPECT_EQ(info->Set_Score(15, 99, true), 0);
    EXPECT_EQ(info->Set_Score(-1, 99, false), 0);
    EXPECT_EQ(info->Get_Score(15), 0);
}

TEST_F(RecordRules, TotalScoreIsTheFiveHighest) {
    // High and low bests alternate, so the five highest are not neighbours: 900 + 800 + 700 + 600
    // + 500 = 3500.
    const int bests[15] = {0, 900, 100, 800, 200, 700, 300, 600, 400, 500, 0, 0, 0, 0, 0};
    for (int g = 0; g < 15; ++g) {
        info->Set_Score(g, bests[g], true);
    }
    EXPECT_EQ(info->Get_Total_Score(), 3500);
    EXPECT_EQ(info->Get_Score(1), 900);  // the bests themselves are not reordered
}

// The search goes upward from the given index to the next card whose m_Able is set and wraps at
// the end of the table. With cards 0 and 4 able, 2 leads to 4 and 4 leads round to 0; with no card
// able the given index comes back.
TEST_F(RecordRules, FindNextCardIndex) {
    EXPECT_EQ(info->Find_Next_CHAR_Index(2), 0);  // no owned cards
    info->m_CHAR_Count = 1;
    info->m_pCHAR_INFO = new CHAR_INFO[5]{};
    info->m_CHAR_INFO_Count = 5;
    info->m_CHAR_Slot = 40;  // the bag is larger than the table: only the table is examined
    EXPECT_EQ(info->Find_Next_CHAR_Index(2), 2);
    info->m_pCHAR_INFO[0].m_Able = 1;
    info->m_pCHAR_INFO[4].m_Able = 1;
    EXPECT_EQ(info->Find_Next_CHAR_Index(2), 4);
    EXPECT_EQ(info->Find_Next_CHAR_Index(4), 0);
}

// Records the missions that would be reported instead of opening connections.
std::vector<int> g_Reported;
// Takes the place of the starter that would open a connection, and keeps only the id, in the order
// of the reports.
void Record_Report(const MISSION_INFO& m) { g_Reported.push_back(m.m_ID); }

// The report starter is shared by the whole process, so it is replaced for each test and taken out
// again in TearDown. The list of reported ids is a global too and is cleared first.
class MissionRules : public RecordRules {
protected:
    void SetUp() override {
        RecordRules::SetUp();
        g_Reported.clear();
        Set_Mission_Report_Starter(&Record_Report);
    }
    void TearDown() override { Set_Mission_Report_Starter(nullptr); }

    // Missions fill the slots in the order of the calls. The entry is cleared before it is set,
    // because a reused slot may still carry the state of a met mission, which would make the check
    // skip it.
    void Add_Mission(unsigned short id, unsigned short condition, int target) {
        MISSION_INFO& m = info->m_MISSION_INFO[info->m_Mission_Count++];
        m = MISSION_INFO{};
        m.m_ID = id;
        m.m_Condition = condition;
        m.m_Target = target;
    }
};

TEST_F(MissionRules, MetMissionFiresOnce) {
    // A condition is (game index + 1) * 100 plus a kind: 501 is a score to reach in game 4, 502 a
    // combo to reach there. The score 1200 meets the first target, the combo 7 falls short of 10.
    Add_Mission(11, 501, 1000);
    Add_Mission(12, 502, 10);
    EXPECT_EQ(info->CHK_Mission_MG(4, 1200, 7, 0), 11);
    EXPECT_EQ(info->m_MISSION_INFO[0].m_State, 1);
    EXPECT_EQ(info->m_MISSION_INFO[1].m_State, 0);
    // The first call set the state to 1, so the same result neither returns nor reports the
    // mission again.
    EXPECT_EQ(info->CHK_Mission_MG(4, 1200, 7, 0), -1);
    EXPECT_EQ(g_Reported, std::vector<int>{11});
}

TEST_F(MissionRules, ConditionKinds) {
    const struct {
        unsigned short condition;
        int target;
        int game, score, combo, mode;
        bool met;
    } cases[] = {
        {100, 50, 0, 50, 0, 0, false},   // exact score only at the end of the game
        {100, 50, 0, 50, 0, 1, true},
        {100, 50, 0, 51, 0, 1, false},
        {101, 50, 0, 50, 0, 0, true},
        {101, 50, 0, 49, 0, 1, false},
        {1502, 3, 14, 0, 3, 0, true},
        {1502, 3, 14, 0, 2, 1, false},
        {203, 0, 1, 0, 0, 1, false},     // unknown kind
        {201, 0, 0, 99, 0, 1, false},    // another game's mission
        {101, 0, 15, 99, 0, 1, false},   // no such game
        {101, 0, -1, 99, 0, 1, false},
    };
    for (const auto& c : cases) {
        // Setting the count back to 0 makes Add_Mission use slot 0 again, so each case is checked
        // against its own mission alone.
        info->m_Mission_Count = 0;
        Add_Mission(7, c.condition, c.target);
        const int r = info->CHK_Mission_MG(c.game, c.score, c.combo, c.mode);
        EXPECT_EQ(r, c.met ? 7 : -1) << "condition " << c.condition << " game " << c.game << " mode " << c.mode;
    }
}

TEST_F(MissionRules, ReturnsTheLastMetAndSkipsDoneAndUncounted) {
    Add_Mission(1, 301, 10);
    Add_Mission(2, 301, 10);
    Add_Mission(3, 301, 10);
    Add_Mission(4, 301, 10);
    info->m_MISSION_INFO[1].m_State = 2;  // already done
    info->m_Mission_Count = 3;            // mission 4 lies beyond the count
    // Missions 1 and 3 are both met and both reported, but the single return value can only name
    // the last of them.
    EXPECT_EQ(info->CHK_Mission_MG(2, 10, 0, 0), 3);
    EXPECT_EQ(g_Reported, (std::vector<int>{1, 3}));
    EXPECT_EQ(info->m_MISSION_INFO[3].m_State, 0);

    info->m_Mission_Count = 1000;  // a count beyond the list reads only the list
    // Now the fourth slot is read too. The first three are already met or done, so mission 4 is
    // the only one left to fire.
    EXPECT_EQ(info->CHK_Mission_MG(2, 10, 0, 0), 4);
}

TEST(NumberComma, Separators) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", "0"},
        {"12", "12"},
        {"100", "100"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"1000000", "1,000,000"},
        {"2147483647", "2,147,483,647"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        // Fills the rest of the buffer with nonzero bytes, so the result is right only if the
        // routine writes its own ending zero.
        std::memset(buf, 'x', sizeof(buf));
        std::strcpy(buf, c.in);
        MAKE_NUMBER_COMMA(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(NumberComma, WritesNoFurtherThanItsResult) {
    // The text field holds exactly the 13 characters of the result and its zero byte. The guard
    // follows directly, so one byte written too far would change it.
    struct {
        char text[14];
        char guard[50];
    } small;
    std::memset(&small, 'g', sizeof(small));
    std::strcpy(small.text, "1234567890");
    MAKE_NUMBER_COMMA(small.text);
    EXPECT_STREQ(small.text, "1,234,567,890");
    EXPECT_EQ(std::string(small.guard, sizeof(small.guard)), std::string(sizeof(small.guard), 'g'));
}

TEST(NumberComma, ALongNumberThatWouldNotFitStaysUnchanged) {
    char buf[64] = {};
    const std::string fits(48, '9');  // 48 digits + 15 commas = 63 bytes
    std::strcpy(buf, fits.c_str());
    MAKE_NUMBER_COMMA(buf);
    EXPECT_EQ(std::strlen(buf), 63u);
    EXPECT_EQ(buf[0], '9');
    EXPECT_EQ(buf[3], ',');

    // 63 digits would need 20 commas, 83 characters in all, so the digits are left as they are.
    const std::string too_long(63, '9');
    std::strcpy(buf, too_long.c_str());
    MAKE_NUMBER_COMMA(buf);
    EXPECT_EQ(std::string(buf), too_long);
}

}  // namespace

// ---- The mission report on the wire ----------------------------------------

namespace {

// Installs one loopback server, or an empty list when the port is 0.
void Use_Server(int port) {
    GAME_SERVER_INFO s{};
    std::strcpy(s.m_IP, "127.0.0.1");
    s.m_Port = port;
    Set_GAME_SERVER_INFO(&s, port > 0 ? 1 : 0);
}

// These tests run against the global g_Info and the global server list, unlike the record tests
// above, so the two fields they change are saved and put back.
class MissionReport : public ::testing::Test {
protected:
    void SetUp() override {
        saved_echo_ = g_Info.m_Echo_Byte;
        saved_play_ = g_Info.m_Play_Index;
        // Fixed values, because both appear in the expected frame: the byte 3, then the index as
        // 04 03 02 01, lowest byte first.
        g_Info.m_Echo_Byte = 3;
        g_Info.m_Play_Index = 0x01020304;
        engine::setPacketLineWatcher([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    void TearDown() override {
        // The watcher captures this fixture, so it is removed before the fixture goes.
        engine::setPacketLineWatcher(nullptr);
        peer_.Stop();
        Use_Server(0);
        g_Info.m_Echo_Byte = saved_echo_;
        g_Info.m_Play_Index = saved_play_;
    }
    void Report(unsigned short id) {
        // Allocated for the thread body, which receives the pointer; nothing here frees it.
        auto* m = new MISSION_INFO{};
        m->m_ID = id;
        // The thread body, run here to its end; counted as Net_Start counts
        // it, since its end counts the thread off.
        Work_Thread_Begin();
        do_Socket_Mission_Complete(m);
    }

    peers::Game_Server_Peer peer_{20.0};
    std::mutex mutex_;
    std::vector<std::string> lines_;
    unsigned char saved_echo_ = 0;
    int saved_play_ = 0;
};

TEST_F(MissionReport, SendsTheMissionIdAndLogsTheReply) {
    const int port = peer_.Listen();
    ASSERT_NE(port, 0);
    Use_Server(port);
    peer_.On(89, [](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(peers::Peer_Frame(89).u8(0).Bytes()); });
    Report(0x0507);
    const auto reqs = peer_.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The length 9 counts what follows the four-byte header, which gives 13 bytes in all; the last
    // two are mission id 0x0507, low byte first. The explicit 13 is needed because the literal
    // contains zero bytes.
    EXPECT_EQ(reqs[0].m_Frame, std::string("\x09\x00\x59\x00\x88\x08\x03\x04\x03\x02\x01\x07\x05", 13));
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(lines_, (std::vector<std::string>{"PT_CS_MISSION_CONDITION : 보낸 메세지 --> 89 (13)\n", "받은 메세지 --> 89 (5)\n"}));
}

TEST_F(MissionReport, FailuresEndSilently) {
    Use_Server(0);  // no server at all
    Report(1);
    const int refusing = peer_.Refusing_Port();
    ASSERT_NE(refusing, 0);
    Use_Server(refusing);
    Report(2);
    EXPECT_EQ(g_pGAME_SERVER_List[0], 0);  // a dropped report leaves the server usable
    peer_.On(89, [](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(peers::Peer_Frame(89).u8(250).Bytes()); });
    Use_Server(peer_.Listen());
    Report(3);  // a refusal is not interpreted either
    // Only the third report reached a listening peer; the first two ended before anything was
    // sent.
    EXPECT_EQ(peer_.Requests().size(), 1u);
}

}  // namespace
