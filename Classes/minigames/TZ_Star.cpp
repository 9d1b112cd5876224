/*
 * Builds an empty star through the engine's shared object factory.
 */
#include "TZ_Star.h"

TZ_Star* TZ_Star::createTZ_Star() { return engine::createObject<TZ_Star>(); }
