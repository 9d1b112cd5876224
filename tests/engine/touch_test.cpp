// Touch routing: one-by-one menus ahead of all-at-once layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Layer that logs every set it gets as "<name>:<phase><count>".
class RecLayer : public Layer {
public:
    static RecLayer* make(std::vector<std::string>* log, const std::string& name) {
        auto* l = createObject<RecLayer>();
        l->m_log = log;
        l->m_name = name;
        l->setTouchEnabled(true);
        return l;
    }
    void ccTouchesBegan(const TouchSet& t) override { rec("B", t); if (onBegan) onBegan(); }
    void ccTouchesMoved(const TouchSet& t) override { rec("M", t); }
    void ccTouchesEnded(const TouchSet& t) override { rec("E", t); }
    void ccTouchesCancelled(const TouchSet& t) override { rec("C", t); }
    std::function<void()> onBegan;
    Point lastGL;

private:
    void rec(const char* phase, const TouchSet& t) {
        m_log->push_back(m_name + ":" + phase + std::to_string(t.size()));
        if (!t.empty()) lastGL = t[0]->getLocation();
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

MenuItem* button(std::vector<std::string>* log, const std::string& name, float w = 100, float h = 50) {
    Sprite* normal = Sprite::create("Btn(100x50).png", Rect(0, 0, w, h));
    return MenuItem::create(normal, nullptr, [log, name](Ref*) { log->push_back(name + ":activate"); });
}

// A menu at (0, 0) with anchor (0, 0), so item positions are screen positions.
Menu* menuAt(MenuItem* item, const Point& p) {
    Menu* m = Menu::createWithItems({item});
    m->setPosition(Point(0, 0));
    m->setAnchorPoint(Point(0, 0));
    item->setPosition(p);
    return m;
}

class TouchRouting : public ::testing::Test {
protected:
    TestKit kit;
    std::vector<std::string> log;
    Scene* scene = nullptr;
    void SetUp() override { scene = kit.run(Scene::create()); }
    // View y is 800 - GL y in the default window.
    void tapGL(float x, float y) { kit.tap(x, 800 - y); }

    // A button "btn" at (100, 100) in a menu under a holder node, over a layer
    // that logs what the menu refuses; Remove takes both off the scene.
    struct Held_Button {
        Node* holder;
        Menu* menu;
        MenuItem* item;
        RecLayer* layer;
        void Remove() {
            holder->removeFromParent();
            layer->removeFromParent();
        }
    };
    Held_Button Button_In_Holder() {
        Held_Button b{};
        b.holder = Node::create();
        scene->addChild(b.holder);
        b.item = button(&log, "btn");
        b.menu = menuAt(b.item, Point(100, 100));
        b.holder->addChild(b.menu);
        b.layer = RecLayer::make(&log, "layer");
        scene->addChild(b.layer);
        return b;
    }
};

TEST_F(TouchRouting, MenuGoesBeforeLayersWhateverTheZOrderAndSwallows) {
    RecLayer* layer = RecLayer::make(&log, "layer");
    scene->addChild(layer, 100);  // above the menu
    scene->addChild(menuAt(button(&log, "btn"), Point(100, 100)), 0);

    tapGL(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"btn:activate"}));

    log.clear();
    tapGL(300, 300);  // misses the item: the menu refuses, the layer gets it
    EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1"}));
    EXPECT_TRUE(layer->lastGL.fuzzyEquals(Point(300, 300), 1e-3f));
}

TEST_F(TouchRouting, MenuRefusesWhenNotAbleToTakeTheTouch) {
    struct Case {
        const char* name;
        std::function<void(Menu*, MenuItem*, Node*)> spoil;
    };
    const Case cases[] = {
        {"menu hidden", [](Menu* m, MenuItem*, Node*) { m->setVisible(false); }},
        {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }},
        {"ancestor hidden", [](Menu*, MenuItem*, Node* holder) { holder->setVisible(false); }},
        {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Held_Button b = Button_In_Holder();
        c.spoil(b.menu, b.item, b.holder);
        tapGL(100, 100);
        // The refused touch reaches the layer; nothing is activated.
        EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1"}));
        b.Remove();
    }
}

