#pragma once
// The response limit of a waiting request: each request thread has its own
// timer (seconds elapsed and the millisecond tick of the last check), read
// from the engine clock so that tests can run it on a fake clock.

// Starts a new reply wait on the calling thread: elapsed 0, last tick 0.
void Reset_Network_Response_Delay();
// Advances the calling thread's timer; true once 30 s or more have passed.
bool CHK_Network_Response_Delay();
// Seconds left of the 30 s limit on the calling thread (0 when it ran out).
float Network_Response_Time_Left();
// Sleeps until fd reports one of `events` (poll events) or the calling
// thread's limit runs out (false). The thread sleeps in poll for the time
// left and measures again only when that time has passed or the engine clock
// was stepped or replaced, so a wait costs no CPU on a real or a fake clock.
// A thread in its turn (engine/WorkTurns.h) keeps it while the peer works on
// the reply and parks once the peer marked the connection quiet (or, a peer
// that does not mark, after 10 s of real time without a byte), so that the
// frames run its limit out on the clock.
bool Wait_Network_Response(int fd, short events);
