// Explicit registration of this library's natives, for hosts that link the
// shims into their own program instead of loading the library by name.
#include "JniHelper.h"
#include "Quorvan_Jni.h"

namespace {

// Some jni.h headers declare the name and signature fields as char*, others as const char*; the
// const_cast compiles with both.
#define QV_NATIVE(name, sig, fn) {const_cast<char*>(name), const_cast<char*>(sig), reinterpret_cast<void*>(fn)}

// A signature has to match the Java declaration exactly: "(IFF)V" takes an int and two floats and
// returns nothing, "([I[F[F)V" takes an int array and two float arrays. One mismatch makes the
// registration of the class fail.
const JNINativeMethod kRendererMethods[] = {
    QV_NATIVE("nativeInit", "(II)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeInit),
    QV_NATIVE("nativeRender", "()V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeRender),
    QV_NATIVE("nativeTouchesBegin", "(IFF)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesBegin),
    QV_NATIVE("nativeTouchesEnd", "(IFF)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesEnd),
    QV_NATIVE("nativeTouchesMove", "(IFF)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMove),
    QV_NATIVE("nativeTouchesCancel", "(IFF)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancel),
    QV_NATIVE("nativeTouchesMoveAll", "([I[F[F)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMoveAll),
    QV_NATIVE("nativeTouchesCancelAll", "([I[F[F)V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancelAll),
    QV_NATIVE("nativeKeyDown", "(I)Z", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeKeyDown),
    QV_NATIVE("nativeOnPause", "()V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnPause),
    QV_NATIVE("nativeOnResume", "()V", Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnResume),
};

const JNINativeMethod kActivityMethods[] = {
    QV_NATIVE("LogIn", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I",
              Java_com_orbelco_brqs_dorvelta_Quorvan_LogIn),
    QV_NATIVE("Friend", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)I", Java_com_orbelco_brqs_dorvelta_Quorvan_Friend),
    QV_NATIVE("PushMsg", "(Ljava/lang/String;)I", Java_com_orbelco_brqs_dorvelta_Quorvan_PushMsg),
};

#undef QV_NATIVE

// N is deduced from the table, so the count passed on follows when an entry is added or removed.
template <size_t N>
bool Register(JNIEnv* env, const char* classPath, const JNINativeMethod (&methods)[N]) {
    return Quorvan_Register_Methods(env, classPath, methods, static_cast<int>(N));
}

}  // namespace

// Looks the class up by its slash-separated path, binds the table to it and drops the local
// reference on success and failure alike. A null env, an unknown class or a failed binding gives
// false.
bool Quorvan_Register_Methods(JNIEnv* env, const char* classPath, const JNINativeMethod* methods, int count) {
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        JniHelper::clearException(env);
        return false;
    }
    const bool ok = env->RegisterNatives(cls, methods, static_cast<jint>(count)) == JNI_OK;
    if (!ok) JniHelper::clearException(env);
    env->DeleteLocalRef(cls);
    return ok;
}

bool Quorvan_Register_Natives(JNIEnv* env) {
    if (!env) return false;
    // Both tables are registered before the results are combined, so a failure on the renderer
    // class does not keep the activity natives from being bound.
    const bool renderer = Register(env, "com/orbelco/brqs/dorvelta/QuorvanRenderer", kRendererMethods);
    const bool activity = Register(env, "com/orbelco/brqs/dorvelta/Quorvan", kActivityMethods);
    return renderer && activity;
}
