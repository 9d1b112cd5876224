#pragma once
// The one door to lrand48 for the whole system: request threads, the timer
// thread and the GL thread all draw through it, so it holds a mutex. Tests
// seed it, or script the next draws exactly.
#include <vector>

long QV_lrand48();
void QV_srand48(long seed);
// The next draws return these values in order, then lrand48 resumes.
void QV_Random_Script(const std::vector<long>& values);