TEST_F(TouchRouting, HiddenLayersStillReceiveAndSeveralLayersShareTheSet) {
    RecLayer* a = RecLayer::make(&log, "a");
    RecLayer* b = RecLayer::make(&log, "b");
    scene->addChild(a);
    scene->addChild(b);
    a->setVisible(false);
    kit.tap(10, 10);
    // The later-registered goes first among equal priorities.
    EXPECT_EQ(log, (std::vector<std::string>{"b:B1", "a:B1", "b:E1", "a:E1"}));
}

TEST_F(TouchRouting, MoveReselectsEndUnselectsThenActivatesCancelOnlyUnselects) {
    MenuItem* a = button(&log, "a");
    MenuItem* b = button(&log, "b");
    Menu* menu = Menu::createWithItems({a, b});
    menu->setPosition(Point(0, 0));
    a->setPosition(Point(100, 100));
    b->setPosition(Point(300, 100));
    scene->addChild(menu);

    kit.touchDown(100, 700);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    kit.touchMove(300, 700);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    kit.touchMove(200, 700);  // between the items: nothing selected
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    kit.touchMove(300, 700);
    kit.touchUp(300, 700);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_EQ(log, (std::vector<std::string>{"b:activate"}));

    log.clear();
    kit.touchDown(100, 700);
    kit.touchCancel();
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, SecondFingerIsRefusedWhileTracking) {
    RecLayer* layer = RecLayer::make(&log, "layer");
    scene->addChild(layer);
    scene->addChild(menuAt(button(&log, "btn"), Point(100, 100)));
    kit.touchDown(100, 700, 0);
    kit.touchDown(100, 700, 1);  // same spot, second finger
    kit.touchUp(100, 700, 1);
    kit.touchUp(100, 700, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1", "btn:activate"}));
}

TEST_F(TouchRouting, ChangesDuringADispatchTakeEffectAfterIt) {
    RecLayer* first = RecLayer::make(&log, "first");
    scene->addChild(first);
    RecLayer* added = nullptr;
    first->onBegan = [&] {
        if (added) return;
        added = RecLayer::make(&log, "added");
        scene->addChild(added);
    };
    kit.touchDown(10, 10);
    // The new layer is registered only once the began dispatch is over.
    EXPECT_EQ(log, (std::vector<std::string>{"first:B1"}));
    kit.touchUp(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"first:B1", "added:E1", "first:E1"}));
}

TEST_F(TouchRouting, CallbackMayRemoveItsOwnMenu) {
    Node* popup = Node::create();
    scene->addChild(popup);
    MenuItem* close = MenuItem::create(Sprite::create("Btn(100x50).png"), nullptr, [&](Ref*) {
        popup->removeFromParent();  // frees the popup, its menu and the item itself
        log.push_back("closed");
    });
    popup->addChild(menuAt(close, Point(100, 100)));
    tapGL(100, 100);
    kit.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchRouting, ASwallowedTouchStaysFromLayersEvenIfItsMenuGoesAway) {
    RecLayer* layer = RecLayer::make(&log, "layer");
    scene->addChild(layer);
    Menu* menu = menuAt(button(&log, "btn"), Point(100, 100));
    scene->addChild(menu);
    kit.touchDown(100, 700);
    menu->removeFromParent();
    kit.touchMove(110, 700);
    kit.touchUp(110, 700);
    EXPECT_TRUE(log.empty());
    kit.tap(110, 700);  // the next touch is free again
    EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1"}));
}

