#pragma once
// What the Java side reports to the social screens: the outcome of a friend
// invitation, of a schoolmate gift's messenger post, of a school invitation
// and of a brag. The JNI shims
// in jni/Quorvan_Social_Jni.cpp call these on the Java side's thread; each
// takes what it needs at once and hands its writes to the GL thread
// (Java_Entry_Hand_Over), where message boxes are shown and flags raised last.
#include <atomic>

// Outcome of the last friend invitation: 1 sent, -1 failed, 0 none. The
// friend invitations act on it and set it back to 0.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_INVITE;

// The message of a failed invitation's code (title: text 51).
const char* Social_Invite_Message(int code);

// Code 0: the flag becomes 1. Any other code: its message box, then the flag
// becomes -1. Returns 0.
int Social_Entry_ChocoPresentInvite(int code);

// 1 go ahead with the schoolmate gift, -1 its post failed; the school ranking
// acts on it only for a gift waiting for it, and clears it.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_SCHOOL;
// 1 the school invitation was sent, -1 it failed; the invite box clears it.
extern std::atomic<int> g_CHK_SCHOLL_INVITE;
// 1 the brag was sent, -1 it failed; the brag box clears it.
extern std::atomic<int> g_CHK_CHOCO_PRESENT_PROUD;

// The messages of a failed school invitation and of a failed brag (title "알림").
const char* Social_School_Invite_Message(int code);
const char* Social_Proud_Message(int code);

// Code 0: the flag becomes 1. Any other code: its message box (the gift
// post's as the lobby's gift message, title text 51), then the flag becomes -1.
void Social_Entry_ChocoPresentChocoSchool(int code);
void Social_Entry_SchoolInvite(int code);
// Returns 0.
int Social_Entry_ChocoPresentProud(int code);
