// Library load: keep the Java VM for every later call into Java, and bind the
// natives registered by table (they bind by name as well; a table that does
// not fit the activity class is logged here rather than met at its first call).
#include <jni.h>

#include "JniHelper.h"
#include "Quorvan_Lobby_Jni.h"
#include "Quorvan_Social_Jni.h"
#include "engine/Log.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    QV_LOGD("jni", "JNI_OnLoad");
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    if (!Quorvan_Register_Social_Natives(env)) QV_LOGE("jni", "JNI_OnLoad: the social natives do not fit the activity class");
    if (!Quorvan_Register_Lobby_Natives(env)) QV_LOGE("jni", "JNI_OnLoad: the lobby natives do not fit the activity class");
    return JNI_VERSION_1_6;
}
