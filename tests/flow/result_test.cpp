// Result screen: totals, credits, best score, rank-up, the popups on the way
// out and where each button leads.
#include <algorithm>
#include <mutex>

#include "Menu_Ex.h"
#include "Scene_CHAR_Book.h"
#include "Scene_Select.h"
#include "Util_Rank_Num.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "result_fixture.h"

namespace result_test {
namespace {

// Checks what the result screen computes, credits and shows, and how the player gets out of it.
// Opening the screen credits experience, Money and the best score to g_Info at once, while card
// and dog bonuses land over the next seconds of frames. So g_Info is filled before Open, and card
// credits are read only after about four seconds. With the fixture's score of 1000 at level 9 the
// total is 1099, from which many of the expected numbers follow. The tests that send requests use
// Result_Flow, which adds the server; there the requests wait until the pending popups have been
// closed.
TEST_F(Result, TotalScoreInSinglePrecision) {
    struct Case {
        int lv, fv;
        float fvTime;
        int total;
    } cases[] = {
        {9, 0, 0.f, 1099},    // (9 + 1) * 0.01f is 0.099999994: int(99.999994) = 99
        {9, 10, 5.f, 1199},   // the village bonus adds int(10000 * 0.01f) = 100
        {9, 0, 5.f, 1099},    // 0 percent adds nothing
        {9, 11, 5.f, 1099},   // above 10 percent adds nothing
        {9, -1, 5.f, 1099},   // no prize
        {9, 10, 0.f, 1099},   // an expired bonus adds nothing
        {0, 1, 0.5f, 1020},
    };
    // The last case traced: level 0 gives (0 + 1) percent of 1000 = 10, the village 1 percent
    // gives 10 more, so 1020.
    for (const Case& c : cases) {
        g_Info.m_Lv = c.lv;
        g_Info.m_Fv_Bonus = c.fv;
        g_Info.m_fFv_Bonus_Time = c.fvTime;
        Open();
        EXPECT_EQ(m_pScreen->Get_Total_Score(), c.total) << c.lv << " " << c.fv << " " << c.fvTime;
        EXPECT_EQ(g_Info.Get_Last_Game_Total_Score(), c.total);
        // The village line stands for a prize that counts, and only then.
        const bool counts = c.fvTime > 0.f && c.fv >= 1 && c.fv <= 10;
        EXPECT_EQ(m_pScreen->Get_Number_Line(Scene_Result::LINE_VILLAGE) != nullptr, counts) << c.fv;
    }
}

TEST_F(Result, ExperienceAndMoneyWithItemsAndEvents) {
    // Total 1099: int(1099 * 0.5f) = 549 experience, int(1099 * 0.2f) = 219 Money.
    struct Case {
        // The expected values multiply up: the experience item counts 5 times, the Money item 10
        // times, event 1 doubles experience, event 2 Money and event 3 both. So item and event 3
        // give 549 * 5 * 2 = 5490, and item and event 2 give 219 * 10 * 2 = 4380.
        bool expItem, moneyItem;
        int event, exp, money;
    } cases[] = {
        {false, false, 0, 549, 219},  {true, false, 3, 5490, 438}, {false, true, 0, 549, 2190},
        {false, false, 1, 1098, 219}, {false, false, 2, 549, 438}, {true, true, 2, 2745, 4380},
    };
    for (const Case& c : cases) {
        // Each Open adds to the record, so both amounts are set back for every case.
        g_Info.m_Exp = 0;
        g_Info.Set_Money(1000);
        g_bItem_Exp_Bonus = c.expItem;
        g_bItem_Money_Bonus = c.moneyItem;
        g_Info.m_Event_Type = c.event;
        Open();
        EXPECT_EQ(g_Info.m_Exp, c.exp) << c.event;
        EXPECT_EQ(m_pScreen->Get_Total_Money(), c.money) << c.event;
        EXPECT_EQ(g_Info.Get_Money(), 1000 + c.money) << c.event;
    }
}

TEST_F(Result, NumberLinesUseTheDigitPictureWithSeparators) {
    // 12345 at level 9 with a 10 % village bonus: level bonus 1234, village
    // 1234, so the bonus line 2468 and the total 14813; experience
    // int(14813 * 0.5f), Money int(14813 * 0.2f).
    g_Info.Set_Last_Game_Score(12345);
    g_Info.m_Fv_Bonus = 10;
    g_Info.m_fFv_Bonus_Time = 5.f;
    // Above the total of 14813, so the best line keeps the stored 20,000.
    g_Info.Set_Score(2, 20000, true);
    Cards({{10.f, 0.f}});
    Equip(0, 0, 2);  // Money rate 0.14 of 2962 lands as 414
    Open();
    const struct {
        Scene_Result::Number_Line line;
        const char* text;
    } lines[] = {
        {Scene_Result::LINE_SCORE, "12,345"}, {Scene_Result::LINE_BONUS, "2,468"}, {Scene_Result::LINE_VILLAGE, "1,234"},
        {Scene_Result::LINE_EXP, "7,406"},    {Scene_Result::LINE_MONEY, "2,962"}, {Scene_Result::LINE_BEST, "20,000"},
    };
    // Read before the card lands, so the Money line still shows the base 2,962.
    for (const auto& l : lines) {
        const engine::DigitLabel* d = m_pScreen->Get_Number_Line(l.line);
        ASSERT_NE(d, nullptr) << l.text;
        EXPECT_STREQ(d->getString(), l.text);
        EXPECT_EQ(d->getCharMapFile(), "No_Common_Middle(17x26).png");
        EXPECT_EQ(d->getFirstChar(), 33);
    }
    m_Kit.seconds(4.f);
    // This counter holds only what the cards added; the line shows the sum, 2962 + 414 = 3376.
    EXPECT_EQ(m_pScreen->Get_Total_Money_Display(), 414);
    EXPECT_STREQ(m_pScreen->Get_Number_Line(Scene_Result::LINE_MONEY)->getString(), "3,376");

    // Without the village bonus there is no village line.
    g_Info.m_fFv_Bonus_Time = 0.f;
    Open();
    EXPECT_EQ(m_pScreen->Get_Number_Line(Scene_Result::LINE_VILLAGE), nullptr);
}

TEST_F(Result, NewBestOnlyAboveTheStoredBest) {
    struct Case {
        int stored;
        bool best;
    } cases[] = {{1099, false}, {1098, true}, {5000, false}};
    // The comparison is strict: an equal 1099 is no new best and leaves the stored score as it is,
    // while 1098 is replaced.
    for (const Case& c : cases) {
        g_Info.Set_Score(2, c.stored, true);
        Open();
        EXPECT_EQ(m_pScreen->Is_New_Best(), c.best) << c.stored;
        EXPECT_EQ(g_Info.Get_Score(2), c.best ? 1099 : c.stored);
    }
}

TEST_F(Result, RankUpFindsTheFirstLowerFriend) {
    // The ranking score is the sum of the five best scores: game 2's new 1099 only.
    struct Case {
        std::vector<int> scores;  // friend list in ranking order; the player's entry is at `me`
        int me;
        bool up;
        int j, gained;
    } cases[] = {
        {{500, 2000, 3000}, 0, false, -1, 0},           // at the top: nothing to overtake
        {{2000, 1000, 900, 800}, 3, true, 1, 2},         // passes indices 1 and 2, not 0
        {{2000, 1500, 1200, 800}, 3, false, -1, 0},      // nobody lower above the player
        {{1000, 1200}, 1, true, 0, 1},
    };
    for (const Case& c : cases) {
        // The list outlives the screen, so the last case's rows must go before new ones are added.
        g_Info.m_Friend_List.Reset();
        std::vector<Friend> rows;
        for (size_t i = 0; i < c.scores.size(); ++i)
            rows.push_back({static_cast<int>(i) == c.me ? kMe : 100 + static_cast<int>(i), 1, c.scores[i], "f"});
        Friends(rows);
        // m_My_Friend_Index is not set in this test; the entry with kMe marks the player's old
        // place.
        Open();
        EXPECT_EQ(m_pScreen->Rank_Up_Pending(), c.up) << c.me;
        // Second case traced: 1099 is below 2000 at index 0 but above 1000 at index 1, so the new
        // index is 1 and 3 - 1 = 2 places are gained.
        EXPECT_EQ(m_pScreen->Get_New_Rank_Index(), c.j) << c.me;
        if (c.up) {
            EXPECT_EQ(m_pScreen->Get_Places_Gained(), c.gained);
            ASSERT_NE(m_pScreen->Get_Rank_Up_Popup(), nullptr);
        }
    }
}

TEST_F(Result, RankUpPopupRowsShowHeadsPlacesAndMedals) {
    // The friend overtaken takes the player's old place, the player the
    // friend's; each row has its own head, and places 1 to 3 their medal.
    struct Case {
        std::vector<int> scores;  // ranking order; the player's entry is at `me`
        int me;
        int friendIndex, friendPlace, myPlace;
        const char* myMedal;  // animation of the player's place, null when none
        const char* friendMedal;
    } cases[] = {
        {{2000, 1000, 900, 800}, 3, 1, 4, 2, "Eff_Medal(60x64).png", nullptr},
        {{1000, 1200}, 1, 0, 2, 1, "Eff_Trophy(60x64).png", "Eff_Medal(60x64).png"},
    };
    // Picture areas for places 1 to 3, looked up with the place minus one.
    const engine::Rect medalRect[3] = {{19, 42, 51, 46}, {95, 34, 51, 53}, {169, 34, 51, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.me);
        g_Info.m_Friend_List.Reset();
        std::vector<Friend> rows;
        for (size_t i = 0; i < c.scores.size(); ++i)
            rows.push_back({static_cast<int>(i) == c.me ? kMe : 100 + static_cast<int>(i), 1, c.scores[i], "f"});
        Friends(rows);
        // Numbers the pictures from 1 in list order, so each head can be told apart: the entry at
        // index 3 is found as tx_t4.png.
        for (int i = 0; i < g_Info.m_Friend_List.m_Count; ++i)
            std::snprintf(g_Info.m_Friend_List.Get_INFO(i)->m_Pic, sizeof(Net_Info_Rank::m_Pic), "%d", i + 1);
        Open();
        ASSERT_TRUE(m_pScreen->Rank_Up_Pending());
        const struct {
            engine::Node* row;
            const Util_Rank_Num& place;
            int number, entry;
            const char* medal;
        } shown[2] = {{m_pScreen->Get_Friend_Row(), m_pScreen->Get_Friend_Rank_Num(), c.friendPlace, c.friendIndex,
                       c.friendMedal},
                      {m_pScreen->Get_My_Row(), m_pScreen->Get_My_Rank_Num(), c.myPlace, c.me, c.myMedal}};
        // The rows are checked without pressing anything: opening the screen already builds the
        // popup with the places after the swap. In the first case the player moves from index 3 to
        // 1, which reads as place 2, and the friend gets place 4.
        for (const auto& r : shown) {
            ASSERT_NE(r.row, nullptr);
            const std::string head = "tx_t" + std::to_string(r.entry + 1) + ".png";
            EXPECT_NE(engine::TestKit::findByPicture(r.row, head), nullptr) << head;
            ASSERT_NE(r.place.m_pRank_Label, nullptr);
            EXPECT_EQ(r.place.m_pRank_Label->getParent(), r.row) << "the place moves with its row";
            EXPECT_EQ(std::string(r.place.m_pRank_Label->getString()), std::to_string(r.number));
            // The medal sprite exists for every place and is only hidden past the third, while the
            // animation sprite is not made at all there.
            EXPECT_EQ(r.place.m_pRank_Sprite->isVisible(), r.medal != nullptr);
            if (r.medal) {
                EXPECT_EQ(r.place.m_pRank_Sprite->getTextureRect(), medalRect[r.number - 1]);
                ASSERT_NE(r.place.m_pAni_Sprite, nullptr);
                EXPECT_NE(engine::TestKit::findByPicture(r.row, r.medal), nullptr);
            } else {
                EXPECT_EQ(r.place.m_pAni_Sprite, nullptr);
            }
        }
    }
}

// For tests that press their way out of the screen: the server has to be listening before the last
// press starts the requests.
class Result_Flow : public Result {
protected:
    void SetUp() override {
        Result::SetUp();
        Serve();
    }
    // Level up (900 -> 1449 experience crosses 1000) and a rank-up over friend 1.
    void Both_Pending() {
        Exp_Table(20);
        g_Info.m_Exp = 900;
        Friends({{50, 1, 5000, "top"}, {51, 1, 1000, "low"}, {kMe, 7, 900, "me"}});
        // Must name the position of the kMe row in the list above.
        g_Info.m_My_Friend_Index = 2;
    }
};

TEST_F(Result_Flow, RightButtonShowsLevelUpThenRankUpThenOpensTheCardShop) {
    Both_Pending();
    Answer_Both();
    Open();
    ASSERT_TRUE(m_pScreen->Level_Up_Pending());
    ASSERT_TRUE(m_pScreen->Rank_Up_Pending());
    // Emptied after opening, so the full amount checked below can only come from the level-up
    // popup.
    g_Info.Set_Choco(0);

    Press(Right_Button());
    m_Kit.seconds(0.4f);
    EXPECT_TRUE(m_pScreen->Get_Level_Up_Popup()->isVisible());
    EXPECT_FALSE(m_pScreen->Get_Menu()->isEnabled());
    EXPECT_EQ(g_Info.Get_Choco(), g_Info.m_Choco_Max);
    // Nothing may be sent while a popup is still to come; the same holds after the second popup
    // opens.
    EXPECT_TRUE(m_Peer.Requests().empty());

    // One press closes the level-up popup and opens the rank-up popup, because both were pending.
    Press(Popup_Button(m_pScreen->Get_Level_Up_Popup()));
    EXPECT_FALSE(m_pScreen->Get_Level_Up_Popup()->isVisible());
    EXPECT_TRUE(m_pScreen->Get_Rank_Up_Popup()->isVisible());
    // Taken before the rows start to move, as the checks below measure the distance travelled.
    const float meY = m_pScreen->Get_My_Row()->getPosition().y;
    const float friendY = m_pScreen->Get_Friend_Row()->getPosition().y;
    m_Kit.seconds(1.2f);
    // 11 percent of a height of 800, so 88: the player's row rises by it and the friend's row
    // sinks by the same.
    const float dy = 0.11f * 800.f;
    EXPECT_NEAR(m_pScreen->Get_My_Row()->getPosition().y - meY, dy, 0.5f);
    EXPECT_NEAR(friendY - m_pScreen->Get_Friend_Row()->getPosition().y, dy, 0.5f);
    // Cleared by the time the rows have changed places, so the next press goes on to the requests
    // instead of the popup.
    EXPECT_FALSE(m_pScreen->Rank_Up_Pending());
    EXPECT_TRUE(m_Peer.Requests().empty());

    Press(Popup_Button(m_pScreen->Get_Rank_Up_Popup()));
    ASSERT_TRUE(Until([this] { return Running<Scene_CHAR_Book>(); }));
    // The result screen's two requests (the card-pack shop may already be asking for its products).
    const auto requests = m_Peer.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const peers::Peer_Request& r) { return r.m_Type != 111; }),
              2);
    // Set on the way out by the right button; the left button leaves it at 0.
    EXPECT_EQ(g_CHK_Game_Result, 1);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Book, 2);
}

