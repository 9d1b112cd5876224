#pragma once
// A count of the background threads doing work for the game right now
// (request threads, the patch download). Tests wait on real time only while
// it is above 0; nothing in the game depends on it. While the frame loop gives
// turns (engine/WorkTurns.h), each such thread does its work in its turn.
#include <cstdint>

// The starting thread (the GL thread, or a thread in its turn), before it
// starts the thread: counts it and returns the ticket of its turn.
std::uint64_t Work_Thread_Begin();
// The started thread, first of all: waits for its turn (at once while turns are off).
void Work_Thread_Turn(std::uint64_t ticket);
// The started thread, last: no longer counted; its turn goes to the next piece of work.
void Work_Thread_End();
// The starting thread, when the thread could not be started.
void Work_Thread_Not_Started(std::uint64_t ticket);
int Work_Threads_Running();
