// The arithmetic quiz on its frame: question making, the pad's two-digit
// rules, bonus time, the chance marker and the end of the game, driven on the
// fake clock with seeded or scripted draws.
#include "Scene_Game_06.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Server_Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Tip.h"
#include "TZ_Question.h"
#include "engine/Array.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "game_04_05_fixture.h"
#include "peers/Game_Server_Peer.h"

namespace {

using engine::SoundEngine;

class Game06Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved_Params = g_Info.m_pMG_PARAM;
        m_Saved_Count = g_Info.m_MG_PARAM_Count;
        for (MG_PARAM& r : m_Rows) r = MG_PARAM{};
        m_Rows[6].m_Game_ID = 6;
        m_Rows[6].m_Value[0] = 10;
        g_Info.m_pMG_PARAM = m_Rows;
        g_Info.m_MG_PARAM_Count = 7;
        g_Info.Set_Last_Game_ID(6);    // as the tip screen leaves it
        g_Info.m_Best_Score[6] = 500;  // not a first play: no tutorial
        g_Info.m_bSwitch[2] = 0;       // no time extension
        g_Info.m_bSwitch[16] = 0;      // no reversal offer
        for (int i = 0; i < 4; ++i) g_Info.Set_Game_Item(i, false);
        g_Info.Set_Item_Kind(-1, -1);
        g_Pause = g_Pause_Time = doingPause = false;
        if (!gp_Scene_Game_UI_Pause) {
            gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
            gp_Scene_Game_UI_Pause->init();
        }
        QV_srand48(6);
        Sound().reset();
        // A loopback game server confirms every trend event.
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        const std::string reply = peers::Peer_Frame(Scene_Game_UI::PT_CS_TREND_EVENT).u8(0).i32(1).Bytes();
        m_Peer.On(Scene_Game_UI::PT_CS_TREND_EVENT,
                  [reply](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(reply); });
    }
    void TearDown() override {
        Set_GAME_SERVER_INFO(nullptr, 0);
        m_Peer.Stop();
        engine::Director::instance().resume();
        // A trend request still under way ends now and lets its frame go on
        // the GL thread; then the game leaves with its scene.
        EXPECT_TRUE(game_test_fixture::Settle_Threads(m_Kit, 0));
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
        m_pGame = nullptr;
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        g_Info.m_pMG_PARAM = m_Saved_Params;
        g_Info.m_MG_PARAM_Count = m_Saved_Count;
    }

    static SoundEngine& Sound() { return SoundEngine::instance(); }
    static int Played(const std::string& file) {
        int n = 0;
        for (const SoundEngine::Call& c : Sound().calls()) {
            if (c.op == SoundEngine::Op::PlayEffect && c.file == file) ++n;
        }
        return n;
    }

    // Builds the game with that chance rate and plays through READY and GO.
    void Start(int chanceRate = 0) {
        m_Rows[6].m_Value[4] = chanceRate;
        m_pGame = Scene_Game_06::create();
        ASSERT_NE(m_pGame, nullptr);
        m_Kit.runInScene(m_pGame);
        m_Kit.seconds(6.f);
        ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    Scene_Game_UI* UI() const { return m_pGame->m_pUI; }
    TZ_Question* Current() const { return m_pGame->Get_Question(0); }
    int Stage() const { return UI()->m_Fever_Stage; }
    engine::Node* Child(int tag) const { return m_pGame->Get_Play_Layer()->getChildByTag(tag); }
    int Count_Tagged(int tag) const {
        const auto& c = m_pGame->Get_Play_Layer()->getChildren();
        return static_cast<int>(std::count_if(c.begin(), c.end(), [tag](engine::Node* n) { return n->getTag() == tag; }));
    }

    void Tap(int digit) {
        engine::Node* btn = Child(digit);
        ASSERT_NE(btn, nullptr);
        m_Kit.tapAtGL(btn->getParent()->convertToWorldSpace(btn->getPosition()));
    }
    // Frames until the trend requests asked for are answered (the frame is
    // kept alive while one runs).
    int Trend_Requests() {
        game_test::Settle_Trends(m_Kit, UI());
        int n = 0;
        for (const peers::Peer_Request& r : m_Peer.Requests()) n += r.m_Type == Scene_Game_UI::PT_CS_TREND_EVENT;
        return n;
    }
    // Long enough for the answer to show and the next question to move in.
    void Settle() { m_Kit.seconds(0.25f); }
    // Any digit but these.
    static int Other_Than(int a, int b = -1) {
        for (int d = 1; d <= 9; ++d) {
            if (d != a && d != b) return d;
        }
        return 0;
    }
    void Answer() {
        const TZ_Question* q = Current();
        ASSERT_NE(q, nullptr);
        if (q->m_Digits == 1) {
            Tap(q->m_Answer);
        } else {
            Tap(q->m_Tens);
            Tap(q->m_Ones);
        }
        Settle();
    }
    void Answer_Until_Stage(int stage) {
        for (int i = 0; i < 80 && Stage() != stage; ++i) Answer();
        ASSERT_EQ(Stage(), stage);
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer;
    Scene_Game_06* m_pGame = nullptr;
    MG_PARAM m_Rows[7];
    MG_PARAM* m_Saved_Params = nullptr;
    int m_Saved_Count = 0;
};

// --- questions -------------------------------------------------------------

TEST_F(Game06Test, QuestionsRedrawRefusedValuesByStage) {
    struct Case {
        const char* name;
        int stage;
        int recent[4], first[4], second[4];
        std::vector<long> draws;
        int a, op, b, answer, digits, tens, ones;
    };
    const int A = TZ_Question::OP_ADD, S = TZ_Question::OP_SUB, M = TZ_Question::OP_MUL;
    const Case cases[] = {
        // answer 1 (< 2), then a recent 3; the addend 0 is drawn again
        {"sum", 0, {3, 0, 0, 0}, {}, {}, {11, 13, 7, 14, 9}, 5, A, 2, 7, 1, 0, 0},
        {"bonus-time sum", 3, {}, {}, {}, {2, 21}, 1, A, 1, 2, 1, 0, 0},
        {"stage-1 sum", 1, {}, {}, {}, {1, 4, 1}, 3, A, 1, 4, 1, 0, 0},
        // answer 9, 0, a recent 5, then 4; minuend 1, 3, 4 (not above 4), then 7
        {"difference", 1, {5, 0, 0, 0}, {}, {}, {0, 9, 10, 5, 4, 1, 3, 4, 7}, 7, S, 3, 4, 1, 0, 0},
        // sum 9, 10, a recent 13, then 14; addend 0, 3 (other part 11), 10, then 6
        {"two-digit sum", 2, {13, 0, 0, 0}, {}, {}, {1, 9, 10, 13, 14, 0, 3, 10, 6}, 8, A, 6, 14, 2, 1, 4},
        // factor 10, a recent first factor 7, product 10, product 9, a recent
        // second factor 6, then 4 x 3
        {"product", 2, {}, {7, 0, 0, 0}, {0, 0, 0, 6}, {0, 9, 0, 6, 1, 4, 1, 2, 2, 3, 5, 3, 2}, 4, M, 3, 12, 2, 1, 2},
        // the first factor of slot 3 is no bar
        {"product, old first factor", 2, {}, {0, 0, 0, 4}, {}, {0, 3, 2}, 4, M, 3, 12, 2, 1, 2},
        {"product, recent answer", 2, {12, 0, 0, 0}, {}, {}, {0, 3, 2, 2, 6}, 3, M, 7, 21, 2, 2, 1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI()->m_Fever_Stage = c.stage;
        for (int i = 0; i < 4; ++i) {
            m_pGame->m_Recent_Answer[i] = c.recent[i];
            m_pGame->m_Recent_First[i] = c.first[i];
            m_pGame->m_Recent_Second[i] = c.second[i];
        }
        m_pGame->m_Question_Slot = 4;  // wraps to slot 0 before use
        QV_Random_Script(c.draws);
        m_pGame->createQuestion();
        const TZ_Question* q = static_cast<TZ_Question*>(m_pGame->Get_Question_List()->lastObject());
        EXPECT_EQ(q->m_First, c.a);
        EXPECT_EQ(q->m_Operator, c.op);
        EXPECT_EQ(q->m_Second, c.b);
        EXPECT_EQ(q->m_Answer, c.answer);
        EXPECT_EQ(q->m_Digits, c.digits);
        if (c.digits == 2) {
            EXPECT_EQ(q->m_Tens, c.tens);
            EXPECT_EQ(q->m_Ones, c.ones);
        }
        EXPECT_FALSE(q->m_bChance_Mark);
        EXPECT_EQ(m_pGame->m_Question_Slot, 1);
        EXPECT_EQ(m_pGame->m_Recent_Answer[0], c.answer);
        if (c.op == M) {
            EXPECT_EQ(m_pGame->m_Recent_First[0], c.a);
            EXPECT_EQ(m_pGame->m_Recent_Second[0], c.b);
        }
    }
}

TEST_F(Game06Test, EveryAnswerDiffersFromTheFourBeforeAndProductsStayInRange) {
    Start();
    for (int stage = 0; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        UI()->m_Fever_Stage = stage;
        for (int n = 0; n < 300; ++n) {
            engine::Array* list = m_pGame->Get_Question_List();
            std::vector<int> before;
            for (std::size_t i = list->count() >= 4 ? list->count() - 4 : 0; i < list->count(); ++i) {
                before.push_back(list->at<TZ_Question>(i)->m_Answer);
            }
            m_pGame->createQuestion();
            const TZ_Question* q = static_cast<TZ_Question*>(list->lastObject());
            ASSERT_EQ(std::count(before.begin(), before.end(), q->m_Answer), 0) << q->m_Answer;
            ASSERT_GE(q->m_First, 1);
            ASSERT_LE(q->m_First, 9);
            ASSERT_GE(q->m_Second, 1);
            ASSERT_LE(q->m_Second, 9);
            switch (q->m_Operator) {
                case TZ_Question::OP_ADD: ASSERT_EQ(q->m_First + q->m_Second, q->m_Answer); break;
                case TZ_Question::OP_SUB: ASSERT_EQ(q->m_First - q->m_Second, q->m_Answer); break;
                default:
                    ASSERT_EQ(q->m_First * q->m_Second, q->m_Answer);
                    ASSERT_GE(q->m_Answer, 12);
                    ASSERT_LE(q->m_Answer, 81);
                    ASSERT_NE(q->m_Answer % 10, 0);
            }
            if (stage == 2) {
                ASSERT_EQ(q->m_Digits, 2);
                ASSERT_EQ(q->m_Tens * 10 + q->m_Ones, q->m_Answer);
                ASSERT_NE(q->m_Ones, 0);
            } else {
                ASSERT_EQ(q->m_Digits, 1);
                ASSERT_GE(q->m_Answer, stage == 1 ? 1 : 2);
                ASSERT_LE(q->m_Answer, 9);
                ASSERT_NE(q->m_Operator, TZ_Question::OP_MUL);
            }
            ASSERT_TRUE(stage == 1 || q->m_Operator != TZ_Question::OP_SUB);
        }
    }
}

TEST_F(Game06Test, ParameterRowIsReadWhenPresent) {
    struct Case {
        const char* name;
        bool table;
        int count;
        int point, rate;
    };
    const Case cases[] = {
        {"row 6", true, 7, 10, 250},
        {"table too short", true, 6, 0, 0},
        {"no table", false, 0, 0, 0},
    };
    m_Rows[6].m_Value[4] = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_pMG_PARAM = c.table ? m_Rows : nullptr;
        g_Info.m_MG_PARAM_Count = c.count;
        Scene_Game_06* game = Scene_Game_06::create();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->m_Point, c.point);
        EXPECT_EQ(game->m_Chance_Rate, c.rate);
        EXPECT_EQ(game->Get_Question_List()->count(), 2u);
        gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);  // as GAME_END does
        m_Kit.frame();  // the pool frees the unused game
    }
}