TEST_F(Result_Flow, APressedButtonComesBackToTheSizeItIsDrawnAtOnATallerWindow) {
    // 720 x 1280: the design scale is 1.5 across and 1.6 up; the screen draws at 1.5 both ways.
    engine::Director::instance().setWinSize(engine::Size(720.f, 1280.f));
    Both_Pending();
    Answer_Both();
    Open();
    // Checks each axis by itself: a button put back to the design scale instead of its own would
    // end up 1.6 high and look stretched.
    auto expect_drawn_size = [](engine::Node* button) {
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1.5f);
    };
    expect_drawn_size(Right_Button());
    Press(Right_Button());
    m_Kit.seconds(0.4f);
    ASSERT_TRUE(m_pScreen->Get_Level_Up_Popup()->isVisible());
    expect_drawn_size(Right_Button());
    // Kept and checked again after its popup has closed, which works because the popup is hidden
    // and not destroyed.
    engine::Node* ok = Popup_Button(m_pScreen->Get_Level_Up_Popup());
    Press(ok);
    ASSERT_TRUE(m_pScreen->Get_Rank_Up_Popup()->isVisible());
    expect_drawn_size(ok);
}

TEST_F(Result_Flow, LeftButtonWithNothingPendingGoesStraightToTheGameSelection) {
    // With the player alone there is nobody to overtake, and without an experience table no level
    // is gained.
    Friends({{kMe, 7, 0, "me"}});
    Answer_Both();
    Open();
    Press(Left_Button());
    // Switched off by the press itself, so a second tap cannot start the requests again.
    EXPECT_FALSE(m_pScreen->Get_Menu()->isEnabled());
    ASSERT_TRUE(Until([] { return Running<Scene_Select>(); }));
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
    EXPECT_EQ(g_CHK_Game_Result, 0);
    EXPECT_EQ(g_Info.m_My_Friend_Index, 0);
}

