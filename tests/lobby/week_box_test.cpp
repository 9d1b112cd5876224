// The lobby's weekly result box: filled from the rank-list reply's weekly
// block on any thread and built on the GL thread, its rows sorted with the
// player's row brought into view, scrolling within its limits, and closing
// into the reward for a top-ten place or straight away.
#include "side_screen_fixture.h"

#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Util_Week_Rank_Box.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "ui/Card_Table_Fixture.h"

namespace side_test {
namespace {

using Week = Util_Week_Rank_Box::Week_Entry;

class Week_Box : public Side {
protected:
    // A running host with the box built on it, as the lobby's creation does.
    Util_Week_Rank_Box* Build() {
        m_pHost = engine::Layer::create();
        m_Kit.runInScene(m_pHost);
        m_pBox = Util_Week_Rank_Box::create();
        m_pBox->retain();
        return m_pBox;
    }
    void TearDown() override {
        if (m_pBox) m_pBox->release();
        Side::TearDown();
    }
    // The reply's weekly block for every row of the friend rank list (scores kept).
    static std::vector<Week> Same_Scores() {
        std::vector<Week> w;
        for (const Net_Info_Rank* f = g_Info.m_Friend_Rank_List.Get_First(); f; f = f->m_pNext)
            w.push_back(Week{f->m_Score, -1, 0});
        return w;
    }
    // Filled, added and shown as the lobby does, then one frame for the rows.
    void Fill_And_Show(const std::vector<Week>& week, int prize = 0) {
        m_pBox->Set_Week_Data(g_Info.m_Friend_Rank_List, week, prize);
        m_pBox->Show_In(m_pHost);
        m_Kit.frame();
    }
    float Top() const { return m_pBox->List().Row(0).m_pBG->getPositionY(); }
    float Row_Band(int i) const { return m_pBox->List().Row(i).m_pBG->getTextureRect().origin.y; }

