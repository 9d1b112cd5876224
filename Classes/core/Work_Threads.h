#pragma once
// A count of the background threads doing work for the game right now
// (request threads, the patch download). Tests wait on real time only while
// it is above 0; nothing in the game depends on it.
void Work_Thread_Begin();
void Work_Thread_End();
int Work_Threads_Running();