TEST_F(Result_Flow, LevelUpFromACardBonusStillShowsItsPopup) {
    // 400 + 549 stays at level 9; the card's 54 more reaches 1003, level 10.
    Exp_Table(20);
    g_Info.m_Exp = 400;
    // The stored 10 at card level 0 is a rate of 0.1, and int(549 * 0.1) = 54.
    Cards({{0.f, 10.f}});
    Equip(0, 0);
    Friends({{kMe, 7, 0, "me"}});
    Answer_Both();
    Open();
    // At opening the experience is 949, still level 9, so neither the flag nor the popup exists
    // until the card has landed.
    EXPECT_FALSE(m_pScreen->Level_Up_Pending());
    EXPECT_EQ(m_pScreen->Get_Level_Up_Popup(), nullptr);
    m_Kit.seconds(4.f);
    ASSERT_TRUE(m_pScreen->Level_Up_Pending());
    ASSERT_NE(m_pScreen->Get_Level_Up_Popup(), nullptr);
    Press(Left_Button());
    EXPECT_TRUE(m_pScreen->Get_Level_Up_Popup()->isVisible());
    EXPECT_TRUE(m_Peer.Requests().empty());
    // Gives the popup time to finish opening before its button is tapped.
    m_Kit.seconds(0.2f);
    Press(Popup_Button(m_pScreen->Get_Level_Up_Popup()));
    ASSERT_TRUE(Until([] { return Running<Scene_Select>(); }));
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // Experience 1003 and the level-up flag go with the result.
    const std::string& f = reqs[0].m_Frame;
    // 22 bytes in all, with the name taking three of them.
    const size_t exp = 4 + 2 + 1 + 12 + 3;  // header, version, echo, three ints, "me"
    int sent = 0;
    // Copied byte by byte because offset 22 is not aligned for an int.
    std::memcpy(&sent, f.data() + exp, 4);
    EXPECT_EQ(sent, 1003);
    // Eight bytes on, past the experience and Money ints, lies the flag byte.
    EXPECT_EQ(f[exp + 8], 1);
}

