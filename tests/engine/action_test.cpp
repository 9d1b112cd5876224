// The action time contract, composites, stacking and removal from callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Gives each test a running scene with one node in it, and a log in which callbacks and frame
// marks mix, so that one comparison checks both order and timing.
class Actions : public ::testing::Test {
public:
    TestKit kit;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        scene = kit.run(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    CallFunc* note(const std::string& s) {
        // The callback writes to the fixture's log through this, so it may only run while the
        // fixture lives. Each call makes a new action, which lets one sequence hold several notes.
        return CallFunc::create([this, s] { log.push_back(s); });
    }
    // Frames of 0.1 s; logs "fN" before frame N so callbacks show where they ran.
    void framesLogged(int n) {
        for (int i = 1; i <= n; ++i) {
            log.push_back("f" + std::to_string(i));
            kit.frame(0.1f);
        }
    }
};

TEST_F(Actions, EndCallbackRunsInTheStepThatCompletesTheIntervalAfterItsFinalUpdate) {
    Point seenAtCall;
    // The move needs three frames of 0.1 s. The callback reads the position itself, which proves
    // that the final update to (30, 0) came before it and not merely in the same frame.
    node->runAction(Sequence::create({MoveTo::create(0.3f, Point(30, 0)), CallFunc::create([&] {
                                          seenAtCall = node->getPosition();
                                          log.push_back("end");
                                      })}));
    framesLogged(4);
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "f2", "f3", "end", "f4"}));
    EXPECT_EQ(seenAtCall, Point(30, 0));
}

TEST_F(Actions, TimeContractCases) {
    struct Case {
        const char* name;
        // Builds the action only when its case is run, and gets the fixture as an argument because
        // note() belongs to it.
        std::function<FiniteTimeAction*(Actions*)> make;
        float dt;
        int frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"lone call runs in the next action phase", [](Actions* t) { return t->note("call"); }, 0.1f, 1, {"f1", "call"}},
        {"instant calls in a row fire in one step, in order",
         [](Actions* t) { return Sequence::create({t->note("a"), t->note("b"), t->note("c")}); }, 0.1f, 1,
         {"f1", "a", "b", "c"}},
        {"zero-length fade finishes on the first step",
         [](Actions* t) { return Sequence::create({FadeOut::create(0.f), t->note("faded")}); }, 0.1f, 1,
         {"f1", "faded"}},
        {"big dt completes everything a sequence skipped",
         [](Actions* t) {
             // The parts last 0.3 s together, so one step of 5 s passes both delays and must still
             // fire a and b in order, each once.
             return Sequence::create({DelayTime::create(0.1f), t->note("a"), DelayTime::create(0.2f), t->note("b")});
         },
         5.f, 1, {"f1", "a", "b"}},
        {"calls between delays fire at their times",
         [](Actions* t) {
             // The first call has nothing before it and fires in frame 1. The delays then end at
             // 0.2 s and 0.3 s, in frames 2 and 3, which leaves frame 4 empty.
             return Sequence::create({t->note("0"), DelayTime::create(0.2f), t->note("0.2"), DelayTime::create(0.1f),
                                      t->note("0.3")});
         },
         0.1f, 4, {"f1", "0", "f2", "0.2", "f3", "0.3", "f4"}},
        {"spawn lasts as long as its longest part",
         [](Actions* t) {
             // The 0.1 s part is over after frame 1, but the sequence moves on only when the 0.3 s
             // part ends in frame 3.
             return Sequence::create(
                 {Spawn::create({DelayTime::create(0.1f), DelayTime::create(0.3f)}), t->note("spawned")});
         },
         0.1f, 4, {"f1", "f2", "f3", "spawned", "f4"}},
        {"repeat n runs n rounds",
         [](Actions* t) {
             // The third round ends at 0.3 s, and the call after the repeat fires in that same
             // step instead of waiting for frame 4.
             return Sequence::create({Repeat::create(Sequence::create({DelayTime::create(0.1f), t->note("r")}), 3),
                                      t->note("done")});
         },
         0.1f, 4, {"f1", "r", "f2", "r", "f3", "r", "done", "f4"}},
        {"repeat carries the overshoot into the next round",
         [](Actions* t) {
             // After 0.3 s one round of 0.2 s is done and 0.1 s is left over. The second frame
             // brings the total to 0.6 s, which completes rounds two and three together.
             return Repeat::create(Sequence::create({DelayTime::create(0.2f), t->note("r")}), 3);
         },
         0.3f, 2, {"f1", "r", "f2", "r", "r"}},
        {"zero-length repeat fires all rounds at once",
         [](Actions* t) { return Repeat::create(t->note("z"), 3); }, 0.1f, 1, {"f1", "z", "z", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The node is shared by the cases, so an action left over from one of them would log into
        // the next.
        node->stopAllActions();
        node->runAction(c.make(this));
        for (int i = 1; i <= c.frames; ++i) {
            log.push_back("f" + std::to_string(i));
            kit.frame(c.dt);
        }
        EXPECT_EQ(log, c.expected);
        // A finished action has to be gone by the end of the frame that completed it, without a
        // further frame to clear it away.
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, RepeatForeverKeepsItsPhaseAndAZeroLengthRoundRunsOncePerStep) {
    // With frames of 0.1 s the ticks fall in frames 3, 5, 8 and 10. If each round dropped its
    // overshoot, a round would take three whole frames and only three ticks would fit into the
    // second.
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.25f), note("tick")})));
    kit.seconds(1.0f, 0.1f);  // ticks at 0.25, 0.5, 0.75, 1.0 whatever the frame grid
    EXPECT_EQ(log.size(), 4u);

    log.clear();
    node->stopAllActions();
    // A round without length uses up no time, so repeating until the step's time is spent would
    // never end. One round per step gives three entries in three frames, and the action goes on
    // running.
    node->runAction(RepeatForever::create(Sequence::create({note("z")})));
    kit.frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(Actions, ActionsRunDuringTheActionPhaseStartInTheNextOne) {
    node->runAction(CallFunc::create([&] {
        log.push_back("outer");
        // The new action joins the node while the actions are being stepped. It must wait for
        // frame 2, or a callback that keeps adding actions could hold up the frame for ever.
        node->runAction(note("inner"));
    }));
    framesLogged(2);
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "outer", "f2", "inner"}));
}

