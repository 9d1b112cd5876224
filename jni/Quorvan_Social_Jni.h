#pragma once
// The activity's social entry points (the answers to a friend invitation, a
// schoolmate gift's post, a school invitation and a brag): thin shims over
// Social_Java_Entry.
// The JVM binds them by name when the library is loaded.
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentInvite(JNIEnv* env, jclass cls, jint code);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChocoSchool(JNIEnv* env, jclass cls, jint code);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_SchoolInvite(JNIEnv* env, jclass cls, jint code);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentProud(JNIEnv* env, jclass cls, jint code);
}

// Registers the natives above on the activity class, for hosts that link the
// shims into their own program; false (exception cleared) when one is missing.
bool Quorvan_Register_Social_Natives(JNIEnv* env);
