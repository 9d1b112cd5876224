#pragma once
// Hand-over of screen steps from request threads to the GL thread. The shared
// layers note the GL thread when they are initialised (on it); a step asked
// for from any other thread is posted to the director and runs there at the
// start of the next frame, in the order asked.
#include <functional>

void GL_Thread_Here();
bool On_GL_Thread();
void Run_On_GL_Thread(std::function<void()> step);
