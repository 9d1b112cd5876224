// The JNI helper against a real JVM: method lookup, thread attachment and
// UTF-8 <-> Java string conversion (4-byte characters included).
#include <gtest/gtest.h>

#include <thread>

#include "JniHelper.h"
#include "Jvm_Fixture.h"

namespace {

// Java class whose static methods (sample, isSample, units, echo, loneSurrogate) form the Java
// half of the text checks. The path is written with slashes, the form in which JNI looks classes
// up.
const char* const kTexts = "com/orbelco/brqs/dorvelta/probe/Texts";
// Three Hangul syllables, a space and an emoji: 3*3 + 1 + 4 = 14 bytes in UTF-8, 3 + 1 + 2 = 6
// units in UTF-16. Binding a u8 literal to const char* needs a language level before C++20, which
// gives it the type char8_t.
const char* const kSample = u8"한국어 😀";

TEST(JniHelperTest, LookupsFindPresentMethodsAndClearTheErrorOfMissingOnes) {
    struct Case {
        const char* classPath;
        const char* name;
        const char* sig;
        bool isStatic;
        bool found;
    } cases[] = {
        {kTexts, "sample", "()Ljava/lang/String;", true, true},
        {kTexts, "sample", "()I", true, false},                         // wrong signature
        {kTexts, "nothing", "()V", true, false},
        {"com/orbelco/brqs/dorvelta/Quorvan", "getPkgName", "()Ljava/lang/String;", false, true},
        {"com/orbelco/brqs/dorvelta/Quorvan", "getPkgName", "()Ljava/lang/String;", true, false},  // instance, asked as static
        {"com/orbelco/brqs/dorvelta/NoSuchClass", "x", "()V", true, false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a methodID left by an earlier hit cannot pass for the result of
        // this lookup.
        JniMethodInfo info;
        const bool found = c.isStatic ? JniHelper::getStaticMethodInfo(info, c.classPath, c.name, c.sig)
                                      : JniHelper::getMethodInfo(info, c.classPath, c.name, c.sig);
        EXPECT_EQ(found, c.found) << c.classPath << "." << c.name << c.sig;
        EXPECT_EQ(info.methodID != nullptr, c.found) << c.name;
        // A failed lookup makes the JVM raise an error, and few JNI calls are allowed while one is
        // pending, so the lookup itself has to clear it.
        EXPECT_FALSE(jvm::env()->ExceptionCheck()) << "pending exception after " << c.name;
    }
}

TEST(JniHelperTest, TextsCrossInBothDirectionsAsUtf8) {
    JNIEnv* env = jvm::env();
    // Native to Java: the Java side compares with its own UTF-16 literal.
    jstring toJava = JniHelper::newStringUTF8(env, kSample);
    EXPECT_TRUE(jvm::callStaticBoolean(kTexts, "isSample", "(Ljava/lang/String;)Z", toJava));
    EXPECT_EQ(jvm::callStaticInt(kTexts, "units", "(Ljava/lang/String;)I", toJava), 6);  // emoji = surrogate pair
    // No Java frame lies under this test to free local references on return, so they are deleted
    // by hand.
    env->DeleteLocalRef(toJava);

    // Java to native.
    auto fromJava = static_cast<jstring>(jvm::callStaticObject(kTexts, "sample", "()Ljava/lang/String;"));
    EXPECT_EQ(JniHelper::jstringToString(env, fromJava), kSample);
    env->DeleteLocalRef(fromJava);

    // A lone surrogate has no UTF-8 form: it arrives as U+FFFD.
    auto lone = static_cast<jstring>(jvm::callStaticObject(kTexts, "loneSurrogate", "()Ljava/lang/String;"));
    // The literal is split because b is a hex digit: joined, it would be read as part of the \xBD
    // escape.
    EXPECT_EQ(JniHelper::jstringToString(env, lone), "a\xEF\xBF\xBD" "b");
    env->DeleteLocalRef(lone);
}

TEST(JniHelperTest, RoundTripsKeepEveryText) {
    JNIEnv* env = jvm::env();
    // The emoji and the clef lie outside the 16-bit range. JNI's own modified UTF-8 writes such
    // characters as two three-byte surrogates instead of four bytes, so they would not survive a
    // plain NewStringUTF and GetStringUTFChars.
    const char* const texts[] = {"", "plain ascii", u8"친구에게 초코를", u8"😀", u8"a😀b𝄞c", u8"中文 / 한글 / ελληνικά"};
    for (const char* text : texts) {
        jstring s = JniHelper::newStringUTF8(env, text);
        auto back = static_cast<jstring>(jvm::callStaticObject(kTexts, "echo", "(Ljava/lang/String;)Ljava/lang/String;", s));
        EXPECT_EQ(JniHelper::jstringToString(env, back), text);
        env->DeleteLocalRef(back);
        env->DeleteLocalRef(s);
    }
}

TEST(JniHelperTest, NullsBecomeEmptyTexts) {
    JNIEnv* env = jvm::env();
    EXPECT_EQ(JniHelper::jstringToString(env, nullptr), "");
    jstring s = JniHelper::newStringUTF8(env, static_cast<const char*>(nullptr));
    // Fatal, because the next step hands s to Java to count its units.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(jvm::callStaticInt(kTexts, "units", "(Ljava/lang/String;)I", s), 0);
    env->DeleteLocalRef(s);
}

// Calls the converter directly, without Java. In the broken rows each byte that cannot be decoded
// gives its own U+FFFD: the three bytes ED A0 80 give three, not one for the whole sequence.
TEST(JniHelperTest, InvalidUtf8BytesBecomeReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"a\xC3", u"a\uFFFD"},                  // cut two-byte sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF" "b", u"\uFFFD" "b"},
        {u8"é😀", u"\u00E9\U0001F600"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8_To_Utf16(c.bytes), c.expected) << c.bytes;
}

TEST(JniHelperTest, AWorkerThreadIsAttachedForItsLifeAndDetachedAtItsEnd) {
    JNIEnv* mainEnv = jvm::env();
    EXPECT_EQ(JniHelper::getEnv(), mainEnv);  // the VM's own thread is used as it is

    jobject javaThread = nullptr;
    bool aliveInside = false;
    std::string text;
    // An ASSERT in this lambda ends only the worker, not the test. The main thread therefore
    // checks javaThread itself before using it.
    std::thread worker([&] {
        JNIEnv* env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // A JNIEnv is valid only on its own thread, so the worker must not be handed the main one.
        ASSERT_NE(env, mainEnv);
        EXPECT_EQ(JniHelper::getEnv(), env);  // attached once
        JniMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "java/lang/Thread", "currentThread", "()Ljava/lang/Thread;"));
        jobject self = env->CallStaticObjectMethod(info.classID, info.methodID);
        // A local reference would end with the worker's attachment; the global one lets the main
        // thread ask about the Java thread after the join.
        javaThread = env->NewGlobalRef(self);
        env->DeleteLocalRef(self);
        JniMethodInfo alive;
        ASSERT_TRUE(JniHelper::getMethodInfo(alive, "java/lang/Thread", "isAlive", "()Z"));
        aliveInside = env->CallBooleanMethod(javaThread, alive.methodID) == JNI_TRUE;
        JniMethodInfo sample;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(sample, kTexts, "sample", "()Ljava/lang/String;"));
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(sample.classID, sample.methodID));
        text = JniHelper::jstringToString(env, s);
        env->DeleteLocalRef(s);
    });
    // The results are read only after the join: the worker writes them without a lock, and its
    // end-of-thread clean-up has run by then.
    worker.join();
    EXPECT_TRUE(aliveInside);
    EXPECT_EQ(text, kSample);
    ASSERT_NE(javaThread, nullptr);
    JniMethodInfo alive;
    ASSERT_TRUE(JniHelper::getMethodInfo(alive, "java/lang/Thread", "isAlive", "()Z"));
    // Java reports an attached native thread as alive until it detaches. aliveInside was true, so
    // false here can only come from the detach.
    EXPECT_FALSE(mainEnv->CallBooleanMethod(javaThread, alive.methodID)) << "the worker was not detached when it ended";
    mainEnv->DeleteGlobalRef(javaThread);
}

}  // namespace
