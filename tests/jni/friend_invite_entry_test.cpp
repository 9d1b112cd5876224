// The friend invitation's answer as the Java side gives it: the stand-in
// activity asked to invite answers through the native entry point, whose
// message box and flag arrive on the GL thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GL_Handover.h"
#include "Java_Bridge.h"
#include "Jvm_Fixture.h"
#include "Social_Java_Entry.h"
#include "engine/MessageBox.h"

namespace {

class FriendInviteEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers the activity queues run on this thread, the GL thread.
        m_GL_Before = GL_Thread();
        GL_Thread_Here();
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        engine::MessageBox::clear();
        jvm::reset();
    }
    void TearDown() override {
        jvm::setProperty("quorvan.invite.code", nullptr);
        jvm::reset();
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        engine::MessageBox::clear();
        GL_Thread_Set(m_GL_Before);
    }
    std::thread::id m_GL_Before;
};

TEST_F(FriendInviteEntryTest, TheActivityAnswersTheInvitation) {
    const struct {
        const char* code;
        int flag;
        const char* message;  // null: no box
    } cases[] = {{"0", 1, nullptr}, {"-10", -1, "找不到该用户"}, {"-16", -1, "你被拉黑了"}};
    for (const auto& c : cases) {
        jvm::reset();
        engine::MessageBox::clear();
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        jvm::setProperty("quorvan.invite.code", c.code);
        JXFriendInvite();
        const std::vector<std::string> calls = jvm::calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "JX_Friend_Invite"), calls.end()) << c.code;
        // The activity answers later, never inside the call.
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), 0) << c.code;
        EXPECT_EQ(jvm::runQueued(), 1) << c.code;
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), c.flag) << c.code;
        const auto shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u) << c.code;
        if (c.message) {
            EXPECT_EQ(shown[0].message, c.message) << c.code;
        }
    }
}

TEST_F(FriendInviteEntryTest, TheEntryAnswersZeroWhateverTheCode) {
    const struct {
        int code, flag;
    } cases[] = {{0, 1}, {-31, -1}, {7, -1}};
    for (const auto& c : cases) {
        g_CHK_CHOCO_PRESENT_INVITE.store(0);
        EXPECT_EQ(jvm::callStaticInt("com/orbelco/brqs/dorvelta/Quorvan", "ChocoPresentInvite", "(I)I", c.code), 0) << c.code;
        EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), c.flag) << c.code;
    }
}

TEST_F(FriendInviteEntryTest, WithoutAnAnswerSetTheActivityStaysSilent) {
    JXFriendInvite();
    EXPECT_EQ(jvm::runQueued(), 0);
    EXPECT_EQ(g_CHK_CHOCO_PRESENT_INVITE.load(), 0);
}

}  // namespace
