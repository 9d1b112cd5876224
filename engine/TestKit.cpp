/*
 * Lets a test play the part of the platform: it advances time, feeds input and inspects the
 * resulting node tree. Constructor and destructor both reset the shared engine singletons, so
 * tests start from the same state. Time goes through frame, which steps a fake clock and then runs
 * the director's main loop. Touches go through the kit's own tracker, while keys, tilt and text go
 * straight to the engine's dispatchers. The searches share one tree walk, whereas drawOrder has
 * its own because it places nodes differently.
 */
#include "engine/TestKit.h"

#include <algorithm>
#include <functional>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

namespace engine {

namespace {

void resetEngine(float w, float h) {
    Director& d = Director::instance();
    d.reset();
    d.setWinSize(Size(w, h));
    Keyboard::instance().reset();
    TextureCache::instance().removeAllTextures();
    TextureCache::instance().clearTrueSizes();
}

// Calls fn on a node before its children, so in the searches a matching parent comes ahead of its
// matching descendants.
void walk(Node* n, const std::function<void(Node*)>& fn) {
    if (!n) return;
    fn(n);
    // Copy: fn may not change the tree, but children vectors can be long-lived references.
    for (Node* c : n->getChildren()) walk(c, fn);
}

}  // namespace

TestKit::TestKit() : TestKit(480.f, 800.f) {}

TestKit::TestKit(float winWidth, float winHeight) { resetEngine(winWidth, winHeight); }

TestKit::~TestKit() { resetEngine(480.f, 800.f); }

void TestKit::frame(float dt) {
    // The clock moves before the loop runs, so code in this frame already reads the new time. With
    // another kind of clock installed, only the loop gets dt.
    if (auto* fake = dynamic_cast<FakeClock*>(&clock())) fake->step(dt);
    Director::instance().mainLoop(dt);
}

void TestKit::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void TestKit::seconds(float seconds, float dt) {
    // Without this a zero or negative dt would never use up the remaining time, and the loop would
    // not end.
    if (dt <= 0.f) return;
    double left = seconds;
    // seconds(0.05, 0.02) runs frames of about 0.02, 0.02 and 0.01. The small threshold keeps a
    // rounding remainder from adding one more, nearly empty frame.
    while (left > 1e-6) {
        const float d = static_cast<float>(std::min<double>(dt, left));
        frame(d);
        left -= d;
    }
}

Scene* TestKit::run(Scene* scene) {
    Director& d = Director::instance();
    if (!d.getRunningScene()) {
        d.runWithScene(scene);
    } else {
        d.replaceScene(scene);
        // A replacement is only pending until applied; doing it here lets the test use the new
        // scene without running a frame.
        d.applyPendingSceneChange();
    }
    return scene;
}

// A null node gives an empty scene.
Scene* TestKit::runInScene(Node* node) {
    Scene* s = Scene::create();
    if (node) s->addChild(node);
    return run(s);
}

Scene* TestKit::runningScene() const { return Director::instance().getRunningScene(); }

void TestKit::touchDown(float x, float y, int id) { m_touches.begin(id, x, y); }

// The tracker takes arrays of ids and coordinates, so a single touch is passed as arrays of one.
void TestKit::touchMove(float x, float y, int id) { m_touches.move(&id, &x, &y, 1); }

void TestKit::touchUp(float x, float y, int id) { m_touches.end(id, x, y); }

void TestKit::touchCancel(int id) { m_touches.cancel(id); }

void TestKit::tap(float x, float y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void TestKit::tapAtGL(const Point& glPoint, int id) {
    const Point v = Director::instance().convertToUI(glPoint);
    tap(v.x, v.y, id);
}

void TestKit::drag(const Point& from, const Point& to, int steps, int id) {
    touchDown(from.x, from.y, id);
    // Below 1, steps counts as 1, which avoids dividing by zero and still sends a move. From x = 0
    // to x = 100 in 4 steps the moves go to 25, 50, 75 and 100, so the finger has arrived before
    // it lifts.
    const int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        touchMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, id);
    }
    touchUp(to.x, to.y, id);
}

void TestKit::backKey() { Director::instance().getKeypadDispatcher().dispatchBack(); }

void TestKit::menuKey() { Director::instance().getKeypadDispatcher().dispatchMenu(); }

void TestKit::tilt(double x, double y, double z) {
    Acceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    // Microseconds become seconds: 1500000 gives 1.5. With a fake clock the stamp follows the
    // frames run so far.
    a.timestamp = static_cast<double>(clock().nowMicros()) / 1e6;
    Director::instance().getAccelerometer().onAcceleration(a);
}

void TestKit::type(const std::string& text) { Keyboard::instance().dispatchInsertText(text); }

void TestKit::backspace() { Keyboard::instance().dispatchDeleteBackward(); }

// Each level indents by two spaces, so a grandchild of root starts at column 4. A null root gives
// an empty string.
std::string TestKit::dump(const Node* root) {
    std::string out;
    std::function<void(const Node*, int)> visit = [&](const Node* n, int depth) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += n->describe();
        out += '\n';
        for (const Node* c : n->getChildren()) visit(c, depth + 1);
    };
    if (root) visit(root, 0);
    return out;
}

Node* TestKit::findByTag(Node* root, int tag) {
    const auto all = findAllByTag(root, tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> TestKit::findAllByTag(Node* root, int tag) {
    std::vector<Node*> out;
    walk(root, [&](Node* n) {
        if (n->getTag() == tag) out.push_back(n);
    });
    return out;
}

Sprite* TestKit::findByPicture(Node* root, const std::string& pictureName) {
    const auto all = findAllByPicture(root, pictureName);
    return all.empty() ? nullptr : all.front();
}

// Nodes that are not sprites are dropped by the cast. An empty name matches sprites without a
// texture, since their picture name is empty.
std::vector<Sprite*> TestKit::findAllByPicture(Node* root, const std::string& pictureName) {
    std::vector<Sprite*> out;
    walk(root, [&](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        if (s && s->getPictureName() == pictureName) out.push_back(s);
    });
    return out;
}

std::vector<Node*> TestKit::drawOrder(Node* root) {
    std::vector<Node*> out;
    // Hidden subtrees are not drawn.
    std::function<void(Node*)> visit = [&](Node* n) {
        if (!n->isVisible()) return;
        const auto& children = n->getChildren();
        std::size_t i = 0;
        // Relies on children being sorted by z, as it stops at the first one that is not negative.
        // Children with z of -1, 0 and 2 give the order -1, the node, 0, 2.
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visit(children[i]);
        out.push_back(n);
        for (; i < children.size(); ++i) visit(children[i]);
    };
    if (root) visit(root);
    return out;
}

std::vector<Action*> TestKit::runningActions(const Node* node) {
    return Director::instance().getActionManager().runningActions(node);
}

}  // namespace engine
