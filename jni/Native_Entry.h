#pragma once
// What the Java view and renderer hand to the native side, as plain functions
// the JNI shims call. All run on the GL thread.

#include "engine/Engine_Fwd.h"

// View created with the window size. The first call sets the window size,
// creates the application object and runs its launch hook; later calls (a new
// GL context) only update the window size: headless there is nothing to rebuild.
void Native_Init(int width, int height);

// One director frame with the real time elapsed since the previous frame
// (the animation interval for the first frame after start or resume).
void Native_Render();

// Touches at view coordinates (y down). A second down of an id that is still
// down restarts it; moves, ups and cancels of unknown ids are ignored.
void Native_Touch_Down(int id, float x, float y);
void Native_Touch_Up(int id, float x, float y);
void Native_Touch_Move(const int* ids, const float* xs, const float* ys, int count);
void Native_Touch_Cancel(const int* ids, const float* xs, const float* ys, int count);

// Android key codes: back 4 and menu 82 go to the keypad dispatcher and are
// handled; every other key is not.
bool Native_Key_Down(int keyCode);

// The activity pauses or resumes: the application's background and foreground hooks.
void Native_Pause();
void Native_Resume();

// The application object, null before the first Native_Init (or when no factory made one).
engine::Application* Native_Application();

// Tests: the factory Native_Init uses instead of qv_create_application (null
// restores it), and a reset that drops the application and every touch.
void Native_Set_Application_Factory(engine::Application* (*factory)());
void Native_Reset();
