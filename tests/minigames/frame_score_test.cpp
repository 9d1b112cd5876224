// Scoring: gain arithmetic in single precision, fever stages, bonus time,
// combo display, shields, the card start bonus and missions during play.
#include "frame_fixture.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "LabelAtlas_Ex.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/ParticleExplosion.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace frame_test {
namespace {

// Puts the frame into the playing state and measures single hits. The tests then write combo,
// stage and count straight into m_pUI, so a case need not be played up to.
class Frame_Score : public Frame {
protected:
    // A failed ASSERT returns from this helper only, and the calling test carries on after it.
    void Playing(int id = 0) {
        Start(id);
        Through_Opening();
        ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    // A hit whose gain is returned.
    int Hit(int points) {
        // Measured as a difference, so a row of a table does not depend on the score the rows
        // before it left.
        const int before = m_pUI->Get_Score();
        m_pUI->Set_Score(points, 100, 100, 0.3f);
        return m_pUI->Get_Score() - before;
    }
};

// One hit: combo is the value before the hit, which sets the bonus, and gain is the whole amount
// added to the score.
struct Gain_Case {
    int points;
    int combo;
    int stage;
    int gain;
};

// The gain is points times the stage rate plus a combo bonus. With 10 points at combo 9 the bonus
// is 9 x 0.1 x 10 = 9, so 19. The factor per combo drops as the combo grows: 0.1 at 9, 0.06 at 10,
// 0.05 at 20, 0.04 at 30. Computing in double or rounding the result would change the rows that
// land just below a whole number.
TEST_F(Frame_Score, GainIsSinglePrecisionAndTruncated) {
    const Gain_Case cases[] = {
        {10, 9, 0, 19},
        {10, 10, 0, 15},   // 10 x 0.06 lands just below 0.6: bonus 5
        {100, 10, 0, 159},
        {100, 5, 0, 150},
        {100, 20, 0, 200},
        {100, 30, 0, 219},  // 30 x 0.04 lands just below 1.2
        {7, 0, 0, 7},
        {10, 0, 1, 20},
        {10, 0, 2, 30},
        {10, 0, 3, 40},
    };
    Playing();
    for (const Gain_Case& c : cases) {
        m_pUI->m_Combo = c.combo;
        m_pUI->m_fCombo_Time = 1.f;
        m_pUI->m_Fever_Stage = c.stage;
        // A count of 0 keeps the hit clear of a stage change, which takes 12, 10 and 15 hits from
        // stages 0, 1 and 2.
        m_pUI->m_Fever_Count = 0;
        EXPECT_EQ(Hit(c.points), c.gain) << c.points << " at combo " << c.combo << " in stage " << c.stage;
        EXPECT_EQ(m_pUI->m_Combo, c.combo + 1);
    }
}

// Entries 3, 4 and 5 of the bonus record are added to the base rates 2, 3 and 4 of stages 1 to 3;
// stage 0 stays at 1. The values chosen are exact in binary, so the rates can be compared with
// EXPECT_EQ.
TEST_F(Frame_Score, FeverRatesCarryTheCardBonuses) {
    g_Info.m_fWD_Bonus_Time = 60.f;
    g_Info.m_WD_Bonus_Index = 0;
    float* b = g_Info.m_WD_BONUS_INFO[0].m_Bonus;
    const float kept[3] = {b[3], b[4], b[5]};
    b[3] = 0.5f;
    b[4] = 0.f;
    b[5] = 1.25f;
    Playing();
    EXPECT_EQ(m_pUI->m_fFever_Rate[0], 1.f);
    EXPECT_EQ(m_pUI->m_fFever_Rate[1], 2.5f);
    EXPECT_EQ(m_pUI->m_fFever_Rate[2], 3.f);
    EXPECT_EQ(m_pUI->m_fFever_Rate[3], 5.25f);
    m_pUI->m_Fever_Stage = 1;
    EXPECT_EQ(Hit(10), 25);
    // The record lies in the global g_Info, so its own values go back for the tests that follow.
    b[3] = kept[0], b[4] = kept[1], b[5] = kept[2];
}

// Game 0 needs 12 hits to leave stage 0, 10 to leave stage 1 and 15 to leave stage 2. Each rise
// sets the count back to 0, and the third one starts bonus time.
TEST_F(Frame_Score, GameZeroRisesThroughTheStagesIntoBonusTime) {
    Playing(0);
    for (int i = 0; i < 11; ++i) Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
    EXPECT_EQ(m_pUI->m_Fever_Count, 11);
    Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 1);
    EXPECT_EQ(m_pUI->m_Fever_Count, 0);
    // Holds the value for the latest hit only: 10 after the rise to stage 1, 30 after the rise to
    // stage 3, and 0 again after a hit that changes no stage.
    EXPECT_EQ(m_pUI->m_Stage_Change, 10);
    EXPECT_EQ(Plays("SOUND_UI_fever-1.wav"), 1);
    for (int i = 0; i < 10; ++i) Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 2);
    for (int i = 0; i < 14; ++i) Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 2);
    Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 3);
    EXPECT_EQ(m_pUI->m_Stage_Change, 30);
    EXPECT_EQ(m_pUI->m_fBonus_Target, 5.f);
    EXPECT_EQ(m_pUI->m_fBonus_Select, 5.f);
    // The game is told of each new stage once and in order.
    EXPECT_EQ(m_pGame->m_Stages, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(m_pGame->m_bFever_Flag);
    EXPECT_EQ(m_pUI->m_Fever_Gage.m_pBar->getTexture(),
              engine::TextureCache::instance().addImage("MG_Gauge_Fever_03(292x19).png"));

    // In bonus time hits score at the stage-3 rate and count toward nothing.
    m_pUI->m_Combo = 0;
    // At combo 0 there is no combo bonus, which leaves 10 x 4 = 40.
    EXPECT_EQ(Hit(10), 40);
    EXPECT_EQ(m_pUI->m_Fever_Count, 0);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 3);
    EXPECT_EQ(m_pUI->m_Stage_Change, 0);
}

