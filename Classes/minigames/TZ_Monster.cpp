/*
 * Builds an empty thief through the engine's shared object factory.
 */
#include "TZ_Monster.h"

TZ_Monster* TZ_Monster::createTZ_Monster() { return engine::createObject<TZ_Monster>(); }
