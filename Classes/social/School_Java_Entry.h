#pragma once
// What the Java side reports to the school screens and the brag box: the
// outcome of a schoolmate gift's messenger post, of a school invitation and
// of a brag. Code 0 raises the flag to 1; any other code raises it to -1 and
// shows the platform's message box with the code's text. The JNI shims call
// these from any thread; the flag is written on the GL thread (the shared
// hand-over of the entry points), the message box is asked for at once.
#include <atomic>

// 1 go ahead with the schoolmate gift, -1 its post failed; the school ranking clears it.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_SCHOOL;
// 1 the school invitation was sent, -1 it failed; the invite box clears it.
extern std::atomic<int> g_CHK_SCHOLL_INVITE;
// 1 the brag was sent, -1 it failed; the brag box clears it.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_PROUD;

void Choco_Present_Choco_School(int code);
void School_Invite(int code);
// Returns 0.
int Choco_Present_Proud(int code);

// The message texts of a refused code: the gift post's come from the text
// table (slots 90 to 96), the invitation's and the brag's are fixed; each
// has its own text for codes not listed.
void School_Gift_Message(int code, char* out, int size);
const char* School_Invite_Message(int code);
const char* Proud_Message(int code);