TEST_F(Result_Flow, LevelUpPopupButtonSendsWhenNoRankUpFollows) {
    Exp_Table(20);
    g_Info.m_Exp = 900;
    Friends({{kMe, 7, 0, "me"}});
    Answer_Both();
    // A slow result reply: the requests are still running at the second press.
    m_Peer.On(Scene_Result::PT_CS_GAME_RESULT,
              [](const peers::Peer_Request&) { return Peer_Reply::Answer(Reply_13(0)).After_Ms(300); });
    Open();
    Press(Left_Button());
    EXPECT_TRUE(m_pScreen->Get_Level_Up_Popup()->isVisible());
    m_Kit.seconds(0.2f);
    Press(Popup_Button(m_pScreen->Get_Level_Up_Popup()));
    // The delayed reply keeps the screen here, which is what makes the next press fall into
    // running requests.
    ASSERT_TRUE(Running<Scene_Result>());
    // A second press while the requests run starts nothing more.
    Press(Popup_Button(m_pScreen->Get_Level_Up_Popup()));
    ASSERT_TRUE(Until([] { return Running<Scene_Select>(); }));
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
}

TEST_F(Result, CardBonusesLandOnTheMoneyAndExperienceLines) {
    // Money item, no event: 10 * 219 at once; a level-2 card's stored Money
    // bonus 10 is the rate 10 * 0.01 + 10 * 0.01 * 0.2 * 2 = 0.14, which lands
    // on the base 219 only: int(219 * 0.14) = 30.
    Cards({{10.f, 0.f}, {0.f, 0.f}});
    Equip(0, 0, 2);
    // A card without a bonus still takes its place and counts, next to the one that pays.
    Equip(2, 1);
    g_bItem_Money_Bonus = true;
    g_Info.Set_Money(0);
    Open();
    EXPECT_EQ(m_pScreen->Get_Card_Count(), 2);
    EXPECT_EQ(g_Info.Get_Money(), 2190);
    // The menu stays hidden until the bonuses have landed, so the player cannot leave before they
    // are credited.
    EXPECT_FALSE(m_pScreen->Get_Menu()->isVisible());
    m_Kit.seconds(4.f);
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
    EXPECT_EQ(m_pScreen->Get_Total_Money_Display(), 30);
    // 2190 + 30. Applied to the Money after the item, the rate would have given 306.
    EXPECT_EQ(g_Info.Get_Money(), 2220);
    // Each slot keeps what its own card added: slot 0 the 30, slot 2's card has no bonus.
    EXPECT_EQ(m_pScreen->Get_Card_Credit(0, 0), 30);
    EXPECT_EQ(m_pScreen->Get_Card_Credit(0, 1), 0);
    EXPECT_EQ(m_pScreen->Get_Card_Credit(2, 0), 0);
    EXPECT_EQ(g_Info.m_Exp, 549);
    EXPECT_TRUE(m_pScreen->Get_Card_View(0).Has_Card());
    EXPECT_TRUE(m_pScreen->Get_Card_View(2).Has_Card());
}