// --- the pad -----------------------------------------------------------------

TEST_F(Game06Test, TapsCountOnlyWhilePlaying) {
    m_pGame = Scene_Game_06::create();
    m_Kit.runInScene(m_pGame);
    m_Kit.frame();
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_READY);
    const TZ_Question* q = Current();
    Tap(q->m_Answer);
    m_Kit.frame();
    EXPECT_EQ(Current(), q);
    EXPECT_EQ(UI()->Get_Score(), 0);
    EXPECT_EQ(Played("SOUND_quiz_btn.wav"), 0);
}

TEST_F(Game06Test, OneDigitAnswerScoresAndAWrongTapIsAMissThatKeepsTheQuestion) {
    Start();
    const TZ_Question* q = Current();
    ASSERT_EQ(q->m_Digits, 1);
    const int answer = q->m_Answer;
    Tap(Other_Than(answer));
    Settle();
    EXPECT_EQ(Current(), q);
    EXPECT_EQ(UI()->Get_Score(), 0);
    EXPECT_EQ(Played("SOUND_QUIZ_Wrong.wav"), 1);

    Tap(answer);
    EXPECT_EQ(UI()->Get_Score(), 10);
    EXPECT_EQ(UI()->m_Fever_Count, 1);
    EXPECT_EQ(Played("SOUND_QUIZ_Correct.wav"), 1);
    Settle();
    EXPECT_NE(Current(), q);
    EXPECT_EQ(m_pGame->m_Tag_Base, 1);
    // The new current question stands in the current places, the next one below it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(Child(Scene_Game_06::TAG_CURRENT + 1 + i), nullptr) << i;
        EXPECT_NE(Child(Scene_Game_06::TAG_NEXT + 1 + i), nullptr) << i;
    }
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_TAPPED_FIRST), 0);
}