    engine::Layer* m_pHost = nullptr;
    Util_Week_Rank_Box* m_pBox = nullptr;
};

// ---- Rows and the start position ---------------------------------------------

struct Rows_Case {
    const char* name;
    int friends;
    int own_place;  // 0-based after the sort; -1: the player is not in the list
    int rows;
    int start;      // the index the list starts at
};

class Week_Box_Rows : public Week_Box, public ::testing::WithParamInterface<Rows_Case> {};

TEST_P(Week_Box_Rows, SortsAndShowsThePlayersRowAsTheFifth) {
    const Rows_Case& c = GetParam();
    Fill_Ranked(g_Info.m_Friend_Rank_List, c.friends, c.own_place);
    Build();
    Fill_And_Show(Same_Scores());

    const Rank_List& list = m_pBox->List();
    ASSERT_EQ(list.Row_Count(), c.rows);
    EXPECT_EQ(list.Filled_Rows(), c.friends);
    EXPECT_EQ(m_pBox->Get_Place(), c.own_place);
    for (int i = 0; i < c.rows; ++i) {
        const float band = i >= c.friends ? 160.f : (i == c.own_place ? 0.f : 80.f);
        EXPECT_EQ(Row_Band(i), band) << i;
        if (i > 0 && i < c.friends) {
            EXPECT_GT(list.Row(i - 1).m_Score, list.Row(i).m_Score) << i;
        }
    }
    EXPECT_FLOAT_EQ(list.Top_Limit(), 0.7f * H());
    EXPECT_FLOAT_EQ(list.Bottom_Limit(), 0.7f * H() + 80.f * static_cast<float>(c.rows - 5));
    EXPECT_FLOAT_EQ(Top(), 0.7f * H() + 80.f * static_cast<float>(c.start));
    if (c.own_place >= 0) {
        // The player's row sits at a visible slot.
        const float y = list.Row(c.own_place).m_pBG->getPositionY();
        EXPECT_LE(y, 0.7f * H() + 0.5f);
        EXPECT_GE(y, 0.7f * H() - 4.f * 80.f - 0.5f);
    }
    EXPECT_TRUE(m_pBox->isVisible());
    EXPECT_EQ(m_pBox->getParent(), m_pHost);
    EXPECT_EQ(m_pBox->getZOrder(), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Week_Box_Rows,
    ::testing::Values(Rows_Case{"OnlyThePlayerPadsToFive", 1, 0, 5, 0}, Rows_Case{"TwoFriendsPadded", 3, 2, 5, 0},
                      Rows_Case{"FivePlaceFourNoScroll", 5, 4, 5, 0}, Rows_Case{"SixPlaceFive", 6, 5, 6, 1},
                      Rows_Case{"TwelvePlayerEleventh", 12, 10, 12, 6}, Rows_Case{"TwelvePlayerLast", 12, 11, 12, 7},
                      Rows_Case{"TwelvePlayerFirst", 12, 0, 12, 0}, Rows_Case{"PlayerMissing", 8, -1, 8, 0}),
    [](const ::testing::TestParamInfo<Rows_Case>& i) { return std::string(i.param.name); });

TEST_F(Week_Box, RowsCarryLastWeeksValuesOfTheListAsFilled) {
    Card_Table_Fixture cards({{0, {}}, {1, {}}, {2, {}}});
    // Built while the friend rank list is still empty (the first lobby after
    // login): the block is read against the list as the web reply refilled it.
    Build();
    g_Info.m_Friend_Rank_List.Add(Entry(700, 9000, "ann", 1, 2));
    g_Info.m_Friend_Rank_List.Add(Entry(ME, 10, "me", -1, 0));
    g_Info.m_Friend_Rank_List.Add(Entry(701, 50, "bob", 2, 1));
    Fill_And_Show({Week{100, 2, 3}, Week{300, -1, 0}, Week{200, 0, 5}}, 77);

    const Rank_List& list = m_pBox->List();
    ASSERT_EQ(list.Filled_Rows(), 3);
    const struct {
        int play, score, card, lv;
        bool shows_card;
    } want[3] = {{ME, 300, -1, 0, false}, {701, 200, 0, 5, true}, {700, 100, 2, 3, true}};
    for (int i = 0; i < 3; ++i) {
        const Game_Info_Rank& row = list.Row(i);
        EXPECT_EQ(row.m_Play_Index, want[i].play) << i;
        EXPECT_EQ(row.m_Score, want[i].score) << i;
        EXPECT_EQ(row.m_CHAR_ID, want[i].card) << i;
        EXPECT_EQ(row.m_CHAR_Lv, want[i].lv) << i;
        EXPECT_EQ(row.m_CHAR.Has_Card(), want[i].shows_card) << i;
    }
    EXPECT_EQ(m_pBox->Get_Place(), 0);
    EXPECT_EQ(m_pBox->Get_Prize(), 77);
    // The record's own list keeps this week's scores.
    EXPECT_EQ(g_Info.m_Friend_Rank_List.Find_INFO(700)->m_Score, 9000);
}

TEST_F(Week_Box, ScoresShowWithSeparatorsAndTheTopThreeGetMedals) {
    g_Info.m_Friend_Rank_List.Add(Entry(700, 0, "a"));
    g_Info.m_Friend_Rank_List.Add(Entry(701, 0, "b"));
    g_Info.m_Friend_Rank_List.Add(Entry(702, 0, "c"));
    g_Info.m_Friend_Rank_List.Add(Entry(ME, 0, "me"));
    Build();
    Fill_And_Show({Week{1234567, -1, 0}, Week{99, -1, 0}, Week{5000, -1, 0}, Week{10, -1, 0}});
    const Rank_List& list = m_pBox->List();
    const char* scores[4] = {"1,234,567", "5,000", "99", "10"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(static_cast<engine::DigitLabel*>(list.Row(i).m_pScore_Label)->getString(), scores[i]) << i;
        EXPECT_EQ(list.Row(i).m_Rank_Num.m_pRank_Sprite->isVisible(), i < 3) << i;
    }
    EXPECT_EQ(m_pBox->Get_Place(), 3);
}

TEST_F(Week_Box, DataFromAnotherThreadIsBuiltOnlyInTheNextFrame) {
    Fill_Ranked(g_Info.m_Friend_Rank_List, 7, 2);
    Build();
    m_pBox->Show_In(m_pHost);
    std::thread reply([this] { m_pBox->Set_Week_Data(g_Info.m_Friend_Rank_List, Same_Scores(), 1); });
    reply.join();
    EXPECT_EQ(m_pBox->List().Row_Count(), 0);
    EXPECT_EQ(m_pBox->Get_Place(), -1);
    m_Kit.frame();
    EXPECT_EQ(m_pBox->List().Row_Count(), 7);
    EXPECT_EQ(m_pBox->Get_Place(), 2);
}

TEST_F(Week_Box, FewerWeeklyValuesThanRowsShowOnlyThoseRows) {
    Fill_Ranked(g_Info.m_Friend_Rank_List, 6, 0);
    Build();
    Fill_And_Show({Week{5, -1, 0}, Week{6, -1, 0}});
    EXPECT_EQ(m_pBox->List().Filled_Rows(), 2);
    EXPECT_EQ(m_pBox->List().Row_Count(), 5);
}

// ---- Scrolling ---------------------------------------------------------------

TEST_F(Week_Box, DragFollowsTheFingerWithinTheLimits) {
    Fill_Ranked(g_Info.m_Friend_Rank_List, 8, 0);
    Build();
    Fill_And_Show(Same_Scores());
    const float x = 0.5f * W(), top = 0.7f * H();
    ASSERT_FLOAT_EQ(Top(), top);

    Down(x, 0.3f * H());  // on the fifth row, 4 rows below the first
    Move(x, 0.3f * H() + 100.f);
    EXPECT_FLOAT_EQ(Top(), top + 100.f);
    Move(x, 0.3f * H() + 30.f);
    EXPECT_FLOAT_EQ(Top(), top + 30.f);
    Move(x, 0.3f * H() - 30.f);  // below the top limit: held there
    EXPECT_FLOAT_EQ(Top(), top);
    Move(x, 0.73f * H());        // past the bottom limit (3 rows further): held there
    EXPECT_FLOAT_EQ(Top(), top + 240.f);
    Move(x, 0.8f * H());         // outside the band: the list stays
    EXPECT_FLOAT_EQ(Top(), top + 240.f);
    Up(x, 0.8f * H());
    EXPECT_FALSE(m_pBox->List().Dragging());
    // Rows keep their parts with them.
    const Game_Info_Rank& row = m_pBox->List().Row(1);
    EXPECT_FLOAT_EQ(row.m_pNickname_Label->getPositionY(), row.m_pBG->getPositionY() - 40.f + 0.69f * 80.f);
}

struct Touch_Case {
    const char* name;
    int friends;
    float down_x, down_y;  // of the width and height
    bool drags;
};

class Week_Box_Touch : public Week_Box, public ::testing::WithParamInterface<Touch_Case> {};

TEST_P(Week_Box_Touch, DragStartsOnlyOnARowInTheBandOfALongList) {
    const Touch_Case& c = GetParam();
    // The player sixth: the list starts one row on, between its limits.
    Fill_Ranked(g_Info.m_Friend_Rank_List, c.friends, c.friends > 5 ? 5 : 0);
    Build();
    Fill_And_Show(Same_Scores());
    const float before = Top();
    Down(c.down_x * W(), c.down_y * H());
    Move(c.down_x * W(), c.down_y * H() - 20.f);
    EXPECT_FLOAT_EQ(Top(), c.drags ? before - 20.f : before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Week_Box_Touch,
    ::testing::Values(Touch_Case{"OnARow", 8, 0.5f, 0.6f, true}, Touch_Case{"AboveTheBand", 8, 0.5f, 0.745f, false},
                      Touch_Case{"BelowTheBand", 8, 0.5f, 0.25f, false},
                      Touch_Case{"BesideTheRows", 8, 0.02f, 0.6f, false},
                      Touch_Case{"FiveRowsDoNotScroll", 5, 0.5f, 0.6f, false}),
    [](const ::testing::TestParamInfo<Touch_Case>& i) { return std::string(i.param.name); });

// ---- Closing -----------------------------------------------------------------

struct Close_Case {
    const char* name;
    int friends;
    int own_place;
    bool back_key;
    bool reward;
    const char* place_text;
    int prize;
};

class Week_Box_Close : public Week_Box, public ::testing::WithParamInterface<Close_Case> {};

TEST_P(Week_Box_Close, TopTenOpensTheRewardOthersCloseAtOnce) {
    const Close_Case& c = GetParam();
    Fill_Ranked(g_Info.m_Friend_Rank_List, c.friends, c.own_place);
    Build();
    Fill_And_Show(Same_Scores());
    if (c.back_key) {
        m_Kit.backKey();
    } else {
        m_Kit.tapAtGL(m_pBox->Close_Sprite()->getPosition());
    }

    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
    EXPECT_EQ(m_pBox->Reward_Layer()->isVisible(), c.reward);
    EXPECT_EQ(m_pBox->Dim_Layer()->isVisible(), c.reward);
    EXPECT_EQ(Plays("SOUND_flash.wav"), c.reward ? 1 : 0);
    EXPECT_EQ(m_pBox->isVisible(), c.reward);
    EXPECT_EQ(m_pBox->isTouchEnabled(), c.reward);
    EXPECT_EQ(m_pBox->isKeypadEnabled(), c.reward);
    if (!c.reward) return;
    char prize[256];
    g_TEXT.Format_Text(prize, sizeof prize, 162, c.prize);
    EXPECT_STREQ(m_pBox->Place_Label()->getString(), c.place_text);
    EXPECT_STREQ(m_pBox->Prize_Label()->getString(), prize);
    m_Kit.seconds(0.25f);
    EXPECT_FLOAT_EQ(m_pBox->Reward_Layer()->getScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Week_Box_Close,
    ::testing::Values(Close_Case{"FirstByTouch", 3, 0, false, true, "得到第1名了", 1000},
                      Close_Case{"FirstByBackKey", 3, 0, true, true, "得到第1名了", 1000},
                      Close_Case{"Second", 3, 1, false, true, "得到第2名了", 800},
                      Close_Case{"Third", 4, 2, true, true, "得到第3名了", 600},
                      Close_Case{"Tenth", 12, 9, false, true, "得到第10名了", 200},
                      Close_Case{"EleventhHasNoReward", 12, 10, false, false, "", 0},
                      Close_Case{"MissingPlayerHasNoReward", 4, -1, true, false, "", 0}),
    [](const ::testing::TestParamInfo<Close_Case>& i) { return std::string(i.param.name); });

TEST_F(Week_Box, RewardOkHidesEverythingAndTakesTheInput) {
    Fill_Ranked(g_Info.m_Friend_Rank_List, 3, 1);
    Build();
    Fill_And_Show(Same_Scores());
    m_Kit.backKey();
    m_Kit.seconds(0.25f);
    m_Kit.tapAtGL(m_pBox->Reward_OK()->convertToWorldSpaceAR(engine::Point(0, 0)));
    m_Kit.seconds(0.18f);  // the press (0.05 s) and the reward's 0.1 s shrink
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2);
    EXPECT_FALSE(m_pBox->Reward_Layer()->isVisible());
    EXPECT_FALSE(m_pBox->Dim_Layer()->isVisible());
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_FALSE(m_pBox->isTouchEnabled());
    EXPECT_FALSE(m_pBox->isKeypadEnabled());
}

TEST_F(Week_Box, SelfRunSwitchesTouchAndBackKey) {
    Fill_Ranked(g_Info.m_Friend_Rank_List, 3, 0);
    Build();
    Fill_And_Show(Same_Scores());
    m_pBox->Self_Run(false);
    m_Kit.backKey();
    EXPECT_TRUE(m_pBox->isVisible());
    EXPECT_FALSE(m_pBox->Reward_Layer()->isVisible());
    m_pBox->Self_Run(true);
    m_Kit.backKey();
    EXPECT_TRUE(m_pBox->Reward_Layer()->isVisible());
}

// ---- The lobby's weekly countdown --------------------------------------------

struct Time_Case {
    float seconds;
    const char* text;
};

TEST_F(Side, WeekTimeTextRendersDaysAndHours) {
    const Time_Case cases[] = {{90061.f, "1天 01时"},  // one day, one hour, one minute, one second
                               {0.f, "0天 00时"},
                               {-5.f, "0天 00时"},
                               {3599.f, "0天 00时"},
                               {6.f * 86400.f + 23.f * 3600.f + 59.f * 60.f, "6天 23时"},
                               {30.f * 86400.f + 10.f * 3600.f, "30天 10时"}};
    for (const Time_Case& c : cases) {
        char text[64];
        Week_Time_Text(text, sizeof text, c.seconds);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST_F(Side, WeekTimeTextFollowsAnOverrideWithTheSameFields) {
    const std::string builtin = GAME_INFO_TEXT::Get_Builtin_Text(111);
    struct {
        const char* file_text;
        const char* shown;
    } cases[] = {
        {"剩余 %d天 %2时", "剩余 1天  1时"},   // the same fields with another width: taken
        {"%s天 %02时", "1天 01时"},           // another conversion: refused, the built-in text stays
        {"%d天 %02d时", "1天 01时"},          // a well-formed hour field does not match the built-in one: refused
    };
    for (const auto& c : cases) {
        const std::string file = std::string("t\t1\n111\t") + c.file_text + "\t\n";
        g_TEXT.Apply_Text_Data(file.data(), file.size());
        char text[64];
        Week_Time_Text(text, sizeof text, 90061.f);
        EXPECT_STREQ(text, c.shown) << c.file_text;
        const std::string back = "t\t1\n111\t" + builtin + "\t\n";
        ASSERT_EQ(g_TEXT.Apply_Text_Data(back.data(), back.size()), 1);
    }
    EXPECT_EQ(std::string(g_TEXT.Get_Text(111)), builtin);
}

}  // namespace
}  // namespace side_test