TEST_F(Result, CardsWithoutBonusesLeaveTheMenuVisible) {
    Cards({{0.f, 0.f}});
    Equip(1, 0);
    // The rented card uses the same definition as the equipped one but fills view 3, so both are
    // counted.
    g_Info.m_Rent_CHAR_Index = 0;
    g_Info.m_Rent_CHAR_Lv = 3;
    g_Info.Set_Money(0);
    Open();
    EXPECT_EQ(m_pScreen->Get_Card_Count(), 2);
    // No card pays anything, so there is nothing to wait for and the menu is there from the first
    // frame.
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
    m_Kit.seconds(3.f);
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
    EXPECT_TRUE(m_pScreen->Get_Card_View(1).Has_Card());
    EXPECT_TRUE(m_pScreen->Get_Card_View(3).Has_Card());
    EXPECT_EQ(g_Info.Get_Money(), 219);
}

TEST_F(Result, DogBonusStaysAPictureAndUsesItsOwnPercentages) {
    g_Info.m_WD_Bonus_Index = 1;
    g_Info.m_fWD_Bonus_Time = 30.f;
    // Index 0 is the Money percentage and index 1 the experience one, the same order that
    // Get_Card_Credit takes as its second argument.
    g_Info.m_WD_BONUS_INFO[1].m_Bonus[0] = 0.f;
    g_Info.m_WD_BONUS_INFO[1].m_Bonus[1] = 10.f;  // percent
    Open();
    ASSERT_EQ(m_pScreen->Get_Card_Count(), 1);
    m_Kit.seconds(4.f);
    // The dog takes place 4 as a plain sprite; no card tables are filled here, so there is no card
    // for the view to hold.
    EXPECT_FALSE(m_pScreen->Get_Card_View(4).Has_Card());
    ASSERT_NE(m_pScreen->Get_Card_Sprite(4), nullptr);
    EXPECT_TRUE(m_pScreen->Get_Card_Sprite(4)->isVisible());
    EXPECT_EQ(m_pScreen->Get_Exp_Bonus_Sum(), 54);  // int(549 * 0.1f)
    EXPECT_EQ(m_pScreen->Get_Card_Credit(4, 1), 54);
    EXPECT_EQ(g_Info.m_Exp, 549 + 54);
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
}