TEST_F(TouchRouting, PlatformFingerEventsAreBounded) {
    RecLayer* layer = RecLayer::make(&log, "layer");
    scene->addChild(layer);
    TouchTracker fingers;
    for (int id = 0; id < TouchTracker::kMaxTouches + 2; ++id) fingers.begin(id, 1, 1);
    EXPECT_EQ(fingers.activeCount(), static_cast<std::size_t>(TouchTracker::kMaxTouches));
    log.clear();
    int ids[20];
    float xs[20] = {}, ys[20] = {};
    for (int i = 0; i < 20; ++i) ids[i] = i;
    fingers.move(ids, xs, ys, 20);      // clamped to the first ten, all known
    fingers.move(ids, nullptr, ys, 3);  // refused
    const int unknown = 99;
    fingers.move(&unknown, xs, ys, 1);  // nobody
    fingers.cancelAll();
    EXPECT_EQ(log, (std::vector<std::string>{"layer:M10", "layer:C10"}));
    EXPECT_EQ(fingers.activeCount(), 0u);
}

TEST_F(TouchRouting, HitTestIsInItemSpace) {
    // A scaled, rotated item inside a moved menu.
    MenuItem* item = button(&log, "btn");
    Menu* menu = menuAt(item, Point(100, 100));
    menu->setPosition(Point(50, 0));
    item->setScale(2.f);
    item->setRotation(90.f);  // 100 x 50 becomes 100 tall, 200 wide after scale
    scene->addChild(menu);
    tapGL(150 + 45, 100);  // inside only because of the rotation (half height of 50 × 2 = 50)
    tapGL(150 + 60, 100);  // just outside
    tapGL(150, 100 + 95);  // inside along the long side
    EXPECT_EQ(log, (std::vector<std::string>{"btn:activate", "btn:activate"}));
}

TEST_F(TouchRouting, TransitionTurnsInputOff) {
    class KeyRec : public RecLayer {
    public:
        void keyBackClicked() override { ++backs; }
        int backs = 0;
    };
    RecLayer* layer = RecLayer::make(&log, "layer");
    auto* keys = createObject<KeyRec>();
    keys->setKeypadEnabled(true);
    scene->addChild(keys);
    Scene* next = Scene::create();
    next->addChild(layer);
    Director::instance().replaceSceneWithFade(next, 0.5f);
    kit.frame();
    kit.tap(10, 10);
    kit.backKey();  // the old scene is still entered, but input is off
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys->backs, 0);
    kit.seconds(0.6f);
    kit.tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1"}));
}

}  // namespace

namespace {

// One-by-one handler that logs the touches offered to it and takes none,
// unless told to; `onBegan` runs once, inside the dispatch.
class Probe : public Layer {
public:
    static Probe* make(std::vector<std::string>* log, const std::string& name) {
        auto* p = createObject<Probe>();
        p->name(log, name);
        return p;
    }
    void name(std::vector<std::string>* log, const std::string& name) {
        m_log = log;
        m_name = name;
    }
    bool ccTouchBegan(Touch*) override {
        m_log->push_back(m_name);
        if (onBegan) {
            // Once: the next dispatch shows what the first one changed.
            std::function<void()> once;
            once.swap(onBegan);
            once();
        }
        return takes;
    }
    void ccTouchMoved(Touch*) override {
        m_log->push_back(m_name + ":M");
        if (onMoved) {
            std::function<void()> once;
            once.swap(onMoved);
            once();
        }
    }
    void ccTouchEnded(Touch*) override { m_log->push_back(m_name + ":E"); }
    void ccTouchesBegan(const TouchSet&) override { m_log->push_back(m_name + ":layer"); }
    void ccTouchesMoved(const TouchSet&) override { m_log->push_back(m_name + ":layerM"); }
    void ccTouchesEnded(const TouchSet&) override { m_log->push_back(m_name + ":layerE"); }
    std::function<void()> onBegan, onMoved;
    bool takes = false;

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

class TouchOrder : public ::testing::Test {
public:  // cases act on the fixture from their steps
    TestKit kit;
    std::vector<std::string> log;
    TouchDispatcher& dispatcher = Director::instance().getTouchDispatcher();
    std::vector<RefPtr<Probe>> probes;
    Probe* probe(const std::string& name) {
        probes.emplace_back(Probe::make(&log, name));
        return probes.back().get();
    }
    void targeted(Probe* p, int priority, bool swallows = true) {
        dispatcher.addTargetedDelegate(p, p, priority, swallows);
    }
    std::vector<std::string> offered() {
        log.clear();
        kit.tap(10, 10);
        return log;
    }
};

TEST_F(TouchOrder, PriorityFirstThenTheLaterRegisteredAndReRegisteringMovesAhead) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    Probe* early = probe("early");
    Probe* layer = probe("L");
    targeted(a, kMenuHandlerPriority);
    targeted(b, kMenuHandlerPriority);
    targeted(early, kMenuHandlerPriority - 10);
    targeted(c, kMenuHandlerPriority);
    dispatcher.addStandardDelegate(layer, layer);
    EXPECT_EQ(offered(), (std::vector<std::string>{"early", "c", "b", "a", "L:layer", "L:layerE"}));

