#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Scene_Action_Point.h"
#include "Scene_Base.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Fern_Village.h"
#include "Scene_Friend.h"
#include "Scene_Logo.h"
#include "Scene_MG_Score.h"
#include "Scene_Mission.h"
#include "Scene_Placeholder.h"
#include "Scene_Post.h"
#include "Scene_Profile.h"
#include "Scene_Rank.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Ready.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Scene_Title.h"
#include "Scene_Trend_Event.h"
#include "Scene_White_Dog.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"

namespace {

int* const kBackGlobals[] = {&g_Back_Scene_ID_Shop,   &g_Back_Scene_ID_CHAR_Buy, &g_Back_Scene_ID_CHAR_Book,
                             &g_Back_Scene_ID_Friend, &g_Back_Scene_ID_Post,     &g_Back_Scene_ID_Profile,
                             &g_Back_Scene_ID_Setting, &g_Back_Scene_ID_WD,      &g_Back_Scene_ID_Fv};

// The screen class a scene id builds; -1 for the empty scene.
template <class T>
bool Is(engine::Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}
const std::function<bool(engine::Node*)> kScreenOf[] = {
    Is<Scene_Logo>,      Is<Scene_Title>,    Is<Scene_Rank>,         Is<Scene_Select>,      Is<Scene_Ready>,
    Is<Scene_Result>,    Is<Scene_Shop>,     Is<Scene_CHAR_Buy>,     Is<Scene_CHAR_Book>,   Is<Scene_Friend>,
    Is<Scene_Post>,      Is<Scene_Profile>,  Is<Scene_Setting>,      Is<Scene_White_Dog>,   Is<Scene_Fern_Village>,
    Is<Scene_Mission>,   Is<Scene_Student_Rank>, nullptr,            Is<Scene_Action_Point>, Is<Scene_Trend_Event>,
};

// A fresh process as far as navigation can tell: every back target is the lobby.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int* g : kBackGlobals) *g = 2;
        g_CHK_Game_Result = 0;
        g_TAB_RANK_SELECT = 0;
        g_MG_Score_Back_Scene = 0;
        g_Scene_Shop_Present = -1;
    }
    void TearDown() override {
        // A screen that asked a server (the school ranking) ends its request here.
        game_test_fixture::Leave_Screen(m_Kit);
    }

    // The screen of the running scene (null for an empty scene).
    engine::Node* Screen() {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return s->getChildren().front();
    }
    // Which scene id the running screen is; -1 for an empty scene, -2 for none of them.
    int Running_Id() {
        engine::Node* n = Screen();
        if (!n) return -1;
        for (int id = 0; id < 20; ++id)
            if (kScreenOf[id] && kScreenOf[id](n)) return id;
        return -2;
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
};

struct Step {
    char op;  // 'M' Move_Scene(a, b), 'B' Back_Scene(a)
    int a;
    int b;
    int expect;  // running scene id after the frame; -1 empty
};

struct Sequence_Case {
    const char* name;
    std::vector<Step> steps;
    int* global;  // checked at the end (null: none)
    int global_value;
};

TEST_F(NavigationTest, SequencesRememberAndReturn) {
    const Sequence_Case cases[] = {
        {"card bag then pack shop keeps the lobby", {{'M', 2, 7, 7}, {'M', 7, 8, 8}, {'B', 8, 0, 2}}, &g_Back_Scene_ID_CHAR_Book, 2},
        {"pack shop entered from selection, later from the bag",
         {{'M', 3, 8, 8}, {'M', 8, 2, 2}, {'M', 2, 7, 7}, {'M', 7, 8, 8}, {'B', 8, 0, 3}}, &g_Back_Scene_ID_CHAR_Book, 3},
        {"bag entered from the shop keeps its target", {{'M', 4, 7, 7}, {'M', 7, 6, 6}, {'M', 6, 7, 7}, {'B', 7, 0, 4}},
         &g_Back_Scene_ID_CHAR_Buy, 4},
        {"shop returns to selection", {{'M', 3, 6, 6}, {'B', 6, 0, 3}}, &g_Back_Scene_ID_Shop, 3},
        {"settings return to the lobby by default", {{'M', 2, 12, 12}, {'B', 12, 0, 2}}, &g_Back_Scene_ID_Setting, 2},
        {"friends, mail, profile, dog", {{'M', 3, 9, 9}, {'B', 9, 0, 3}, {'M', 4, 10, 10}, {'B', 10, 0, 4},
                                         {'M', 5, 11, 11}, {'B', 11, 0, 5}, {'M', 3, 13, 13}, {'B', 13, 0, 3}},
         &g_Back_Scene_ID_WD, 3},
        {"village returns through its own global", {{'M', 4, 14, 14}, {'B', 14, 0, 4}}, &g_Back_Scene_ID_Fv, 4},
        // Missions, school ranking, action points and the event notice write the
        // shop's back global, so the shop opened from there returns to itself.
        {"mission board moves the shop's back target", {{'M', 3, 6, 6}, {'M', 6, 15, 15}, {'B', 6, 0, 6}},
         &g_Back_Scene_ID_Shop, 6},
        {"event notice writes the shop's global", {{'M', 2, 19, 19}, {'M', 19, 18, 18}, {'M', 18, 16, 16}},
         &g_Back_Scene_ID_Shop, 18},
        {"back from a screen without a back global does nothing",
         {{'M', 2, 5, 5}, {'B', 5, 0, 5}, {'B', 15, 0, 5}, {'B', 16, 0, 5}, {'B', 19, 0, 5}, {'B', -1, 0, 5}, {'B', 2, 0, 5}},
         nullptr, 0},
        {"ids without a screen show an empty scene", {{'M', 2, 17, -1}, {'M', 17, 2, 2}, {'M', 2, -1, -1}, {'M', 2, 20, -1}},
         nullptr, 0},
    };
    for (const Sequence_Case& c : cases) {
        SetUp();
        for (const Step& s : c.steps) {
            if (s.op == 'M')
                Info::Move_Scene(s.a, s.b);
            else
                Info::Back_Scene(s.a);
            m_Kit.frame();
            EXPECT_EQ(Running_Id(), s.expect) << c.name << ": " << s.op << "(" << s.a << ", " << s.b << ")";
        }
        if (c.global) {
            EXPECT_EQ(*c.global, c.global_value) << c.name;
        }
    }
}