TEST_F(Game06Test, WrongOnesDigitSendsThePlayerBackToTheTens) {
    Start();
    Answer_Until_Stage(2);
    Answer();  // the question made before the rise is still a one-digit one
    const TZ_Question* q = Current();
    ASSERT_EQ(q->m_Digits, 2);
    const int tens = q->m_Tens, ones = q->m_Ones;
    const int wrongOnes = Other_Than(ones, tens);
    const int score = UI()->Get_Score();

    struct Step {
        int digit;
        int tens_done;  // m_Tens_Done after the tap
        int misses;     // wrong sounds so far
    };
    const Step steps[] = {
        {Other_Than(tens), 0, 1},  // wrong tens
        {tens, 1, 1},              // right tens: no score yet
        {wrongOnes, 0, 2},         // wrong ones: back to the tens
        {ones == tens ? Other_Than(tens) : ones, 0, 3},  // the ones digit now stands for the tens: wrong
        {tens, 1, 3},
    };
    Sound().clearCalls();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.digit);
        Tap(s.digit);
        m_Kit.frame();
        EXPECT_EQ(m_pGame->m_Tens_Done, s.tens_done);
        EXPECT_EQ(Played("SOUND_QUIZ_Wrong.wav"), s.misses);
        EXPECT_EQ(UI()->Get_Score(), score);
        EXPECT_EQ(UI()->m_Combo, 0);
        EXPECT_EQ(Current(), q);
    }
    // The ones tap neither sounds the pad nor shrinks the button; it is worth twice the points.
    const int padTaps = Played("SOUND_quiz_btn.wav");
    Tap(ones);
    EXPECT_EQ(Played("SOUND_quiz_btn.wav"), padTaps);
    EXPECT_EQ(UI()->Get_Score() - score, static_cast<int>(20 * UI()->m_fFever_Rate[2]));
    EXPECT_EQ(m_pGame->m_Tens_Done, 0);
    Settle();
    EXPECT_NE(Current(), q);
}

