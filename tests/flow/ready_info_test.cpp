/*
 * Drives the player info layer on a fake clock, from a host that keeps a history of the input
 * calls and counts the cleans. The global player record is filled before any layer is built,
 * because the labels, cards and school button are made from it. A test then works on a layer that
 * is built but hidden, or on one whose opening has run its course, and compares what the layer
 * shows with the record and with the host's history. The record points into the fixture, so it is
 * put back only after the screen has been left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Ready_Player_Info.h"
#include "Scene_Base.h"
#include "Scene_MG_Score.h"
#include "Scene_Student_Rank.h"
#include "Util_Head.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname.h"
#include "TextField_Ex.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/Touch.h"
#include "player_info_fixture.h"
#include "ui/Card_Table_Fixture.h"

namespace {

// Touch scales its fractions by this size: (0.5, 0.1) becomes x = 240 and, after the flip, y = 800
// - 80 = 720.
constexpr float W = 480.f, H = 800.f;
using namespace player_info_test;

// Cleans before leaving, counted outside the screen, which is gone once left.
int g_Cleans = 0;

// The pre-game screen as far as the layer sees it: it forwards the popups'
// delegate calls to the layer, as the screen does.
class Host : public Scene_Base, public Ready_Player_Info_Host, public Util_Head_Delegate, public Util_Nickname_Delegate {
public:
    static Host* create() { return engine::createObject<Host>(); }
    // Kept as a history, not a flag, so a test can also see that input was not given back too
    // early or twice.
    void Info_Self_Run(bool on) override { input.push_back(on); }
    void Info_Self_Clean() override { ++g_Cleans; }
    Util_Head_Delegate* Info_Head_Delegate() override { return this; }
    Util_Nickname_Delegate* Info_Nickname_Delegate() override { return this; }
    void delegateHead(bool changed, const char* head) override { info.delegateHead(changed, head); }
    void delegateNickname(bool ok) override { info.delegateNickname(ok); }
    // Part of the host, so a reference from Make or Open is good only as long as that host lives.
    Ready_Player_Info info;
    std::vector<bool> input;
};

class Ready_Info : public ::testing::Test {
protected:
    void SetUp() override {
        // Owns 501 and 502. With 501, -1 and 999 equipped, only the first slot can show a card.
        m_Record.Fill(2);
        g_Cleans = 0;
        m_pHost = Host::create();
        m_Kit.runInScene(m_pHost);
    }
    void TearDown() override {
        // The school ranking a test opened ends its first request here.
        game_test_fixture::Leave_Screen(m_Kit);
        // Comes after the screen is left, as g_Info points into m_Record until this call.
        m_Record.Restore();
    }
    Ready_Player_Info& Make() {
        // The host goes in twice because it is both the screen and the receiver of the layer's
        // calls.
        m_pHost->info.Build(m_pHost, m_pHost);
        return m_pHost->info;
    }
    Ready_Player_Info& Open() {
        Ready_Player_Info& p = Make();
        p.Callback_Profile();
        // Longer than the opening animation, so tests start from a layer at full scale.
        m_Kit.seconds(0.25f);
        return p;
    }
    // A touch at a point given as fractions of the screen (GL, y up).
    bool Touch(float x, float y) {
        engine::Touch t;
        // Touch positions count down from the top while the fractions count up, hence the flip:
        // 0.67 gives 800 - 536 = 264.
        t.setTouchInfo(0, x * W, H - y * H);
        return m_pHost->info.Touch_Began(&t);
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Card_Table_Fixture m_Cards{{{0, {10, 0, 0, 0, 0, 0}}, {1, {0, 5, 0, 0, 0, 0}}}};
    Host* m_pHost = nullptr;
    // Declared last and so destroyed first, before the kit. TearDown must have taken its arrays
    // out of g_Info by then.
    Player_Record m_Record;
};

// The list also holds entry 7 in front of the player's own. Picking the wrong one would show level
// 30 and score 1.
TEST_F(Ready_Info, BuiltHiddenFromTheOwnEntry) {
    Ready_Player_Info& p = Make();
    EXPECT_FALSE(p.Is_Open());
    EXPECT_FALSE(p.m_My_Info_Layer->isVisible());
    EXPECT_STREQ(p.m_pName->getString(), "Lv.12\nmomo");
    EXPECT_STREQ(p.m_pScore->getString(), "777");
    EXPECT_STREQ(p.m_pSchool->getString(), "North High");
    EXPECT_TRUE(p.m_pSchool_Button->isVisible());
    EXPECT_NE(p.m_pHead, nullptr);
    EXPECT_TRUE(p.m_Info_Card[0].Has_Card());
    EXPECT_FALSE(p.m_Info_Card[1].Has_Card());  // equipped -1: left cleared
    EXPECT_FALSE(p.m_Info_Card[2].Has_Card());  // not among the owned cards
}

// Card 501 is still owned and equipped here, yet no slot is filled: the cards, too, depend on
// finding the own entry. The school of entry 7 must not be taken for the player's.
TEST_F(Ready_Info, WithoutOwnEntryOnlyPlaceholders) {
    for (unsigned char sw : {0, 1}) {
        SCOPED_TRACE(sw);
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_List.Add(Entry(7, 30, "other", "5", 1, 10000));
        g_Info.m_bSwitch[14] = sw;
        Host* host = Host::create();
        m_Kit.runInScene(host);
        // The loop builds on its own host. The fixture's m_pHost never gets a layer in this test.
        host->info.Build(host, host);
        EXPECT_STREQ(host->info.m_pName->getString(), "Lv.1 플레이어");
        EXPECT_STREQ(host->info.m_pScore->getString(), "12345");
        EXPECT_STREQ(host->info.m_pSchool->getString(), "");
        EXPECT_EQ(host->info.m_pHead, nullptr);
        for (const GAME_INFO_CHAR& c : host->info.m_Info_Card) EXPECT_FALSE(c.Has_Card());
        EXPECT_EQ(host->info.m_pSchool_Button->isVisible(), sw == 1);
    }
}

// With an own entry the two conditions act apart: the school decides whether the button is seen,
// the switch whether it can be pressed. School 10000 is the one on record, 12345 finds none.
TEST_F(Ready_Info, SchoolButtonBySwitchAndRecord) {
    struct Case {
        unsigned char sw;
        unsigned short school;
        bool visible, enabled;
    } cases[] = {{1, 10000, true, true}, {1, 12345, false, true}, {0, 10000, true, false}, {0, 12345, false, false}};
    for (const Case& c : cases) {
        // Puts both inputs in one number: switch 1 with school 12345 traces as 112345.
        SCOPED_TRACE(c.sw * 100000 + c.school);
        g_Info.m_bSwitch[14] = c.sw;
        g_Info.m_Friend_List.Find_INFO(ME)->m_wSchool_ID = c.school;
        Host* host = Host::create();
        m_Kit.runInScene(host);
        host->info.Build(host, host);
        EXPECT_EQ(host->info.m_pSchool_Button->isVisible(), c.visible);
        EXPECT_EQ(host->info.m_pSchool_Button->isEnabled(), c.enabled);
        // A disabled button does not react.
        g_Cleans = 0;
        // activate() does not ask whether the button is visible, so the hidden but enabled button
        // of the second case still counts one clean.
        host->info.m_pSchool_Button->activate();
        EXPECT_EQ(g_Cleans, c.enabled ? 1 : 0);
        // Lets the screen change asked for by an enabled button happen before the next host is
        // made.
        m_Kit.frame();
    }
}

TEST_F(Ready_Info, OpenTakesInputCloseGivesItBack) {
    Ready_Player_Info& p = Open();
    EXPECT_TRUE(p.Is_Open());
    EXPECT_FLOAT_EQ(p.m_My_Info_Layer->getScale(), 1.f);
    EXPECT_EQ(m_pHost->input, (std::vector<bool>{false}));
    EXPECT_TRUE(Touch(0.5f, 0.1f));  // the open layer takes every touch
    p.Callback_My_Info_Layer_Close();
    m_Kit.seconds(0.1f);
    // 0.1 s into the closing the layer still counts as open; at 0.25 s it is gone.
    EXPECT_TRUE(p.Is_Open());
    m_Kit.seconds(0.15f);
    EXPECT_FALSE(p.Is_Open());
    EXPECT_FALSE(p.m_My_Info_Layer->isVisible());
    EXPECT_EQ(m_pHost->input, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Touch(0.5f, 0.5f));  // closed: the screen handles it
}

// The editor hides the layer without closing it, so neither opening nor cancelling it adds to the
// input history.
TEST_F(Ready_Info, NameTapOpensNicknameEditorCancelShowsLayerUnchanged) {
    Ready_Player_Info& p = Open();
    EXPECT_TRUE(Touch(0.6f, 0.67f));
    EXPECT_FALSE(p.m_My_Info_Layer->isVisible());
    Util_Nickname* popup = Child_Of<Util_Nickname>(m_pHost);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->m_bEdit_Mode);
    EXPECT_STREQ(popup->m_pText_Field->getString(), "momo");
    EXPECT_TRUE(Touch(0.6f, 0.67f));  // a popup is up: nothing more opens
    popup->CallbackCancel(nullptr);
    m_Kit.seconds(0.5f);
    EXPECT_TRUE(p.m_My_Info_Layer->isVisible());
    EXPECT_STREQ(p.m_pName->getString(), "Lv.12\nmomo");
    EXPECT_EQ(m_pHost->input, (std::vector<bool>{false}));  // still taken until Close
}

TEST_F(Ready_Info, NicknameSuccessRewritesTheName) {
    Ready_Player_Info& p = Open();
    // delegateNickname brings only a success flag, so the new name has to be in the friend entry
    // before the call. The level is written again with it.
    std::strcpy(g_Info.m_Friend_List.Find_INFO(ME)->m_Nickname, "kiki");
    p.delegateNickname(true);
    EXPECT_STREQ(p.m_pName->getString(), "Lv.12\nkiki");
}

TEST_F(Ready_Info, HeadTapOpensHeadPopup) {
    Ready_Player_Info& p = Open();
    EXPECT_TRUE(Touch(0.201f, 0.6675f));
    EXPECT_FALSE(p.m_My_Info_Layer->isVisible());
    Util_Head* popup = Child_Of<Util_Head>(m_pHost);
    ASSERT_NE(popup, nullptr);
    // The global record and the friend entry both hold "3", so this does not tell which of them
    // was read.
    EXPECT_STREQ(popup->m_Head_Org, "3");
    // Stands in for the popup's answer, given straight to the layer, which must then show itself
    // again.
    p.delegateHead(true, "7");
    EXPECT_TRUE(p.m_My_Info_Layer->isVisible());
}

TEST_F(Ready_Info, CardTapTurnsTheCardOver) {
    Ready_Player_Info& p = Open();
    // Compared with the earlier side, so the test does not depend on which side a card starts
    // with.
    const bool before = p.m_Info_Card[0].m_bEvert;
    EXPECT_TRUE(Touch(0.248f, 0.427f));
    EXPECT_NE(p.m_Info_Card[0].m_bEvert, before);
    EXPECT_TRUE(p.m_My_Info_Layer->isVisible());
}

TEST_F(Ready_Info, ScoreAndSchoolLeaveTheScreen) {
    {
        Ready_Player_Info& p = Open();
        // Cleared first, so that the 300 below can only come from the callback.
        g_MG_Score_Back_Scene = 0;
        p.Callback_My_Info_Layer_Score();
        m_Kit.frame();
        EXPECT_EQ(g_MG_Score_Back_Scene, 300);
        EXPECT_EQ(g_MG_Score_Player_Index, ME);
        EXPECT_EQ(g_Cleans, 1);
        EXPECT_NE(Child_Of<Scene_MG_Score>(m_Kit.runningScene()), nullptr);
    }
    g_Cleans = 0;
    // The first host went with its screen. m_pHost must point to the new one before Open, which
    // builds through it.
    m_pHost = Host::create();
    m_Kit.runInScene(m_pHost);
    Ready_Player_Info& p = Open();
    g_wScene_Student_Rank_School_ID = 0;
    p.Callback_My_Info_Layer_School();
    m_Kit.frame();
    EXPECT_EQ(g_wScene_Student_Rank_School_ID, 10000);
    EXPECT_EQ(g_Cleans, 1);
    EXPECT_NE(Child_Of<Scene_Student_Rank>(m_Kit.runningScene()), nullptr);
}

}  // namespace
