#pragma once
// The thread side of a request. A screen starts its do_Socket_ function with
// Net_Start on the GL thread (after taking its own input away); the function
// runs the request method and ends with Net_Thread_End:
//
//   void* Scene_X::do_Socket_Game_Start(void* arg) {
//       auto* self = static_cast<Scene_X*>(arg);
//       Net_Thread_End(&self->m_Net, self->NET_GAME_START(), 11);
//       return nullptr;   // self must not be touched after Net_Thread_End
//   }
//   ...  Net_Start(&m_Net, &Scene_X::do_Socket_Game_Start, this, &m_Thread);
#include <pthread.h>

class Net_Owner;

// GL thread. Starts fn(arg) on a request thread of its own as a request of
// owner (null for requests without a screen): a detached thread that waits
// for the next request once fn has returned, or a new one when none waits.
// Refuses, returning false, while a request of the same owner still runs, or
// when no thread can be created.
bool Net_Start(Net_Owner* owner, void* (*fn)(void*), void* arg, pthread_t* handle = nullptr);

// Alarm kind of an outcome: 1->0, 2->1, 3->3, 4->2, 5->4; -1 for no alarm.
int Net_Alarm_Kind(int outcome);

// Request thread, last step: logs the end of the thread and posts the end of
// the owner's request to the GL thread: there the owner stops being busy, the
// alarm box opens for a failed outcome under packetType (not for silent
// requests, nor when the owner's screen was left) and the screen is let go.
void Net_Thread_End(Net_Owner* owner, int outcome, int packetType, bool silent = false);