TEST_F(NavigationTest, EveryIdBuildsItsLabelledScreen) {
    for (int id = 1; id < 20; ++id) {
        Info::Move_Scene(2, id);
        m_Kit.frame();
        if (!kScreenOf[id]) {
            EXPECT_EQ(Running_Id(), -1) << id;
            continue;
        }
        ASSERT_EQ(Running_Id(), id);
        // The title, the lobby, the game selection, the pre-game, the result screen, the shop, the card bag,
        // the card-pack shop, the friend invitations, the mailbox, the profile placeholder, the settings, the
        // dog, the village, the mission board, the school ranking, the action points and the event notice are
        // real screens; each stand-in names the screen class it stands for.
        const int real[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};
        if (std::find(std::begin(real), std::end(real), id) != std::end(real)) continue;
        engine::Node* label = engine::TestKit::findByTag(Screen(), kPlaceholder_Label_Tag);
        ASSERT_NE(label, nullptr) << id;
        EXPECT_EQ(std::string(static_cast<engine::Label*>(label)->getString()).rfind("Scene_", 0), 0u) << id;
    }
}

TEST_F(NavigationTest, LogoResetsTheRecordFirst) {
    g_Info.m_Lv = 7;
    g_Info.m_Friend_List.Add(new Net_Info_Rank());
    Info::Move_Scene(2, 0);
    EXPECT_EQ(g_Info.m_Lv, 1);
    EXPECT_EQ(g_Info.m_Friend_List.m_Count, 0);
    m_Kit.frame();
    EXPECT_EQ(Running_Id(), 0);
    // A short splash, then the title.
    m_Kit.seconds(Scene_Logo::SPLASH_SECONDS + 1.f);
    EXPECT_EQ(Running_Id(), 1);
}

TEST_F(NavigationTest, CardPackShopBackButtonAfterAResult) {
    struct Case {
        int flag;
        bool key;  // the back key instead of the button
        int expect;
        int flag_after;
    };
    const Case cases[] = {
        {1, false, 3, 0},  // sent by the result screen: to game selection, once
        {0, false, 2, 0},
        {1, true, 2, 1},   // the back key ignores the flag and keeps it
    };
    for (const Case& c : cases) {
        SetUp();
        g_CHK_Game_Result = c.flag;
        Info::Move_Scene(2, 8);
        m_Kit.frame();
        ASSERT_EQ(Running_Id(), 8);
        if (c.key)
            m_Kit.backKey();
        else
            static_cast<Scene_CHAR_Book*>(Screen())->Callback_Back(nullptr);
        m_Kit.frame();
        EXPECT_EQ(Running_Id(), c.expect) << c.flag << c.key;
        EXPECT_EQ(g_CHK_Game_Result, c.flag_after);
    }
}

TEST_F(NavigationTest, DirectWaysOut) {
    // Score page by its back global; any other value stays.
    const std::pair<int, int> score_cases[] = {{100, 2}, {200, 16}, {300, 4}, {400, 3}, {0, -2}, {500, -2}};
    for (const auto& c : score_cases) {
        g_MG_Score_Back_Scene = c.first;
        m_Kit.runInScene(Scene_MG_Score::create());
        static_cast<Scene_MG_Score*>(Screen())->Callback_Back(nullptr);
        m_Kit.frame();
        EXPECT_EQ(Running_Id(), c.second) << c.first;
    }

    // The per-game ranking always goes back to the pre-game screen.
    m_Kit.runInScene(Scene_Rank_Sub::create());
    static_cast<Scene_Rank_Sub*>(Screen())->Callback_Back(nullptr);
    m_Kit.frame();
    EXPECT_EQ(Running_Id(), 4);

    // The school ranking closes into the lobby's world tab.
    m_Kit.runInScene(Scene_Student_Rank::create());
    static_cast<Scene_Student_Rank*>(Screen())->Callback_Close(nullptr);
    m_Kit.frame();
    EXPECT_EQ(Running_Id(), 2);
    EXPECT_EQ(g_TAB_RANK_SELECT, 1);
}

TEST_F(NavigationTest, ShopTakesItsOpeningParametersOnce) {
    g_Scene_Shop_Tab = 2;
    g_Scene_Shop_Present = 1234;
    Info::Move_Scene(4, 6);
    m_Kit.frame();
    ASSERT_EQ(Running_Id(), 6);
    Scene_Shop* shop = static_cast<Scene_Shop*>(Screen());
    EXPECT_EQ(shop->Get_Tab(), 2);
    EXPECT_EQ(shop->Get_Present(), 1234);
    EXPECT_EQ(g_Scene_Shop_Present, -1);
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_EQ(Running_Id(), 4);
}

}  // namespace