TEST_F(Result, TheDogBonusAndTheVillagePrizeOfTheOpeningAreShownAndCreditedWhenTheTimerEndsThem) {
    g_Info.m_WD_Bonus_Index = 1;
    g_Info.m_fWD_Bonus_Time = 30.f;
    g_Info.m_WD_BONUS_INFO[1].m_Bonus[0] = 0.f;
    g_Info.m_WD_BONUS_INFO[1].m_Bonus[1] = 10.f;  // percent
    g_Info.m_Fv_Bonus = 5;
    g_Info.m_fFv_Bonus_Time = 30.f;
    Open();
    {
        // Both run out while the cards fly in.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_WD_Bonus_Index = -1;
        g_Info.m_fWD_Bonus_Time = 0.f;
        g_Info.m_Fv_Bonus = -1;
        g_Info.m_fFv_Bonus_Time = 0.f;
    }
    m_Kit.seconds(4.f);
    // 1000 + 99 + 5 % of 1000: 1149; experience int(1149 * 0.5f) = 574, the dog's 10 % of it 57.
    EXPECT_EQ(m_pScreen->Get_Total_Score(), 1149);
    // The line and the credits follow the values read at opening: 5 percent of 1000 stays 50
    // although the prize is gone from g_Info.
    ASSERT_NE(m_pScreen->Get_Number_Line(Scene_Result::LINE_VILLAGE), nullptr);
    EXPECT_STREQ(m_pScreen->Get_Number_Line(Scene_Result::LINE_VILLAGE)->getString(), "50");
    ASSERT_NE(m_pScreen->Get_Card_Sprite(4), nullptr);
    EXPECT_EQ(m_pScreen->Get_Card_Credit(4, 1), 57);
    // 574 + 57, the same sum that is stored in m_Exp.
    EXPECT_STREQ(m_pScreen->Get_Number_Line(Scene_Result::LINE_EXP)->getString(), "631");
    EXPECT_EQ(g_Info.m_Exp, 574 + 57);
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
}

