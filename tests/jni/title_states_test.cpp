// The title's charge and game-out states reached as the activity reaches
// them: the stand-in asked for the balance answers through the native
// balance entry, which moves the login to the charge and the lobby (40000,
// then 50000); a game-out report through its entry keeps it at
// touch-to-start.
#include <string>

#include "Java_Bridge.h"
#include "Jvm_Fixture.h"
#include "Shop_Java_Entry.h"
#include "login/title_harness.h"

namespace {

const char* const kQuorvan = "com/orbelco/brqs/dorvelta/Quorvan";

class TitleStatesTest : public Title_Harness {
protected:
    void SetUp() override {
        Title_Harness::SetUp();
        jvm::reset();
    }
    void TearDown() override {
        for (const char* p : {"quorvan.balance.json", "quorvan.balance.number", "quorvan.balance.extra"})
            jvm::setProperty(p, nullptr);
        jvm::reset();
        Title_Harness::TearDown();
    }
    // The balance query put to the stand-in, which answers json through the
    // native entry when its queue runs (as at the start of a frame).
    void Java_Balance(const char* json) {
        jvm::reset();
        jvm::setProperty("quorvan.balance.json", json);
        jvm::setProperty("quorvan.balance.number", "77");
        jvm::setProperty("quorvan.balance.extra", "extra");
        OrbelcoGetBalace();
        EXPECT_EQ(jvm::runQueued(), 1);
    }
    // A popup's OK tapped once the popup has grown, and its closing run out.
    void Tap_OK(Scene_Title* t, int popup) {
        m_Kit.seconds(0.3f);
        engine::MenuItem* ok = t->Get_Popup_OK(popup);
        ASSERT_NE(ok, nullptr);
        m_Kit.tapAtGL(ok->convertToWorldSpaceAR(engine::Point(0, 0)));
        m_Kit.seconds(0.3f);
    }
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
        Java_Balance(c.json);
        EXPECT_TRUE(Logged("jni: OrbelcoGetBalace"));
        m_Kit.frames(3);
        EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
        if (!c.token_error) {
            // What request 117 would send with the balance.
            EXPECT_STREQ(g_Info.m_Balance_Value, "77");
            EXPECT_STREQ(g_Info.m_Balance_Text, "extra");
        }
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
            Tap_OK(t, Scene_Title::POP_JEWEL);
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
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "GameOut", "(I)I", 2), 0);
    m_Kit.frames(3);
    EXPECT_FALSE(Logged("jni: mirelGAMEOUT"));
    EXPECT_EQ(jvm::callStaticInt(kQuorvan, "GameOut", "(I)I", 1), 0);
    m_Kit.frames(3);
    EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
    EXPECT_TRUE(Logged("jni: mirelGAMEOUT"));
    // The road still ends in the lobby.
    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
}

}  // namespace
