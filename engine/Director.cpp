/*
 * Drives the frame and owns the change from one scene to the next. replaceScene and
 * transitionFinished only park a retained scene in m_nextScene, and applySceneChange later makes
 * it the running one, passing that reference on. m_nextSceneEntered travels with the parked scene
 * and tells whether its onEnter has already run. Tasks from other threads cross over through
 * m_posted, which is touched only under m_postMutex.
 */
#include "engine/Director.h"

#include "engine/FadeTransition.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes held in statics detach from it while the process exits.
    static Director* d = new Director();
    return *d;
}

void Director::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.push_back(std::move(task));
}

void Director::runPostedTasks() {
    // The list is swapped out so that tasks run without the lock; a task that calls post() would
    // otherwise lock the same mutex twice.
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        tasks.swap(m_posted);
    }
    // Tasks posted by these run in the next frame.
    for (auto& t : tasks) t();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        QV_LOGE("engine", "runWithScene: null scene");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    // A transition started here has no out scene. Its in scene gets onEnterTransitionDidFinish
    // later, through applySceneChange.
    if (scene->isTransition()) {
        scene->onEnter();
        return;
    }
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        QV_LOGE("engine", "replaceScene: null scene");
        return;
    }
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    // Retained before the parked scene is released, because both may be the same object.
    scene->retain();
    if (m_nextScene) {
        // The last replace of a frame wins; the loser never entered.
        if (m_nextSceneEntered) m_nextScene->onExit();
        m_nextScene->release();
    }
    m_nextScene = scene;
    m_nextSceneEntered = false;
}

void Director::replaceSceneWithFade(Scene* scene, float duration) {
    if (FadeTransition* t = FadeTransition::create(duration, scene)) replaceScene(t);
}

void Director::end() { m_endRequested = true; }

void Director::transitionFinished(Scene* inScene) {
    if (!inScene) return;
    // The in scene was entered by the transition at half time, so it is parked as entered and
    // applySceneChange does not enter it again.
    inScene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = inScene;
    m_nextSceneEntered = true;
}

void Director::applySceneChange() {
    if (m_endRequested) {
        m_endRequested = false;
        Scene* running = m_runningScene;
        Scene* next = m_nextScene;
        const bool nextEntered = m_nextSceneEntered;
        // Cleared before the callbacks, so code run by onExit or cleanup finds no running or
        // pending scene.
        m_runningScene = m_nextScene = nullptr;
        m_nextSceneEntered = false;
        if (running) {
            running->onExit();
            running->cleanup();
            running->release();
        }
        if (next) {
            if (nextEntered) next->onExit();
            next->cleanup();
            next->release();
        }
        return;
    }
    if (!m_nextScene) return;
    // Taken out of the members first: a replaceScene made from the callbacks below then stays
    // pending for the next change instead of being wiped.
    Scene* next = m_nextScene;
    const bool entered = m_nextSceneEntered;
    m_nextScene = nullptr;
    m_nextSceneEntered = false;
    Scene* old = m_runningScene;
    if (next->isTransition()) {
        // The old scene stays entered: the transition exits it at half time.
        static_cast<FadeTransition*>(next)->setOutScene(old);
        m_runningScene = next;
        // This drops only the director's reference; setOutScene has taken the transition's own.
        if (old) old->release();
        next->onEnter();
        return;
    }
    // Exit of the old before enter of the new.
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    if (!entered) next->onEnter();
    next->onEnterTransitionDidFinish();
    // Released last, so the old scene outlives the callbacks of the new one. When the old one is a
    // finished transition, its in scene survives through the reference taken in
    // transitionFinished.
    if (old) old->release();
}

// With a window 800 high, y = 100 becomes 700, and convertToUI turns 700 back into 100.
Point Director::convertToGL(const Point& viewPoint) const { return Point(viewPoint.x, m_winSize.height - viewPoint.y); }

Point Director::convertToUI(const Point& glPoint) const { return Point(glPoint.x, m_winSize.height - glPoint.y); }

void Director::mainLoop(float dt) {
    if (dt < 0.f) dt = 0.f;
    m_deltaTime = dt;
    runPostedTasks();
    if (!m_paused) {
        m_actionManager.update(dt);
        m_scheduler.runUpdates(dt);
        m_scheduler.runTimers(dt);
    }
    // A transition goes on while paused, like every scene change.
    if (m_runningScene && m_runningScene->isTransition()) {
        Scene* t = m_runningScene;
        // Holds the transition through its update, whatever the scene callbacks run from there
        // release.
        t->retain();
        t->update(dt);
        t->release();
    }
    applySceneChange();
    ReleasePool::instance().drain();
    ++m_totalFrames;
}

void Director::reset() {
    m_endRequested = true;
    // The end request takes the branch that drops both scenes, running and pending, and clears the
    // flag again.
    applySceneChange();
    m_touchDispatcher.removeAllDelegates();
    m_touchDispatcher.setDispatchEvents(true);
    m_keypadDispatcher.removeAllDelegates();
    m_keypadDispatcher.setDispatchEvents(true);
    m_accelerometer.setDelegate(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_posted.clear();
    }
    m_paused = false;
    m_winSize = Size(480.f, 800.f);
    m_animationInterval = 1.0 / 60.0;
    m_deltaTime = 0.f;
    m_totalFrames = 0;
    ReleasePool::instance().drain();
}

}  // namespace engine
