/*
 * Drives the player-info panel of the selection screen without that screen: a small host scene
 * takes its place, and the panel reports input on and off to a callback whose calls are kept in a
 * vector. Player data in g_Info is filled before a panel is built, because its texts, head and
 * cards are taken from the own entry at creation. A test then opens the panel on a fake clock,
 * touches it at fractions of the screen or calls its delegate methods directly, and checks the
 * panel, the popups and the globals left for the next scene.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Scene_Base.h"
#include "Scene_MG_Score.h"
#include "Scene_Student_Rank.h"
#include "Select_Player_Info.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "player_info_fixture.h"
#include "ui/Card_Table_Fixture.h"

namespace {

constexpr float W = 480.f, H = 800.f;
using namespace player_info_test;

// The selection screen as far as the panel sees it; counts its clean-ups in a
// place that outlives it (leaving frees it with its scene).
int g_Host_Cleans = 0;
class Host : public Scene_Base {
public:
    static Host* create() { return engine::createObject<Host>(); }
    void Self_Clean() override { ++g_Host_Cleans; }
};

class Select_Info : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any Make: the panel sets its texts from the record while it is being
        // created, not when it opens.
        m_Record.Fill(3);
        m_pHost = Host::create();
        m_Kit.runInScene(m_pHost);
    }
    void TearDown() override {
        // The school ranking a test opened ends its first request here.
        game_test_fixture::Leave_Screen(m_Kit);
        m_Record.Restore();
    }
    Select_Player_Info* Make() {
        // The callback writes into this fixture, so the order of input changes can be checked as
        // well as their number. The host is passed in and is also the parent, and popups are later
        // looked up on it.
        Select_Player_Info* p = Select_Player_Info::create(m_pHost, [this](bool on) { m_Input.push_back(on); });
        m_pHost->addChild(p, 100);
        return p;
    }
    Select_Player_Info* Open() {
        Select_Player_Info* p = Make();
        p->Open();
        m_Kit.seconds(0.25f);
        return p;
    }
    // Fractions of the screen to points with y going up, the form Touch_Began takes. The kit's tap
    // counts y from the top instead.
    static engine::Point At(float x, float y) { return engine::Point(x * W, y * H); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Card_Table_Fixture m_Cards{{{0, {10, 0, 0, 0, 0, 0}}, {1, {0, 5, 0, 0, 0, 0}}, {2, {0, 0, 5, 0, 0, 0}}}};
    Host* m_pHost = nullptr;
    std::vector<bool> m_Input;
    Player_Record m_Record;
};

TEST_F(Select_Info, BuiltHiddenFromTheOwnEntry) {
    Select_Player_Info* p = Make();
    EXPECT_FALSE(p->Is_Open());
    EXPECT_FALSE(p->Panel()->isVisible());
    EXPECT_STREQ(p->Name_Label()->getString(), "Lv.12\nmomo");
    EXPECT_STREQ(p->Score_Label()->getString(), "777");
    EXPECT_STREQ(p->School_Label()->getString(), "North High");
    EXPECT_TRUE(p->School_Button()->isVisible());
    EXPECT_NE(p->Head(), nullptr);
    EXPECT_TRUE(p->Card(0).Has_Card());
    EXPECT_FALSE(p->Card(1).Has_Card());  // equipped -1
    EXPECT_FALSE(p->Card(2).Has_Card());  // not among the owned cards
    EXPECT_TRUE(m_Input.empty());
}

TEST_F(Select_Info, WithoutOwnEntryKeepsFirstTextsAndTheSwitchDecidesTheSchoolButton) {
    for (int sw : {0, 1}) {
        SCOPED_TRACE(sw);
        g_Info.m_Friend_List.Reset();
        // Index 7 is not the player's own, so the list is filled but holds no entry for ME.
        g_Info.m_Friend_List.Add(Entry(7, 30, "other", "5", 1, 10000));
        g_Info.m_bSwitch[14] = static_cast<unsigned char>(sw);
        Select_Player_Info* p = Make();
        EXPECT_STREQ(p->Name_Label()->getString(), "Lv.1 플레이어");
        EXPECT_STREQ(p->Score_Label()->getString(), "12345");
        EXPECT_STREQ(p->School_Label()->getString(), "");
        EXPECT_EQ(p->School_Button()->isVisible(), sw == 1);
        EXPECT_EQ(p->Head(), nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(p->Card(i).Has_Card()) << i;

        p->Open();
        m_Kit.seconds(0.25f);
        // An open panel takes the touch even where it has nothing to show, so it returns true and
        // no popup appears.
        EXPECT_TRUE(p->Touch_Began(At(0.201f, 0.6665f)));  // where the head would be
        EXPECT_EQ(Child_Of<Util_Head>(m_pHost), nullptr);
        EXPECT_TRUE(p->Panel()->isVisible());
        p->removeFromParent();
    }
}

TEST_F(Select_Info, UnknownSchoolHidesTheButton) {
    g_Info.m_Friend_List.Find_INFO(ME)->m_wSchool_ID = 10001;  // past the table
    Select_Player_Info* p = Make();
    EXPECT_FALSE(p->School_Button()->isVisible());
    EXPECT_STREQ(p->School_Label()->getString(), "");
}

// Being seen depends on the school being found, being enabled on switch 14; the two are checked
// apart.
TEST_F(Select_Info, SchoolFoundWithTheSwitchOffShowsTheButtonStillDisabled) {
    g_Info.m_bSwitch[14] = 0;
    Select_Player_Info* p = Make();
    EXPECT_TRUE(p->School_Button()->isVisible());
    EXPECT_FALSE(p->School_Button()->isEnabled());
}

TEST_F(Select_Info, OpensAndClosesWithTheScreensInput) {
    Select_Player_Info* p = Open();
    EXPECT_TRUE(p->Is_Open());
    EXPECT_TRUE(p->Dimmer()->isVisible());
    EXPECT_FLOAT_EQ(p->Panel()->getScale(), 1.f);
    EXPECT_EQ(m_Input, std::vector<bool>{false});
    // tap counts y from the top: 0.785 up from the bottom is 0.215 of 800, or 172 points down.
    m_Kit.tap(0.89f * W, (1.f - 0.785f) * H);  // the close button
    m_Kit.frames(3);
    // Closing runs over time, so the panel still counts as open a few frames after the tap.
    EXPECT_TRUE(p->Is_Open());
    m_Kit.seconds(0.5f);
    EXPECT_FALSE(p->Is_Open());
    EXPECT_FALSE(p->Panel()->isVisible());
    EXPECT_EQ(m_Input, (std::vector<bool>{false, true}));
    // Closed, touches go to the screen.
    EXPECT_FALSE(p->Touch_Began(At(0.5f, 0.5f)));
}

TEST_F(Select_Info, HeadTouchOpensTheHeadPopupAndACancelKeepsTheHead) {
    Select_Player_Info* p = Open();
    engine::Sprite* head = p->Head();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(p->Touch_Began(head->getPosition()));
    Util_Head* popup = Child_Of<Util_Head>(m_pHost);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_pDelegate, p);
    EXPECT_EQ(Child_Of<Util_Nickname>(m_pHost), nullptr);
    EXPECT_FALSE(p->Panel()->isVisible());
    EXPECT_TRUE(p->Dimmer()->isVisible());
    // While the popup is up the panel takes no touch of its own.
    EXPECT_TRUE(p->Touch_Began(At(0.5f, 0.66f)));
    EXPECT_EQ(Child_Of<Util_Nickname>(m_pHost), nullptr);

    // The popup's answer is given by hand. False means cancelled, so the "9" is ignored and the
    // same sprite stays; the screen still has no input because the panel itself is open.
    p->delegateHead(false, "9");
    EXPECT_TRUE(p->Panel()->isVisible());
    EXPECT_EQ(p->Head(), head);
    EXPECT_EQ(m_Input, std::vector<bool>{false});
}

TEST_F(Select_Info, NameAreaOpensTheNicknamePopupAndOnlyOkRenames) {
    Select_Player_Info* p = Open();
    // Anywhere in the band beside the head counts, not only on the label.
    EXPECT_TRUE(p->Touch_Began(At(0.8f, 0.64f)));
    Util_Nickname* popup = Child_Of<Util_Nickname>(m_pHost);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_pDelegate, p);
    EXPECT_FALSE(p->Panel()->isVisible());

    // The entry changes before either answer, so the first check shows that a cancel leaves the
    // label alone. delegateNickname carries no name: on true the label is rebuilt from the entry,
    // level line included.
    std::strcpy(g_Info.m_Friend_List.Find_INFO(ME)->m_Nickname, "newname");
    p->delegateNickname(false);
    EXPECT_TRUE(p->Panel()->isVisible());
    EXPECT_STREQ(p->Name_Label()->getString(), "Lv.12\nmomo");
    p->delegateNickname(true);
    EXPECT_STREQ(p->Name_Label()->getString(), "Lv.12\nnewname");
}

TEST_F(Select_Info, CardTurnsOverWhenTouched) {
    Select_Player_Info* p = Open();
    ASSERT_TRUE(p->Card(0).Has_Card());
    const bool before = p->Card(0).m_bEvert;
    EXPECT_TRUE(p->Touch_Began(At(0.248f, 0.427f)));
    EXPECT_NE(p->Card(0).m_bEvert, before);
    // A touch on an empty slot turns nothing.
    EXPECT_TRUE(p->Touch_Began(At(0.575f, 0.473f)));
    EXPECT_NE(p->Card(0).m_bEvert, before);
}

TEST_F(Select_Info, LeavingSetsWhatTheNextScreenReads) {
    struct Case {
        const char* name;
        void (Select_Player_Info::*button)(engine::Ref*);
    } cases[] = {{"school", &Select_Player_Info::Callback_My_Info_Layer_School},
                 {"score", &Select_Player_Info::Callback_My_Info_Layer_Score}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_wScene_Student_Rank_School_ID = 0;
        g_MG_Score_Player_Index = 0;
        g_MG_Score_Back_Scene = 0;
        g_Host_Cleans = 0;
        // The previous pass left its scene and freed its host, so each pass needs a new one before
        // Open uses m_pHost.
        m_pHost = Host::create();
        m_Kit.runInScene(m_pHost);
        engine::Scene* before = engine::Director::instance().getRunningScene();
        Select_Player_Info* p = Open();
        (p->*c.button)(nullptr);
        m_Kit.frame();
        EXPECT_EQ(g_Host_Cleans, 1);
        EXPECT_NE(engine::Director::instance().getRunningScene(), before);
        if (std::string(c.name) == "school") {
            EXPECT_EQ(g_wScene_Student_Rank_School_ID, 10000);
        } else {
            EXPECT_EQ(g_MG_Score_Player_Index, ME);
            EXPECT_EQ(g_MG_Score_Back_Scene, 400);
        }
    }
}

}  // namespace