TEST_F(Result, ACardOwnedPastTheBagMaximumLandsItsBonus) {
    // Set before Cards, which makes the owned array as long as the larger of the two numbers. With
    // four cards owned and a maximum of 2, a search that stopped at the maximum would miss the
    // fourth.
    g_Info.m_CHAR_Slot_Max = 2;
    Cards({{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {10.f, 0.f}});
    Equip(1, 3, 2);  // the fourth owned card: Money rate 0.14 of 219
    g_Info.Set_Money(0);
    Open();
    ASSERT_EQ(m_pScreen->Get_Card_Count(), 1);
    m_Kit.seconds(4.f);
    EXPECT_TRUE(m_pScreen->Get_Card_View(1).Has_Card());
    EXPECT_EQ(m_pScreen->Get_Card_Credit(1, 0), 30);
    EXPECT_EQ(g_Info.Get_Money(), 219 + 30);
}

TEST_F(Result, CardsOutsideTheTablesAreLeftOut) {
    Cards({{0.1f, 0.1f}});
    // The only owned card has the unique id 500, so this one matches nothing.
    g_Info.m_Equip_CHAR[0] = 12345;  // not owned
    g_Info.m_Rent_CHAR_Index = 99;   // no such definition
    g_Info.m_WD_Bonus_Index = 9;     // beyond the dog table
    // Time is left on the bonus, so only the index out of range can rule it out.
    g_Info.m_fWD_Bonus_Time = 30.f;
    Open();
    EXPECT_EQ(m_pScreen->Get_Card_Count(), 0);
    // Rejected cards count as none, and the menu must not wait for a landing that never happens.
    EXPECT_TRUE(m_pScreen->Get_Menu()->isVisible());
}

TEST_F(Result, ShareResultCodesShowOneBoxAndClear) {
    struct Case {
        int code;
        const char* message;
        const char* title;
    } cases[] = {{1, "ALARM", "NetworkErr"}, {2, "打开浏览器失败", " "}, {5, "ALARM", "ERROR!!"}, {-3, "ALARM", "ERROR!!"}};
    Open();
    for (const Case& c : cases) {
        engine::MessageBox::clear();
        Result_CHN_Share_Result(c.code);
        // More than one frame, to show that a code gives a single box and not one for each frame.
        m_Kit.frames(3);
        const auto shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), 1u) << c.code;
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].title, c.title);
        // 0 stands for no pending result; without going back to it the same box would open again.
        EXPECT_EQ(g_CHK_CHN_Share_Result.load(), 0);
    }
    engine::MessageBox::clear();
    m_Kit.frames(3);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(Result, BackKeyDoesNothing) {
    Open();
    m_Kit.backKey();
    m_Kit.menuKey();
    // A scene change would need a frame to take effect, so the check waits for two.
    m_Kit.frames(2);
    EXPECT_TRUE(Running<Scene_Result>());
}

}  // namespace
}  // namespace result_test
