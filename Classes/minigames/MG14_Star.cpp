/*
 * Makes objects that start as plain stars; callers change m_Kind for others.
 */
#include "MG14_Star.h"

MG14_Star* MG14_Star::createStar() { return engine::createObject<MG14_Star>(); }
