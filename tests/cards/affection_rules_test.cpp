// The affection places' rules without a screen: the bubble's line, the
// cool-down clock, which bonus is in effect, the gauge that fills a point at
// a time, the shuffle that ends on the drawn bonus, the talk (31) and bonus
// (33) replies read and committed, and a taken bonus counted down to its end
// by the background timer on the fake clock.
#include "Info.h"
#include "Love_Replies.h"
#include "Love_Rules.h"
#include "Util_Core_Time.h"
#include "card_screen_fixture.h"
#include "engine/Clock.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Cards;
using namespace Love_Rules;

// The line changes at 50 and at 100, and a love above 100 has no line (-1), while a negative one
// counts as the lowest. The clock cuts fractions, shows a negative time as 00:00 and has no hours:
// 6000 seconds are 100 minutes, so the text can grow past five characters.
TEST(Love_Rules_Text, BubbleLinesAndClocks) {
    const struct { int love, line; } lines[] = {{-5, 0}, {0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {101, -1}};
    for (const auto& c : lines) EXPECT_EQ(Talk_Line(c.love), c.line) << c.love;

    const struct {
        float seconds;
        const char* text;
    } clocks[] = {{0.f, "00:00"}, {61.5f, "01:01"}, {59.9f, "00:59"}, {6000.f, "100:00"}, {-3.f, "00:00"}};
    for (const auto& c : clocks) {
        char out[16];
        Clock_Text(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

// The two ranges differ: the dog's bonuses run from 0 to 5, the village's from 1 to 10, so 0 is
// valid in one place only. Of the dog's, just 0 to 2 count as in effect; 3 to 5 are valid without
// being so. For the village the two answers agree.
TEST(Love_Rules_Bonus, WhichBonusesExistAndWhichHideTheButton) {
    const struct {
        int place, index;
        bool valid, in_effect;
    } cases[] = {
        {PLACE_DOG, -1, false, false},     {PLACE_DOG, 0, true, true},        {PLACE_DOG, 2, true, true},
        {PLACE_DOG, 3, true, false},       {PLACE_DOG, 5, true, false},       {PLACE_DOG, 6, false, false},
        {PLACE_VILLAGE, 0, false, false},  {PLACE_VILLAGE, 1, true, true},    {PLACE_VILLAGE, 10, true, true},
        {PLACE_VILLAGE, 11, false, false}, {PLACE_VILLAGE, -1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Valid_Bonus(c.place, c.index), c.valid) << c.place << " " << c.index;
        EXPECT_EQ(Bonus_In_Effect(c.place, c.index), c.in_effect) << c.place << " " << c.index;
    }
}

// Frames of dt until nothing is pending; the seconds taken and the frames that filled a point.
struct Fill_Run {
    float seconds = 0.f;
    int points = 0;
};
// Works on the caller's gauge, so its end value can be read afterwards. The frame limit ends the
// loop if the pending amount never reaches zero, and the caller's check on m_fPending then fails.
Fill_Run Fill(Gauge& g, float dt) {
    Fill_Run run;
    for (int i = 0; i < 100000 && g.m_fPending > 0.f; ++i) {
        run.points += g.Step(dt) ? 1 : 0;
        run.seconds += dt;
    }
    return run;
}

TEST(Love_Rules_Gauge, OnePointEvery5HundredthsAtMostOneAFrameNeverPastFull) {
    const struct {
        const char* name;
        float value, pending, dt;
        float end;
        float min_seconds;
    } cases[] = {
        {"ten points at 60 frames a second", 50, 10, 1.f / 60, 60, 0.5f},
        {"ten points at 5 frames a second: one a frame", 50, 10, 0.2f, 60, 1.8f},
        {"five hearts from 50", 50, 50, 1.f / 60, 100, 2.5f},
        {"a heart on a full gauge adds nothing", 100, 10, 1.f / 60, 100, 0.f},
        {"the sixth heart stops at full", 95, 10, 1.f / 60, 100, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gauge g;
        g.m_fValue = c.value;
        g.m_fPending = c.pending;
        const Fill_Run run = Fill(g, c.dt);
        EXPECT_FLOAT_EQ(g.m_fValue, c.end);
        EXPECT_FLOAT_EQ(g.m_fPending, 0.f);
        // The small allowance covers the rounding from adding dt many times; only a lower bound on
        // the time is checked.
        EXPECT_GE(run.seconds + 1e-3f, c.min_seconds);
        EXPECT_LE(run.points, static_cast<int>(c.pending));
    }
    // A heart arriving while the gauge fills adds to what is pending.
    Gauge g;
    g.m_fValue = 50;
    g.m_fPending = 10;
    // Fifteen frames are 0.25 seconds, so about half of the first ten points are in when the next
    // ten arrive. Both hearts must count in full: 50 + 10 + 10 = 70.
    for (int i = 0; i < 15; ++i) g.Step(1.f / 60);
    g.m_fPending += 10;
    Fill(g, 1.f / 60);
    EXPECT_FLOAT_EQ(g.m_fValue, 70);
}

// The shuffle begins on the start frame and runs upwards, wrapping from last to first. Long frames
// may show fewer pictures, but the shown ones must still follow one another without a gap.
TEST(Love_Rules_Reveal, NineteenStepsAtMostAndTheFramesGoRound) {
    const struct {
        int start, first, last;
        float dt;
    } cases[] = {{4, 0, 5, 1.f / 60}, {9, 1, 10, 1.f / 60}, {1, 1, 10, 0.1f}, {0, 0, 5, 0.35f}};
    for (const auto& c : cases) {
        Reveal r;
        r.Start(c.start, c.first, c.last);
        std::vector<int> shown;
        bool ended = false;
        float t = 0.f;
        // The limit turns a shuffle that never ends into a failed assertion rather than a hang.
        for (int i = 0; i < 10000 && !ended; ++i) {
            // A value outside all the ranges used here, so a SHOW_FRAME event that left it unset
            // would fail the comparison below.
            int f = -1;
            const Reveal::Event e = r.Step(c.dt, &f);
            t += c.dt;
            if (e == Reveal::SHOW_FRAME) shown.push_back(f);
            ended = e == Reveal::END;
        }
        ASSERT_TRUE(ended);
        // The end may come up to one frame late, since time only advances in steps of dt.
        EXPECT_NEAR(t, Reveal::kTime, c.dt + 1e-3f);
        EXPECT_LE(shown.size(), 19u);
        EXPECT_FALSE(r.Running());
        for (size_t i = 0; i < shown.size(); ++i) {
            // For start 4 in 0 to 5 the third picture (i = 2) is 0 + (4 + 2) % 6 = 0; for start 9
            // in 1 to 10 it is 1 + (8 + 2) % 10 = 1.
            const int expected = c.first + (c.start - c.first + static_cast<int>(i)) % (c.last - c.first + 1);
            EXPECT_EQ(shown[i], expected) << i;
        }
    }
}

// ---- replies ---------------------------------------------------------------------------

class Love_Replies : public card_bag_test::Card_Record {};

TEST_F(Love_Replies, TheRecordsThirdAndFourthReviewValuesAreTheSkipPrices) {
    // Four different values, so reading the wrong slot shows up.
    const int review[4] = {3, 5, 7, 9};
    std::copy(review, review + 4, g_Info.m_Review_Value);
    EXPECT_EQ(Read_State(PLACE_DOG).m_Skip_Price, 7);
    EXPECT_EQ(Read_State(PLACE_VILLAGE).m_Skip_Price, 9);
}

TEST_F(Love_Replies, TalkRepliesForEachResult) {
    // A well-formed refusal carries love and jewels that must not reach the record. The third row
    // turns a refusal's result byte into 0, so it claims success but ends before the cool-down;
    // the fourth shows that even a refusal is malformed when the jewels are absent.
    const struct {
        const char* name;
        std::string reply;
        bool malformed;
        int love, star;
        float cool;  // of action 2, which was sent
    } cases[] = {
        {"done", Sample_Cards::Love_Talk_Bytes(0, 60, 7, 900), false, 60, 7, 900.f},
        {"refused with love and jewels present", Sample_Cards::Love_Talk_Bytes(1, 60, 7), false, 40, 20, 0.f},
        {"done without the cool-down", Sample_Cards::Love_Talk_Bytes(1, 60, 7).replace(4, 1, 1, '\0'), true, 40, 20,
         0.f},
        {"refused without the jewels", Peer_Frame(31).u8(1).i32(60).Bytes(), true, 40, 20, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is global, so the starting values are set again for each case; 40 and 20 at
        // the end mean nothing was committed.
        g_Info.m_Fv_Love = 40;
        g_Info.Set_Star(20);
        g_Info.m_fFv_Time[2] = 0.f;
        Reply_Of r(c.reply);
        Love_Reply::Talk t;
        Love_Reply::Read(r.reply, t);
        EXPECT_EQ(r.reply.Malformed(), c.malformed);
        // A refusal is committed too, because leaving the record alone in that case is Commit's
        // own job.
        if (!c.malformed) Love_Reply::Commit(PLACE_VILLAGE, 2, t);
        EXPECT_EQ(g_Info.m_Fv_Love, c.love);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_FLOAT_EQ(g_Info.m_fFv_Time[2], c.cool);
        // Only the cool-down of the action that was sent may change, and the dog's love stays as
        // it was.
        for (int a : {0, 1, 3, 4}) EXPECT_FLOAT_EQ(g_Info.m_fFv_Time[a], 0.f) << a;
        EXPECT_EQ(g_Info.m_WD_Love, 0);
    }
}

TEST_F(Love_Replies, BonusRepliesForEachKindAndBonus) {
    // Kind 0 is a draw, 1 a decline and 2 a bonus taken. All three store the love, but only a
    // taken one stores the index and time. The index is checked for a draw and a taken bonus, not
    // for a decline, which is why -7 still counts as done. A reply can be well-formed and yet not
    // done, as with an index outside the place's range or an unknown kind.
    const struct {
        const char* name;
        int place;
        std::string reply;
        bool malformed, done;
        int love, index;
        float time;
    } cases[] = {
        {"dog draw", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, 4), false, true, 100, 1, 30.f},
        {"dog declined", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 1, 100, -7), false, true, 100, 1, 30.f},
        {"dog taken", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 5, 1800), false, true, 0, 5, 1800.f},
        {"taken without its time", PLACE_DOG, Peer_Frame(33).u8(0).i32(2).i32(0).i32(5).Bytes(), true, false, 80, 1,
         30.f},
        {"a dog bonus past the six", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 6, 1800), false, false, 80, 1,
         30.f},
        {"a draw of no bonus", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, -1), false, false, 80, 1, 30.f},
        {"an unknown kind", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(0, 3, 100, 2), false, false, 80, 1, 30.f},
        {"refused", PLACE_DOG, Sample_Cards::Love_Bonus_Bytes(1, 0, 90, 2), false, false, 80, 1, 30.f},
        {"village prize 10 taken", PLACE_VILLAGE, Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 10, 600), false, true, 0, 10,
         600.f},
        {"village prize 0", PLACE_VILLAGE, Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 0, 600), false, false, 80, 3, 30.f},
        {"village prize 11 drawn", PLACE_VILLAGE, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, 11), false, false, 80, 3,
         30.f},
        {"cut before the bonus", PLACE_VILLAGE, Peer_Frame(33).u8(1).i32(0).i32(90).Bytes(), true, false, 80, 3, 30.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dog = c.place == PLACE_DOG;
        // Both places start at the same love, so one comparison with 80 shows that the other place
        // was left alone.
        g_Info.m_WD_Love = g_Info.m_Fv_Love = 80;
        g_Info.m_WD_Bonus_Index = 1;
        g_Info.m_Fv_Bonus = 3;
        g_Info.m_fWD_Bonus_Time = g_Info.m_fFv_Bonus_Time = 30.f;
        Reply_Of r(c.reply);
        Love_Reply::Bonus t;
        Love_Reply::Read(r.reply, c.place, t);
        EXPECT_EQ(r.reply.Malformed(), c.malformed);
        EXPECT_EQ(t.Done(), c.done);
        // Replies that are well-formed but not done go through here as well and must change
        // nothing.
        if (!c.malformed) Love_Reply::Commit(c.place, t);
        EXPECT_EQ(dog ? g_Info.m_WD_Love : g_Info.m_Fv_Love, c.love);
        EXPECT_EQ(dog ? g_Info.m_WD_Bonus_Index : g_Info.m_Fv_Bonus, c.index);
        EXPECT_FLOAT_EQ(dog ? g_Info.m_fWD_Bonus_Time : g_Info.m_fFv_Bonus_Time, c.time);
        // The other place is never touched.
        EXPECT_EQ(dog ? g_Info.m_Fv_Love : g_Info.m_WD_Love, 80);
    }
}

