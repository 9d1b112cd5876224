/*
 * Runs a change of scene as a scene of its own, with a cover layer whose opacity rises and falls.
 * The director calls setOutScene, then onEnter, then update each frame. Update swaps the scenes at
 * half time and at the end hands the in scene back through transitionFinished. m_swapped and
 * m_finished make each of these steps happen once, and both scenes stay retained until the
 * destructor.
 */
#include "engine/FadeTransition.h"

#include <algorithm>

#include "engine/ColorLayer.h"
#include "engine/Director.h"

namespace engine {

FadeTransition* FadeTransition::create(float duration, Scene* scene) {
    return createWith<FadeTransition>([&](FadeTransition* t) { return t->initWithDuration(duration, scene); });
}

FadeTransition::~FadeTransition() {
    if (m_inScene) m_inScene->release();
    if (m_outScene) m_outScene->release();
}

bool FadeTransition::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    m_duration = std::max(duration, 0.f);
    scene->retain();
    m_inScene = scene;
    m_cover = ColorLayer::create(Color4B(0, 0, 0, 0));
    addChild(m_cover, 1);
    return true;
}

void FadeTransition::setOutScene(Scene* scene) {
    // Retained first, so that setting the same scene again cannot destroy it.
    if (scene) scene->retain();
    if (m_outScene) m_outScene->release();
    m_outScene = scene;
}

void FadeTransition::onEnter() {
    Director::instance().getTouchDispatcher().setDispatchEvents(false);
    Director::instance().getKeypadDispatcher().setDispatchEvents(false);
    m_elapsed = 0.f;
    m_swapped = false;
    m_finished = false;
    Scene::onEnter();
    if (!m_outScene) {
        // Nothing to fade out: straight to the second half.
        m_swapped = true;
        m_inScene->onEnter();
    }
}

void FadeTransition::onExit() {
    Scene::onExit();
    // After a normal finish the in scene stays entered, because the director goes on with it.
    if (!m_finished) {
        // Interrupted by another replace: the scene shown now leaves with it.
        Scene* shown = currentScene();
        if (shown && shown->isRunning()) {
            shown->onExit();
            shown->cleanup();
        }
    }
    Director::instance().getTouchDispatcher().setDispatchEvents(true);
    Director::instance().getKeypadDispatcher().setDispatchEvents(true);
}

void FadeTransition::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    const float half = m_duration * 0.5f;
    // The small margin absorbs rounding in the summed steps, which could otherwise delay the swap
    // by a frame.
    if (!m_swapped && m_elapsed + 1e-6f >= half) {
        // Exit of the old before enter of the new, under full black.
        m_swapped = true;
        if (m_outScene) {
            m_outScene->onExit();
            m_outScene->cleanup();
        }
        m_inScene->onEnter();
    }
    float alpha;
    // A zero duration swaps and finishes in one update; this branch keeps it from dividing by
    // zero.
    if (half <= 0.f) alpha = 0.f;
    else if (!m_swapped) alpha = m_elapsed / half;
    else alpha = 1.f - std::min(1.f, std::max(0.f, (m_elapsed - half) / half));
    // With a duration of 0.5, an elapsed 0.125 is half of the first half, so alpha 0.5 gives
    // opacity 128.
    m_cover->setOpacity(static_cast<uint8_t>(std::min(1.f, std::max(0.f, alpha)) * 255.f + 0.5f));
    if (m_elapsed + 1e-6f >= m_duration) {
        m_finished = true;
        Director::instance().transitionFinished(m_inScene);
    }
}

}  // namespace engine
