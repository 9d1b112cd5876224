/*
 * Drives the engine log through its level macros and compares the lines a watcher callback
 * collects in the fixture. A line is wanted if either reader, the output level or the watcher's
 * minimum, lets its level through. Both settings belong to the whole process, so the fixture puts
 * them back after each test. The last test covers turning level names into values and needs no
 * fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

using engine::LogLevel;

// Leaves the level and the watcher as every other test expects them.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The watcher holds this fixture's address and appends to its lines, so it has to go
        // before the fixture is destroyed.
        engine::setLogWatcher(nullptr);
        engine::setLogLevel(m_Level);
    }
    // Read while the fixture is constructed, before the test body can change the level.
    const LogLevel m_Level = engine::logLevel();
    std::vector<std::string> lines;
    void Watch(LogLevel min) {
        engine::setLogWatcher([this](const std::string& l) { lines.push_back(l); }, min);
    }
};

int g_Evaluated = 0;
int Count() { return ++g_Evaluated; }

TEST_F(LogTest, LineBelowEveryReaderIsNeitherFormattedNorWritten) {
    engine::setLogLevel(LogLevel::Warn);
    Watch(LogLevel::Info);
    g_Evaluated = 0;
    QV_LOGD("t", "debug %d", Count());
    EXPECT_EQ(g_Evaluated, 0) << "arguments of a filtered line are not evaluated";
    // Below the Warn output level but within the watcher's Info, so the argument is evaluated once
    // and gives 1; the error then gives 2.
    QV_LOGI("t", "info %d", Count());
    QV_LOGE("t", "error %d\n", Count());
    EXPECT_EQ(g_Evaluated, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"I t: info 1", "E t: error 2"}));
}

TEST_F(LogTest, WatcherRemovedLeavesOnlyTheOutputLevel) {
    engine::setLogLevel(LogLevel::Error);
    Watch(LogLevel::Verbose);
    EXPECT_TRUE(engine::logEnabled(LogLevel::Verbose));
    engine::setLogWatcher(nullptr);
    EXPECT_FALSE(engine::logEnabled(LogLevel::Warn));
    EXPECT_TRUE(engine::logEnabled(LogLevel::Error));
    engine::setLogLevel(LogLevel::Silent);
    EXPECT_FALSE(engine::logEnabled(LogLevel::Error));
}

TEST_F(LogTest, LongLineKeepsItsWholeText) {
    Watch(LogLevel::Verbose);
    const std::string big(3000, 'x');
    QV_LOGW("t", "%s!", big.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "W t: " + big + "!");
}

TEST(LogLevelName, ParsesTheLevelsInAnyCaseAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    } cases[] = {{"verbose", true, LogLevel::Verbose}, {"DEBUG", true, LogLevel::Debug},
                 {"Info", true, LogLevel::Info},       {"warning", true, LogLevel::Warn},
                 {"warn", true, LogLevel::Warn},       {"error", true, LogLevel::Error},
                 {"silent", true, LogLevel::Silent},   {"", false, LogLevel::Info},
                 {"loud", false, LogLevel::Info}};
    for (const Case& c : cases) {
        // Refused names expect Info back, so a failed parse must leave the caller's value as it
        // was.
        LogLevel out = LogLevel::Info;
        EXPECT_EQ(engine::parseLogLevel(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.level) << c.text;
    }
}

}  // namespace
