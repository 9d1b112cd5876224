#pragma once
// The frame loop and the services every node reaches: window, running scene,
// scheduler, actions and input. Nodes live on the GL thread; post() is the one
// entry from other threads.
//
// One frame: posted tasks -> actions -> update() -> timers -> pending scene
// change -> release pool drain.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/Accelerometer.h"
#include "engine/ActionManager.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Point.h"
#include "engine/Scheduler.h"
#include "engine/Size.h"
#include "engine/TouchDispatcher.h"

namespace engine {

class Scene;

class Director {
public:
    static Director& instance();

    // Thread-safe; tasks run on the GL thread at the start of the next frame, in order.
    void post(std::function<void()> task);

    void runWithScene(Scene* scene);
    // Deferred to the end of the frame; the old scene exits before the new one
    // enters. The last of several calls in one frame wins.
    void replaceScene(Scene* scene);
    // replaceScene with a 0.5 s fade transition.
    void replaceSceneWithFade(Scene* scene, float duration = 0.5f);
    Scene* getRunningScene() const { return m_runningScene; }
    Scene* getNextScene() const { return m_nextScene; }
    // Exits and releases the running scene at the end of the frame.
    void end();

    // Freezes actions, update() and timers; input, keys, posted tasks, scene
    // changes and the clock go on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // Window size in points (480 x 800 unless changed).
    const Size& getWinSize() const { return m_winSize; }
    Size getVisibleSize() const { return m_winSize; }
    Point getVisibleOrigin() const { return Point(); }
    void setWinSize(const Size& size) { m_winSize = size; }
    // View space (y down) <-> GL space (y up).
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& glPoint) const;

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    float getDeltaTime() const { return m_deltaTime; }
    unsigned long getTotalFrames() const { return m_totalFrames; }

    // Runs one frame with dt seconds.
    void mainLoop(float dt);

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    TouchDispatcher& getTouchDispatcher() { return m_touchDispatcher; }
    KeypadDispatcher& getKeypadDispatcher() { return m_keypadDispatcher; }
    Accelerometer& getAccelerometer() { return m_accelerometer; }

    // Tests: drops scenes, schedules, actions, handlers and tasks, drains the
    // pool and restores the defaults.
    void reset();

    // Applies a pending replace (or end) now instead of at the end of the frame.
    void applyPendingSceneChange() { applySceneChange(); }

    // The transition tells the director it has finished (its in scene is running).
    void transitionFinished(Scene* inScene);

private:
    Director() = default;
    void runPostedTasks();
    void applySceneChange();

    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_nextSceneEntered = false;
    bool m_endRequested = false;
    bool m_paused = false;
    Size m_winSize = Size(480.f, 800.f);
    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0.f;
    unsigned long m_totalFrames = 0;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeypadDispatcher m_keypadDispatcher;
    Accelerometer m_accelerometer;
};

}  // namespace engine
