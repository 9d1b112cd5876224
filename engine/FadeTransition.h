#pragma once
// Replaces the running scene through black: the old scene fades out over the
// first half, the new one in over the second. Touches and keys are off throughout.
#include "engine/Scene.h"

namespace engine {

class ColorLayer;

class FadeTransition : public Scene {
public:
    static constexpr float kDefaultDuration = 0.5f;
    static FadeTransition* create(float duration, Scene* scene);
    ~FadeTransition() override;
    bool initWithDuration(float duration, Scene* scene);
    bool isTransition() const override { return true; }

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    // The black cover; its opacity tells the progress.
    ColorLayer* getCover() const { return m_cover; }
    float getDuration() const { return m_duration; }

    // The director hands over the scene running when the transition starts (retained).
    void setOutScene(Scene* scene);
    void onEnter() override;
    void onExit() override;
    // Driven by the director every frame, paused or not.
    void update(float dt) override;
    // The scene shown and entered now (out scene first, in scene after half time).
    Scene* currentScene() const { return m_swapped ? m_inScene : m_outScene; }

private:
    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    ColorLayer* m_cover = nullptr;
    float m_duration = kDefaultDuration;
    float m_elapsed = 0.f;
    bool m_swapped = false;
    bool m_finished = false;
};

}  // namespace engine
