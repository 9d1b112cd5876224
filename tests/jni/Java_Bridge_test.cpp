// The bridge functions reach the stand-in activity with their Java names and
// arguments; missing methods are skipped with their log lines.
#include <gtest/gtest.h>

#include <functional>

#include "Java_Bridge.h"
#include "JniHelper.h"
#include "Jvm_Fixture.h"

namespace {

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        jvm::reset();
        Java_Bridge_Set_Class_Path(nullptr);
    }
    // The class path outlives the test object, and this also runs after a failed check, so a probe
    // class can't answer the next test's calls.
    void TearDown() override { Java_Bridge_Set_Class_Path(nullptr); }

    // The stand-in's record without the activity lookups.
    static std::vector<std::string> Calls() {
        // Calls that need the activity object can add a lookup entry to the record. With it
        // dropped, one exact list fits these calls and the static ones.
        std::vector<std::string> out;
        for (const std::string& c : jvm::calls()) {
            if (c != "cppCall_logsth") out.push_back(c);
        }
        return out;
    }
};

TEST_F(JavaBridgeTest, EveryCallReachesItsJavaMethodWithItsArgumentsInOrder) {
    // The expected text is the Java method name, with any arguments joined by commas in
    // parentheses: toPay("9", "6", "60", "1") must be recorded as pay(9,6,60,1), so swapped
    // arguments show up.
    struct Case {
        std::function<void()> call;
        const char* expected;
    } cases[] = {
        {[] { openURLJNI("http://example.org/notice"); }, "openURL(http://example.org/notice)"},
        {[] { openURLJNI02("https://example.org/2"); }, "openURL02(https://example.org/2)"},
        {[] { execURLJNI("https://example.org/store"); }, "execURL(https://example.org/store)"},
        {[] { adCashApp_JNI(); }, "adCashApp"},
        {[] { Orbelco_Payment(); }, "Orbelco_Payment"},
        {[] { mirelLOGIN_CHK(); }, "mirel_Login_CHK"},
        {[] { mirelLOGIN(); }, "mirel_Login"},
        {[] { mirelLOGOUT(); }, "mirel_LogOut"},
        {[] { mirelGAMEOUT(); }, "mirel_GameOut"},
        {[] { mirelSendMessage_School_Invite("f1", "me", "school", "874", "/p.jpg"); }, "mirel_sendMessage_School_Invite(f1,me,school,874,/p.jpg)"},
        {[] { JXFriendInvite(); }, "JX_Friend_Invite"},
        {[] { JXFriendProud("a", "b", "c"); }, "JX_Friend_Proud(a,b,c)"},
        {[] { TarvoFriendProud(); }, "Tarvo_Friend_Proud"},
        {[] { JXSavePrefs("B", "720", "42"); }, "savePrefs(B,720,42)"},
        {[] { OrbelcoGetBalace(); }, "OrbelcoGetBalance"},
        {[] { toPay("9", "6", "60", "1"); }, "pay(9,6,60,1)"},
        {[] { toPay2("9", "6", "60", "code"); }, "pay2(9,6,60,code)"},
        {[] { clicked_KeyBack(); }, "clickedKeyBack"},
    };
    for (const Case& c : cases) {
        // Emptying the record for each row lets the comparison of whole lists catch a second call
        // as well as a missing one.
        jvm::reset();
        c.call();
        EXPECT_EQ(Calls(), std::vector<std::string>{c.expected});
    }
    // Nothing answered inside a call: the stand-in queues its answers.
    EXPECT_FALSE(jvm::env()->ExceptionCheck());
}