// --- bonus time and the character -------------------------------------------

TEST_F(Game06Test, BonusTimeLightsTheAnswerAndIgnoresWrongButtons) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);  // the random box starts the game in bonus time
    Start(10000);                 // a marker wherever one may go
    ASSERT_EQ(Stage(), 3);
    m_Kit.frame();
    const TZ_Question* q = Current();
    ASSERT_EQ(q->m_Digits, 1);
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(Child(d)->getOpacity(), d == q->m_Answer ? 255 : 70) << d;
    engine::Node* hint = Child(Scene_Game_06::TAG_HINT);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getPosition().x, Child(q->m_Answer)->getPosition().x);
    EXPECT_EQ(hint->getPosition().y, Child(q->m_Answer)->getPosition().y);

    const float select = UI()->m_fBonus_Select;
    Tap(Other_Than(q->m_Answer));
    Settle();
    EXPECT_EQ(Current(), q);
    EXPECT_EQ(Played("SOUND_QUIZ_Wrong.wav"), 0);
    EXPECT_EQ(UI()->m_fBonus_Select, select);
    EXPECT_EQ(UI()->Get_Score(), 0);

    // Each right answer takes one bonus target; the frame's bonus length ends it.
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(Stage(), 3) << i;
        EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 0);
        EXPECT_EQ(m_pGame->m_Cha_State, 2);
        EXPECT_EQ(UI()->m_fBonus_Select, select - i);
        Answer();
    }
    EXPECT_EQ(Stage(), 0);
    m_Kit.frame();
    EXPECT_EQ(m_pGame->m_Cha_State, 2);
    EXPECT_FALSE(Child(Scene_Game_06::TAG_HINT)->isVisible());
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(Child(d)->getOpacity(), 255) << d;
    // The character first changes with stage 1.
    Answer_Until_Stage(1);
    m_Kit.frame();
    EXPECT_EQ(m_pGame->m_Cha_State, 0);
}

