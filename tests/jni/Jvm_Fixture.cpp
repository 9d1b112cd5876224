#include "Jvm_Fixture.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>

#include "Java_Bridge.h"
#include "JniHelper.h"
#include "Quorvan_Jni.h"
#include "Quorvan_Lobby_Jni.h"
#include "Quorvan_Shop_Jni.h"
#include "Quorvan_Social_Jni.h"
#include "engine/Log.h"

namespace jvm {
namespace {

JavaVM* s_vm = nullptr;
// Belongs to the thread that ran JNI_CreateJavaVM. Other threads must get their own from
// JniHelper::getEnv().
JNIEnv* s_env = nullptr;
std::string s_initialPlatformName;

const char* const kQuorvan = "com/orbelco/brqs/dorvelta/Quorvan";

class Jvm_Environment : public ::testing::Environment {
public:
    void SetUp() override {
        // Copied before the VM exists and before a test can assign another name.
        s_initialPlatformName = info_PlatFormName;
        // Must outlive JNI_CreateJavaVM, since the options array keeps only its c_str() pointer.
        // The colon is the class path separator of Unix-like systems.
        std::string classPath = std::string("-Djava.class.path=") + QV_STANDIN_JAR + ":" + QV_PROBE_JAR;
        const char* options[] = {
            classPath.c_str(),
            "-Xmx128m",
            "-XX:+UseSerialGC",
            "-Xrs",  // leave SIGINT, SIGTERM and SIGQUIT to the test runner
            "-Dquorvan.channel=mobile",
            "-Dquorvan.payplat=qx",
            "-Dquorvan.package=com.orbelco.brqs.dorvelta",
            "-Dquorvan.soundOn=0",
        };
        JavaVMOption vmOptions[sizeof options / sizeof options[0]];
        for (size_t i = 0; i < sizeof options / sizeof options[0]; ++i) {
            vmOptions[i].optionString = const_cast<char*>(options[i]);
            vmOptions[i].extraInfo = nullptr;
        }
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
        args.options = vmOptions;
        // An option the VM does not know makes the creation fail instead of being dropped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        // A fatal failure here ends SetUp, and gtest then runs no tests, so none meets a null
        // s_env.
        ASSERT_EQ(JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&s_env), &args), JNI_OK);
        // Set before the natives are registered, so JniHelper knows the VM by the time Java can
        // call into native code.
        JniHelper::setJavaVM(s_vm);
        ASSERT_TRUE(Quorvan_Register_Natives(s_env));
        ASSERT_TRUE(Quorvan_Register_Shop_Natives(s_env));
        ASSERT_TRUE(Quorvan_Register_Social_Natives(s_env));
        ASSERT_TRUE(Quorvan_Register_Lobby_Natives(s_env));
    }
    // The VM stays up until the process ends: it cannot be created twice.
};

// Runs during static initialisation, before main starts the tests. gtest takes ownership of the
// environment, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const s_registered = ::testing::AddGlobalTestEnvironment(new Jvm_Environment);

// Returns a local reference that the caller frees, or null. ExceptionDescribe also clears the
// pending error, so JNI calls may go on after a miss.
jclass findClass(const char* classPath) {
    jclass cls = s_env->FindClass(classPath);
    if (!cls) {
        s_env->ExceptionDescribe();
        ADD_FAILURE() << "class " << classPath << " not found";
    }
    return cls;
}

// Accepts the null of a failed findClass; a missing class thus reports two failures, one for the
// class and one for the method.
jmethodID findStatic(jclass cls, const char* name, const char* sig) {
    jmethodID id = cls ? s_env->GetStaticMethodID(cls, name, sig) : nullptr;
    if (!id) {
        s_env->ExceptionClear();
        ADD_FAILURE() << "static method " << name << sig << " not found";
    }
    return id;
}