TEST_F(JavaBridgeTest, GettersStoreTheirAnswersInTheirGlobals) {
    const std::string platform = info_PlatFormName;
    EXPECT_EQ(getAndroidSDK_SoundOn(), "0");
    EXPECT_EQ(info_PlatFormName, platform) << "the sound answer must not touch the channel";

    struct Case {
        std::function<std::string()> get;
        // A pointer rather than a copy, so the check after get() reads what that call stored.
        const std::string* global;
        const char* expected;
    } cases[] = {
        {getAndroidSDK_PlatformName, &info_PlatFormName, "mobile"},
        {getAndroidPackageName, &info_PackageName, "com.orbelco.brqs.dorvelta"},
        {getPayPlatformName, &info_PayPlat, "qx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(*c.global, c.expected);
    }
    // There is no reset between the getters, so the record holds all four calls in order, the
    // sound question first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"getSoundOn", "getSDKPlatformName", "getPkgName", "getPayPlatName"}));
}

TEST_F(JavaBridgeTest, ChannelStartsAsDockHiveAndIsKeptWhenTheMethodIsMissing) {
    EXPECT_EQ(jvm::initialPlatformName(), "dockHive");
    // Set by hand because an earlier getter test may have left "mobile" in this global.
    info_PlatFormName = "dockHive";
    Java_Bridge_Set_Class_Path("com/orbelco/brqs/dorvelta/probe/NoMethods");
    jvm::LogCapture log;
    EXPECT_EQ(getAndroidSDK_PlatformName(), "dockHive");
    EXPECT_EQ(info_PlatFormName, "dockHive");
    EXPECT_TRUE(log.contains("jni: getAndroidSDK_PlatformName -->in"));
    // This line without the activity line below shows that the activity was found and only the
    // method lookup failed.
    EXPECT_TRUE(log.contains("jni获取方法失败"));
    EXPECT_FALSE(log.contains("获取方法Activity失败"));
}

TEST_F(JavaBridgeTest, MissingActivityOrMethodSkipsTheCall) {
    Java_Bridge_Set_Class_Path("com/orbelco/brqs/dorvelta/probe/NoActivity");
    {
        jvm::LogCapture log;
        // A marker value: the getter must return what the global already held when it can't ask
        // Java.
        info_PackageName = "kept";
        EXPECT_EQ(getAndroidPackageName(), "kept");
        EXPECT_TRUE(log.contains("获取方法Activity失败"));
        clicked_KeyBack();
        // The end line is written for a call that went through, as the back key test below shows,
        // so its absence proves the skip.
        EXPECT_FALSE(log.contains(" jni 调用结束"));
        mirelLOGIN();  // returns normally
        EXPECT_TRUE(log.contains("jni: mirelLOGIN -->in"));
    }
    // Static calls need no activity object.
    openURLJNI("http://example.org/x");
    JNIEnv* env = jvm::env();
    // The probe class keeps the address in a static field, which is read here directly through
    // JNI.
    jclass cls = env->FindClass("com/orbelco/brqs/dorvelta/probe/NoActivity");
    jfieldID f = env->GetStaticFieldID(cls, "lastUrl", "Ljava/lang/String;");
    auto url = static_cast<jstring>(env->GetStaticObjectField(cls, f));
    EXPECT_EQ(JniHelper::jstringToString(env, url), "http://example.org/x");
    // Local references are not released by themselves while native code keeps running, so they are
    // deleted by hand.
    env->DeleteLocalRef(url);
    env->DeleteLocalRef(cls);

    // A static method the class lacks.
    jvm::LogCapture log;
    adCashApp_JNI();
    EXPECT_TRUE(log.contains("jni: adCashApp_JNI -->in"));
    // A failed JNI method lookup leaves a Java exception pending, which would disturb later JNI
    // calls unless the bridge clears it.
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaBridgeTest, AJavaExceptionIsClearedAndTheGlobalKept) {
    Java_Bridge_Set_Class_Path("com/orbelco/brqs/dorvelta/probe/Throws");
    info_PlatFormName = "dockHive";
    jvm::LogCapture log;
    EXPECT_EQ(getAndroidSDK_PlatformName(), "dockHive");
    // A second throwing call straight after the first, which also needs the first exception to be
    // gone.
    mirelLOGIN();
    EXPECT_FALSE(jvm::env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("threw"));
    Java_Bridge_Set_Class_Path(nullptr);
    EXPECT_EQ(getAndroidSDK_PlatformName(), "mobile");  // the next call works
}

TEST_F(JavaBridgeTest, BackKeyLogsTheEndOfASuccessfulCall) {
    jvm::LogCapture log;
    clicked_KeyBack();
    EXPECT_TRUE(log.contains("jni: clicked_KeyBack -->in"));
    EXPECT_TRUE(log.contains(" jni 调用结束"));
}

TEST_F(JavaBridgeTest, OnlyPlainWebAddressesAreOpened) {
    // The scheme is matched without regard to case and up to "://", so "httpx" fails. Korean
    // letters pass, a line feed does not.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://example.org/a?b=c", true},
        {"HTTPS://example.org/", true},
        {u8"https://example.org/공지", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/x", false},
        {"market://details?id=x", false},
        {"http://example.org/\nInjected", false},
        {"httpx://example.org", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        jvm::reset();
        jvm::LogCapture log;
        openURLJNI(c.url);
        EXPECT_EQ(!Calls().empty(), c.opened) << (c.url ? c.url : "(null)");
        // Refused addresses still log their entry line, so the address check comes after it.
        EXPECT_TRUE(log.contains("jni: openURLJNI -->in")) << (c.url ? c.url : "(null)");
    }
}

TEST_F(JavaBridgeTest, TextsReachJavaAsUtf8AndPrefsAreReadable) {
    // The emoji takes four bytes in UTF-8, a form that JNI's own modified UTF-8 does not use, so
    // it would expose a plain NewStringUTF conversion.
    JXSavePrefs(u8"키", u8"😀 초코", "7");
    EXPECT_EQ(jvm::savedPref(u8"키"), u8"😀 초코");
    // The third argument is kept under the first one with ".player" added.
    EXPECT_EQ(jvm::savedPref(u8"키.player"), "7");
    JXSavePrefs("A", "0", "7");
    EXPECT_EQ(jvm::savedPref("A"), "0");
    // A key that was not saved reads as the text "<null>". The first test saves a "B", so this
    // also depends on the reset dropping old prefs.
    EXPECT_EQ(jvm::savedPref("B"), "<null>");
}

TEST_F(JavaBridgeTest, WithoutAJavaVmEveryCallReturnsQuietly) {
    JavaVM* vm = JniHelper::getJavaVM();
    JniHelper::setJavaVM(nullptr);
    info_PayPlat = "before";
    mirelLOGIN();
    openURLJNI("http://example.org");
    EXPECT_EQ(getPayPlatformName(), "before");
    // The checks before this line must not be ASSERTs: an early return would leave the later tests
    // without a VM.
    JniHelper::setJavaVM(vm);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
