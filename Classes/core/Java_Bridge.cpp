/*
 * Calls Java methods from native code through JNI, on one class whose path can be changed at run
 * time. The public functions pass a method name, a signature and their texts through small helpers
 * to Invoke, which finds the method, builds the Java strings, makes the call, clears exceptions
 * and releases its references. Static methods are called on the class, instance methods on an
 * activity object fetched anew for each call. The void functions give their callers no sign of
 * failure beyond the log, while the getters fall back on the global text they last stored.
 */
#include "Java_Bridge.h"

#include <strings.h>

#include <initializer_list>
#include <vector>

#include "JniHelper.h"
#include "engine/Log.h"

// Built before the text table and the player record, whose start-up may read them.
std::string info_PlatFormName __attribute__((init_priority(101))) = "dockHive";
std::string info_PayPlat __attribute__((init_priority(101)));
std::string info_PackageName __attribute__((init_priority(101)));
std::string info_Android_files __attribute__((init_priority(101)));

namespace {

const char* const kTag = "Java_Bridge";
const char* const kDefaultClass = "com/orbelco/brqs/dorvelta/Quorvan";
const char* const kStringSig = "()Ljava/lang/String;";

std::string s_classPath = kDefaultClass;

// Describes one call for Invoke. The signature must name as many String parameters as texts are
// passed, since JNI reads the argument array by the signature.
struct Java_Call {
    const char* name;      // the native function, for the log
    const char* method;    // the Java method
    const char* signature;
    bool instance;         // called on the activity object
    bool reportLookup;     // logs the two lookup failure lines
};

// The activity object from cppCall_logsth, checked to be of the class we call into.
jobject Get_Activity(JNIEnv* env) {
    // The class found for the getter also serves for the type check below. On success the caller
    // owns the local reference and must delete it.
    JniMethodInfo getter;
    if (!JniHelper::getStaticMethodInfo(getter, s_classPath.c_str(), "cppCall_logsth", "()Ljava/lang/Object;")) return nullptr;
    jobject activity = env->CallStaticObjectMethod(getter.classID, getter.methodID);
    // A pending Java exception has to be cleared before further JNI calls such as the type check
    // are made.
    if (JniHelper::clearException(env)) {
        QV_LOGE(kTag, "cppCall_logsth threw");
        if (activity) env->DeleteLocalRef(activity);
        return nullptr;
    }
    // Invoke looks up method ids on this class, and using one on an object of an unrelated class
    // is undefined in JNI.
    if (activity && !env->IsInstanceOf(activity, getter.classID)) {
        QV_LOGE(kTag, "cppCall_logsth returned an object of another class");
        env->DeleteLocalRef(activity);
        return nullptr;
    }
    return activity;
}

// Looks the method up and calls it with the texts as Java strings. A String
// result is stored into *result. False when the call was skipped.
bool Invoke(const Java_Call& call, std::initializer_list<const char*> texts, std::string* result = nullptr) {
    QV_LOGD(kTag, "jni: %s -->%s", call.name, "in");
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        QV_LOGD(kTag, "%s: no Java VM, skipped", call.name);
        return false;
    }
    jobject activity = nullptr;
    if (call.instance) {
        activity = Get_Activity(env);
        if (!activity) {
            if (call.reportLookup) QV_LOGD(kTag, "获取方法Activity失败");
            return false;
        }
    }
    JniMethodInfo mi;
    // The lookup kind must match the call made later, because static and instance method ids are
    // not interchangeable.
    const bool found = call.instance ? JniHelper::getMethodInfo(mi, s_classPath.c_str(), call.method, call.signature)
                                     : JniHelper::getStaticMethodInfo(mi, s_classPath.c_str(), call.method, call.signature);
    if (!found) {
        if (call.reportLookup) QV_LOGD(kTag, "jni获取方法失败");
        if (activity) env->DeleteLocalRef(activity);
        return false;
    }

    std::vector<jvalue> args;
    args.reserve(texts.size());
    bool ok = true;
    for (const char* t : texts) {
        jvalue v;
        v.l = JniHelper::newStringUTF8(env, t);
        // A failed string does not end the loop; it blocks the Java call, and the clean-up below
        // skips its null entry.
        if (!v.l) ok = false;
        args.push_back(v);
    }
    jobject answer = nullptr;
    if (ok) {
        // An empty vector may hand out a null data pointer, so a call without texts points at this
        // unused value instead.
        jvalue none{};
        const jvalue* a = args.empty() ? &none : args.data();
        // Passing a result pointer selects the object call, so the signature must then return a
        // String: the answer is cast to jstring below.
        if (result) {
            answer = activity ? env->CallObjectMethodA(activity, mi.methodID, a) : env->CallStaticObjectMethodA(mi.classID, mi.methodID, a);
        } else if (activity) {
            env->CallVoidMethodA(activity, mi.methodID, a);
        } else {
            env->CallStaticVoidMethodA(mi.classID, mi.methodID, a);
        }
        // The exception is cleared before the string conversion and the deletes that follow. An
        // answer from a call that threw is not used.
        if (JniHelper::clearException(env)) {
            QV_LOGE(kTag, "%s: Java method %s threw", call.name, call.method);
            ok = false;
        }
    } else {
        QV_LOGE(kTag, "%s: could not build the Java strings", call.name);
    }
    if (ok && result) {
        // A null answer counts as no answer: the caller keeps what it had.
        if (answer) *result = JniHelper::jstringToString(env, static_cast<jstring>(answer));
        else ok = false;
    }

    // Reached after a successful call and after a failed one. Native code that does not soon
    // return to Java would otherwise pile up local references, whose number is limited.
    if (answer) env->DeleteLocalRef(answer);
    for (jvalue& v : args) {
        if (v.l) env->DeleteLocalRef(v.l);
    }
    if (activity) env->DeleteLocalRef(activity);
    return ok;
}

