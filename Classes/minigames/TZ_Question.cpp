/*
 * Builds a question and autoreleases it, so keeping one means retaining it.
 */
#include "TZ_Question.h"

TZ_Question* TZ_Question::createTZ_Question() {
    TZ_Question* q = new TZ_Question();
    q->init();
    q->autorelease();
    return q;
}

TZ_Question::~TZ_Question() = default;
