// The event notice and the profile placeholder: what each shows and how each
// is left.
#include "side_screen_fixture.h"

#include "Menu_Ex.h"
#include "Scene_Base.h"
#include "Scene_Profile.h"
#include "Scene_Rank.h"
#include "Scene_Select.h"
#include "Scene_Trend_Event.h"
#include "engine/DigitLabel.h"
#include "engine/MenuItem.h"

namespace side_test {
namespace {

TEST_F(Side, EventNoticeShowsTheCountOnceAndClosesToTheLobby) {
    for (int count : {0, 7, 1234}) {
        g_Info.m_Trend_Event = count;
        auto* notice = Scene_Trend_Event::create();
        m_Kit.runInScene(notice);
        EXPECT_STREQ(notice->Count_Label()->getString(), std::to_string(count).c_str());
        EXPECT_FLOAT_EQ(notice->Count_Label()->getPositionX(), 0.75f * W());
        EXPECT_FLOAT_EQ(notice->Count_Label()->getPositionY(), 0.55f * H());
        g_Info.m_Trend_Event = count + 1;  // not redrawn while it shows
        m_Kit.frames(2);
        EXPECT_STREQ(notice->Count_Label()->getString(), std::to_string(count).c_str());
        engine::Node* close = notice->Close_Menu()->getChildren().front();
        m_Kit.tapAtGL(close->convertToWorldSpaceAR(engine::Point(0, 0)));
        m_Kit.seconds(0.3f);
        EXPECT_NE(Running<Scene_Rank>(), nullptr) << count;
    }
}

struct Profile_Case {
    const char* name;
    std::vector<char> steps;  // d down, m move, u up, b back key
    bool leaves;
};

class Profile : public Side, public ::testing::WithParamInterface<Profile_Case> {};

TEST_P(Profile, ATapWithoutMovingLeavesForTheOpener) {
    const Profile_Case& c = GetParam();
    const int old = g_Back_Scene_ID_Profile;
    Info::Move_Scene(3, 11);
    m_Kit.frame();
    ASSERT_NE(Running<Scene_Profile>(), nullptr);
    for (char s : c.steps) {
        const float x = 0.5f * W(), y = 0.5f * H();
        if (s == 'd') m_Kit.touchDown(x, y);
        if (s == 'm') m_Kit.touchMove(x, y + 30.f);
        if (s == 'u') m_Kit.touchUp(x, y + 30.f);
        if (s == 'b') m_Kit.backKey();
    }
    m_Kit.frame();
    EXPECT_EQ(Running<Scene_Select>() != nullptr, c.leaves);
    EXPECT_EQ(Running<Scene_Profile>() != nullptr, !c.leaves);
    g_Back_Scene_ID_Profile = old;
}

INSTANTIATE_TEST_SUITE_P(Cases, Profile,
                         ::testing::Values(Profile_Case{"Tap", {'d', 'u'}, true}, Profile_Case{"Drag", {'d', 'm', 'u'}, false},
                                           Profile_Case{"BackKeyUntouched", {'b'}, false},
                                           Profile_Case{"BackKeyAfterATouch", {'d', 'b'}, true},
                                           Profile_Case{"BackKeyAfterADrag", {'d', 'm', 'b'}, false}),
                         [](const ::testing::TestParamInfo<Profile_Case>& i) { return std::string(i.param.name); });

TEST(Profile_Window, BackgroundFillsAWindowOfAnySize) {
    engine::TestKit wide(600.f, 1000.f);
    auto* profile = Scene_Profile::create();
    wide.runInScene(profile);
    ASSERT_FALSE(profile->getChildren().empty());
    const engine::Node* bg = profile->getChildren().front();
    EXPECT_FLOAT_EQ(bg->boundingBox().size.width, 600.f);
    EXPECT_FLOAT_EQ(bg->boundingBox().size.height, 1000.f);
}

}  // namespace
}  // namespace side_test
