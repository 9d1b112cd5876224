#pragma once
// Starts the one Java VM a process may have, from the libjvm at a given path
// (loaded at run time, so programs that never start a VM do not link it), and
// hands it to JniHelper so the Java bridge can reach the Java stand-in.
#include <jni.h>

#include <string>
#include <vector>

class Java_VM {
public:
    // options are the -D/-X strings beyond the class path. Returns the GL
    // thread's env, or null with the reason in error. The VM cannot be made
    // twice: a second call returns the first VM's env.
    static JNIEnv* Start(const std::string& libjvmPath, const std::string& classPath,
                         const std::vector<std::string>& options, std::string* error);
    static JavaVM* Get();

    // Calls a static void method of the given signature with the arguments
    // that follow it (passed as in any C call: ints, floats promoted to double);
    // false (exception described and cleared) on failure.
    static bool Call_Static_Void(JNIEnv* env, const char* classPath, const char* name, const char* signature, ...);
    // System.setProperty(key, value).
    static void Set_Property(JNIEnv* env, const char* key, const char* value);
};