TEST_F(Actions, StopByTagLeavesTheOthers) {
    Action* a = node->runAction(MoveBy::create(1.f, Point(10, 0)));
    a->setTag(7);
    node->runAction(RotateBy::create(1.f, 90.f));
    EXPECT_EQ(node->getActionByTag(7), a);
    // The move is stopped before its first step, so the node must still be at its origin a second
    // later, while the rotation that shares the node runs to its end.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    kit.seconds(1.f);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
}

TEST_F(Actions, CallbackMayRemoveItsOwnNodeAndLaterCallbacksNeverRun) {
    // After the second callback the sequence has lost its target, so it must not go on to its next
    // part. The second frame shows that nothing of it is left to run later either.
    node->runAction(Sequence::create({note("a"), CallFuncN::create([&](Node* n) {
                                          log.push_back("remove");
                                          n->removeFromParent();  // frees the node, mid-sequence
                                      }),
                                      note("never")}));
    kit.frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "remove"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Actions, ACallbackThatRestartsItsOwnSequenceDoesNotRunTheRestOfTheOldStep) {
    // Declared before the sequence is made because the callback refers to it. It also holds a
    // reference, which keeps the sequence alive between stopAction and runAction.
    RefPtr<Sequence> seq;
    int restarts = 0;
    seq = Sequence::create({note("a"), CallFunc::create([&] {
                                // Lets only the first call restart the sequence; otherwise each
                                // frame would start it again and b would never be reached.
                                if (restarts++ > 0) return;
                                node->stopAction(seq.get());
                                node->runAction(seq.get());
                            }),
                            note("b")});
    node->runAction(seq.get());
    framesLogged(2);
    // The restart in frame 1 cuts off the old step, so b is missing there. The new run begins in
    // frame 2 with a and goes through to b.
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "a", "f2", "a", "b"}));
}

