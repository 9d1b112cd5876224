#pragma once
// Drives the engine in tests: frames with a fixed dt (stepping the installed
// fake clock along), input at view coordinates (y down), and tree inspection.
#include <string>
#include <vector>

#include "engine/Point.h"
#include "engine/TouchTracker.h"

namespace engine {

class Action;
class Node;
class Scene;
class Sprite;
class Touch;

class TestKit {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // Resets the director (window 480 x 800 unless given), the keyboard and the
    // texture cache (true sizes too), and drains the release pool: construct the
    // kit before the nodes of a test. The destructor resets again so no test
    // leaks scenes into the next.
    TestKit();
    TestKit(float winWidth, float winHeight);
    ~TestKit();
    TestKit(const TestKit&) = delete;
    TestKit& operator=(const TestKit&) = delete;

    // --- time -------------------------------------------------------------
    void frame(float dt = kFrame);
    void frames(int n, float dt = kFrame);
    // Frames of dt until at least `seconds` have passed (the last one shortened).
    void seconds(float seconds, float dt = kFrame);

    // --- scenes -----------------------------------------------------------
    // Runs (or replaces, and applies at once) the scene; returns it.
    Scene* run(Scene* scene);
    // A new scene with node as its child, run as above.
    Scene* runInScene(Node* node);
    Scene* runningScene() const;

    // --- input (view coordinates) -----------------------------------------
    void tap(float x, float y, int id = 0);
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(int id = 0);
    // Down at from, `steps` moves to to, up at to.
    void drag(const Point& from, const Point& to, int steps = 4, int id = 0);
    // GL coordinates instead (y up): tapAtGL(node->convertToWorldSpace(...)).
    void tapAtGL(const Point& glPoint, int id = 0);
    void backKey();
    void menuKey();
    void tilt(double x, double y, double z = 0.0);
    // To the attached keyboard receiver.
    void type(const std::string& text);
    void backspace();

    // --- inspection -------------------------------------------------------
    // One line per node, indented by depth: class, tag, z, position, visibility, picture.
    static std::string dump(const Node* root);
    // Depth first, in drawing order; null when none.
    static Node* findByTag(Node* root, int tag);
    static std::vector<Node*> findAllByTag(Node* root, int tag);
    // Sprites (also menu-item images) whose texture has that name.
    static Sprite* findByPicture(Node* root, const std::string& pictureName);
    static std::vector<Sprite*> findAllByPicture(Node* root, const std::string& pictureName);
    // Every node in the order a renderer would draw it (z < 0 children, the node, the rest).
    static std::vector<Node*> drawOrder(Node* root);
    static std::vector<Action*> runningActions(const Node* node);

private:
    TouchTracker m_touches;
};

}  // namespace engine
