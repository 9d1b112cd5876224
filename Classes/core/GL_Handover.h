#pragma once
// Hand-over of screen steps from request threads to the GL thread. The
// application notes the GL thread when it starts the director (and the shared
// layers when they are initialised, on it); a step asked for from any other
// thread, or before any thread was noted, is posted to the director and runs
// there at the start of the next frame, in the order asked.
#include <functional>
#include <thread>

void GL_Thread_Here();
// The noted GL thread (a default id: none yet) and setting it back (tests).
std::thread::id GL_Thread();
void GL_Thread_Set(std::thread::id id);
bool On_GL_Thread();
void Run_On_GL_Thread(std::function<void()> step);
