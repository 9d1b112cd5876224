// The logo screen: channel splash times, the pay-platform question, the files
// directory and the road into the title screen, driven frame by frame.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "Info.h"
#include "Java_Bridge.h"
#include "Scene_Logo.h"
#include "Scene_Title.h"
#include "Settings.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"

namespace {

// Each test writes the channel and package names, which are globals, so the fixture copies both
// before the test and puts them back after it, and clears the pay platform at both ends. Without
// this, one test's channel would decide the splash time of the next.
class LogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Channel = info_PlatFormName;
        m_Package = info_PackageName;
        info_PayPlat.clear();
    }
    void TearDown() override {
        info_PlatFormName = m_Channel;
        info_PackageName = m_Package;
        info_PayPlat.clear();
        Settings::instance().Override(Settings::FILES_ROOT, "");
    }

    // Gives the first child of the running scene, or null when no scene runs or it has no
    // children. Callers pass the result to dynamic_cast, which turns null into null, so a missing
    // screen fails an expectation instead of crashing.
    engine::Node* Screen() {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        return (s && !s->getChildren().empty()) ? s->getChildren().front() : nullptr;
    }

    // Declared before the kit, so the fake clock is in place before the kit is built and outlives
    // it.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    std::string m_Channel, m_Package;
};

TEST_F(LogoTest, ChannelDecidesSplashTimeAndPayPlatformQuestion) {
    struct Case {
        const char* channel;
        float splash;
        bool payPlat;
    };
    // The rows fix an exact, case-sensitive match: "fastra" gets 1 s, while "Fastra" falls to the
    // same result as an empty name, 0 s and no question. A splash of 0 s does not by itself mean
    // the question is asked; only "t815" has both.
    const Case cases[] = {
        {"pelmo", 2.f, false}, {"vaski", 2.f, false}, {"fastra", 1.f, false},
        {"t815", 0.f, true},   {"Fastra", 0.f, false}, {"", 0.f, false},
    };
    for (const Case& c : cases) {
        const Scene_Logo::Channel_Rule r = Scene_Logo::Rule_For_Channel(c.channel);
        EXPECT_FLOAT_EQ(r.splash_seconds, c.splash) << c.channel;
        EXPECT_EQ(r.ask_pay_platform, c.payPlat) << c.channel;
    }
}

TEST_F(LogoTest, SplashThenPublisherPictureThenTitle) {
    struct Case {
        const char* channel;
        float splash;
    };
    // Without a Java side the channel getter answers the stored channel name.
    const Case cases[] = {{"fastra", 1.f}, {"pelmo", 2.f}, {"t815", 0.f}, {"", 0.f}};
    for (const Case& c : cases) {
        info_PlatFormName = c.channel;
        m_Kit.run(Scene_Logo::scene());
        m_Kit.frame();
        ASSERT_NE(dynamic_cast<Scene_Logo*>(Screen()), nullptr) << c.channel;
        EXPECT_NE(engine::TestKit::findByPicture(Screen(), "splash(480X800).png"), nullptr);
        // Channels without a splash have no moment before the publisher picture that could be
        // checked. For "fastra" this stops at 0.9 s, just short of the change.
        if (c.splash > 0.1f) {
            m_Kit.seconds(c.splash - 0.1f);
            EXPECT_EQ(engine::TestKit::findByPicture(Screen(), "intro_corporation(480x800).png"), nullptr) << c.channel;
        }
        // Steps over the change: 0.9 + 0.2 = 1.1 s for "fastra", or 0.1 s for a channel without a
        // splash. The spare 0.1 s carries over, so the 3.5 s below end just past the fade.
        m_Kit.seconds(c.splash > 0.1f ? 0.2f : 0.1f);
        EXPECT_NE(engine::TestKit::findByPicture(Screen(), "intro_corporation(480x800).png"), nullptr) << c.channel;
        // 3 s of the publisher picture, then the 0.5 s fade.
        m_Kit.seconds(3.f + 0.5f);
        EXPECT_NE(dynamic_cast<Scene_Title*>(Screen()), nullptr) << c.channel;
    }
}

TEST_F(LogoTest, PayPlatformIsAskedOnlyOnItsChannel) {
    // Every bridge call logs its name, also without a Java side.
    int asked = 0;
    // The watcher holds a reference to the local counter, so it has to be removed before the test
    // returns.
    engine::setLogWatcher([&](const std::string& line) {
        if (line.find("jni: getPayPlatformName -->") != std::string::npos) ++asked;
    });
    const struct {
        const char* channel;
        int asked;
    } cases[] = {{"t815", 1}, {"pelmo", 0}, {"fastra", 0}, {"", 0}};
    for (const auto& c : cases) {
        asked = 0;
        info_PlatFormName = c.channel;
        // The counter is read right after this call, with no frame() between, so the question must
        // be asked while the scene is being started.
        m_Kit.run(Scene_Logo::scene());
        EXPECT_EQ(asked, c.asked) << c.channel;
    }
    engine::setLogWatcher(nullptr);
}

TEST_F(LogoTest, FilesDirectoryFromPackageOrSetting) {
    struct Case {
        const char* package;
        const char* root;  // the files-root setting, "" for none
        const char* expect;
    };
    const Case cases[] = {
        {"com.orbelco.brqs.dorvelta", "", "/data/data/com.orbelco.brqs.dorvelta/files/"},
        {"", "", "/data/data//files/"},
        {"../../etc", "", ""},  // not a plain name: no files directory at all
        {"com.orbelco.brqs.dorvelta", "/tmp/qv-files/", "/tmp/qv-files/"},
    };
    for (const Case& c : cases) {
        info_PackageName = c.package;
        Settings::instance().Override(Settings::FILES_ROOT, c.root);
        // A leftover value shows that the scene writes the directory itself. For "../../etc" the
        // result must be empty, so a refused package clears the old path rather than keeping it.
        info_Android_files = "stale";
        m_Kit.run(Scene_Logo::scene());
        EXPECT_EQ(info_Android_files, c.expect) << c.package;
    }
}

TEST_F(LogoTest, RestartAfterResetRunsTheWholeSequenceAgain) {
    info_PlatFormName = "fastra";
    info_PackageName = "com.orbelco.brqs.dorvelta";
    info_Android_files = "stale";
    // Any level other than 1 would do; the check for 1 below then proves that the reset took
    // place.
    g_Info.m_Lv = 9;
    Info::Move_Scene(2, 0);
    m_Kit.frame();
    EXPECT_EQ(g_Info.m_Lv, 1);
    ASSERT_NE(dynamic_cast<Scene_Logo*>(Screen()), nullptr);
    EXPECT_EQ(info_Android_files, "/data/data/com.orbelco.brqs.dorvelta/files/");
    // The sequence lasts 1 + 3 + 0.5 = 4.5 s on this channel, so 4.6 s lands just after the fade.
    m_Kit.seconds(1.f + 3.f + 0.6f);
    EXPECT_NE(dynamic_cast<Scene_Title*>(Screen()), nullptr);
}

TEST_F(LogoTest, DeviceAddressIsDottedOrEmpty) {
    Scene_Logo::Read_Device_Address();
    const std::string ip = g_ipaddr;
    // The address depends on the machine running the test, so an empty one is accepted and any
    // other only has to parse as IPv4.
    if (!ip.empty()) {
        in_addr a{};
        EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &a), 1) << ip;
    }
    EXPECT_LT(ip.size(), sizeof g_ipaddr);
}

}  // namespace