TEST_F(Actions, RemovalWithCleanupDropsPendingCallbacksWithoutPausesAndResumes) {
    node->runAction(Sequence::create({DelayTime::create(0.2f), note("end")}));
    // Holds the node while it has no parent, since leaving the tree gives up the parent's
    // reference; the release at the end of the test matches it.
    node->retain();
    // Without cleanup the actions stay on the node but stand still. The second spent outside takes
    // nothing off the 0.2 s delay, so the callback needs two full frames once the node is back.
    node->removeFromParentAndCleanup(false);
    kit.seconds(1.f, 0.1f);
    EXPECT_TRUE(log.empty());  // paused outside the tree
    scene->addChild(node);
    kit.seconds(0.2f, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));

    log.clear();
    node->runAction(Sequence::create({DelayTime::create(0.2f), note("end")}));
    // With cleanup the pending sequence is dropped for good, and adding the node again does not
    // bring it back.
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    kit.seconds(1.f, 0.1f);
    EXPECT_TRUE(log.empty());
    node->release();
}

TEST_F(Actions, PositionActionsStackWithEachOtherAndWithSetPosition) {
    node->setPosition(Point(100, 100));
    node->runAction(MoveBy::create(1.f, Point(50, 0)));
    node->runAction(MoveTo::create(1.f, Point(100, 200)));  // delta (0, 100) taken at start
    // A jump by (0, 0) ends where it began, so it adds nothing to the final sum, though its height
    // changes the position on the way.
    node->runAction(JumpBy::create(1.f, Point(0, 0), 30.f, 2));
    kit.seconds(0.5f, 0.1f);
    // Each action has to add its own change to the current position. One that wrote start plus
    // progress would wipe out this move and the work of the other two.
    node->setPosition(node->getPosition() + Point(0, -1000));  // a direct move in the middle
    kit.seconds(0.5f, 0.1f);
    // x is 100 + 50, and y is 100 + 100 - 1000 = -800.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(150, 200 - 1000), 1e-3f));
}

TEST_F(Actions, BezierEndsOnItsEndPointFromAbsoluteControlPoints) {
    // The curve starts where the node stands, so this is the first of its four points; the other
    // three are given as positions, not as offsets from it.
    node->setPosition(Point(10, 10));
    BezierConfig c;
    c.controlPoint1 = Point(10, 100);
    c.controlPoint2 = Point(100, 100);
    c.endPosition = Point(100, 10);
    node->runAction(BezierTo::create(1.f, c));
    kit.seconds(0.5f, 0.1f);
    // At half time the four points weigh 1/8, 3/8, 3/8 and 1/8: x is 1.25 + 3.75 + 37.5 + 12.5 =
    // 55, and y is 1.25 + 37.5 + 37.5 + 1.25 = 77.5.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(55, 77.5f), 1e-3f));
    // Runs a little past the full second, so rounding in the sum of the frame times cannot leave
    // the action unfinished.
    kit.seconds(0.6f, 0.1f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(100, 10), 1e-3f));
}

TEST_F(Actions, EasingsEndExactlyOnTheirEndpoints) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
    };
    const Case cases[] = {
        {"ease in", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }},
        {"ease out", [](ActionInterval* a) { return EaseOut::create(a, 3.f); }},
        {"ease in out", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended at scale 1, and ScaleTo starts from whatever scale it finds.
        node->setScale(0.f);
        node->runAction(c.wrap(ScaleTo::create(0.3f, 1.f)));
        kit.frame(0.f);  // first step at t = 0
        // Compared exactly, since a curve may miss its ends: 2^(10(t - 1)) still gives about 0.001
        // at t = 0. The same goes for the 1 at the end.
        EXPECT_EQ(node->getScale(), 0.f);
        kit.seconds(0.3f, 0.1f);
        EXPECT_EQ(node->getScale(), 1.f);
    }
}

