// Joining a school from its ranking: free without a school, for the change
// price with one, the jewel shortage leading to the shop, the request's exact
// bytes, and each answer: joined and off to the lobby, refused and back on the
// screen, the common failures in the alarm box.
#include "GAME_INFO_TEXT.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using peers::Peer_Frame;

class School_Join : public School {
protected:
    engine::Layer* Popup(int p) const { return m_pScreen->Popup_Layer(p); }
    void Yes(int p) {
        Tap(m_pScreen->Popup_Button(p, 0));
        Wait();
    }
    void Admission() {
        Tap(m_pScreen->Admission_Button());
        Wait();
    }
    // The request as the player's own texts make it.
    std::string Join_Frame(unsigned short school) const {
        return Frame(95, Le16(school) + std::string("momo\0mirel_me\0" "3\0", 16));
    }
};

TEST_F(School_Join, WithoutASchoolJoiningIsFreeAndLeadsToTheLobby) {
    g_Info.m_wSchool = 0;
    g_Info.Set_Star(0);
    Open(OTHER);
    Admission();
    EXPECT_TRUE(m_pScreen->Inactive());
    EXPECT_STREQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_ADMISSION)->getString(), g_TEXT.Get_Text(120));
    Yes(Scene_Student_Rank::POP_ADMISSION);
    EXPECT_FALSE(Popup(Scene_Student_Rank::POP_PRICE)->isVisible());
    EXPECT_TRUE(m_pScreen->Dim_Layer()->isVisible());  // up while the request runs
    Settle();  // joined: the screen is left
    ASSERT_NE(Last(95), nullptr);
    EXPECT_EQ(Last(95)->m_Frame, Join_Frame(OTHER));
    EXPECT_EQ(g_Info.m_wSchool, OTHER);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(g_TAB_RANK_SELECT, 1);
}

TEST_F(School_Join, ChangingCostsThePriceTheScreenShowed) {
    const struct {
        int star;
        bool joins;
    } cases[] = {{29, false}, {30, true}};  // the lobby last: its own requests find no web service here
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        g_Info.m_wSchool = OWN;
        g_Info.m_wSchool_Value = 30;
        g_Info.Set_Star(c.star);
        Open(OTHER);
        const int sent = Sent(95);
        g_Info.m_wSchool_Value = 5;  // changed after the screen was built: the screen's price holds
        char price[64];
        g_TEXT.Format_Text(price, sizeof price, 144, 30);
        EXPECT_STREQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_PRICE)->getString(), price);
        Admission();
        EXPECT_STREQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_ADMISSION)->getString(), g_TEXT.Get_Text(142));
        Yes(Scene_Student_Rank::POP_ADMISSION);
        EXPECT_TRUE(Popup(Scene_Student_Rank::POP_PRICE)->isVisible());
        EXPECT_EQ(Sent(95), sent);
        const int clicks = Plays("SOUND_UI_Click.wav");
        Yes(Scene_Student_Rank::POP_PRICE);
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks);  // the price popup plays none
        if (!c.joins) {
            EXPECT_TRUE(Popup(Scene_Student_Rank::POP_JEWEL)->isVisible());
        }
        Settle();
        EXPECT_EQ(Sent(95), sent + (c.joins ? 1 : 0));
        EXPECT_EQ(g_Info.Get_Star(), c.star);  // the server takes the jewels, not the client
        EXPECT_EQ(g_Info.m_wSchool, c.joins ? OTHER : OWN);
        m_Kit.frames(2);
        if (c.joins) {
            EXPECT_NE(Running<Scene_Rank>(), nullptr);
            continue;
        }
        // No: back on the screen.
        Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_JEWEL, 1));
        Wait();
        EXPECT_FALSE(m_pScreen->Inactive());
        EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
        // Yes: the shop's jewel tab, whose back returns to this school.
        Admission();
        Yes(Scene_Student_Rank::POP_ADMISSION);
        Yes(Scene_Student_Rank::POP_PRICE);
        Yes(Scene_Student_Rank::POP_JEWEL);
        ASSERT_NE(Running<Scene_Shop>(), nullptr);
        EXPECT_EQ(Running<Scene_Shop>()->Get_Tab(), 1);
        m_Kit.backKey();
        m_Kit.frame();
        ASSERT_NE(Running<Scene_Student_Rank>(), nullptr);
        EXPECT_EQ(Running<Scene_Student_Rank>()->School_ID(), OTHER);
        m_pScreen = Running<Scene_Student_Rank>();
        Settle();
    }
}

TEST_F(School_Join, NoKeepsEverything) {
    Open(OTHER);
    Admission();
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_ADMISSION, 1));
    Wait();
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
    Admission();
    Yes(Scene_Student_Rank::POP_ADMISSION);
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_PRICE, 1));
    Wait();
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_EQ(Sent(95), 0);
}

struct Answer_Case {
    const char* name;
    int result;
    int kind;  // -1: a refusal, no alarm
};

class School_Join_Answer : public School_Join, public ::testing::WithParamInterface<Answer_Case> {};

TEST_P(School_Join_Answer, RefusalsKeepTheScreenFailuresOpenTheAlarm) {
    const Answer_Case& c = GetParam();
    g_Info.m_wSchool = 0;
    Open(OTHER);
    Answer(95, Peer_Frame(95).u8(static_cast<unsigned>(c.result)).Bytes());
    Admission();
    Yes(Scene_Student_Rank::POP_ADMISSION);
    Settle();
    m_Kit.frames(2);
    EXPECT_EQ(g_Info.m_wSchool, 0);
    EXPECT_EQ(Running<Scene_Student_Rank>(), m_pScreen);
    if (c.kind < 0) {
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        EXPECT_FALSE(m_pScreen->Inactive());  // usable again, with no message
        EXPECT_TRUE(m_pScreen->Dim_Layer()->isVisible());
    } else {
        EXPECT_TRUE(Alarm_Open(c.kind, 95));
        EXPECT_TRUE(m_pScreen->Inactive());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, School_Join_Answer,
                         ::testing::Values(Answer_Case{"refused", 1, -1}, Answer_Case{"refused_7", 7, -1},
                                           Answer_Case{"old_version", 255, 1}, Answer_Case{"information_error", 250, 3},
                                           Answer_Case{"login_expired", 240, 2}),
                         [](const ::testing::TestParamInfo<Answer_Case>& i) { return std::string(i.param.name); });

TEST_F(School_Join, ReconnectJoinsTheSameSchool) {
    g_Info.m_wSchool = 0;
    Open(OTHER);
    Refuse();
    Admission();
    Yes(Scene_Student_Rank::POP_ADMISSION);
    Settle();
    ASSERT_TRUE(Alarm_Open(0, 95));
    Serve();
    peers::Sample_School().Install(m_Peer);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    EXPECT_EQ(Last(95)->m_Frame, Join_Frame(OTHER));
    EXPECT_EQ(g_Info.m_wSchool, OTHER);
}

}  // namespace
}  // namespace school_test