void checkException(const char* what) {
    if (s_env->ExceptionCheck()) {
        s_env->ExceptionDescribe();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

// Finds the static method, lets call run it, reports a Java exception and
// frees the class reference; call does not run when the method is missing.
template <class Call>
void withStatic(const char* classPath, const char* name, const char* sig, Call call) {
    jclass cls = findClass(classPath);
    jmethodID id = findStatic(cls, name, sig);
    if (id) {
        call(cls, id);
        checkException(name);
    }
    if (cls) s_env->DeleteLocalRef(cls);
}

}  // namespace

JNIEnv* env() { return s_env; }

const std::string& initialPlatformName() { return s_initialPlatformName; }

// The compiler does not check the arguments against sig. A J parameter needs a jlong: a plain 5
// would be passed as an int and read back as a wider value.
void callStaticVoid(const char* classPath, const char* name, const char* sig, ...) {
    va_list ap;
    va_start(ap, sig);
    // ap is captured by reference and read at most once, because withStatic runs the call once or
    // not at all.
    withStatic(classPath, name, sig, [&ap](jclass cls, jmethodID id) { s_env->CallStaticVoidMethodV(cls, id, ap); });
    va_end(ap);
}

// The caller owns the returned local reference. Null means the method was missing or returned
// null; only the first also fails the test.
jobject callStaticObject(const char* classPath, const char* name, const char* sig, ...) {
    jobject result = nullptr;
    va_list ap;
    va_start(ap, sig);
    withStatic(classPath, name, sig,
               [&](jclass cls, jmethodID id) { result = s_env->CallStaticObjectMethodV(cls, id, ap); });
    va_end(ap);
    return result;
}

bool callStaticBoolean(const char* classPath, const char* name, const char* sig, ...) {
    jboolean result = JNI_FALSE;
    va_list ap;
    va_start(ap, sig);
    withStatic(classPath, name, sig,
               [&](jclass cls, jmethodID id) { result = s_env->CallStaticBooleanMethodV(cls, id, ap); });
    va_end(ap);
    return result == JNI_TRUE;
}

int callStaticInt(const char* classPath, const char* name, const char* sig, ...) {
    jint result = 0;
    va_list ap;
    va_start(ap, sig);
    withStatic(classPath, name, sig, [&](jclass cls, jmethodID id) { result = s_env->CallStaticIntMethodV(cls, id, ap); });
    va_end(ap);
    return result;
}

std::vector<std::string> calls() {
    std::vector<std::string> out;
    auto array = static_cast<jobjectArray>(callStaticObject(kQuorvan, "calls", "()[Ljava/lang/String;"));
    if (!array) return out;
    const jsize n = s_env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(s_env->GetObjectArrayElement(array, i));
        out.push_back(JniHelper::jstringToString(s_env, s));
        // Freed inside the loop, so a long list does not pile up local references; JNI guarantees
        // room for only 16.
        s_env->DeleteLocalRef(s);
    }
    s_env->DeleteLocalRef(array);
    return out;
}

void reset() { callStaticVoid(kQuorvan, "reset", "()V"); }

std::string savedPref(const char* key) {
    jstring k = JniHelper::newStringUTF8(s_env, key);
    auto value = static_cast<jstring>(callStaticObject(kQuorvan, "getSavedPref", "(Ljava/lang/String;)Ljava/lang/String;", k));
    s_env->DeleteLocalRef(k);
    // Keeps a missing entry apart from one saved as an empty text.
    if (!value) return "<null>";
    std::string out = JniHelper::jstringToString(s_env, value);
    s_env->DeleteLocalRef(value);
    return out;
}

int runQueued() { return callStaticInt(kQuorvan, "runQueued", "()I"); }

void setProperty(const char* key, const char* value) {
    jstring k = JniHelper::newStringUTF8(s_env, key);
    if (value) {
        jstring v = JniHelper::newStringUTF8(s_env, value);
        jobject old = callStaticObject("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", k, v);
        if (old) s_env->DeleteLocalRef(old);
        s_env->DeleteLocalRef(v);
    } else {
        // System.setProperty throws on a null value, so removal needs its own call. Both return
        // the previous value as a local reference, or null if there was none.
        jobject old = callStaticObject("java/lang/System", "clearProperty", "(Ljava/lang/String;)Ljava/lang/String;", k);
        if (old) s_env->DeleteLocalRef(old);
    }
    s_env->DeleteLocalRef(k);
}

LogCapture::LogCapture() {
    // The watcher holds this, so the object must stay where it is while it listens.
    engine::setLogWatcher([this](const std::string& line) { m_lines.push_back(line); });
}

// Runs before m_lines is destroyed, so no later line is pushed into a dead vector.
LogCapture::~LogCapture() { engine::setLogWatcher(nullptr); }

// Looks within single lines: a text spread over two lines is not found, and an empty text matches
// as soon as one line was seen.
bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace jvm
