/*
 * Forwards four share and invitation answers from Java to Social_Java_Entry as plain integer
 * codes, and binds them through the common Quorvan_Register_Methods.
 */
#include "Quorvan_Social_Jni.h"

#include "Quorvan_Jni.h"
#include "Social_Java_Entry.h"

extern "C" {

// The jclass parameter marks a static Java method; an instance method would pass a jobject here.
JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentInvite(JNIEnv*, jclass, jint code) {
    return Social_Entry_ChocoPresentInvite(code);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChocoSchool(JNIEnv*, jclass, jint code) {
    Social_Entry_ChocoPresentChocoSchool(code);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_SchoolInvite(JNIEnv*, jclass, jint code) {
    Social_Entry_SchoolInvite(code);
}

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentProud(JNIEnv*, jclass, jint code) {
    return Social_Entry_ChocoPresentProud(code);
}

}  // extern "C"

bool Quorvan_Register_Social_Natives(JNIEnv* env) {
// Builds the Java name and the C function from one token, so SchoolInvite yields both
// "SchoolInvite" and the function ending in _SchoolInvite.
#define QV_SOCIAL_NATIVE(name, sig) \
    {const_cast<char*>(#name), const_cast<char*>(sig), reinterpret_cast<void*>(Java_com_orbelco_brqs_dorvelta_Quorvan_##name)}
    // One line per entry point, with its Java signature.
    const JNINativeMethod methods[] = {
        QV_SOCIAL_NATIVE(ChocoPresentInvite, "(I)I"),
        QV_SOCIAL_NATIVE(ChocoPresentChocoSchool, "(I)V"),
        QV_SOCIAL_NATIVE(SchoolInvite, "(I)V"),
        QV_SOCIAL_NATIVE(ChocoPresentProud, "(I)I"),
    };
#undef QV_SOCIAL_NATIVE
    // The null check on env, the class lookup and the clearing of exceptions all happen in that
    // helper.
    return Quorvan_Register_Methods(env, "com/orbelco/brqs/dorvelta/Quorvan", methods,
                                    static_cast<int>(sizeof methods / sizeof methods[0]));
}
