/*
 * Makes fish that start as crossing ones, through the engine's createObject.
 */
#include "MG14_Fish.h"

MG14_Fish* MG14_Fish::createFish() { return engine::createObject<MG14_Fish>(); }