TEST_F(Love_Replies, ATakenPrizeRunsOutOnTheTimerAndNoLongerCounts) {
    // Created before the timer, so the first tick already reads the fake time and not the real
    // one.
    engine::ScopedFakeClock clock;
    Util_Core_Time timer;
    timer.Tick();  // a first tick only sets the clock
    // Village prize 7 with 3 seconds to run, which the loop below uses up in three ticks.
    Reply_Of r(Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 7, 3));
    Love_Reply::Bonus t;
    Love_Reply::Read(r.reply, PLACE_VILLAGE, t);
    Love_Reply::Commit(PLACE_VILLAGE, t);
    ASSERT_EQ(g_Info.m_Fv_Bonus, 7);
    const float expected[] = {2.f, 1.f, 0.f};
    for (float left : expected) {
        // One fake second a round takes one second off the prize: 3 becomes 2, 1 and then 0.
        clock->step(1.0);
        ASSERT_TRUE(timer.Tick());
        EXPECT_FLOAT_EQ(g_Info.m_fFv_Bonus_Time, left);
    }
    // Reaching zero also clears the index. As -1 is no valid village bonus, the rule below then
    // reports none in effect.
    EXPECT_EQ(g_Info.m_Fv_Bonus, -1);
    EXPECT_FALSE(Bonus_In_Effect(PLACE_VILLAGE, Read_State(PLACE_VILLAGE).m_Bonus_Index));
}

}  // namespace
}  // namespace card_screen_test
