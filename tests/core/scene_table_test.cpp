// Navigation builds what the table it was given says, and no screen without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Info.h"
#include "Scene_Base.h"
#include "Scene_Table.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"

namespace {

// The number only makes each instantiation a type of its own, so a dynamic_cast can tell which row
// of the table was built.
template <int N>
class Screen : public Scene_Base {
public:
    static Scene_Base* create() { return engine::createObject<Screen<N>>(); }
};

// A row whose function returns null, unlike a row with no function: moving to this one logs an
// error, moving to the other does not.
Scene_Base* Fails() { return nullptr; }

int s_Back = 0;

// 7 remembers where from unless that was 6; 5 fails to build; 0, 1, 3, 4, 6 build nothing.
const Scene_Entry kRows[] = {
    {nullptr, nullptr, {-1, -1}}, {nullptr, nullptr, {-1, -1}},      {Screen<2>::create, nullptr, {-1, -1}},
    {nullptr, nullptr, {-1, -1}}, {nullptr, nullptr, {-1, -1}},      {Fails, nullptr, {-1, -1}},
    {nullptr, nullptr, {-1, -1}}, {Screen<7>::create, &s_Back, {6, -1}},
};

class SceneTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Had = Info::Set_Scene_Table(Scene_Table{kRows, 8});
        // No test moves from 9, so a 9 found later means that the back global was not written.
        s_Back = 9;
        engine::setLogWatcher([this](const std::string& line) {
            if (line[0] == 'E') m_Errors.push_back(line);
        });
    }
    void TearDown() override {
        // The watcher holds this fixture's pointer, so it has to go before the fixture does.
        engine::setLogWatcher(nullptr);
        Info::Set_Scene_Table(m_Had);
    }

    // The screen of the running scene after the frame (null for an empty scene).
    engine::Node* Running() {
        m_Kit.frame();
        engine::Scene* s = engine::Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }

    Scene_Table m_Had;
    std::vector<std::string> m_Errors;
    engine::TestKit m_Kit;
};

TEST_F(SceneTableTest, BuildsTheRowOfTheIdAndRemembersWhereFrom) {
    Info::Move_Scene(2, 7);
    EXPECT_NE(dynamic_cast<Screen<7>*>(Running()), nullptr);
    EXPECT_EQ(s_Back, 2);
    // Row 7 lists 6 as an origin not to remember, so the 2 stored by the first move stays and
    // Back_Scene(7) leads to screen 2.
    Info::Move_Scene(6, 7);
    EXPECT_EQ(s_Back, 2);  // kept: coming from 6
    Info::Back_Scene(7);
    EXPECT_NE(dynamic_cast<Screen<2>*>(Running()), nullptr);

    // Built without moving there: the back global stays, so does the running screen.
    Scene_Base* made = Info::Make_Screen(7);
    EXPECT_NE(dynamic_cast<Screen<7>*>(made), nullptr);
    EXPECT_EQ(s_Back, 2);
    EXPECT_NE(dynamic_cast<Screen<2>*>(Running()), nullptr);
    // -1, 8 and 20 lie outside the eight rows, 3 has no function and 5 has one that returns null.
    // Make_Screen answers null for each and logs no error, even for 5.
    for (int id : {-1, 3, 5, 8, 20}) EXPECT_EQ(Info::Make_Screen(id), nullptr) << id;
    EXPECT_TRUE(m_Errors.empty());
}

TEST_F(SceneTableTest, IdsWithoutAScreenShowAnEmptyScene) {
    for (int id : {-1, 3, 8, 20}) {
        Info::Move_Scene(2, id);
        EXPECT_EQ(Running(), nullptr) << id;
    }
    EXPECT_TRUE(m_Errors.empty());
    // Unlike Make_Screen(5), moving to 5 reports the failed build, and the scene shown is empty.
    Info::Move_Scene(2, 5);
    EXPECT_EQ(Running(), nullptr);
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_NE(m_Errors[0].find("scene 5 could not be created"), std::string::npos);
}

TEST_F(SceneTableTest, WithoutATableNothingIsBuiltAndTheLogSaysWhy) {
    // Setting a table hands back the one it replaces, here the fixture's rows. TearDown still
    // restores the table found before the test.
    EXPECT_EQ(Info::Set_Scene_Table(Scene_Table{}).entries, kRows);
    Info::Move_Scene(2, 7);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(s_Back, 9);
    Info::Back_Scene(7);
    EXPECT_EQ(Info::Make_Screen(7), nullptr);
    // Three calls ran without a table, yet they leave one error line between them.
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_NE(m_Errors[0].find("no screen table"), std::string::npos);
}

}  // namespace
