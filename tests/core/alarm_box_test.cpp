/*
 * Drives the alarm box and the loading spinner in a test scene. A box is opened with a kind and a
 * packet type, the test kit runs the frames of its opening, and taps on its buttons come back to
 * the screen as pairs of packet type and action. The screen used here only records those pairs, so
 * tests can compare how many answers came and in what order. Further tests make the calls from
 * another thread, where the change has to wait for the next frame, and check that hand-over by
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Scene_Logo.h"
#include "Scene_Base.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

class Answer_Screen : public Scene_Base {
public:
    // Recording instead of acting leaves the scene as it is, so a test can go on checking the box
    // after an answer.
    void Result_Alarm_Box(int packetType, int action) override { m_Answers.emplace_back(packetType, action); }
    // Packet type first, then action: 1 for Reconnect, 2 for Quit or Version, 3 for Tip.
    std::vector<std::pair<int, int>> m_Answers;
};

class Alarm_Box : public ::testing::Test {
protected:
    // The fixture keeps the references that come with new until TearDown. The pointers therefore
    // stay valid when a test takes the box off its parent or replaces the running scene.
    void SetUp() override {
        m_pScreen = new Answer_Screen;
        ASSERT_TRUE(m_pScreen->init());
        m_Kit.run(Scene_With(m_pScreen));
        m_pBox = new Util_Alarm_Box;
        ASSERT_TRUE(m_pBox->init());
        // The base is the receiver of the answers. Tests that pass null here instead check what
        // the box does on its own.
        m_pBox->Set_Base(m_pScreen);
        m_pScreen->addChild(m_pBox, 99999);
    }
    void TearDown() override {
        m_pBox->release();
        m_pScreen->release();
    }
    static engine::Scene* Scene_With(engine::Node* n) {
        engine::Scene* s = engine::Scene::create();
        s->addChild(n);
        return s;
    }
    // Opened, with its opening animation over.
    void Open(int kind, int type) {
        m_pBox->Set_Alarm(kind, type);
        // By the timing test below, the buttons are still missing about 0.09 s into the opening
        // and present about 0.05 s later, so 0.15 s is enough.
        m_Kit.seconds(0.15f);
    }
    // An item's position is relative to its parent and has to be converted before the tap. The tap
    // goes to that place even when the item is hidden, which lets tests try buttons that should
    // not react.
    void Press(engine::MenuItem* item) { m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition())); }
    // Returning every visible label, not just the expected one, also catches a label left over
    // from an earlier kind.
    std::vector<int> Shown_Labels() const {
        std::vector<int> shown;
        for (int k = 0; k < Util_Alarm_Box::KIND_COUNT; ++k)
            if (m_pBox->Get_Label(k)->isVisible()) shown.push_back(k);
        return shown;
    }
    // The letters come in a fixed order, so one string comparison checks both the buttons shown
    // and those hidden. An empty string means no button is visible.
    std::string Buttons() const {
        std::string b;
        if (m_pBox->Get_Reconnect()->isVisible()) b += "R";
        if (m_pBox->Get_Quit()->isVisible()) b += "Q";
        if (m_pBox->Get_Tip()->isVisible()) b += "T";
        if (m_pBox->Get_Version()->isVisible()) b += "V";
        return b;
    }

    engine::TestKit m_Kit;
    Answer_Screen* m_pScreen = nullptr;
    Util_Alarm_Box* m_pBox = nullptr;
};

TEST_F(Alarm_Box, StartsHidden) {
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_FLOAT_EQ(m_pBox->getScale(), 0.f);
    EXPECT_EQ(Buttons(), "");
}

// While it grows in, the box shows no button (neither every button at the
// first alarm nor the previous kind's later), so a tap there answers nothing.
TEST_F(Alarm_Box, NoButtonTakesATapWhileItOpens) {
    struct Case {
        const char* what;
        int before;     // kind opened before (-1: none)
        bool answered;  // and answered, or still open
    } cases[] = {{"first alarm", -1, false},
                 {"after a kind 0", 0, true},
                 {"after a kind 5", 5, true},
                 {"over an open kind 0", 0, false}};
    for (const Case& c : cases) {
        m_pScreen->m_Answers.clear();
        if (c.before >= 0) {
            Open(c.before, 11);
            // Kind 5 is closed by its Tip button and kind 0 by Reconnect. The answer this gives
            // belongs to the setup and is cleared before the real check.
            if (c.answered) Press(c.before == 5 ? m_pBox->Get_Tip() : m_pBox->Get_Reconnect());
            m_pScreen->m_Answers.clear();
        }
        m_pBox->Set_Alarm(4, 13);
        m_Kit.frame();
        EXPECT_EQ(Buttons(), "") << c.what;
        m_Kit.seconds(0.07f);  // 0.09 s into the opening
        // These three buttons do not belong to kind 4, but the earlier kinds may have shown them
        // at these places.
        for (engine::MenuItem* item : {m_pBox->Get_Reconnect(), m_pBox->Get_Quit(), m_pBox->Get_Tip()}) Press(item);
        EXPECT_TRUE(m_pScreen->m_Answers.empty()) << c.what;
        m_Kit.seconds(0.05f);
        EXPECT_EQ(Buttons(), "V") << c.what;
        Press(m_pBox->Get_Version());
        // Exactly one pair is expected, so this also fails if an early tap was kept and delivered
        // after the opening.
        EXPECT_EQ(m_pScreen->m_Answers, (std::vector<std::pair<int, int>>{{13, 2}})) << c.what;
    }
}

// The text is a number for g_TEXT. Kinds 4 and 5 share text 141, so they are told apart by their
// label and buttons.
struct KindCase {
    int kind;
    int text;
    const char* buttons;
};

class Alarm_Box_Kind : public Alarm_Box, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Alarm_Box_Kind, ShowsItsTextAndButtons) {
    const KindCase& c = GetParam();
    Open(c.kind, 13);
    EXPECT_TRUE(m_pBox->isVisible());
    EXPECT_FLOAT_EQ(m_pBox->getScale(), 1.f);
    EXPECT_EQ(Shown_Labels(), std::vector<int>{c.kind});
    EXPECT_STREQ(m_pBox->Get_Label(c.kind)->getString(), g_TEXT.Get_Text(c.text));
    EXPECT_EQ(Buttons(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Alarm_Box_Kind,
                         ::testing::Values(KindCase{0, 137, "RQ"}, KindCase{1, 138, "V"}, KindCase{2, 139, "V"},
                                           KindCase{3, 140, "V"}, KindCase{4, 141, "V"}, KindCase{5, 141, "T"}));

// The button is an index into the array of items in the test, so both must keep the same order.
struct PressCase {
    int kind;
    int button;  // 0 Reconnect, 1 Quit, 2 Version
    int action;
};

class Alarm_Box_Press : public Alarm_Box, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Alarm_Box_Press, ReportsTheActionAndHides) {
    const PressCase& c = GetParam();
    Open(c.kind, 11);
    engine::MenuItem* items[] = {m_pBox->Get_Reconnect(), m_pBox->Get_Quit(), m_pBox->Get_Version()};
    Press(items[c.button]);
    EXPECT_EQ(m_pScreen->m_Answers, (std::vector<std::pair<int, int>>{{11, c.action}}));
    // The box has to be hidden and back at scale 0 right after the tap, with no extra time run for
    // a closing animation.
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_FLOAT_EQ(m_pBox->getScale(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Alarm_Box_Press,
                         ::testing::Values(PressCase{0, 0, 1}, PressCase{0, 1, 2}, PressCase{4, 2, 2}, PressCase{1, 2, 2}));

TEST_F(Alarm_Box, ButtonsWaitForTheOpening) {
    m_pBox->Set_Alarm(0, 11);
    m_Kit.seconds(0.15f);
    Open(4, 13);  // the second kind replaces the first one's buttons
    EXPECT_EQ(Buttons(), "V");
    // Reconnect belonged to kind 0, which was never answered. Once kind 4 has replaced it, a tap
    // at its old place must give nothing.
    Press(m_pBox->Get_Reconnect());
    EXPECT_TRUE(m_pScreen->m_Answers.empty());
}

TEST_F(Alarm_Box, TipShowsItsTextAndAnswersThree) {
    // A tip brings its own text instead of a table entry. It opens as kind 5 with packet type 0,
    // so its answer is the pair 0 and 3.
    m_pBox->Set_Alarm_Tip("가나 tip");
    m_Kit.seconds(0.15f);
    EXPECT_EQ(m_pBox->Get_Kind(), 5);
    EXPECT_EQ(m_pBox->Get_Packet_Type(), 0);
    EXPECT_STREQ(m_pBox->Get_Label(5)->getString(), "가나 tip");
    EXPECT_EQ(Buttons(), "T");
    Press(m_pBox->Get_Tip());
    EXPECT_EQ(m_pScreen->m_Answers, (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST_F(Alarm_Box, TipWithoutBaseOnlyLeavesItsParent) {
    m_pBox->Set_Base(nullptr);
    m_pBox->Set_Alarm_Tip("x");
    m_Kit.seconds(0.15f);
    Press(m_pBox->Get_Tip());
    // With no receiver, the tip button takes the box out of the scene. The box can still be
    // queried because the fixture holds a reference.
    EXPECT_EQ(m_pBox->getParent(), nullptr);
    EXPECT_TRUE(m_pScreen->m_Answers.empty());
}

TEST_F(Alarm_Box, GiveUpWithoutBaseRestartsAtTheLogo) {
    m_pBox->Set_Base(nullptr);
    // 1234 is a marker: a different value afterwards shows that the player's index was reset on
    // the way to the logo.
    g_Info.m_Play_Index = 1234;
    Open(4, 13);
    Press(m_pBox->Get_Version());
    // The new scene is looked for only after a frame has run.
    m_Kit.frame();
    EXPECT_NE(g_Info.m_Play_Index, 1234);
    const engine::Scene* running = m_Kit.runningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Scene_Logo*>(running->getChildren()[0]), nullptr);
}

TEST_F(Alarm_Box, ReopeningRestartsTheOpening) {
    m_pBox->Set_Alarm(0, 11);
    m_Kit.seconds(0.05f);
    m_pBox->Set_Alarm(3, 15);
    // The second alarm starts again from scale 0 instead of carrying on from the size the first
    // had reached.
    EXPECT_FLOAT_EQ(m_pBox->getScale(), 0.f);
    m_Kit.seconds(0.05f);
    EXPECT_LT(m_pBox->getScale(), 1.f);
    m_Kit.seconds(0.1f);
    EXPECT_EQ(Shown_Labels(), std::vector<int>{3});
    EXPECT_EQ(m_pBox->Get_Packet_Type(), 15);
}

TEST_F(Alarm_Box, KindOutsideTheTableHidesEveryLabelAndKeepsButtons) {
    Open(0, 11);
    // Kind 9 has no label, so none is shown, while the buttons stay those of kind 0 opened before
    // it.
    Open(9, 11);
    EXPECT_TRUE(Shown_Labels().empty());
    EXPECT_EQ(Buttons(), "RQ");
}

TEST_F(Alarm_Box, OpeningFromARequestThreadWaitsForTheGlThread) {
    // The join ensures that the call has returned, so a box still hidden afterwards is waiting for
    // a frame and not for the thread.
    std::thread([this] { m_pBox->Set_Alarm(4, 19); }).join();
    EXPECT_FALSE(m_pBox->isVisible());
    m_Kit.seconds(0.15f);
    EXPECT_TRUE(m_pBox->isVisible());
    EXPECT_EQ(Shown_Labels(), std::vector<int>{4});
}

TEST(GL_Handover, BeforeTheGlThreadIsNotedEveryStepWaitsForTheFrame) {
    const std::thread::id before = GL_Thread();
    engine::TestKit kit;
    // A default thread id matches no running thread, so On_GL_Thread is false for every caller
    // until an id is noted. The previous id is put back at the end because it is shared with other
    // tests.
    GL_Thread_Set(std::thread::id());
    struct Case {
        const char* from;
        bool javaThread;
    } cases[] = {{"this thread", false}, {"another thread", true}};
    for (const Case& c : cases) {
        int runs = 0;
        auto ask = [&runs] { Run_On_GL_Thread([&runs] { ++runs; }); };
        if (c.javaThread)
            std::thread(ask).join();
        else
            ask();
        // The step must not have run yet, even when the caller is the thread that will later run
        // the frame. One frame then runs it exactly once.
        EXPECT_EQ(runs, 0) << c.from;
        EXPECT_FALSE(On_GL_Thread()) << c.from;
        kit.frame();
        EXPECT_EQ(runs, 1) << c.from;
    }
    // The director's thread, once noted, runs its own steps at once.
    GL_Thread_Here();
    int runs = 0;
    Run_On_GL_Thread([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    GL_Thread_Set(before);
}

TEST_F(Alarm_Box, LetsTouchesThroughToTheScreen) {
    Open(0, 11);
    EXPECT_TRUE(m_pBox->isTouchEnabled());
    // A tap away from the buttons reaches no button and is no answer.
    m_Kit.tap(20, 20);
    EXPECT_TRUE(m_pScreen->m_Answers.empty());
    EXPECT_TRUE(m_pBox->isVisible());
}

TEST(Alarm_Loading, TurnsHiddenAndShowsFromAnyThread) {
    engine::TestKit kit;
    auto* spinner = new Util_Alarm_Loading;
    ASSERT_TRUE(spinner->init());
    kit.runInScene(spinner);
    engine::Sprite* s = spinner->Get_Spinner();
    EXPECT_FALSE(s->isVisible());
    const float x0 = s->getTextureRect().origin.x;
    kit.seconds(0.15f);
    EXPECT_NE(s->getTextureRect().origin.x, x0);  // it turns while hidden

    // From another thread the change shows only after a frame, whereas the later call on this
    // thread takes effect at once.
    std::thread([spinner] { spinner->Set_Active(true); }).join();
    EXPECT_FALSE(s->isVisible());
    kit.frame();
    EXPECT_TRUE(s->isVisible());
    spinner->Set_Active(false);
    EXPECT_FALSE(s->isVisible());
    spinner->release();
}

}  // namespace