// Bonus time hands out five targets and expects five selects. Running out of targets does not end
// it; the fifth select does, and takes the frame back to stage 0.
TEST_F(Frame_Score, BonusTimeCountsTargetsAndEndsOnTheLastSelect) {
    Playing(0);
    // Outside bonus time both answer false and change nothing.
    EXPECT_FALSE(m_pUI->CHK_Bonus_Time_Target());
    EXPECT_FALSE(m_pUI->CHK_Bonus_Time_Select());
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
    EXPECT_TRUE(m_pGame->m_Stages.empty());

    // The sum of the hits for the three stages, 37 in all, so the last one starts bonus time.
    for (int i = 0; i < 12 + 10 + 15; ++i) Hit(1);
    ASSERT_EQ(m_pUI->m_Fever_Stage, 3);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(m_pUI->CHK_Bonus_Time_Target()) << i;
    // The sixth request is refused and the counter stays at 0 instead of going negative.
    EXPECT_FALSE(m_pUI->CHK_Bonus_Time_Target());
    EXPECT_EQ(m_pUI->m_fBonus_Target, 0.f);

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_pUI->CHK_Bonus_Time_Select()) << i;
    EXPECT_EQ(m_pUI->m_Fever_Stage, 3);
    // The last select still answers true, although bonus time is over by the time it returns.
    EXPECT_TRUE(m_pUI->CHK_Bonus_Time_Select());
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
    EXPECT_EQ(m_pUI->m_Fever_Count, 0);
    EXPECT_EQ(m_pUI->m_fBonus_Select, 0.f);
    EXPECT_EQ(m_pGame->m_Stages.back(), 0);
    EXPECT_EQ(Plays("SOUND_QUIZ_Correct.wav"), 1);
    EXPECT_FALSE(m_pUI->m_pFever_Mark->isVisible());
    EXPECT_FALSE(m_pUI->CHK_Bonus_Time_Select());
    // Counting starts again from stage 0.
    Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Count, 1);
}

// The origins are pixels in the texture: x and y for the digits' cell, word_x and word_y for the
// word's.
struct Combo_Cell_Case {
    int combo;
    const char* sheet;
    float x, y;
    float word_x, word_y;
};

