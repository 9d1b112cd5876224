// Thin shims of the renderer's native methods over Native_Entry.
#include <algorithm>
#include <vector>

#include "Native_Entry.h"
#include "Quorvan_Jni.h"

namespace {

// Copies the three parallel arrays (the shortest length counts) and hands them on.
template <void (*Handler)(const int*, const float*, const float*, int)>
void Forward_Arrays(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // JNI does not allow GetArrayLength on a null array, so this test comes first.
    if (!ids || !xs || !ys) return;
    // Lengths 3, 3 and 2 give n = 2 and the third finger is left out. With n within every array,
    // the region copies below cannot go out of bounds.
    const jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (n <= 0) return;
    std::vector<jint> i(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n));
    std::vector<jfloat> y(static_cast<size_t>(n));
    // The region calls copy into the vectors, so there is nothing to release afterwards and the
    // handler does not depend on the Java arrays.
    env->GetIntArrayRegion(ids, 0, n, i.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    // Backs the cast on the next line: if jint and int differed in size, the handler would read
    // wrong ids.
    static_assert(sizeof(jint) == sizeof(int) && sizeof(jfloat) == sizeof(float), "plain JNI number types");
    Handler(reinterpret_cast<const int*>(i.data()), x.data(), y.data(), static_cast<int>(n));
}

// The parameters themselves serve as arrays of one, valid only until the call returns.
void Move_One(int id, float x, float y) { Native_Touch_Move(&id, &x, &y, 1); }
void Cancel_One(int id, float x, float y) { Native_Touch_Cancel(&id, &x, &y, 1); }

}  // namespace

extern "C" {

// The name spells out the Java package, class and method; renaming any of them on one side alone
// breaks the binding by name.
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    Native_Init(width, height);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeRender(JNIEnv*, jclass) { Native_Render(); }

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    Native_Touch_Down(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    Native_Touch_Up(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    Move_One(id, x, y);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    Cancel_One(id, x, y);
}

// The handler is a template argument, so it must match the signature in Forward_Arrays exactly.
// One call carries all moved fingers, which then reach the dispatcher as one set.
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesMoveAll(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Forward_Arrays<Native_Touch_Move>(env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeTouchesCancelAll(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Forward_Arrays<Native_Touch_Cancel>(env, ids, xs, ys);
}

// JNI_FALSE tells the Java side that the key was not handled here, which is the case for all but
// back and menu.
JNIEXPORT jboolean JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return Native_Key_Down(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnPause(JNIEnv*, jclass) { Native_Pause(); }

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_QuorvanRenderer_nativeOnResume(JNIEnv*, jclass) { Native_Resume(); }

}  // extern "C"
