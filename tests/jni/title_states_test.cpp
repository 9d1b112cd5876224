// The title's charge and game-out states reached through the Java side's
// real entry points: the balance answer moves the login to the charge and
// the lobby (40000, then 50000), a game-out report keeps it at touch-to-start.
#include <string>

#include "Shop_Java_Entry.h"
#include "login/title_harness.h"

namespace {

class TitleStatesTest : public Title_Harness {
protected:
    bool Popup_Shown(Scene_Title* t, int popup) const { return t->Get_Popup(popup)->isVisible(); }
};

TEST_F(TitleStatesTest, BalanceAnswerChargesAndLeavesForTheLobby) {
    struct Case {
        const char* name;
        const char* json;
        int charges;        // requests 117 sent
        int star_gain;
        bool payment_popup;
        bool token_error;
    };
    const Case cases[] = {
        {"nothing bought", "{\"ret\":0,\"balance\":0}", 0, 0, false, false},
        {"60 bought", "{\"ret\":0,\"balance\":60}", 1, 60, true, false},
        {"query refused", "{\"ret\":2,\"msg\":\"login again\"}", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.Reset();
        Point_Auth_At(m_Auth_Port);
        Scene_Title* t = Start_Title();
        ASSERT_TRUE(Reach_Touch_Start(t));
        const size_t charges = Requests_Of(117);
        // The answer arrives before the player record: it waits for it.
        EXPECT_EQ(Shop_Entry_OrbelcoGetBalanceReturn(c.json, 77, "extra"), 0);
        m_Kit.frames(3);
        EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
        t->retain();
        m_Kit.tap(240, 400);
        ASSERT_TRUE(Drive(t, [&] {
            return Showing<Scene_Rank>() || Popup_Shown(t, Scene_Title::POP_JEWEL) || Popup_Shown(t, Scene_Title::POP_TOKEN_ERROR);
        }));
        EXPECT_EQ(Requests_Of(117) - charges, static_cast<size_t>(c.charges));
        EXPECT_EQ(g_Info.Get_Star(), m_Player.m_Star + c.star_gain);
        EXPECT_EQ(Popup_Shown(t, Scene_Title::POP_JEWEL), c.payment_popup);
        EXPECT_EQ(Popup_Shown(t, Scene_Title::POP_TOKEN_ERROR), c.token_error);
        if (!c.token_error) {
            EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_FINISHED);
        }
        if (c.payment_popup) {
            m_Kit.seconds(0.3f);
            Press_OK(t, Scene_Title::POP_JEWEL);
            m_Kit.frame();
            EXPECT_TRUE(Showing<Scene_Rank>());
        }
        t->release();
    }
}

TEST_F(TitleStatesTest, GameOutReportKeepsTouchToStart) {
    Scene_Title* t = Start_Title();
    ASSERT_TRUE(Reach_Touch_Start(t));
    Clear_Log();
    Shop_Entry_GameOut(2);
    m_Kit.frames(3);
    EXPECT_FALSE(Logged("jni: mirelGAMEOUT"));
    Shop_Entry_GameOut(1);
    m_Kit.frames(3);
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
    EXPECT_TRUE(Logged("jni: mirelGAMEOUT"));
    // The road still ends in the lobby.
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
}

}  // namespace
