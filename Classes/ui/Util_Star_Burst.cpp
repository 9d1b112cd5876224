/*
 * Builds one short particle explosion, adds it to the layer and leaves its removal to the engine;
 * a null layer gets nothing.
 */
#include "Util_Star_Burst.h"

#include "engine/ParticleExplosion.h"
#include "engine/TextureCache.h"

void Util_Star_Burst(engine::Node* layer, const engine::Point& at, int z, float scaleX, float scaleY) {
    if (!layer) return;
    engine::ParticleExplosion* burst = engine::ParticleExplosion::createWithTotalParticles(16);
    burst->setTexture(engine::TextureCache::instance().addImage("MG_Eff_Star(64x64).png"));
    burst->setBlendAdditive(true);
    // At speed 200 for 0.3 s a star flies about 60 units; the variance lets it live 0.2 to 0.4 s.
    burst->setLife(0.3f);
    burst->setLifeVar(0.1f);
    burst->setSpeed(200.f);
    burst->setSpeedVar(20.f);
    burst->setStartSize(1.f);
    burst->setStartSizeVar(1.f);
    burst->setEndSize(30.f);
    burst->setScaleX(scaleX);
    burst->setScaleY(scaleY);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(at);
    layer->addChild(burst, z);
}
