/*
 * Makes monsters through createObject; a null result goes straight to the caller.
 */
#include "MG10_Monster.h"

MG10_Monster* MG10_Monster::createMonster() { return engine::createObject<MG10_Monster>(); }
