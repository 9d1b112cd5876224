#pragma once
// One real JVM per test process, created before the first test on the stand-in
// and probe jars, with the natives of jni/ registered. Helpers reach the
// stand-in's recording side.
#include <jni.h>

#include <string>
#include <vector>

namespace jvm {

JNIEnv* env();

// Quorvan.calls(), Quorvan.reset(), Quorvan.getSavedPref(key), Quorvan.runQueued().
std::vector<std::string> calls();
void reset();
std::string savedPref(const char* key);  // "<null>" when none
int runQueued();

// System.setProperty; a null value clears the property.
void setProperty(const char* key, const char* value);

// Calls a static method of class taking and returning what the signature says;
// fails the test on a Java exception.
void callStaticVoid(const char* classPath, const char* name, const char* sig, ...);
jobject callStaticObject(const char* classPath, const char* name, const char* sig, ...);
bool callStaticBoolean(const char* classPath, const char* name, const char* sig, ...);
int callStaticInt(const char* classPath, const char* name, const char* sig, ...);

// info_PlatFormName as it was before any test ran.
const std::string& initialPlatformName();

// Log lines ("D tag: message") seen while the object lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool contains(const std::string& text) const;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace jvm