// A sheet holds 50 combos in rows of five cells of 100 x 51. Combo 7 has index 6, so column 1 and
// row 1, at (100, 51). Combo 351 has index 350, so sheet 350 / 50 + 1 = 8 and its first cell. The
// rows at 50 and 51 check the step from one sheet to the next.
TEST_F(Frame_Score, ComboShowsItsSheetCellAndWord) {
    const Combo_Cell_Case cases[] = {
        {1, "MG_No_Combo_01(100x51).png", 0, 0, 0, 0},
        {7, "MG_No_Combo_01(100x51).png", 100, 51, 0, 0},
        {11, "MG_No_Combo_01(100x51).png", 0, 102, 117, 0},
        {50, "MG_No_Combo_01(100x51).png", 400, 459, 0, 80},
        {51, "MG_No_Combo_02(100x51).png", 0, 0, 117, 80},
        {100, "MG_No_Combo_02(100x51).png", 400, 459, 117, 80},
        {150, "MG_No_Combo_03(100x51).png", 400, 459, 117, 80},
        {351, "MG_No_Combo_08(100x51).png", 0, 0, 117, 80},
    };
    Playing();
    for (const Combo_Cell_Case& c : cases) {
        // One less than wanted, because the hit raises the combo before it is shown.
        m_pUI->m_Combo = c.combo - 1;
        m_pUI->m_fCombo_Time = 1.f;
        Hit(1);
        ASSERT_EQ(m_pUI->m_Combo, c.combo);
        EXPECT_EQ(m_pUI->m_pCombo_Digits->getTexture(), engine::TextureCache::instance().addImage(c.sheet)) << c.combo;
        EXPECT_EQ(m_pUI->m_pCombo_Digits->getTextureRect().origin, engine::Point(c.x, c.y)) << c.combo;
        EXPECT_EQ(m_pUI->m_pCombo_Word->getTextureRect().origin, engine::Point(c.word_x, c.word_y)) << c.combo;
        EXPECT_TRUE(m_pUI->m_pCombo_Digits->isVisible());
    }
}

TEST_F(Frame_Score, ComboLapsesAfterOneAndAHalfSeconds) {
    Playing();
    Hit(1);
    m_Kit.seconds(1.2f);
    Hit(1);
    EXPECT_EQ(m_pUI->m_Combo, 2);
    // The second hit restarted the time, so the lapse is measured from that hit: 1.6 s is past the
    // limit, while the 1.2 s before it was not.
    m_Kit.seconds(1.6f);
    EXPECT_EQ(m_pUI->m_Combo, 0);
    EXPECT_FALSE(m_pUI->m_pCombo_Digits->isVisible());
    Hit(1);
    EXPECT_EQ(m_pUI->m_Combo, 1);
}

// Item 1 must be set before the game starts, since the shield is already there when play begins.
// TZ_CHK_Miss only asks whether a miss would count; Miss_Touch is the call that uses up the shield
// or breaks the combo.
TEST_F(Frame_Score, ShieldTakesAMissAndKeepsTheCombo) {
    g_Info.Set_Game_Item(1, true);
    Playing();
    ASSERT_EQ(m_pUI->m_Shield_Count, 1);
    for (int i = 0; i < 4; ++i) Hit(1);
    EXPECT_FALSE(m_pUI->TZ_CHK_Miss());
    m_pUI->Miss_Touch(0, 0);
    EXPECT_EQ(m_pUI->m_Combo, 4);
    EXPECT_EQ(m_pUI->m_Shield_Count, 0);
    EXPECT_EQ(Plays("SOUND_Item_shild.wav"), 1);
    EXPECT_TRUE(m_pUI->TZ_CHK_Miss());
    EXPECT_TRUE(m_pUI->TZ_CHK_Miss());  // asking changes nothing
    m_pUI->Miss_Touch(0, 0);
    EXPECT_EQ(m_pUI->m_Combo, 0);
    EXPECT_EQ(m_pUI->m_fCombo_Time, 0.f);
    // One in total after two misses, so the shielded one did not play it.
    EXPECT_EQ(Plays("SOUND_miss.wav"), 1);
    EXPECT_FALSE(m_pUI->m_pCombo_Digits->isVisible());
}

// The sound goes by the combo after the hit. Combos 9 and 10 lie on either side of a change of
// sound.
TEST_F(Frame_Score, TouchSoundFollowsTheCombo) {
    Playing();
    const struct {
        int combo;
        const char* sound;
    } cases[] = {{3, "SOUND_touch1.wav"}, {9, "SOUND_touch2.wav"}, {10, "SOUND_touch3.wav"},
                 {29, "SOUND_touch6.wav"}, {34, "SOUND_touch7.wav"}, {80, "SOUND_touch8.wav"}};
    for (const auto& c : cases) {
        m_pUI->m_Combo = c.combo - 1;
        m_pUI->m_fCombo_Time = 1.f;
        const int before = Plays(c.sound);
        Hit(1);
        EXPECT_EQ(Plays(c.sound), before + 1) << c.combo;
    }
}

