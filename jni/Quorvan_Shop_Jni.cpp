/*
 * Passes payment results, store receipts, logout and game-out calls from Java on to
 * Shop_Java_Entry, with no state kept here. Strings go through Utf8, which preserves the
 * difference between null and empty, and the six receipt natives share Item, differing in the item
 * number alone. The registration function lists the same natives in one table and binds them
 * together.
 */
#include "Quorvan_Shop_Jni.h"

#include <string>

#include "JniHelper.h"
#include "Shop_Java_Entry.h"

namespace {

// A null Java string stays null: the entry tells it from an empty text.
struct Utf8 {
    // The conversion runs for a null string too; the separate flag is what remembers that the
    // reference was null.
    Utf8(JNIEnv* env, jstring s) : text(JniHelper::jstringToString(env, s)), null(s == nullptr) {}
    // The pointer belongs to this object and is valid no longer than it lives.
    const char* c_str() const { return null ? nullptr : text.c_str(); }
    std::string text;
    bool null;
};

void Item(JNIEnv* env, int item, jstring receipt, jstring signature) {
    // Both Utf8 temporaries live until the end of this full expression, so the pointers stay valid
    // during the entry call and not after it.
    Shop_Entry_Process_Item(item, Utf8(env, receipt).c_str(), Utf8(env, signature).c_str());
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_CHNPayment(JNIEnv*, jobject, jint code) { return Shop_Entry_CHNPayment(code); }

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_OrbelcoGetBalanceReturn(JNIEnv* env, jobject, jstring json, jlong number, jstring extra) {
    // The two texts are turned into nullptr or a C string independently, so one may be null while
    // the other is not.
    return Shop_Entry_OrbelcoGetBalanceReturn(Utf8(env, json).c_str(), number, Utf8(env, extra).c_str());
}

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_payCallBack(JNIEnv*, jobject, jint code) { return Shop_Entry_PayCallBack(code); }

// The item number is fixed by the method name: cppProcessForItem3 calls Item with 3.
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem1(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 1, r, s); }
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem2(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 2, r, s); }
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem3(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 3, r, s); }
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem4(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 4, r, s); }
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem5(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 5, r, s); }
JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppProcessForItem6(JNIEnv* env, jobject, jstring r, jstring s) { Item(env, 6, r, s); }

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppCheckingItemListGet(JNIEnv*, jobject) { Shop_Entry_Checking_Item_List_Get(); }

JNIEXPORT void JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_cppSetPendingtoFalse(JNIEnv*, jobject) { Shop_Entry_Set_Pending_False(); }

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_LogOut(JNIEnv*, jobject, jint value) { return Shop_Entry_LogOut(value); }

JNIEXPORT jint JNICALL Java_com_orbelco_brqs_dorvelta_Quorvan_GameOut(JNIEnv*, jobject, jint value) { return Shop_Entry_GameOut(value); }

}  // extern "C"

bool Quorvan_Register_Shop_Natives(JNIEnv* env) {
    if (!env) return false;
// The name is written once and used twice: LogOut becomes the string "LogOut" and the suffix of
// the C function name, so the two cannot differ.
#define QV_SHOP_NATIVE(name, sig) \
    {const_cast<char*>(#name), const_cast<char*>(sig), reinterpret_cast<void*>(Java_com_orbelco_brqs_dorvelta_Quorvan_##name)}
    const char* const receiptSig = "(Ljava/lang/String;Ljava/lang/String;)V";
    const JNINativeMethod methods[] = {
        QV_SHOP_NATIVE(CHNPayment, "(I)I"),
        QV_SHOP_NATIVE(OrbelcoGetBalanceReturn, "(Ljava/lang/String;JLjava/lang/String;)I"),
        QV_SHOP_NATIVE(payCallBack, "(I)I"),
        QV_SHOP_NATIVE(cppProcessForItem1, receiptSig),
        QV_SHOP_NATIVE(cppProcessForItem2, receiptSig),
        QV_SHOP_NATIVE(cppProcessForItem3, receiptSig),
        QV_SHOP_NATIVE(cppProcessForItem4, receiptSig),
        QV_SHOP_NATIVE(cppProcessForItem5, receiptSig),
        QV_SHOP_NATIVE(cppProcessForItem6, receiptSig),
        QV_SHOP_NATIVE(cppCheckingItemListGet, "()V"),
        QV_SHOP_NATIVE(cppSetPendingtoFalse, "()V"),
        QV_SHOP_NATIVE(LogOut, "(I)I"),
        QV_SHOP_NATIVE(GameOut, "(I)I"),
    };
#undef QV_SHOP_NATIVE
    jclass cls = env->FindClass("com/orbelco/brqs/dorvelta/Quorvan");
    if (!cls) {
        JniHelper::clearException(env);
        return false;
    }
    // The count comes from the table itself, here 13 entries, so a new line needs no second edit.
    const bool ok = env->RegisterNatives(cls, methods, static_cast<jint>(sizeof methods / sizeof methods[0])) == JNI_OK;
    if (!ok) JniHelper::clearException(env);
    env->DeleteLocalRef(cls);
    return ok;
}
