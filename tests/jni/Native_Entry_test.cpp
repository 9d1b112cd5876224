// The renderer's natives, driven from the Java side: view creation, frames,
// touches, keys, pause and resume.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Jvm_Fixture.h"
#include "Native_Entry.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/TestKit.h"

namespace {

const char* const kRenderer = "com/orbelco/brqs/dorvelta/QuorvanRenderer";

// Counts the calls of its hooks and reports a successful launch.
struct Fake_App : engine::Application {
    int launches = 0, background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { ++launches; return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// The application made last, kept only to read its counters; nothing here deletes it. SetUp sets
// it to null, so a non-null value shows that the factory ran in this test.
Fake_App* s_app = nullptr;
engine::Application* Make_Fake_App() { return s_app = new Fake_App(); }
engine::Application* Make_Nothing() { return nullptr; }

class Probe_Layer : public engine::Layer {
public:
    std::vector<std::string> events;

    void ccTouchesBegan(const engine::TouchSet& t) override { Note("began", t); }
    void ccTouchesMoved(const engine::TouchSet& t) override { Note("moved", t); }
    void ccTouchesEnded(const engine::TouchSet& t) override { Note("ended", t); }
    void ccTouchesCancelled(const engine::TouchSet& t) override { Note("cancelled", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }

private:
    // Writes one event as the phase followed by id@x,y for each touch, as in "moved 3@11,21
    // 5@101,201". Coordinates are cut to whole numbers, so the tests use values without a
    // fraction.
    void Note(const char* phase, const engine::TouchSet& touches) {
        std::string e = phase;
        for (engine::Touch* t : touches) {
            const engine::Point p = t->getLocationInView();
            e += " " + std::to_string(t->getID()) + "@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        }
        events.push_back(e);
    }
};

class NativeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Native_Reset();
        // Installed before a test creates its view, because the first onSurfaceCreated asks the
        // factory for the application.
        Native_Set_Application_Factory(Make_Fake_App);
        s_app = nullptr;
        jvm::reset();
    }
    void TearDown() override {
        Native_Reset();
        Native_Set_Application_Factory(nullptr);
        jvm::reset();
    }

    // Puts a recording layer into a running scene and turns on its touch and key input.
    // autorelease gives up the creating reference, so callers use the pointer but must not delete
    // it.
    Probe_Layer* Run_Probe() {
        auto* layer = new Probe_Layer();
        layer->init();
        layer->autorelease();
        m_kit.runInScene(layer);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        return layer;
    }

    // Copies v into a new Java array. The caller deletes the returned local reference.
    static jintArray Ints(std::vector<jint> v) {
        jintArray a = jvm::env()->NewIntArray(static_cast<jsize>(v.size()));
        jvm::env()->SetIntArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
        return a;
    }
    static jfloatArray Floats(std::vector<jfloat> v) {
        jfloatArray a = jvm::env()->NewFloatArray(static_cast<jsize>(v.size()));
        jvm::env()->SetFloatArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
        return a;
    }
    // Serves the natives that take parallel arrays, for cancel as well as move. Each array gets
    // the length of its own vector, so a test can pass lengths that do not match.
    static void Move(const char* method, std::vector<jint> ids, std::vector<jfloat> xs, std::vector<jfloat> ys) {
        jintArray i = Ints(ids);
        jfloatArray x = Floats(xs);
        jfloatArray y = Floats(ys);
        jvm::callStaticVoid(kRenderer, method, "([I[F[F)V", i, x, y);
        jvm::env()->DeleteLocalRef(i);
        jvm::env()->DeleteLocalRef(x);
        jvm::env()->DeleteLocalRef(y);
    }

    // Built before SetUp and destroyed after TearDown, so each test has its own kit for its whole
    // length.
    engine::TestKit m_kit;
};

TEST_F(NativeEntryTest, FirstViewCreationLaunchesTheApplicationOnce) {
    jvm::callStaticVoid(kRenderer, "onSurfaceCreated", "(II)V", 720, 1280);
    ASSERT_NE(s_app, nullptr);
    EXPECT_EQ(Native_Application(), s_app);
    EXPECT_EQ(s_app->launches, 1);
    EXPECT_EQ(engine::Director::instance().getWinSize(), engine::Size(720, 1280));
    // The view's thread is the GL thread from the start: another thread's steps are posted.
    EXPECT_TRUE(On_GL_Thread());
    // Starts as true, so the false expected below must have been written by the other thread.
    bool elsewhere = true;
    std::thread([&] { elsewhere = On_GL_Thread(); }).join();
    EXPECT_FALSE(elsewhere);

    // A lost GL context brings the view back: same application, no new launch.
    jvm::callStaticVoid(kRenderer, "onSurfaceCreated", "(II)V", 1280, 720);
    EXPECT_EQ(Native_Application(), s_app);
    EXPECT_EQ(s_app->launches, 1);
    EXPECT_EQ(engine::Director::instance().getWinSize(), engine::Size(1280, 720));

    // A nonsense size is ignored.
    jvm::callStaticVoid(kRenderer, "onSurfaceCreated", "(II)V", 0, -5);
    EXPECT_EQ(engine::Director::instance().getWinSize(), engine::Size(1280, 720));
}

TEST_F(NativeEntryTest, WithoutAnApplicationObjectTheViewLogsAndStartsNothing) {
    // Replaces the factory from SetUp, and must do so before the view is created.
    Native_Set_Application_Factory(Make_Nothing);
    jvm::LogCapture log;
    jvm::callStaticVoid(kRenderer, "onSurfaceCreated", "(II)V", 480, 800);
    EXPECT_EQ(Native_Application(), nullptr);
    EXPECT_TRUE(log.contains("no application object"));
    // These two calls have no expectation of their own. callStaticVoid fails the test on a Java
    // exception, so passing means both natives cope without an application.
    jvm::callStaticVoid(kRenderer, "handleOnPause", "()V");  // nothing to tell
    jvm::callStaticVoid(kRenderer, "onDrawFrame", "()V");
}

TEST_F(NativeEntryTest, EachFrameRunsTheWaitingAnswersThenOneFrameOfTheRealTimeElapsed) {
    // Time moves only through step(), which makes the frame deltas below exact enough to compare.
    engine::ScopedFakeClock clock;
    engine::Director& director = engine::Director::instance();
    g_Info.Reset();
    // The open id expected below begins with this name.
    info_PlatFormName = "dockHive";
    mirelLOGIN();
    bool posted = false;
    director.post([&] { posted = true; });
    // Read before the first frame, so the check counts only the frame that onDrawFrame runs.
    const unsigned long frames = director.getTotalFrames();

    jvm::callStaticVoid(kRenderer, "onDrawFrame", "()V");
    EXPECT_STREQ(g_Info.m_Open_ID, "dockHive_10000001") << "the login answer runs at the start of the frame";
    EXPECT_TRUE(posted);
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
    // With no earlier frame to measure from, the first one gets the nominal interval as its delta.
    EXPECT_FLOAT_EQ(director.getDeltaTime(), static_cast<float>(director.getAnimationInterval()));

    clock->step(0.25);
    jvm::callStaticVoid(kRenderer, "onDrawFrame", "()V");
    EXPECT_NEAR(director.getDeltaTime(), 0.25f, 1e-5f);

    // Time in the background is not one long frame.
    jvm::callStaticVoid(kRenderer, "handleOnResume", "()V");
    // The 30 seconds pass after the resume call, so the next frame must drop the whole gap up to
    // itself, not just the time before the resume.
    clock->step(30.0);
    jvm::callStaticVoid(kRenderer, "onDrawFrame", "()V");
    EXPECT_FLOAT_EQ(director.getDeltaTime(), static_cast<float>(director.getAnimationInterval()));
    g_Info.Reset();
}

TEST_F(NativeEntryTest, TouchesReachTheLayersWithTheirIdsAndPlaces) {
    Probe_Layer* layer = Run_Probe();
    jvm::callStaticVoid(kRenderer, "handleActionDown", "(IFF)V", 3, 10.f, 20.f);
    jvm::callStaticVoid(kRenderer, "handleActionDown", "(IFF)V", 5, 100.f, 200.f);
    Move("handleActionMove", {3, 5, 9}, {11.f, 101.f, 1.f}, {21.f, 201.f, 1.f});  // 9 is not down
    // The first entry for an id wins: 12,22 is reported and 13,23 is dropped.
    Move("handleActionMove", {3, 3}, {12.f, 13.f}, {22.f, 23.f});               // listed twice
    // One id, two x values and no y: the whole call is dropped, though finger 5 is down.
    Move("handleActionMove", {5}, {1.f, 2.f}, {});                                // arrays of unequal length
    jvm::callStaticVoid(kRenderer, "handleActionUp", "(IFF)V", 3, 14.f, 24.f);
    jvm::callStaticVoid(kRenderer, "handleActionUp", "(IFF)V", 3, 14.f, 24.f);   // already up
    Move("handleActionCancel", {5}, {102.f}, {202.f});
    jvm::callStaticVoid(kRenderer, "nativeTouchesMove", "(IFF)V", 5, 0.f, 0.f); // cancelled before
    // Nine calls leave six events. The unequal arrays, the second up of finger 3 and the move of
    // finger 5 after its cancel add nothing.
    EXPECT_EQ(layer->events, (std::vector<std::string>{
                                 "began 3@10,20",
                                 "began 5@100,200",
                                 "moved 3@11,21 5@101,201",
                                 "moved 3@12,22",
                                 "ended 3@14,24",
                                 "cancelled 5@102,202",
                             }));
}

TEST_F(NativeEntryTest, ADownForAFingerStillDownEndsItFirst) {
    Probe_Layer* layer = Run_Probe();
    jvm::callStaticVoid(kRenderer, "handleActionDown", "(IFF)V", 1, 10.f, 10.f);
    jvm::callStaticVoid(kRenderer, "handleActionDown", "(IFF)V", 1, 30.f, 30.f);
    jvm::callStaticVoid(kRenderer, "handleActionUp", "(IFF)V", 1, 31.f, 31.f);
    // The cancel carries the place where the finger was last seen, 10,10, and not the 30,30 of the
    // new down.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1@10,10", "cancelled 1@10,10", "began 1@30,30", "ended 1@31,31"}));

    // No more than ten fingers at once.
    layer->events.clear();
    // Finger 1 was lifted above, so all ids start as up and no cancel is mixed in. Ids 0 to 9 give
    // ten events; 10 and 11 find no room and give none.
    for (int id = 0; id < 12; ++id) jvm::callStaticVoid(kRenderer, "handleActionDown", "(IFF)V", id, 1.f, 1.f);
    EXPECT_EQ(layer->events.size(), 10u);
}

// A handled key returns true to Java and reaches the layer once. For the other codes the native
// returns false and the layer hears nothing, so the five calls leave two events.
TEST_F(NativeEntryTest, BackAndMenuKeysAreHandledAndOthersAreNot) {
    Probe_Layer* layer = Run_Probe();
    struct Case {
        int keyCode;
        bool handled;
    } cases[] = {{4, true}, {82, true}, {24, false}, {0, false}, {-1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(jvm::callStaticBoolean(kRenderer, "handleKeyDown", "(I)Z", c.keyCode), c.handled) << c.keyCode;
    }
    EXPECT_EQ(layer->events, (std::vector<std::string>{"back", "menu"}));
}

TEST_F(NativeEntryTest, PauseAndResumeReachTheApplicationHooks) {
    // The hooks need an application, and the view's creation makes it.
    jvm::callStaticVoid(kRenderer, "onSurfaceCreated", "(II)V", 480, 800);
    ASSERT_NE(s_app, nullptr);
    jvm::callStaticVoid(kRenderer, "handleOnPause", "()V");
    jvm::callStaticVoid(kRenderer, "handleOnPause", "()V");
    jvm::callStaticVoid(kRenderer, "handleOnResume", "()V");
    // Each pause is passed on, even without a resume in between: two calls, two hooks.
    EXPECT_EQ(s_app->background, 2);
    EXPECT_EQ(s_app->foreground, 1);
}

}  // namespace