TEST_F(Actions, RotationIsNeverNormalisedAndFadesAndTintsLandExactly) {
    node->runAction(RotateTo::create(1.f, 3600.f));
    node->runAction(FadeIn::create(0.5f));
    node->runAction(TintTo::create(0.5f, 10, 20, 30));
    kit.seconds(0.5f, 0.1f);
    // Half of 3600 degrees is five full turns. An angle brought back into one turn would read 0
    // here and lose the rest of the way.
    EXPECT_FLOAT_EQ(node->getRotation(), 1800.f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    kit.seconds(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(node->getRotation(), 3600.f);
}

TEST_F(Actions, AnimateShowsFrameKFromKTimesDelayAndRestartsOnANewNode) {
    Animation* anim = Animation::create();
    // The cells lie side by side, 64 apart, so the x of the texture rectangle tells which frame is
    // showing: 0, 64 or 128.
    for (int i = 0; i < 3; ++i) anim->addSpriteFrameWithFileName("Cells(64x64).png", Rect(64.f * i, 0, 64, 64));
    anim->setDelayPerUnit(0.1f);
    RefPtr<Animate> animate(Animate::create(anim));  // retained and reused

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A new sprite each round, run by the same Animate: the second round must begin again at x
        // = 0 and not where the first one ended.
        Sprite* s = Sprite::create("Cells(64x64).png", Rect(0, 0, 64, 64));
        scene->addChild(s);
        s->runAction(animate.get());
        std::vector<float> xs;
        for (int i = 0; i < 5; ++i) {
            // The first frame has no length, so the picture at t = 0 is recorded before any time
            // passes.
            kit.frame(i == 0 ? 0.f : 0.1f);
            xs.push_back(s->getTextureRect().origin.x);
        }
        // t = 0, 0.1, 0.2, 0.3 (end: the last frame stays), 0.4.
        EXPECT_EQ(xs, (std::vector<float>{0, 64, 128, 128, 128}));
        EXPECT_EQ(s->numberOfRunningActions(), 0u);
        s->removeFromParent();
    }
}

TEST_F(Actions, PauseFreezesActionsAndTimersButNotPostedTasksOrTheClock) {
    ScopedFakeClock fake;
    const uint64_t start = fake->nowMicros();
    node->runAction(MoveBy::create(1.f, Point(10, 0)));
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    Director::instance().pause();
    int posted = 0;
    // A posted task belongs to no node. It has to run while the director is paused, and just once
    // in the ten frames.
    Director::instance().post([&] { ++posted; });
    kit.seconds(1.f, 0.1f);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(posted, 1);
    // Ten frames of 0.1 s move the clock on by a full second even though no action or timer saw
    // that time.
    EXPECT_EQ(fake->nowMicros() - start, 1'000'000u);
    Director::instance().resume();
    // The paused second is not made up for: the move needs its whole second from here, and the
    // timer ticks once in each of the ten frames.
    kit.seconds(1.f, 0.1f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(10, 0), 1e-4f));
    EXPECT_EQ(ticks, 10);
}

}  // namespace

namespace {

// Never ends; logs its name on every step.
class Tick : public Action {
public:
    // The log is only pointed to, so it must outlive the action; the tests here pass the fixture's
    // log.
    static Tick* make(std::vector<std::string>* log, const std::string& name, int tag = -1) {
        auto* t = createObject<Tick>();
        t->m_log = log;
        t->m_name = name;
        t->setTag(tag);
        return t;
    }
    bool init() { return true; }
    void step(float) override { m_log->push_back(m_name); }
    // Stays in the list until it is stopped, so each frame's log shows the complete running order.
    bool isDone() const override { return false; }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

TEST_F(Actions, ActionsRunInTheOrderAddedThroughPausesRemovalsAndChurn) {
    Node* a = node;
    Node* b = Node::create();
    scene->addChild(b);
    a->runAction(Tick::make(&log, "a1", 1));
    b->runAction(Tick::make(&log, "b1", 1));
    // Holds a reference of its own, so a2 can still be used after it has been stopped on one node
    // and is started on another.
    RefPtr<Action> a2(a->runAction(Tick::make(&log, "a2", 1)));
    b->runAction(Tick::make(&log, "b2", 2));
    // Returns a copy of what one single frame logged, so the result stays valid when the next call
    // clears the log.
    auto frame = [&] {
        log.clear();
        kit.frame(0.1f);
        return log;
    };
    // The order is that of the runAction calls across both nodes, not one node after the other.
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    // The first of a tag in run order.
    EXPECT_EQ(a->getActionByTag(1), TestKit::runningActions(a).front());

    b->retain();
    b->removeFromParentAndCleanup(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "a2"}));
    scene->addChild(b);
    b->release();
    // The actions of b come back to their old places between those of a, and are not put at the
    // end.
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "a2", "b2"}));

    // Running elsewhere already: refused.
    b->runAction(a2.get());
    EXPECT_EQ(b->numberOfRunningActions(), 2u);

    // Many short actions come and go between them.
    for (int i = 0; i < 300; ++i) {
        Node* passing = Node::create();
        scene->addChild(passing);
        // The delay is shorter than a frame, so the next frame removes all 300 nodes, which is why
        // the scene ends up with two children again.
        passing->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
        b->runAction(Tick::make(&log, "short", 9))->setTag(9);
        // Stopped before any frame has run, so "short" must not turn up in the log.
        b->stopActionByTag(9);
    }
    // a1 and a2 both carry tag 1, and only the first in running order is stopped. a3 then goes to
    // the end rather than into the free place.
    a->stopActionByTag(1);  // a1
    a->runAction(Tick::make(&log, "a3"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"b1", "a2", "b2", "a3"}));
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    a->stopAction(a2.get());
    b->runAction(a2.get());  // free again once stopped
    // Starting a2 again counts as a new addition, so it now runs behind a3 although it was first
    // added long before.
    EXPECT_EQ(frame(), (std::vector<std::string>{"b1", "b2", "a3", "a2"}));
}

}  // namespace

