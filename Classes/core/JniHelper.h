#pragma once
// Our small service over the Java native interface: the Java VM, the calling
// thread's environment, method lookup by class path and UTF-8 string
// conversion in both directions.
#include <jni.h>

#include <string>

// One looked-up method. The class is a local reference owned by this record and
// dropped when it goes away, so callers on long-lived native threads leak nothing.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;

    JniMethodInfo() = default;
    ~JniMethodInfo();
    JniMethodInfo(const JniMethodInfo&) = delete;
    JniMethodInfo& operator=(const JniMethodInfo&) = delete;
};

class JniHelper {
public:
    // Kept from JNI_OnLoad (or from a test that created the VM); null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The environment of the calling thread, attaching the thread when it is not
    // attached yet. A thread attached here is detached when it exits; threads
    // the VM already knows (the GL thread) are left as they are. Null without a VM.
    static JNIEnv* getEnv();

    // Fills info for a static or instance method of the class at classPath
    // ("com/orbelco/..."). On failure info stays empty, any pending Java
    // exception is cleared and false is returned.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName, const char* signature);

    // A new Java string from UTF-8 bytes (null gives ""). Converted to UTF-16
    // here: NewStringUTF expects modified UTF-8 and breaks on 4-byte characters.
    // Invalid bytes become U+FFFD. Null only when the VM is out of memory.
    static jstring newStringUTF8(JNIEnv* env, const char* utf8);
    static jstring newStringUTF8(JNIEnv* env, const std::string& utf8);

    // The UTF-8 bytes of a Java string; a null string gives "". Unpaired
    // surrogates become U+FFFD.
    static std::string jstringToString(JNIEnv* env, jstring text);

    // Clears a pending Java exception (describing it in the log); true if there was one.
    static bool clearException(JNIEnv* env);
};

// Plain conversions behind the two string functions above.
std::u16string Utf8_To_Utf16(const char* utf8);
std::string Utf16_To_Utf8(const char16_t* text, size_t length);
