#pragma once
// The native methods of the Java view classes that live in this library. The
// JVM binds them by name when the library is loaded; a host that links them in
// directly can register them with Quorvan_Register_Natives.
#include <jni.h>

extern "C" {

// com.orbelco.brqs.dorvelta.QuorvanRenderer (static natives)
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeInit(JNIEnv* env, jclass cls, jint width, jint height);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeRender(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesBegin(JNIEnv* env, jclass cls, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesEnd(JNIEnv* env, jclass cls, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMove(JNIEnv* env, jclass cls, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancel(JNIEnv* env, jclass cls, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMoveAll(JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancelAll(JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
JNIEXPORT jboolean JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeKeyDown(JNIEnv* env, jclass cls, jint keyCode);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnResume(JNIEnv* env, jclass cls);

// com.orbelco.brqs.dorvelta.Quorvan: the login, friend and push entry points
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_LogIn(JNIEnv* env, jobject self, jint result, jstring s1, jstring s2, jstring s3, jstring s4, jstring s5, jstring s6, jstring s7);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_Friend(JNIEnv* env, jobject self, jint kind, jstring openId, jstring nickname, jstring picture);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_PushMsg(JNIEnv* env, jobject self, jstring text);

}  // extern "C"

// Registers the natives above on their two classes; false (exception cleared)
// when a class or method is missing.
bool Quorvan_Register_Natives(JNIEnv* env);

// Registers count natives on the class at classPath; false (exception
// cleared) when the class or one of the methods is missing.
bool Quorvan_Register_Methods(JNIEnv* env, const char* classPath, const JNINativeMethod* methods, int count);
