/*
 * Loads the VM library at run time, creates the process's VM through its JNI entry point, and
 * wraps two common JNI calls. Start keeps the VM and the env in file-level pointers, which Get and
 * later Start calls read, and gives the VM to JniHelper, whose string helper Set_Property uses.
 * The two call helpers take the env as a parameter, and it must belong to the calling thread.
 */
#include "peers/Java_VM.h"

#include <dlfcn.h>

#include <cstdarg>

#include "JniHelper.h"

namespace {
JavaVM* s_vm = nullptr;
JNIEnv* s_env = nullptr;
using Create_Fn = jint (*)(JavaVM**, void**, void*);
}  // namespace

JNIEnv* Java_VM::Start(const std::string& libjvmPath, const std::string& classPath,
                       const std::vector<std::string>& options, std::string* error) {
    // A repeated call ignores its arguments and leaves error untouched. The env it returns is
    // valid just on the thread that made the first successful call.
    if (s_vm) return s_env;
    // The handle is not kept or closed: the VM's code has to stay mapped for the rest of the
    // process.
    void* lib = dlopen(libjvmPath.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        if (error) *error = std::string("cannot load ") + libjvmPath + ": " + dlerror();
        return nullptr;
    }
    auto create = reinterpret_cast<Create_Fn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        if (error) *error = "no JNI_CreateJavaVM in " + libjvmPath;
        return nullptr;
    }
    std::vector<std::string> all;
    all.push_back("-Djava.class.path=" + classPath);
    all.push_back("-Xrs");  // leave SIGINT, SIGTERM and SIGQUIT to the host program
    all.push_back("-XX:+UseSerialGC");
    // No performance-data file (hsperfdata_<user>/<pid> in the temporary
    // folder): nothing reads it, and a process ended by a signal leaves it behind.
    all.push_back("-XX:-UsePerfData");
    all.insert(all.end(), options.begin(), options.end());
    // The options point into the strings of all, so all must be complete before this loop and
    // outlive the create call.
    std::vector<JavaVMOption> vmOptions(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(all[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        if (error) *error = "JNI_CreateJavaVM failed";
        return nullptr;
    }
    // Set after success alone, so a failed Start leaves s_vm null and the next call goes through
    // the whole start again.
    s_vm = vm;
    s_env = env;
    JniHelper::setJavaVM(vm);
    return env;
}

JavaVM* Java_VM::Get() { return s_vm; }

bool Java_VM::Call_Static_Void(JNIEnv* env, const char* classPath, const char* name, const char* signature, ...) {
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // A failed lookup leaves an exception pending, and most JNI calls are not allowed until it
        // is cleared.
        env->ExceptionClear();
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    bool ok = false;
    if (id) {
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(cls, id, args);
        va_end(args);
        // Read before the block below clears the exception. When the method was not found, ok
        // stays false and that same block reports the lookup's exception.
        ok = !env->ExceptionCheck();
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
    return ok;
}

void Java_VM::Set_Property(JNIEnv* env, const char* key, const char* value) {
    jclass cls = env->FindClass("java/lang/System");
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    jmethodID id = env->GetStaticMethodID(cls, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (id) {
        jstring k = JniHelper::newStringUTF8(env, key);
        jstring v = JniHelper::newStringUTF8(env, value);
        jobject old = env->CallStaticObjectMethod(cls, id, k, v);
        // setProperty returns the previous value, null for a new key. Local references are deleted
        // by hand because a native thread that does not return to Java would keep them.
        if (old) env->DeleteLocalRef(old);
        env->DeleteLocalRef(k);
        env->DeleteLocalRef(v);
    }
    // A failed call is dropped here without a message, so the caller cannot tell whether the
    // property was set.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