TEST_F(Game06Test, CharacterFollowsTheStagesAndBonusTimeAsksHintedSums) {
    Start();
    struct Step {
        int stage;
        int character;
    };
    const Step steps[] = {{1, 0}, {2, 3}, {3, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stage);
        EXPECT_NE(m_pGame->m_Cha_State, s.character);
        Answer_Until_Stage(s.stage);
        m_Kit.frame();
        EXPECT_EQ(m_pGame->m_Cha_State, s.character);
        // It shrinks away and comes back in its normal pose, cell 3 k of the sheet.
        m_Kit.seconds(0.2f);
        const auto* cha = static_cast<engine::Sprite*>(Child(Scene_Game_06::TAG_CHARACTER));
        const int cell = 3 * s.character;
        EXPECT_EQ(cha->getTextureRect().origin.x, 128.f * (cell % 4));
        EXPECT_EQ(cha->getTextureRect().origin.y, 128.f * (cell / 4));
    }
    // The two-digit question made before bonus time is answered as before:
    // a wrong tap is a miss, the answer takes no bonus target.
    const TZ_Question* q = Current();
    ASSERT_EQ(q->m_Digits, 2);
    const float select = UI()->m_fBonus_Select;
    Tap(Other_Than(q->m_Tens));
    EXPECT_EQ(Played("SOUND_QUIZ_Wrong.wav"), 1);
    const int score = UI()->Get_Score();
    Answer();
    EXPECT_GT(UI()->Get_Score(), score);
    EXPECT_EQ(UI()->m_fBonus_Select, select);
    EXPECT_EQ(Stage(), 3);
    // Then the hinted sums.
    EXPECT_EQ(Current()->m_Digits, 1);
    EXPECT_TRUE(Child(Scene_Game_06::TAG_HINT)->isVisible());
    Answer();
    EXPECT_EQ(UI()->m_fBonus_Select, select - 1);
}

// --- the chance marker --------------------------------------------------------

