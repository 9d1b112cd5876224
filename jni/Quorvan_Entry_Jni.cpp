// Thin shims of the activity's login, friend and push entry points over Java_Entry.
#include <string>

#include "JniHelper.h"
#include "Java_Entry.h"
#include "Quorvan_Jni.h"

extern "C" {

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_LogIn(JNIEnv* env, jobject, jint result, jstring s1, jstring s2, jstring s3, jstring s4, jstring s5, jstring s6, jstring s7) {
    const jstring in[7] = {s1, s2, s3, s4, s5, s6, s7};
    std::string texts[7];
    const char* ptrs[7];
    for (int i = 0; i < 7; ++i) {
        texts[i] = JniHelper::jstringToString(env, in[i]);
        ptrs[i] = texts[i].c_str();
    }
    Java_Entry_LogIn(result, ptrs);
    return 0;
}

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_Friend(JNIEnv* env, jobject, jint kind, jstring openId, jstring nickname, jstring picture) {
    Java_Entry_Friend(kind, JniHelper::jstringToString(env, openId).c_str(), JniHelper::jstringToString(env, nickname).c_str(),
                      JniHelper::jstringToString(env, picture).c_str());
    return 0;
}

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_PushMsg(JNIEnv* env, jobject, jstring text) {
    // A null push text is dropped, not stored as "".
    const std::string utf8 = JniHelper::jstringToString(env, text);
    Java_Entry_PushMsg(text ? utf8.c_str() : nullptr);
    return 0;
}

}  // extern "C"