TEST_F(Frame_Score, CorrectEffectBurstsByKind) {
    const struct {
        int kind;
        int particles;
        float life;
        float start_size;
    } cases[] = {{0, 16, 0.3f, 1.f}, {1, 32, 1.0f, 10.f}};
    Playing();
    for (const auto& c : cases) {
        m_pUI->Correct_Effect(120, 300, c.kind);
        engine::ParticleExplosion* p = nullptr;
        for (engine::Node* n : m_pUI->getChildren()) {
            // No break here: the last match is the newest burst, as the one from the previous row
            // is still among the children.
            if (auto* e = dynamic_cast<engine::ParticleExplosion*>(n)) p = e;
        }
        ASSERT_NE(p, nullptr) << c.kind;
        EXPECT_EQ(p->getTotalParticles(), c.particles);
        EXPECT_EQ(p->getLife(), c.life);
        EXPECT_EQ(p->getStartSize(), c.start_size);
        EXPECT_EQ(p->getEndSize(), 30.f);
        EXPECT_TRUE(p->isBlendAdditive());
        EXPECT_EQ(p->getPosition(), engine::Point(120, 300));
    }
    const size_t before = m_pUI->getChildrenCount();
    m_pUI->Correct_Effect(0, 0, 7);  // any other kind: the plain burst
    EXPECT_EQ(m_pUI->getChildrenCount(), before + 1);
    m_Kit.seconds(2.f);  // every burst removes itself
    // The count before already held the two bursts of the table. With the third gone as well, two
    // fewer children remain.
    EXPECT_EQ(m_pUI->getChildrenCount(), before - 2);
}

// The combo is 0, so the hit adds exactly 10 and the label has to group seven digits.
TEST_F(Frame_Score, ScoreLabelShowsSeparators) {
    Playing();
    m_pUI->m_Score = 1234560;
    Hit(10);
    EXPECT_STREQ(m_pUI->m_pScore_Label->getString(), "1,234,570");
}

// The card start bonus: one equipped card and the dog.
class Frame_Cards : public Frame_Score {
protected:
    void SetUp() override {
        Frame_Score::SetUp();
        g_Info.m_pCHAR_INFO = new CHAR_INFO[2]();
        g_Info.m_CHAR_INFO_Count = 2;
        for (int i = 0; i < 2; ++i) {
            CHAR_INFO& c = g_Info.m_pCHAR_INFO[i];
            c.m_Index = i;
            std::snprintf(c.m_Pic, sizeof c.m_Pic, "Card_%02d(168x236).png", i);
            c.m_Rect_W = 168;
            c.m_Rect_H = 236;
        }
        // Entry 2 is the start score and entry 4 the addition to the stage-2 rate. Both grow with
        // the level by m_fCHAR_Lv_Rate: at level 2 the 0.5 becomes 0.5 + 0.5 x 0.2 x 2 = 0.7.
        g_Info.m_pCHAR_INFO[1].m_Bonus[2] = 100.f;
        g_Info.m_pCHAR_INFO[1].m_Bonus[4] = 0.5f;
        g_Info.m_fCHAR_Lv_Rate = 0.2f;
        g_Info.m_CHAR_Slot_Max = 4;
        g_Info.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[4]();
        // Id 777, record 1, level 2. The equip list names cards by this id, not by their place in
        // the bag.
        g_Info.m_pOWN_CHAR_INFO[0] = {777, 1, 2};
        g_Info.m_CHAR_Count = 1;
        g_Info.m_Equip_CHAR[0] = -1;
        g_Info.m_Equip_CHAR[1] = 777;
        g_Info.m_Equip_CHAR[2] = 12345;  // not owned: stays empty
    }
    void TearDown() override {
        // Null unless the test called Dog_Bonus, and then there is nothing to put back.
        if (m_pDog) *m_pDog = m_Dog_Kept;
        Frame_Score::TearDown();
        delete[] g_Info.m_pCHAR_INFO;
        g_Info.m_pCHAR_INFO = nullptr;
        g_Info.m_CHAR_INFO_Count = 0;
    }
    // The dog bonus of record 1 running for 30 s, its score bonus set to
    // points (the record's own value comes back at the end).
    void Dog_Bonus(float points) {
        g_Info.m_fWD_Bonus_Time = 30.f;
        g_Info.m_WD_Bonus_Index = 1;
        m_pDog = &g_Info.m_WD_BONUS_INFO[1].m_Bonus[2];
        m_Dog_Kept = *m_pDog;
        *m_pDog = points;
    }

private:
    float* m_pDog = nullptr;
    float m_Dog_Kept = 0.f;
};

