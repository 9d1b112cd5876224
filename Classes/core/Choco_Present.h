#pragma once
// What the Choco gifts keep outside the lobby object: the go-ahead flag that
// the share step and the Java side raise for the gift request, the Java
// side's gift-message result, and the per-friend cool-down table of g_Info.
#include <atomic>

// 0 idle, 1 go ahead with the gift request, -1 the gift message failed.
// Written by the lobby and by the Java entry point; the lobby reads and clears it.
extern std::atomic<int> g_CHK_CHOCO_PRESENT;

// The Java side's gift-message result: code 0 lets the gift go ahead; any
// other code abandons it and shows the platform's message for the code
// (Choco_Present_Message) in a system message box. Any thread: the box and
// the flag go to the GL thread.
void Choco_Present_Choco(int code);

// Gives the friend seconds of cool-down: every entry of that friend gets
// them; a friend without an entry gets a new one. A full table reuses the
// entry whose cool-down ends first, so that no entry falls outside the count.
// Under the record mutex; false when the table does not exist.
bool Set_Choco_Cool_Down(int playIndex, float seconds);
