// Timers and updates by owner: the order they run in, through pauses,
// removals and many schedules coming and going, and callbacks that change
// their own schedule while they run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

class Schedules : public ::testing::Test {
protected:
    TestKit kit;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    void SetUp() override { scene = kit.run(Scene::create()); }
    Node* node() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    void every(Node* n, const std::string& name, float interval = 0.f) {
        n->schedule(name, [this, name](float) { log.push_back(name); }, interval);
    }
    std::vector<std::string> frame() {
        log.clear();
        kit.frame(0.1f);
        return log;
    }
};

TEST_F(Schedules, TimersRunInRegistrationOrderThroughPausesRemovalsAndChurn) {
    Node* a = node();
    Node* b = node();
    Node* c = node();
    every(a, "a1");
    every(b, "b1");
    every(c, "c1");
    every(a, "a2");
    every(b, "b2", 0.1f);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2"}));

    // Out of the tree and back: paused, then resumed in place.
    b->retain();
    b->removeFromParentAndCleanup(false);
    EXPECT_TRUE(Director::instance().getScheduler().isTargetPaused(b));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "c1", "a2"}));
    scene->addChild(b);
    b->release();
    EXPECT_FALSE(Director::instance().getScheduler().isTargetPaused(b));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2"}));

    // Many owners come and go between them; a key scheduled again keeps its place,
    // one dropped and scheduled anew goes last.
    for (int i = 0; i < 300; ++i) {
        Node* passing = node();
        every(passing, "passing");
        if (i % 2) passing->removeFromParent();
    }
    for (Node* n : std::vector<Node*>(scene->getChildren().begin() + 3, scene->getChildren().end()))
        n->removeFromParent();
    a->unschedule("a1");
    every(a, "a1");
    every(c, "c1", 0.f);
    EXPECT_TRUE(a->isScheduled("a1"));
    EXPECT_FALSE(a->isScheduled("b1"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"b1", "c1", "a2", "b2", "a1"}));
    c->removeFromParent();
    EXPECT_EQ(frame(), (std::vector<std::string>{"b1", "a2", "b2", "a1"}));
}

TEST_F(Schedules, ACallbackChangingItsOwnScheduleFinishesItsRunFirst) {
    Node* n = node();
    Node* other = node();
    // The text lives in the callback: replacing the callback while it runs must not free it.
    auto text = std::make_shared<std::string>("old");
    n->schedule("t", [this, n, other, text](float) {
        n->schedule("t", [this](float) { log.push_back("new"); }, 0.f);
        n->schedule("later", [this](float) { log.push_back("later"); });  // waits for the next frame
        other->unscheduleAllSelectors();                                  // stops it in this frame already
        log.push_back(*text);
    });
    every(other, "other");
    text.reset();
    EXPECT_EQ(frame(), (std::vector<std::string>{"old"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"new", "later"}));

    // The same for the per-frame update, and for a timer that drops itself.
    class Updating : public Node {
    public:
        std::vector<std::string>* out = nullptr;
        int runs = 0;
        void update(float) override {
            out->push_back("update" + std::to_string(++runs));
            scheduleUpdate();
            if (runs == 2) unscheduleUpdate();
        }
    };
    auto* u = createObject<Updating>();
    u->out = &log;
    scene->addChild(u);
    u->scheduleUpdate();
    n->schedule("t", [this, n](float) {
        log.push_back("once");
        n->unschedule("t");
        EXPECT_FALSE(n->isScheduled("t"));
    });
    EXPECT_EQ(frame(), (std::vector<std::string>{"update1", "once", "later"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"update2", "later"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"later"}));
    EXPECT_FALSE(Director::instance().getScheduler().isUpdateScheduled(u));
}

// A node with member-function timers, as screens schedule them.
class Ticker : public Node {
public:
    std::vector<std::string>* out = nullptr;
    std::string name;
    int ticks = 0;
    void tick(float) { out->push_back(name + ":tick"); }
    void last(float) {
        out->push_back(name + ":last");
        unschedule(&Ticker::tick);
        removeFromParent();  // frees this node inside its own timer
    }
    void update(float) override { out->push_back(name + ":update"); }
};

TEST_F(Schedules, MemberTimersKeepTheirPlaceAmongFunctionsAndMayFreeTheirNode) {
    Node* a = node();
    every(a, "a");
    auto* t = createObject<Ticker>();
    t->out = &log;
    t->name = "t";
    scene->addChild(t);
    t->schedule(&Ticker::tick);
    every(a, "a2");
    t->scheduleUpdate();
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    EXPECT_EQ(frame(), (std::vector<std::string>{"t:update", "a", "t:tick", "a2"}));
    t->schedule(&Ticker::tick, 0.2f);  // again: re-armed in place with the new interval
    EXPECT_EQ(frame(), (std::vector<std::string>{"t:update", "a", "a2"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"t:update", "a", "t:tick", "a2"}));
    t->schedule(&Ticker::last, 0.f);
    EXPECT_EQ(frame(), (std::vector<std::string>{"t:update", "a", "a2", "t:last"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "a2"}));
}

}  // namespace
