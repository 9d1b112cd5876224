/*
 * Holds the settings of a burst and one running value, its age, which update raises while the node
 * is scheduled. Emission counts as active while the age is below m_duration, and the burst is
 * finished once m_life and m_lifeVar have passed on top of that. Speeds, sizes and the particle
 * count are stored for readers and play no part in this timing.
 */
#pragma once
// A burst of particles. Not simulated particle by particle: it keeps its settings
// and its age, and is finished once emission and the longest life are over.
#include <string>

#include "engine/BlendFunc.h"
#include "engine/Node.h"

namespace engine {

class Texture;

class ParticleExplosion : public Node {
public:
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int count);
    ~ParticleExplosion() override;
    // createObject calls this, so create() yields 100 particles and a centred anchor.
    bool init() override { return initWithTotalParticles(100); }
    bool initWithTotalParticles(int count);

    void setTexture(Texture* texture);
    // Borrowed pointer: a caller that keeps it beyond this node's use must retain it.
    Texture* getTexture() const { return m_texture; }
    void setBlendFunc(const BlendFunc& f) { m_blendFunc = f; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return m_blendFunc == BlendFunc::additive(); }

    int getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(int n) { m_totalParticles = n; }
    // Emission time (default 0.1 s).
    void setDuration(float d) { m_duration = d; }
    float getDuration() const { return m_duration; }
    void setLife(float v) { m_life = v; }
    float getLife() const { return m_life; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getLifeVar() const { return m_lifeVar; }
    void setSpeed(float v) { m_speed = v; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float getSpeedVar() const { return m_speedVar; }
    void setStartSize(float v) { m_startSize = v; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    float getStartSizeVar() const { return m_startSizeVar; }
    void setEndSize(float v) { m_endSize = v; }
    float getEndSize() const { return m_endSize; }
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    bool isActive() const { return m_elapsed < m_duration; }
    bool isFinished() const;
    float getElapsed() const { return m_elapsed; }
    // Sets back the age alone; duration, life and the update schedule stay as they are.
    void resetSystem() { m_elapsed = 0.f; }
    // Ends emission at the current age and lets the life time run out: stopped at age 0.04 with
    // the default life values, the burst finishes at 1.54 instead of 1.6.
    void stopSystem() { m_duration = m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    std::string describe() const override;

private:
    // One counted reference, or null while no picture is set.
    Texture* m_texture = nullptr;
    BlendFunc m_blendFunc = BlendFunc::normal();
    int m_totalParticles = 100;
    float m_duration = 0.1f;
    float m_life = 1.f;
    float m_lifeVar = 0.5f;
    float m_speed = 70.f;
    float m_speedVar = 40.f;
    float m_startSize = 15.f;
    float m_startSizeVar = 10.f;
    float m_endSize = 0.f;
    float m_elapsed = 0.f;
    // When false, a finished node stays in the tree until other code removes it.
    bool m_autoRemove = true;
};

}  // namespace engine
