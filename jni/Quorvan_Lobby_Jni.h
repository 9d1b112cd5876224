#pragma once
// The activity's lobby entry point (the gift message's answer): a thin shim
// over Choco_Present_Choco. The JVM binds it by name when the library is loaded.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChoco(JNIEnv* env, jclass cls, jint code);
}

// Registers the native above on the activity class, for hosts that link the
// shim into their own program; false (exception cleared) when it is missing.
bool Quorvan_Register_Lobby_Natives(JNIEnv* env);