namespace {

class Caller : public Node {
public:
    std::vector<std::string>* out = nullptr;
    void plain() { out->push_back("plain"); }
    // Tells whether the node handed to the call is the object whose method is called; the two
    // differ when another node runs the action.
    void withNode(Node* n) { out->push_back(n == this ? "self" : "other"); }
};

TEST_F(Actions, LongListsAndMemberCallsRunAsShortOnesDo) {
    // More parts than a composite holds in place, in the null-terminated form.
    Sequence* steps = Sequence::create(note("0"), DelayTime::create(0.1f), note("1"), DelayTime::create(0.1f),
                                       note("2"), DelayTime::create(0.1f), note("3"), DelayTime::create(0.1f),
                                       note("4"), note("5"), static_cast<FiniteTimeAction*>(nullptr));
    // The null that closes the argument list ends it and is not counted as a part.
    ASSERT_EQ(steps->actions().size(), 10u);
    EXPECT_FLOAT_EQ(steps->getDuration(), 0.4f);
    node->runAction(steps);
    framesLogged(5);
    // Each step counts its own dt too: a delay of one frame ends in the frame it starts.
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "0", "1", "f2", "2", "f3", "3", "f4", "4", "5", "f5"}));

    log.clear();
    std::vector<FiniteTimeAction*> parts;
    // The delays run from 0.05 s to 0.5 s, so the spawn lasts 0.5 s and the call behind it fires
    // in frame 5.
    for (int i = 1; i <= 10; ++i) parts.push_back(DelayTime::create(0.05f * static_cast<float>(i)));
    parts.push_back(nullptr);  // skipped
    Spawn* together = Spawn::create(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7],
                                    parts[8], parts[9], parts[10]);
    EXPECT_EQ(together->actions().size(), 10u);
    node->runAction(Sequence::create({together, note("spawned")}));
    framesLogged(6);
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "spawned", "f6"}));

    log.clear();
    auto* caller = createObject<Caller>();
    caller->out = &log;
    scene->addChild(caller);
    CallFunc* plain = CallFunc::create(caller, &Caller::plain);
    // The method's signature picks the kind of action: one that takes a Node* needs CallFuncN,
    // which passes on the node running it.
    CallFuncN* withNode = CallFuncN::create(caller, &Caller::withNode);
    EXPECT_STREQ(plain->kind(), "CallFunc");
    EXPECT_STREQ(withNode->kind(), "CallFuncN");
    caller->runAction(Sequence::create({plain, DelayTime::create(0.1f), withNode}));
    // The action runs on node but calls a method of caller, so the call receives a node that is
    // not caller and logs "other". It was added last and therefore logs last.
    node->runAction(CallFuncN::create(caller, &Caller::withNode));
    framesLogged(2);
    EXPECT_EQ(log, (std::vector<std::string>{"f1", "plain", "self", "other", "f2"}));
}

}  // namespace
