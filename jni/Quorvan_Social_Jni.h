#pragma once
// The activity's social entry points (the friend invitation's answer, and the
// school and brag answers as they come): thin shims over Social_Java_Entry.
// The JVM binds them by name when the library is loaded.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentInvite(JNIEnv* env, jclass cls, jint code);
}

// Registers the natives above on the activity class, for hosts that link the
// shims into their own program; false (exception cleared) when one is missing.
bool Quorvan_Register_Social_Natives(JNIEnv* env);