// The texts come before the signature here, the reverse of Call_Instance. The default signature
// takes no arguments, so a call with texts must pass its own.
void Call_Static(const char* name, const char* method, std::initializer_list<const char*> texts = {}, const char* sig = "()V") {
    Invoke({name, method, sig, false, false}, texts);
}

void Call_Instance(const char* name, const char* method, const char* sig = "()V", std::initializer_list<const char*> texts = {}) {
    Invoke({name, method, sig, true, false}, texts);
}

// A getter keeps its global when the Java side cannot answer.
std::string Get_Text(const char* name, const char* method, std::string* global) {
    std::string answer;
    if (!Invoke({name, method, kStringSig, true, true}, {}, &answer)) return global ? *global : std::string();
    if (global) *global = answer;
    return answer;
}

void Open_Address(const char* name, const char* method, const char* url) {
    if (!Java_Bridge_Url_Allowed(url)) {
        // Invoke writes this entry line for calls that go through, so a refused one has to write
        // it here.
        QV_LOGD(kTag, "jni: %s -->%s", name, "in");
        QV_LOGE(kTag, "%s: refused an address that is not plain http or https", name);
        return;
    }
    Call_Static(name, method, {url}, "(Ljava/lang/String;)V");
}

// The parameter count in each signature must equal the number of texts given with it.
const char* const kString3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char* const kString4 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char* const kString5 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

// Null restores the default class. The path is handed to every lookup, so a change applies from
// the next call on.
void Java_Bridge_Set_Class_Path(const char* classPath) { s_classPath = classPath ? classPath : kDefaultClass; }

// The pointer belongs to s_classPath and can become invalid when the path is set again.
const char* Java_Bridge_Class_Path() { return s_classPath.c_str(); }

bool Java_Bridge_Url_Allowed(const char* url) {
    if (!url) return false;
    if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) return false;
    for (const char* p = url; *p; ++p) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as control characters; this way UTF-8 text passes.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

void openURLJNI(const char* url) { Open_Address("openURLJNI", "openURL", url); }
void openURLJNI02(const char* url) { Open_Address("openURLJNI02", "openURL02", url); }
void execURLJNI(const char* url) { Open_Address("execURLJNI", "execURL", url); }
void adCashApp_JNI() { Call_Static("adCashApp_JNI", "adCashApp"); }
void Orbelco_Payment() { Call_Static("Orbelco_Payment", "Orbelco_Payment"); }

// Java methods are looked up by their text name at run time, so renaming one on the Java side
// shows up as a skipped call, not as a build error.
void mirelLOGIN_CHK() { Call_Instance("mirelLOGIN_CHK", "mirel_Login_CHK"); }
void mirelLOGIN() { Call_Instance("mirelLOGIN", "mirel_Login"); }
void mirelLOGOUT() { Call_Instance("mirelLOGOUT", "mirel_LogOut"); }
void mirelGAMEOUT() { Call_Instance("mirelGAMEOUT", "mirel_GameOut"); }

// All five parameters are Strings, so swapping two of them still matches the signature; the order
// has to be kept by hand.
void mirelSendMessage_School_Invite(const char* friendId, const char* nickname, const char* schoolName, const char* code, const char* picture) {
    Call_Instance("mirelSendMessage_School_Invite", "mirel_sendMessage_School_Invite", kString5, {friendId, nickname, schoolName, code, picture});
}

void JXFriendInvite() { Call_Instance("JXFriendInvite", "JX_Friend_Invite"); }

void JXFriendProud(const char* a, const char* b, const char* c) { Call_Instance("JXFriendProud", "JX_Friend_Proud", kString3, {a, b, c}); }

void TarvoFriendProud() { Call_Instance("TarvoFriendProud", "Tarvo_Friend_Proud"); }

void JXSavePrefs(const char* key, const char* value, const char* playerIndex) {
    Call_Instance("JXSavePrefs", "savePrefs", kString3, {key, value, playerIndex});
}

// The two spellings differ: the first goes to the log, the second is the method looked up in Java.
void OrbelcoGetBalace() { Call_Instance("OrbelcoGetBalace", "OrbelcoGetBalance"); }

void toPay(const char* orderId, const char* price, const char* amount, const char* itemNumber) {
    Call_Instance("toPay", "pay", kString4, {orderId, price, amount, itemNumber});
}

// Same signature as toPay, but it calls another Java method and ends with a product code instead
// of an item number.
void toPay2(const char* orderId, const char* price, const char* amount, const char* productCode) {
    Call_Instance("toPay2", "pay2", kString4, {orderId, price, amount, productCode});
}

void clicked_KeyBack() {
    // Calls Invoke directly because it wants the lookup failures logged and needs the result, so
    // that the closing line appears after a completed call.
    if (Invoke({"clicked_KeyBack", "clickedKeyBack", "()V", true, true}, {})) QV_LOGD(kTag, " jni 调用结束");
}

std::string getAndroidSDK_PlatformName() { return Get_Text("getAndroidSDK_PlatformName", "getSDKPlatformName", &info_PlatFormName); }
// With no global to fall back on, an empty text can mean a failed call as well as an empty answer.
std::string getAndroidSDK_SoundOn() { return Get_Text("getAndroidSDK_SoundOn", "getSoundOn", nullptr); }
std::string getAndroidPackageName() { return Get_Text("getAndroidPackageName", "getPkgName", &info_PackageName); }
std::string getPayPlatformName() { return Get_Text("getPayPlatformName", "getPayPlatName", &info_PayPlat); }
