/*
 * Passes the lobby's ChocoPresentChoco call from Java on to Choco_Present_Choco, and registers it
 * by table on the activity class.
 */
#include "Quorvan_Lobby_Jni.h"

#include "Choco_Present.h"
#include "Quorvan_Jni.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChoco(JNIEnv*, jclass, jint code) {
    Choco_Present_Choco(static_cast<int>(code));
}

}  // extern "C"

bool Quorvan_Register_Lobby_Natives(JNIEnv* env) {
    // Name and signature must match the Java declaration, here one int and no result, or
    // registration returns false.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("ChocoPresentChoco"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChoco)},
    };
    return Quorvan_Register_Methods(env, "com/orbelco/brqs/dorvelta/Quorvan", methods,
                                    static_cast<int>(sizeof methods / sizeof methods[0]));
}
