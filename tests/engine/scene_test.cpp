// Scene life cycle, removal, timers and the frame order.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Global because scenes also write to it from their destructors, which can run outside a test
// body.
std::vector<std::string> g_log;

// Scene that logs its enter and exit and its destruction.
class RecScene : public Scene {
public:
    static RecScene* make(const std::string& name) {
        // createObject takes no name, so it is set right after; init therefore runs while the name
        // is still empty.
        auto* s = createObject<RecScene>();
        s->m_name = name;
        return s;
    }
    ~RecScene() override { g_log.push_back(m_name + ":dtor"); }
    void onEnter() override {
        Scene::onEnter();
        g_log.push_back(m_name + ":enter");
    }
    void onExit() override {
        // Logged before the base class exits, while enter is logged after the base class has
        // entered, so both entries fall while the scene is fully entered.
        g_log.push_back(m_name + ":exit");
        Scene::onExit();
    }

private:
    std::string m_name;
};

class SceneLife : public ::testing::Test {
protected:
    TestKit kit;
    // The kit is destroyed only after TearDown, and a scene released then can still log, so the
    // list is cleared again before each test.
    void SetUp() override { g_log.clear(); }
    void TearDown() override { g_log.clear(); }
};

TEST_F(SceneLife, ReplaceIsDeferredToFrameEndAndTheOldExitsBeforeTheNewEnters) {
    kit.run(RecScene::make("a"));
    // Only notes the request: a keeps running, and nothing new is logged until the frame ends.
    Director::instance().replaceScene(RecScene::make("b"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter"}));
    kit.frame();
    // The old scene is released once the new one runs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "a:dtor"}));
}

TEST_F(SceneLife, LastOfTwoReplacesInOneFrameWins) {
    kit.run(RecScene::make("a"));
    Director::instance().replaceScene(RecScene::make("b"));
    // Takes the place of the pending request for b. Nothing but the pool then holds b, and the
    // pool is drained after the scene change, which is why b:dtor follows a:dtor.
    Director::instance().replaceScene(RecScene::make("c"));
    kit.frame();
    // b never entered; it is freed with the frame's pool.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:exit", "c:enter", "a:dtor", "b:dtor"}));
}

TEST_F(SceneLife, EndExitsAndReleasesTheRunningSceneAtFrameEnd) {
    kit.run(RecScene::make("a"));
    Director::instance().end();
    // Ending is deferred like a replace, so code later in the same frame still finds a running
    // scene.
    EXPECT_NE(Director::instance().getRunningScene(), nullptr);
    kit.frame();
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:exit", "a:dtor"}));
}

TEST(Application, TheLastConstructedIsTheInstanceAndHooksAreCallable) {
    struct App : engine::Application {
        int launched = 0, background = 0;
        bool applicationDidFinishLaunching() override { return ++launched > 0; }
        void applicationDidEnterBackground() override { ++background; }
    };
    EXPECT_EQ(engine::Application::instance(), nullptr);
    {
        App app;
        ASSERT_EQ(engine::Application::instance(), &app);
        EXPECT_TRUE(engine::Application::instance()->applicationDidFinishLaunching());
        engine::Application::instance()->applicationDidEnterBackground();
        // Not overridden by App, so this call checks that the base class supplies a body for the
        // hook.
        engine::Application::instance()->applicationWillEnterForeground();
        EXPECT_EQ(app.launched, 1);
        EXPECT_EQ(app.background, 1);
    }
    EXPECT_EQ(engine::Application::instance(), nullptr);
}

TEST_F(SceneLife, FadeTransitionExitsOldThenEntersNewUnderBlackAndLastsHalfASecond) {
    kit.run(RecScene::make("a"));
    Director::instance().replaceSceneWithFade(RecScene::make("b"));
    kit.frame(0.1f);  // the replace applies at the end of this frame: the fade starts
    // During a fade the transition is itself the running scene and holds the change from a to b.
    auto* fade = dynamic_cast<FadeTransition*>(Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    // 0.2 s is still before the half time of 0.25 s: the cover is already dark, but a has not
    // exited.
    kit.seconds(0.2f, 0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter"}));
    EXPECT_GT(fade->getCover()->getOpacity(), 150);
    kit.frame(0.1f);  // 0.3 s: past half time
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter"}));
    // At 0.4 s the new scene has entered but the transition still runs. It gives way at 0.5 s, and
    // only then is a released, so a:dtor comes last.
    kit.seconds(0.1f, 0.1f);
    EXPECT_TRUE(Director::instance().getRunningScene()->isTransition());
    kit.frame(0.1f);  // 0.5 s
    EXPECT_FALSE(Director::instance().getRunningScene()->isTransition());
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "a:dtor"}));
}

TEST_F(SceneLife, FrameOrderIsPostedActionsUpdateTimersSceneChangeDrain) {
    std::vector<std::string> order;
    class Probe : public Node {
    public:
        // A class local to a function cannot use that function's variables, so the list is handed
        // in by pointer.
        std::vector<std::string>* out = nullptr;
        void update(float) override { out->push_back("update"); }
    };
    Scene* s = kit.run(Scene::create());
    auto* p = createObject<Probe>();
    p->out = &order;
    s->addChild(p);
    // Set up as update, timer, action and post, yet expected as posted, action, update, timer: the
    // phase of the frame decides, not the order of registration.
    p->scheduleUpdate();
    p->schedule("timer", [&](float) {
        order.push_back("timer");
        Director::instance().replaceScene(RecScene::make("next"));
        // Handed to the pool this frame: freed in this frame's drain, after the scene change.
        struct Marker : Ref {
            std::vector<std::string>* out;
            ~Marker() override { out->push_back("drain"); }
        };
        // Born with one reference, which autorelease hands to the pool; the drain then deletes it.
        auto* m = new Marker();
        m->out = &order;
        m->autorelease();
    });
    p->runAction(CallFunc::create([&] { order.push_back("action"); }));
    Director::instance().post([&] { order.push_back("posted"); });
    // Drops what earlier scenes logged, so that entry 0 is the one made by this frame.
    g_log.clear();
    kit.frame();
    ASSERT_EQ(g_log.size(), 1u);
    // The scene logs to g_log and not to order, so its entry is added by hand once the frame is
    // over and hence stands last.
    order.push_back(g_log[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "action", "update", "timer", "drain", "next:enter"}));
}

