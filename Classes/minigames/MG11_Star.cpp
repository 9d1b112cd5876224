/*
 * Makes stars that start out not attracted, through the engine's createObject.
 */
#include "MG11_Star.h"

MG11_Star* MG11_Star::createStar() { return engine::createObject<MG11_Star>(); }
