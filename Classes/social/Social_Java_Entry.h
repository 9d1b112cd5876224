#pragma once
// What the Java side reports to the social screens: the outcome of a friend
// invitation (and, as they come, the school and brag answers). The JNI shims
// in jni/Quorvan_Social_Jni.cpp call these on the Java side's thread; each
// takes what it needs at once and hands its writes to the GL thread
// (Java_Entry_Hand_Over), where message boxes are shown and flags raised last.
#include <atomic>

// Outcome of the last friend invitation: 1 sent, -1 failed, 0 none. The
// friend invitations act on it and set it back to 0.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_INVITE;

// The message of a failed invitation's code (title: text 51).
const char* Social_Invite_Message(int code);
// The messenger's refusal codes (-17 to -10, -32 to -30) as texts of the
// table, shared by the invitation and the Choco gift; other for any other code.
const char* Messenger_Code_Text(int code, const char* other);

// Code 0: the flag becomes 1. Any other code: its message box, then the flag
// becomes -1. Returns 0.
int Social_Entry_ChocoPresentInvite(int code);
