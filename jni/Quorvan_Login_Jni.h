#pragma once
// The activity's nickname and store-channel login entry points: thin shims
// over Java_Entry. The JVM binds them by name when the library is loaded.
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_setNickName(JNIEnv* env, jobject self, jstring name);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_fastraLogin(JNIEnv* env, jobject self, jstring token);
}

// Registers the two natives on the activity class, for hosts that link the
// shims into their own program; false (exception cleared) when one is missing.
bool Quorvan_Register_Login_Natives(JNIEnv* env);
