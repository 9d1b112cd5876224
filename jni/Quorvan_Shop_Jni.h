#pragma once
// The activity's payment, store receipt, logout and game-out entry points:
// thin shims over Shop_Java_Entry. The JVM binds them by name when the library
// is loaded.
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_CHNPayment(JNIEnv* env, jobject self, jint code);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_OrbelcoGetBalanceReturn(JNIEnv* env, jobject self, jstring json, jlong number, jstring extra);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_payCallBack(JNIEnv* env, jobject self, jint code);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem1(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem2(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem3(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem4(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem5(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem6(JNIEnv* env, jobject self, jstring receipt, jstring signature);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppCheckingItemListGet(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppSetPendingtoFalse(JNIEnv* env, jobject self);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_LogOut(JNIEnv* env, jobject self, jint value);
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_GameOut(JNIEnv* env, jobject self, jint value);
}

// Registers the natives above on the activity class, for hosts that link the
// shims into their own program; false (exception cleared) when one is missing.
bool Quorvan_Register_Shop_Natives(JNIEnv* env);