TEST_F(SceneLife, PostedTasksFromOtherThreadsRunInOrderOnTheNextFrame) {
    kit.run(Scene::create());
    std::vector<int> seen;
    std::thread t([&] {
        // The tasks run on the thread that calls frame, not on the one that posts them, so the
        // vector needs no lock.
        for (int i = 0; i < 100; ++i) Director::instance().post([&seen, i] { seen.push_back(i); });
    });
    // Joined before the frame, so all 100 tasks are queued and a single frame must run them all.
    t.join();
    EXPECT_TRUE(seen.empty());
    kit.frame();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST_F(SceneLife, IntervalTimersFireAtMostOncePerFrameWithTheAccumulatedTime) {
    Scene* s = kit.run(Scene::create());
    std::vector<float> got;
    // With frames of 0.1 s the sum goes 0.1, 0.2, 0.3, and 0.3 is the first to reach 0.25. The
    // callback gets the whole 0.3 and the sum restarts from 0, so the second fire also reports
    // 0.3.
    s->schedule("t", [&](float acc) { got.push_back(acc); }, 0.25f);
    kit.frames(6, 0.1f);  // fires when 0.3 and 0.6 are reached
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.3f, 1e-5f);
    EXPECT_NEAR(got[1], 0.3f, 1e-5f);

    got.clear();
    kit.frame(1.0f);  // one big frame: a single fire, not four
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 1.0f, 1e-5f);

    got.clear();
    // The same name replaces the timer above, so the ten frames give ten fires and none from the
    // old callback.
    s->schedule("t", [&](float acc) { got.push_back(acc); }, 0.01f);
    kit.seconds(0.1f, 0.01f);  // summed float frames still hit every interval
    EXPECT_EQ(got.size(), 10u);
}

TEST_F(SceneLife, TimersEndWithTheirNodeAndMayUnscheduleThemselves) {
    Scene* s = kit.run(Scene::create());
    int a = 0, b = 0;
    Node* n = Node::create();
    s->addChild(n);
    n->schedule("a", [&](float) { ++a; });
    s->schedule("b", [&](float) {
        ++b;
        // Drops the timer from inside its own callback, so b stays at 1 over four frames; a stops
        // at 2 because its node leaves after the second frame.
        s->unschedule("b");
    });
    kit.frames(2);
    n->removeFromParent();
    kit.frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(SceneLife, RemovalWithoutCleanupPausesAndResumesTheSharedSpinner) {
    Scene* s = kit.run(Scene::create());
    // Held here because between the two scenes the spinner has no parent to keep it alive.
    RefPtr<Sprite> spinner(Sprite::create("Img_Loading(128x128).png"));
    s->addChild(spinner.get());
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    kit.seconds(0.5f, 0.1f);
    // Without cleanup the action stays attached but paused. 0.5 s at 360 degrees a second gives
    // 180, the time outside the tree adds nothing, and 0.25 s in the next scene adds 90, making
    // 270.
    spinner->removeFromParentAndCleanup(false);
    Scene* next = Scene::create();
    kit.run(next);
    next->addChild(spinner.get());
    kit.seconds(0.25f, 0.05f);
    EXPECT_NEAR(spinner->getRotation(), 270.f, 1e-3f);
    EXPECT_EQ(spinner->numberOfRunningActions(), 1u);
}

TEST_F(SceneLife, AddingANodeThatHasAParentFailsLoudlyAndChangesNothing) {
    Scene* s = kit.run(Scene::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    s->addChild(a);
    s->addChild(b);
    a->addChild(child);
    std::vector<std::string> lines;
    setLogWatcher([&](const std::string& l) { lines.push_back(l); });
    // The refused add must leave the child with a, leave b empty and log exactly one line.
    b->addChild(child);
    // The callback refers to the local list, so it is removed as soon as the call under test is
    // done.
    setLogWatcher(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("already has a parent"), std::string::npos);
}

TEST_F(SceneLife, ZOrderTagAndReorder) {
    Scene* s = kit.run(Scene::create());
    Node* n1 = Node::create();
    Node* n2 = Node::create();
    Node* n3 = Node::create();
    s->addChild(n1, 5, 1);
    s->addChild(n2, 0, 2);
    s->addChild(n3, 5, 3);  // equal z: later on top
    // Sorted by z first, then by arrival: n2 at 0 comes before the two at 5.
    EXPECT_EQ(s->getChildren(), (std::vector<Node*>{n2, n1, n3}));
    s->reorderChild(n1, 5);  // re-entering its z puts it on top of its equals
    EXPECT_EQ(s->getChildren(), (std::vector<Node*>{n2, n3, n1}));
    s->reorderChild(n2, 9);
    // The draw order starts with the scene itself, followed by its children from lowest to highest
    // z.
    EXPECT_EQ(TestKit::drawOrder(s), (std::vector<Node*>{s, n3, n1, n2}));
    EXPECT_EQ(s->getChildByTag(3), n3);
    s->removeChildByTag(3);
    EXPECT_EQ(s->getChildByTag(3), nullptr);
}

}  // namespace
