// The Java side reports the outcome of a platform share here; the result
// screen and the lobby read it on the GL thread.
#include <jni.h>

#include "Java_Entry.h"

extern "C" JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_CHNShareResult(JNIEnv*, jobject, jint code) {
    Result_CHN_Share_Result(static_cast<int>(code));
}
