/*
 * Creates a monster in two phases: a failed init deletes it, success autoreleases it.
 */
#include "Monster.h"

Monster* Monster::createMonster() {
    Monster* monster = new Monster();
    if (!monster->init()) {
        delete monster;
        return nullptr;
    }
    monster->autorelease();
    return monster;
}
