/*
 * Ages a particle burst by frame time and takes it out of the tree when its time is up. Entering
 * the tree schedules update, which adds dt to the age and then asks isFinished. The texture is
 * held through a counted reference.
 */
#include "engine/ParticleExplosion.h"

#include <cstdio>

#include "engine/Texture.h"

namespace engine {

ParticleExplosion* ParticleExplosion::create() { return createObject<ParticleExplosion>(); }

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int count) {
    return createWith<ParticleExplosion>([count](ParticleExplosion* p) { return p->initWithTotalParticles(count); });
}

ParticleExplosion::~ParticleExplosion() {
    if (m_texture) m_texture->release();
}

bool ParticleExplosion::initWithTotalParticles(int count) {
    if (count < 0) return false;
    m_totalParticles = count;
    m_anchorPoint = Point(0.5f, 0.5f);
    return true;
}

void ParticleExplosion::setTexture(Texture* texture) {
    // Retain comes first so that setting the same texture again cannot delete it in between.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void ParticleExplosion::setBlendAdditive(bool additive) {
    m_blendFunc = additive ? BlendFunc::additive() : BlendFunc::normal();
}

// With the defaults, 0.1 + 1 + 0.5 ends the burst at age 1.6; the small slack absorbs rounding in
// the summed dt.
bool ParticleExplosion::isFinished() const { return m_elapsed + 1e-6f >= m_duration + m_life + m_lifeVar; }

void ParticleExplosion::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleExplosion::update(float dt) {
    m_elapsed += dt;
    // Removal may drop the last reference to this node, so touch no member after it.
    if (m_autoRemove && isFinished()) removeFromParentAndCleanup(true);
}

std::string ParticleExplosion::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, " particles=%d age=%.2f", m_totalParticles, m_elapsed);
    return Node::describe() + " picture=\"" + (m_texture ? m_texture->getName() : std::string()) + "\"" + buf;
}

}  // namespace engine
