/*
 * Converts the Java strings of two activity natives to C++ strings, hands them to Java_Entry and
 * returns its result to Java; one more function binds both natives explicitly.
 */
#include "Quorvan_Login_Jni.h"

#include <string>

#include "JniHelper.h"
#include "Java_Entry.h"

extern "C" {

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_setNickName(JNIEnv* env, jobject, jstring name) {
    return Java_Entry_SetNickName(JniHelper::jstringToString(env, name).c_str());
}

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_fastraLogin(JNIEnv* env, jobject, jstring token) {
    const std::string utf8 = JniHelper::jstringToString(env, token);
    // The null test is on the Java reference, so a null token reaches the entry as nullptr while
    // an empty one reaches it as "".
    return Java_Entry_FastraLogin(token ? utf8.c_str() : nullptr);
}

}  // extern "C"

bool Quorvan_Register_Login_Natives(JNIEnv* env) {
    if (!env) return false;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("setNickName"), const_cast<char*>("(Ljava/lang/String;)I"),
         reinterpret_cast<void*>(Java_com_orbelco_brqs_dorvelta_Quorvan_setNickName)},
        {const_cast<char*>("fastraLogin"), const_cast<char*>("(Ljava/lang/String;)I"),
         reinterpret_cast<void*>(Java_com_orbelco_brqs_dorvelta_Quorvan_fastraLogin)},
    };
    jclass cls = env->FindClass("com/orbelco/brqs/dorvelta/Quorvan");
    if (!cls) {
        JniHelper::clearException(env);
        return false;
    }
    const bool ok = env->RegisterNatives(cls, methods, 2) == JNI_OK;
    // A failed RegisterNatives leaves a Java exception pending, which must be cleared before
    // further ordinary JNI calls.
    if (!ok) JniHelper::clearException(env);
    env->DeleteLocalRef(cls);
    return ok;
}
