// The gift message's answer as the Java side gives it: the stand-in activity
// calls the lobby's native entry point, whose flag and message box arrive on
// the GL thread.
#include <gtest/gtest.h>

#include "Choco_Present.h"
#include "GAME_INFO_TEXT.h"
#include "GL_Handover.h"
#include "Jvm_Fixture.h"
#include "engine/MessageBox.h"

namespace {

class ChocoGiftEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_GL_Before = GL_Thread();
        GL_Thread_Here();
        g_CHK_CHOCO_PRESENT.store(0);
        engine::MessageBox::clear();
    }
    void TearDown() override {
        g_CHK_CHOCO_PRESENT.store(0);
        engine::MessageBox::clear();
        GL_Thread_Set(m_GL_Before);
    }
    std::thread::id m_GL_Before;
};

TEST_F(ChocoGiftEntryTest, TheActivityLetsTheGiftGoOrSaysWhy) {
    const struct {
        int code;
        int flag;
        const char* message;  // null: no box
    } cases[] = {{0, 1, nullptr}, {-31, -1, "你不能发送邀请信息了"}, {-15, -1, "상대방에게 지금은\n콩도리선물을 할 수 없습니다"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        engine::MessageBox::clear();
        g_CHK_CHOCO_PRESENT.store(0);
        jvm::callStaticVoid("com/orbelco/brqs/dorvelta/Quorvan", "ChocoPresentChoco", "(I)V", c.code);
        EXPECT_EQ(g_CHK_CHOCO_PRESENT.load(), c.flag);
        const auto shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(shown[0].message, c.message);
            EXPECT_EQ(shown[0].title, g_TEXT.Get_Text(51));
        }
    }
}

}  // namespace
