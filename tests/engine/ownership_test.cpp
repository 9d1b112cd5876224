// Reference counting: the pool, value-held nodes, callbacks that free their owner.
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Number of Counted nodes alive. It is shared by the tests, so each one that uses it starts by
// setting it to 0.
int g_alive = 0;

class Counted : public Node {
public:
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
    // Lets a test make init refuse, to reach the failure path of createObject.
    bool init() override { return !failInit; }
    static bool failInit;
};
bool Counted::failInit = false;

TEST(Ownership, CreateHandsToThePoolAndNullWhenInitFails) {
    TestKit kit;
    g_alive = 0;
    Counted* c = createObject<Counted>();
    EXPECT_TRUE(ReleasePool::instance().contains(c));
    // The pool held the only reference, so draining it at the end of the frame destroys the node.
    kit.frame();
    EXPECT_EQ(g_alive, 0);

    Counted::failInit = true;
    EXPECT_EQ(createObject<Counted>(), nullptr);
    // The flag is static: left on, it would make creation fail in the tests that follow.
    Counted::failInit = false;
    EXPECT_EQ(g_alive, 0);
}

TEST(Ownership, ChildrenLiveWithTheirParentAndRetainedArraysHoldTheirObjects) {
    TestKit kit;
    g_alive = 0;
    Scene* s = kit.run(Scene::create());
    s->addChild(createObject<Counted>());
    RefPtr<Array> arr(Array::create());
    arr->addObject(createObject<Counted>());
    arr->addObject(String::create("x"));
    // The frame drops the pool's references, leaving one node held by the scene and one by the
    // array.
    kit.frame();
    EXPECT_EQ(g_alive, 2);
    EXPECT_STREQ(arr->at<String>(1)->getCString(), "x");
    EXPECT_EQ(arr->objectAtIndex(9), nullptr);
    // The array held the last reference, so the node dies at once without waiting for a frame.
    arr->removeObjectAtIndex(0);
    EXPECT_EQ(g_alive, 1);
    s->removeAllChildren();
    EXPECT_EQ(g_alive, 0);
}

TEST(Ownership, NodesHeldByValueAreSafeToDestroyAnywhere) {
    TestKit kit;
    Scene* s = kit.run(Scene::create());
    int ticks = 0;
    {
        // Its destructor runs at the end of the block whatever references the scene still counts,
        // so the destructor itself has to undo the parent link, timer, action and input
        // registrations made below.
        Layer held;  // inside some other object, never created through create()
        held.init();
        held.setTouchEnabled(true);
        held.setKeypadEnabled(true);
        s->addChild(&held);
        held.addChild(Sprite::create("A(4x4).png"));
        held.runAction(RepeatForever::create(RotateBy::create(1.f, 10.f)));
        held.schedule("t", [&](float) { ++ticks; });
        kit.frame();
        EXPECT_EQ(s->getChildrenCount(), 1u);
    }
    // Gone from its parent, the scheduler, the actions and the input.
    EXPECT_EQ(s->getChildrenCount(), 0u);
    // Frames, a tap and the back key would each reach the dead layer if a registration had
    // survived. The tick count stays at 1, from the single frame inside the block.
    kit.frames(2);
    kit.tap(1, 1);
    kit.backKey();
    EXPECT_EQ(ticks, 1);
}

TEST(Ownership, ATimerMayFreeItsOwnNode) {
    TestKit kit;
    g_alive = 0;
    Scene* s = kit.run(Scene::create());
    Counted* c = createObject<Counted>();
    s->addChild(c);
    int fired = 0;
    // Removing the node drops its last reference while its timer callback is still running, so the
    // scheduler must not touch the node afterwards. Of the three frames only the first fires.
    c->schedule("die", [&, c](float) {
        ++fired;
        c->removeFromParent();
    });
    kit.frames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(g_alive, 0);
}

TEST(Ownership, ParticleExplosionRemovesItselfWhenDone) {
    TestKit kit;
    Scene* s = kit.run(Scene::create());
    ParticleExplosion* p = ParticleExplosion::createWithTotalParticles(16);
    p->setTexture(TextureCache::instance().addImage("MG_Eff_Star(64x64).png"));
    p->setBlendAdditive(true);
    p->setLife(0.3f);
    p->setLifeVar(0.1f);
    s->addChild(p, 11);
    // 0.45 s is still short of the 0.5 s limit, while the next 0.1 s brings the total to 0.55 s
    // and past it.
    kit.seconds(0.45f, 0.05f);  // emission 0.1 + life up to 0.4
    EXPECT_EQ(s->getChildrenCount(), 1u);
    kit.seconds(0.1f, 0.05f);
    EXPECT_EQ(s->getChildrenCount(), 0u);
}

TEST(Ownership, TestKitStepsTheFakeClockWithFramesAndFindsNodes) {
    // Declared before the kit, so it also outlives it.
    ScopedFakeClock fake;
    TestKit kit;
    const uint64_t t0 = fake->nowMicros();
    // 25 frames of 0.1 s must add up to exactly 2,500,000 microseconds, with no rounding drift.
    kit.seconds(2.5f, 0.1f);
    EXPECT_EQ(fake->nowMicros() - t0, 2'500'000u);

    Scene* s = kit.run(Scene::create());
    Sprite* a = Sprite::create("Pic(8x8).png");
    Node* holder = Node::create();
    s->addChild(holder, 0, 42);
    holder->addChild(a, 0, 7);
    a->runAction(MoveBy::create(1.f, Point(1, 1)));
    // Tag 7 sits two levels down, under the holder, so the search has to go deeper than the
    // scene's direct children.
    EXPECT_EQ(TestKit::findByTag(s, 7), a);
    EXPECT_EQ(TestKit::findByPicture(s, "Pic(8x8).png"), a);
    EXPECT_EQ(TestKit::runningActions(a).size(), 1u);
    EXPECT_NE(TestKit::dump(s).find("picture=\"Pic(8x8).png\""), std::string::npos);
}

}  // namespace