    // Off and on again (a popup over a row): it is now the latest of its priority.
    dispatcher.removeDelegate(b);
    EXPECT_EQ(offered(), (std::vector<std::string>{"early", "c", "a", "L:layer", "L:layerE"}));
    targeted(b, kMenuHandlerPriority);
    EXPECT_EQ(offered(), (std::vector<std::string>{"early", "b", "c", "a", "L:layer", "L:layerE"}));
    // Registering again with another priority replaces the registration.
    targeted(a, kMenuHandlerPriority - 20);
    EXPECT_EQ(offered(), (std::vector<std::string>{"a", "early", "b", "c", "L:layer", "L:layerE"}));

    // The first taker that swallows ends the offer, and gets the end alone.
    c->takes = true;
    EXPECT_EQ(offered(), (std::vector<std::string>{"a", "early", "b", "c", "c:E"}));
    // One that does not swallow lets the others and the layers have it too.
    targeted(c, kMenuHandlerPriority, false);
    EXPECT_EQ(offered(), (std::vector<std::string>{"a", "early", "c", "b", "L:layer", "c:E", "L:layerE"}));
    dispatcher.removeAllDelegates();
    EXPECT_TRUE(offered().empty());
}

TEST_F(TouchOrder, ChangesInsideADispatchApplyAfterItInTheOrderAsked) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    Probe* d = probe("d");
    targeted(a, kMenuHandlerPriority);
    targeted(b, kMenuHandlerPriority);
    targeted(c, kMenuHandlerPriority);  // order c, b, a
    Node* holder = Node::create();
    kit.runInScene(holder);
    holder->addChild(d);  // not registered: a plain layer without touch
    c->onBegan = [&] {
        dispatcher.removeDelegate(b);  // still offered in this dispatch
        targeted(a, kMenuHandlerPriority);
        targeted(d, kMenuHandlerPriority);
        dispatcher.removeDelegate(d);
        targeted(d, kMenuHandlerPriority);  // the last change counts
        targeted(b, kMenuHandlerPriority);  // asked after a and d: ahead of them
        EXPECT_TRUE(dispatcher.isRegistered(b));
        holder->removeAllChildren();  // d's node stays alive until the dispatch ends
    };
    EXPECT_EQ(offered(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(offered(), (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST_F(TouchOrder, RemovingEveryHandlerInsideADispatchStopsItAndKeepsLaterRegistrations) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* late = probe("late");
    targeted(a, kMenuHandlerPriority);
    targeted(b, kMenuHandlerPriority);
    b->onBegan = [&] {
        dispatcher.removeAllDelegates();
        EXPECT_FALSE(dispatcher.isRegistered(a));
        targeted(late, kMenuHandlerPriority);
    };
    EXPECT_EQ(offered(), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(dispatcher.isRegistered(a));
    EXPECT_EQ(offered(), (std::vector<std::string>{"late"}));
}

TEST_F(TouchOrder, AHandlerDestroyedDuringTheDispatchGetsNothingMore) {
    struct Case {
        const char* name;
        bool clearFirst;  // every handler removed in the same dispatch before it goes
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"destroyed", false, {"b", "a"}, {"b", "a"}},
        {"destroyed after every handler was removed", true, {"b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher.removeAllDelegates();
        Probe* a = probe("a");
        // Held by value: it goes when its holder says, whatever its references.
        auto doomed = std::make_unique<Probe>();
        doomed->init();
        doomed->name(&log, "doomed");
        Probe* b = probe("b");
        targeted(a, kMenuHandlerPriority);
        targeted(doomed.get(), kMenuHandlerPriority);
        targeted(b, kMenuHandlerPriority);
        b->onBegan = [&] {
            if (c.clearFirst) dispatcher.removeAllDelegates();
            doomed.reset();
        };
        EXPECT_EQ(offered(), c.first);
        EXPECT_EQ(offered(), c.second);
    }
}

// A gesture's moves and end reach the one-by-one handlers that claimed it at
// its start, as their registrations stand, and the layers unless swallowed.
TEST_F(TouchOrder, MovesAndEndsReachTheClaimersAsTheyStand) {
    struct Hands {
        Probe* a;                  // claims, lets the touch on
        std::unique_ptr<Probe> b;  // claims and swallows; held by value
        Probe* c;                  // offered first, refuses
        Probe* late;               // registered by a case
        Probe* layer;
    };
    using Step = std::function<void(TouchOrder&, Hands&)>;
    struct Case {
        const char* name;
        Step down;     // before the touch goes down
        Step between;  // after it went down
        std::vector<std::string> began, moved, movedAgain, ended;
    };
    const Case cases[] = {
        {"both claimers, the swallower last", nullptr, nullptr,
         {"c", "a", "b"}, {"a:M", "b:M"}, {"a:M", "b:M"}, {"a:E", "b:E"}},
        {"a claimer removed mid-gesture", nullptr,
         [](TouchOrder& f, Hands& h) { f.dispatcher.removeDelegate(h.b.get()); },
         {"c", "a", "b"}, {"a:M"}, {"a:M"}, {"a:E"}},
        {"a claimer destroyed mid-gesture", nullptr, [](TouchOrder&, Hands& h) { h.b.reset(); },
         {"c", "a", "b"}, {"a:M"}, {"a:M"}, {"a:E"}},
        {"a claimer removed inside a move still gets that move", nullptr,
         [](TouchOrder& f, Hands& h) {
             Probe* b = h.b.get();
             h.a->onMoved = [&f, b] { f.dispatcher.removeDelegate(b); };
         },
         {"c", "a", "b"}, {"a:M", "b:M"}, {"a:M"}, {"a:E"}},
        {"a claimer destroyed inside a move gets nothing more", nullptr,
         [](TouchOrder&, Hands& h) { h.a->onMoved = [&h] { h.b.reset(); }; },
         {"c", "a", "b"}, {"a:M"}, {"a:M"}, {"a:E"}},
        {"registered again mid-gesture: the new registration holds nothing", nullptr,
         [](TouchOrder& f, Hands& h) { f.targeted(h.a, kMenuHandlerPriority, false); },
         {"c", "a", "b"}, {"b:M"}, {"b:M"}, {"b:E"}},
        {"one registered during the start gets none of that touch",
         [](TouchOrder& f, Hands& h) {
             h.late->takes = true;
             h.a->onBegan = [&f, &h] { f.targeted(h.late, kMenuHandlerPriority - 1); };
         },
         [](TouchOrder& f, Hands& h) { EXPECT_TRUE(f.dispatcher.isRegistered(h.late)); },
         {"c", "a", "b"}, {"a:M", "b:M"}, {"a:M", "b:M"}, {"a:E", "b:E"}},
        {"nothing swallows: the layers get every phase", [](TouchOrder&, Hands& h) { h.b->takes = false; },
         nullptr, {"c", "a", "b", "L:layer"}, {"a:M", "L:layerM"}, {"a:M", "L:layerM"}, {"a:E", "L:layerE"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dispatcher.removeAllDelegates();
        Hands h{probe("a"), std::make_unique<Probe>(), probe("c"), probe("late"), probe("L")};
        h.b->init();
        h.b->name(&log, "b");
        h.a->takes = true;
        h.b->takes = true;
        dispatcher.addStandardDelegate(h.layer, h.layer);
        targeted(h.b.get(), kMenuHandlerPriority);
        targeted(h.a, kMenuHandlerPriority, false);
        targeted(h.c, kMenuHandlerPriority - 2);
        if (k.down) k.down(*this, h);
        const auto step = [&](const std::function<void()>& act) {
            log.clear();
            act();
            return log;
        };
        EXPECT_EQ(step([&] { kit.touchDown(10, 10); }), k.began);
        if (k.between) k.between(*this, h);
        EXPECT_EQ(step([&] { kit.touchMove(20, 10); }), k.moved);
        EXPECT_EQ(step([&] { kit.touchMove(30, 10); }), k.movedAgain);
        EXPECT_EQ(step([&] { kit.touchUp(30, 10); }), k.ended);
    }
}

}  // namespace

namespace {

// A layer that hit-tests its own panel the way screens do: the touch in the
// panel's space against a child's box.
class PanelLayer : public Layer {
public:
    static PanelLayer* make(std::vector<std::string>* log) {
        auto* l = createObject<PanelLayer>();
        l->m_log = log;
        l->panel = Node::create();
        l->panel->setContentSize(Size(200, 200));
        l->key = Sprite::create("Key(60x60).png", Rect(0, 0, 60, 60));
        l->key->setAnchorPoint(Point(0, 0));
        l->key->setPosition(Point(0, 0));
        l->panel->addChild(l->key);
        l->addChild(l->panel);
        l->setTouchEnabled(true);
        return l;
    }
    void ccTouchesBegan(const TouchSet& touches) override {
        const Point p = panel->convertTouchToNodeSpace(touches.front());
        m_log->push_back(key->boundingBox().containsPoint(p) ? "key" : "panel:miss");
    }
    Node* panel = nullptr;
    Sprite* key = nullptr;

private:
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(TouchRouting, ANodeScaledToZeroTakesNoTouch) {
    struct Case {
        const char* name;
        std::function<void(Node* holder, Menu*, MenuItem*)> shrink;
    };
    const Case cases[] = {
        {"menu scaled to 0", [](Node*, Menu* m, MenuItem*) { m->setScale(0.f); }},
        {"item scaled to 0", [](Node*, Menu*, MenuItem* i) { i->setScale(0.f); }},
        {"item flattened", [](Node*, Menu*, MenuItem* i) { i->setScaleY(0.f); }},
        {"popup holding the menu scaled to 0", [](Node* h, Menu*, MenuItem*) { h->setScale(0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Held_Button b = Button_In_Holder();
        tapGL(100, 100);
        ASSERT_EQ(log, (std::vector<std::string>{"btn:activate"}));

        log.clear();
        c.shrink(b.holder, b.menu, b.item);
        // Where the item shrank to, and the corner a missing inverse once mapped onto it.
        const Point shrunk = b.item->convertToWorldSpaceAR(Point());
        tapGL(shrunk.x, shrunk.y);
        tapGL(20, 20);
        EXPECT_EQ(log, (std::vector<std::string>{"layer:B1", "layer:E1", "layer:B1", "layer:E1"}));
        b.Remove();
    }

    // A screen's own hit test in a panel scaled to 0.
    log.clear();
    PanelLayer* popup = PanelLayer::make(&log);
    scene->addChild(popup);
    tapGL(30, 30);
    popup->panel->setScale(0.f);
    tapGL(30, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"key", "panel:miss"}));
}

}  // namespace