// Slots 0 to 3 follow the equip list and slot 4 is the dog's. The bonus is held back until both
// the card and the dog have arrived, then added in one go.
TEST_F(Frame_Cards, StartBonusIsAddedOncePerSlotAfterAllArrived) {
    Dog_Bonus(50.7f);
    Start(0);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[0].index, -1);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[1].index, 1);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[1].level, 2);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[2].index, -1);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[3].index, -1);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[4].index, Scene_Game_UI::DOG_INDEX);
    EXPECT_EQ(m_pUI->m_Card_Count, 2);
    m_Kit.seconds(0.6f);
    // One of two has arrived, so the score has to be 0 still.
    EXPECT_EQ(m_pUI->m_Card_Arrivals, 1);
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    Through_Opening();
    // 100 + 100 x 0.2 x 2 for the card, 50 (truncated) for the dog.
    EXPECT_EQ(m_pUI->Get_Score(), 190);
    EXPECT_TRUE(m_pUI->m_Card_View[1].Has_Card());
    EXPECT_FALSE(m_pUI->m_Card_View[4].Has_Card());
    // Further play time must not add the bonus a second time.
    m_Kit.seconds(3.f);
    EXPECT_EQ(m_pUI->Get_Score(), 190);
}

// The search for an equipped card has to cover m_CHAR_Count entries. Stopping at the bag maximum
// of 2 would miss card 777 at index 3 and leave its slot empty.
TEST_F(Frame_Cards, ACardOwnedPastTheBagMaximumCountsAndTheDogOfTheStartStaysForTheGame) {
    // Four owned cards in a bag whose maximum is now 2; the equipped one is the last.
    delete[] g_Info.m_pOWN_CHAR_INFO;
    g_Info.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[4]{{700, 0, 0}, {701, 0, 0}, {702, 0, 0}, {777, 1, 2}};
    g_Info.m_CHAR_Count = 4;
    g_Info.m_CHAR_Slot_Max = 2;
    Dog_Bonus(50.7f);
    Start(0);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[1].index, 1);
    EXPECT_EQ(m_pUI->m_Bonus_Card_Slot[1].level, 2);
    // Stage 2: 3, the card's 0.5 at level 2 (0.7) and the dog record's 1.2.
    EXPECT_FLOAT_EQ(m_pUI->m_fFever_Rate[2], 4.9f);
    {
        // The timer ends the dog bonus during the opening.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_fWD_Bonus_Time = 0.f;
        g_Info.m_WD_Bonus_Index = -1;
    }
    // The bonus reaches the score only now, with the dog bonus already switched off in g_Info. The
    // 50 points still count because the frame keeps what it read at the start.
    Through_Opening();
    m_Kit.seconds(3.f);
    EXPECT_EQ(m_pUI->Get_Score(), 190);  // 140 for the card, 50 for the dog
}

TEST_F(Frame_Cards, AGameOpeningWhileTheBagIsReplacedSeesOneWholeList) {
    // A request thread replaces the owned cards over and over: 777 at level
    // 2, then at level 3 at another place.
    Own_Cards::Block a, b;
    a.m_Cards = {{777, 1, 2}};
    b.m_Cards = {{700, 0, 0}, {701, 0, 0}, {777, 1, 3}};
    std::atomic<bool> stop{false};
    std::thread bag([&] {
        // Alternates the two lists, so card 777 changes both its level and its place between
        // replacements.
        for (int i = 0; !stop.load(); ++i) Own_Cards::Replace(i % 2 ? b : a);
    });
    for (int n = 0; n < 20; ++n) {
        Start(0);
        const int lv = m_pUI->m_Bonus_Card_Slot[1].level;
        ASSERT_TRUE(lv == 2 || lv == 3) << lv;
        // Slot level and rate must come from the same list: 3.7 goes with level 2 and 3.8 with
        // level 3. A list swapped between the two reads would pair one level with the other's
        // rate.
        EXPECT_FLOAT_EQ(m_pUI->m_fFever_Rate[2], 3.f + 0.5f + 0.5f * lv * 0.2f) << lv;
    }
    // Must come before the join, as the thread loops until it sees the flag. The join in turn
    // keeps a and b alive for as long as the thread uses them.
    stop.store(true);
    bag.join();
}