TEST_F(Game06Test, ChanceStartsOnlyWithTheRightAnswerAndTheGameAnswersThree) {
    Start(10000);
    Answer();  // the marker goes onto the new next question
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 1);
    EXPECT_EQ(m_pGame->m_bChance_Ready, 1);
    ASSERT_TRUE(m_pGame->Get_Question(1)->m_bChance_Mark);
    Answer();  // the marked question comes up; no second marker while it waits
    const TZ_Question* marked = Current();
    ASSERT_TRUE(marked->m_bChance_Mark);
    EXPECT_FALSE(m_pGame->Get_Question(1)->m_bChance_Mark);
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 1);

    Tap(Other_Than(marked->m_Answer));
    Settle();
    EXPECT_EQ(Current(), marked);
    EXPECT_FALSE(m_pGame->m_bChance);
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 1);

    ASSERT_EQ(UI()->m_Fever_Count, 2);
    const int base = m_pGame->m_Tag_Base;
    Tap(marked->m_Answer);
    EXPECT_TRUE(m_pGame->m_bChance);
    EXPECT_FALSE(m_pGame->isTouchEnabled());
    // While the game answers, taps are ignored and no marker is drawn.
    for (int i = 0; i < 20 && m_pGame->m_bChance; ++i) {
        const TZ_Question* q = Current();
        if (q != nullptr) Tap(q->m_Digits == 1 ? q->m_Answer : q->m_Tens);
        EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 0);
        m_Kit.seconds(0.05f);
    }
    ASSERT_FALSE(m_pGame->m_bChance);
    // The chance is over but the question after it is still to be passed:
    // a tap now is ignored too.
    ASSERT_NE(Current(), nullptr);
    Tap(Current()->m_Answer);
    Settle();
    EXPECT_EQ(Played("SOUND_quiz_correct.wav"), 3);
    // Two hits before, the player's answer and three by the game: the sixth
    // hit raised the stage, the passed question counted nothing.
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(UI()->m_Fever_Count, 0);
    // The marked question, three answered by the game and one passed without points.
    EXPECT_EQ(m_pGame->m_Tag_Base, base + 5);
    EXPECT_EQ(m_pGame->m_Chance_Count, 0);
    EXPECT_TRUE(m_pGame->isTouchEnabled());
    // A new chance may come once this one is over.
    EXPECT_EQ(m_pGame->m_bChance_Ready, 1);
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 1);
    // The marker is the game's special item: one trend event per chance.
    EXPECT_EQ(Trend_Requests(), 1);
    EXPECT_EQ(g_MG_Trend_Event_Point, 1);
}

TEST_F(Game06Test, AChanceCutOffByTheEndOfTheGameScoresNothingMore) {
    Start(10000);
    Answer();
    Answer();
    const TZ_Question* marked = Current();
    ASSERT_TRUE(marked->m_bChance_Mark);
    UI()->Set_Time(0.05f);
    Tap(marked->m_Answer);
    ASSERT_TRUE(m_pGame->m_bChance);
    m_Kit.seconds(0.1f);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    const int score = UI()->Get_Score();
    m_Kit.seconds(1.f);
    EXPECT_EQ(UI()->Get_Score(), score);
    EXPECT_EQ(Played("SOUND_quiz_correct.wav"), 0);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), score);
    EXPECT_EQ(Trend_Requests(), 1);
}

TEST_F(Game06Test, NoMarkerWithoutAChanceRate) {
    Start(0);
    for (int i = 0; i < 5; ++i) Answer();
    EXPECT_EQ(Count_Tagged(Scene_Game_06::TAG_CHANCE_MARKER), 0);
    EXPECT_EQ(m_pGame->m_bChance_Ready, 0);
}

// --- the end ------------------------------------------------------------------

TEST_F(Game06Test, ClockAtZeroEndsTheGameThroughTheTipScreen) {
    g_Tip_Type = 100;
    Start();
    g_Info.Set_Last_Game_ID(0);
    Answer();
    const int score = UI()->Get_Score();
    // Frame by frame: the game is gone soon after the FINISH banner.
    for (int i = 0; i < 60 * 60 && UI()->m_Game_State != Scene_Game_UI::STATE_FINISHED; ++i) m_Kit.frame();
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 0);  // set by the game only once the banner is over
    m_Kit.seconds(3.f);
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 6);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), score);
    EXPECT_EQ(g_Tip_Type, 200);
    EXPECT_NE(dynamic_cast<Scene_Tip*>(m_Kit.runningScene()->getChildren().front()), nullptr);
}

}  // namespace
