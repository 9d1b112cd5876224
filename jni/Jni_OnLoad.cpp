// Library load: keep the Java VM for every later call into Java.
#include <jni.h>

#include "JniHelper.h"
#include "engine/Log.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    QV_LOGD("jni", "JNI_OnLoad");
    return JNI_VERSION_1_6;
}
