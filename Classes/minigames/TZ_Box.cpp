/*
 * Builds an empty box through the engine's shared object factory.
 */
#include "TZ_Box.h"

TZ_Box* TZ_Box::createTZ_Box() { return engine::createObject<TZ_Box>(); }
