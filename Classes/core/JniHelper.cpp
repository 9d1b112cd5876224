/*
 * Gives native threads their JNI environment, looks up Java methods and converts strings between
 * UTF-8 and UTF-16. The VM pointer in s_vm is shared by all threads and must be set before a
 * lookup can succeed. Both lookups find the class first, then the method id, and share one failure
 * path. Both string directions work one code point at a time and put U+FFFD in place of bad input.
 */
#include "JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <cstring>

#include "engine/Log.h"

namespace {

const char* const kTag = "JniHelper";

std::atomic<JavaVM*> s_vm{nullptr};
// pthread runs Detach_Thread at thread exit only where this key holds a non-null value, so threads
// that never set it are not detached.
pthread_key_t s_detachKey;
pthread_once_t s_detachKeyOnce = PTHREAD_ONCE_INIT;

void Detach_Thread(void*) {
    if (JavaVM* vm = s_vm.load(std::memory_order_acquire)) vm->DetachCurrentThread();
}

void Make_Detach_Key() { pthread_key_create(&s_detachKey, Detach_Thread); }

bool Get_Class(JniMethodInfo& info, const char* classPath) {
    info.env = JniHelper::getEnv();
    if (!info.env || !classPath) return false;
    info.classID = info.env->FindClass(classPath);
    if (!info.classID) {
        JniHelper::clearException(info.env);
        QV_LOGD(kTag, "class %s not found", classPath);
        return false;
    }
    return true;
}

bool Finish_Lookup(JniMethodInfo& info, jmethodID id, const char* classPath, const char* methodName, const char* signature) {
    if (!id) {
        JniHelper::clearException(info.env);
        QV_LOGD(kTag, "method %s.%s%s not found", classPath, methodName, signature);
        // Dropped and set to null here, so that the destructor does not delete the same reference
        // again.
        info.env->DeleteLocalRef(info.classID);
        info.classID = nullptr;
        return false;
    }
    info.methodID = id;
    return true;
}

constexpr char32_t kReplacement = 0xFFFD;

// One code point from s[0..n), or U+FFFD for a bad sequence; *used gets the bytes taken.
char32_t Decode_Utf8(const unsigned char* s, size_t n, size_t* used) {
    // n must be at least 1, as the first byte is read without a check.
    const unsigned char b = s[0];
    *used = 1;
    if (b < 0x80) return b;
    size_t len;
    char32_t cp;
    char32_t min;
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return kReplacement;
    // Every refusal leaves *used at 1, so the caller moves on one byte and tries again from there:
    // C0 80 gives two U+FFFD, one for each byte.
    if (len > n) return kReplacement;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // min refuses overlong forms, such as C0 80 for 0. Surrogate values and values above 0x10FFFF
    // are not valid in UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    *used = len;
    return cp;
}

void Append_Utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

JniMethodInfo::~JniMethodInfo() {
    // A local reference belongs to the thread of env, so the record must end on the thread that
    // filled it.
    if (env && classID) env->DeleteLocalRef(classID);
}

void JniHelper::setJavaVM(JavaVM* vm) { s_vm.store(vm, std::memory_order_release); }

JavaVM* JniHelper::getJavaVM() { return s_vm.load(std::memory_order_acquire); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    // Attaching helps only a detached thread; any other code, such as an unsupported JNI version,
    // ends the call.
    if (rc != JNI_EDETACHED) {
        QV_LOGE(kTag, "GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        QV_LOGE(kTag, "AttachCurrentThread failed");
        return nullptr;
    }
    // Threads we attached detach when they end, so the VM can shut down.
    pthread_once(&s_detachKeyOnce, Make_Detach_Key);
    // The stored value itself is not used; being non-null, it makes the key's destructor run when
    // this thread ends.
    pthread_setspecific(s_detachKey, env);
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature) {
    if (!Get_Class(info, classPath)) return false;
    const jmethodID id = info.env->GetStaticMethodID(info.classID, methodName, signature);
    return Finish_Lookup(info, id, classPath, methodName, signature);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature) {
    if (!Get_Class(info, classPath)) return false;
    const jmethodID id = info.env->GetMethodID(info.classID, methodName, signature);
    return Finish_Lookup(info, id, classPath, methodName, signature);
}

// A failed lookup leaves a Java exception pending, and most JNI calls must not be made until it is
// cleared.
bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::u16string Utf8_To_Utf16(const char* utf8) {
    std::u16string out;
    if (!utf8) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    size_t n = std::strlen(utf8);
    // Enough for any input: four bytes become at most two units when valid, and a bad byte becomes
    // one.
    out.reserve(n);
    while (n > 0) {
        size_t used = 0;
        const char32_t cp = Decode_Utf8(s, n, &used);
        if (cp >= 0x10000) {
            // Above 0xFFFF a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        s += used;
        n -= used;
    }
    return out;
}

std::string Utf16_To_Utf8(const char16_t* text, size_t length) {
    std::string out;
    if (!text) return out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        // The length test keeps a high surrogate at the very end from reading past the text; it
        // falls to the next branch and becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i then passes
            // over the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        Append_Utf8(out, cp);
    }
    return out;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const char* utf8) {
    if (!env) return nullptr;
    const std::u16string wide = Utf8_To_Utf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    jstring s = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!s) clearException(env);
    return s;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const std::string& utf8) { return newStringUTF8(env, utf8.c_str()); }

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return std::string();
    }
    // out is a full copy, so the Java characters can be released before it is returned.
    std::string out = Utf16_To_Utf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}
