/*
 * Shows message boxes and reads them back from the record the class keeps, once on one thread with
 * the log watched and once from four threads at a time. The record is shared by the whole process,
 * so the fixture clears it before and after each test.
 */
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MessageBox.h"

namespace {

using engine::MessageBox;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::clear(); }
    void TearDown() override {
        // The watcher may refer to a vector local to the test that has just ended.
        engine::setLogWatcher(nullptr);
        MessageBox::clear();
    }
};

TEST_F(MessageBoxTest, RecordsAndLogsEachBox) {
    std::vector<std::string> lines;
    engine::setLogWatcher([&lines](const std::string& line) { lines.push_back(line); });
    MessageBox::show("NetworkErr", "ALARM");
    // Null text and title are recorded as empty strings, and the box still counts.
    MessageBox::show(nullptr, nullptr);
    const auto shown = MessageBox::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, "NetworkErr");
    EXPECT_EQ(shown[0].title, "ALARM");
    EXPECT_EQ(shown[1].message, "");
    EXPECT_EQ(shown[1].title, "");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "I engine: message box [ALARM]: NetworkErr"), lines.end());
}

TEST_F(MessageBoxTest, AnyThreadMayShowOne) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Gives 0 to 24, 100 to 124 and so on, so all 100 messages differ.
            for (int i = 0; i < 25; ++i) MessageBox::show(std::to_string(t * 100 + i).c_str(), "알림");
        });
    }
    for (auto& th : threads) th.join();
    auto shown = MessageBox::shown();
    ASSERT_EQ(shown.size(), 100u);
    std::vector<int> numbers;
    for (const auto& box : shown) {
        EXPECT_EQ(box.title, "알림");
        numbers.push_back(std::stoi(box.message));
    }
    std::sort(numbers.begin(), numbers.end());
    // Equal neighbours after sorting would mean one box was recorded twice in place of another.
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

}  // namespace