// A heart belongs to a card slot and shows only in stages whose rate that card raises. The card
// here has a bonus for stage 2 alone, so its heart stays hidden through stage 1.
TEST_F(Frame_Cards, HeartsShowTheCardsThatBoostTheStage) {
    Start(0);
    Through_Opening();
    ASSERT_NE(m_pUI->m_pFever_Heart[1], nullptr);
    for (int i = 0; i < 12; ++i) Hit(1);
    EXPECT_FALSE(m_pUI->m_pFever_Heart[1]->isVisible());  // no stage-1 bonus
    for (int i = 0; i < 10; ++i) Hit(1);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 2);
    EXPECT_TRUE(m_pUI->m_pFever_Heart[1]->isVisible());
}

// The loop over the slots takes in the dog's too, which is empty when no dog bonus runs.
TEST_F(Frame_Score, NoCardsShowNothingAndAddNothing) {
    Start(0);
    EXPECT_EQ(m_pUI->m_Card_Count, 0);
    for (const Bonus_Card_Slot& s : m_pUI->m_Bonus_Card_Slot) EXPECT_EQ(s.index, -1);
    Through_Opening();
    EXPECT_EQ(m_pUI->Get_Score(), 0);
}

// The list is filled before the game starts. A mission for a minimum score is reported by the hit
// that reaches it, while one for an exact score has to wait for the finish, since later hits could
// still move the score past it.
TEST_F(Frame_Score, MissionsAreCheckedDuringPlayAndAtTheFinish) {
    MISSION_INFO* m = g_Info.Get_MISSION_LIST();
    m[0] = MISSION_INFO{};
    m[0].m_ID = 41;
    m[0].m_Condition = 301;  // game 2: score of at least 30
    m[0].m_Target = 30;
    std::snprintf(m[0].m_Text, sizeof m[0].m_Text, "%s", "score 30");
    m[1] = MISSION_INFO{};
    m[1].m_ID = 42;
    m[1].m_Condition = 300;  // game 2: ends with exactly 50
    m[1].m_Target = 50;
    std::snprintf(m[1].m_Text, sizeof m[1].m_Text, "%s", "exactly 50");
    g_Info.Set_Mission_Count(2);
    Playing(2);

    m_pUI->Set_Score(20, 0, 0, 0.1f);
    EXPECT_TRUE(Reported_Missions().empty());
    m_Kit.seconds(1.6f);  // the combo lapses: plain gains
    // Brings the score to exactly 50. With the combo still at 1 the gain would be 33 and the total
    // 53, which would spoil the second mission.
    m_pUI->Set_Score(30, 0, 0, 0.1f);
    ASSERT_EQ(Reported_Missions().size(), 1u);
    EXPECT_EQ(Reported_Missions()[0].m_ID, 41);
    EXPECT_EQ(Plays("SOUND_mission.wav"), 1);
    m_Kit.seconds(0.4f);
    EXPECT_TRUE(m_pUI->m_pMission_Label->isVisible());
    EXPECT_STREQ(m_pUI->m_pMission_Label->getString(), "score 30");
    m_Kit.seconds(1.f);
    EXPECT_FALSE(m_pUI->m_pMission_Label->isVisible());
    EXPECT_EQ(m[1].m_State, 0);  // an exact score counts only at the end

    // Leaves less than a frame's worth of time, so the game finishes by its own clock and the
    // final check runs.
    m_pUI->Set_Time(0.01f);
    m_Kit.frames(2);
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    // Two in all: the first mission is not reported again at the finish.
    ASSERT_EQ(Reported_Missions().size(), 2u);
    EXPECT_EQ(Reported_Missions()[1].m_ID, 42);
    EXPECT_EQ(m[1].m_State, 1);
}

}  // namespace
}  // namespace frame_test
