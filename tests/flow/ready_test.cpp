// The pre-game screen on the fake clock: Start with and without Choco, the
// shortage popups, the card row's drift, drags and taps, the card strength,
// the dog card, the countdowns and the ways out.
#include "ready_fixture.h"

#include <functional>

#include "CHAR_INFO.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_CHAR_Select.h"
#include "Scene_Post.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Tip.h"
#include "Scene_White_Dog.h"
#include "Sheet_Loop.h"
#include "Util_Ani_Number.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace ready_test {
namespace {

// A card table of four definitions, grade = index (the last one out of range),
// and owned cards by unique id.
class Ready_Cards : public Ready {
protected:
    // The card tables go into g_Info before a test calls Open(), because the screen builds its
    // card row from them. A test that changes the equipped ids therefore does so between this
    // set-up and Open().
    void SetUp() override {
        Ready::SetUp();
        // Five definitions, indexes 0 to 4, each with a grade equal to its index. Grades 0 to 3
        // count for the strength; definition 4 supplies the grade that must add nothing.
        g_Info.m_pCHAR_INFO = new CHAR_INFO[5]();
        g_Info.m_CHAR_INFO_Count = 5;
        for (int i = 0; i < 5; ++i) {
            CHAR_INFO& c = g_Info.m_pCHAR_INFO[i];
            c.m_Index = i;
            c.m_Grade = i;
            std::snprintf(c.m_Pic, sizeof c.m_Pic, "Card_%02d(168x236).png", i);
            c.m_Rect_W = 168;
            c.m_Rect_H = 236;
        }
        g_Info.m_CHAR_Slot_Max = 4;
        // Each owned card is {unique id, definition index, level}. The equip fields hold the
        // unique id, so 501 leads first to this entry and then through index 1 to a definition of
        // grade 1.
        g_Info.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[4]();
        g_Info.m_pOWN_CHAR_INFO[0] = {501, 1, 2};   // grade 1, level 2
        g_Info.m_pOWN_CHAR_INFO[1] = {502, 3, 10};  // grade 3, level 10
        g_Info.m_pOWN_CHAR_INFO[2] = {503, 4, 10};  // grade 4: no strength
        // Three of the four slots are in use; the fourth entry is allocated but lies beyond the
        // count.
        g_Info.m_CHAR_Count = 3;
    }
    // The base tear-down runs first, while the definitions still exist. The pointer and the count
    // are then cleared together, so the next test cannot find a count that promises entries in a
    // freed array.
    void TearDown() override {
        Ready::TearDown();
        delete[] g_Info.m_pCHAR_INFO;
        g_Info.m_pCHAR_INFO = nullptr;
        g_Info.m_CHAR_INFO_Count = 0;
    }
    // Centre of slot s in view coordinates (y down).
    engine::Point Slot_View(int s) const {
        // Nodes have y upwards and touches y downwards on a screen 800 high, so a card at y 460 is
        // touched at 340. Slot s needs a picture: the pointer is null for an equipped card that is
        // not owned.
        const engine::Point p = m_pReady->m_pSlot_Picture[s]->getPosition();
        return engine::Point(p.x, 800.f - p.y);
    }
    // Slot 0, the dog card, stands for the whole row: its x is what the drift and the drags are
    // measured by.
    float Row_X() const { return m_pReady->m_pSlot_Picture[0]->getPosition().x; }
};

// Each equipped card adds (level + 1) x (grade + 1). The figures in the table follow from the
// owned cards of the fixture, so changing a level or grade there changes them too.
TEST_F(Ready_Cards, CardStrengthCountsOwnedCardsOfAKnownGrade) {
    struct Case {
        int equip[3];
        int power;
    } cases[] = {
        {{-1, -1, -1}, 0},
        {{501, -1, -1}, 6},       // (2 + 1) x (1 + 1)
        {{501, 502, -1}, 50},     // + 11 x 4
        {{502, 502, 502}, 132},   // the gauge's maximum
        {{501, 999, 503}, 6},     // not owned, and a grade outside 0..3, add nothing
    };
    for (const Case& c : cases) {
        // All three equip fields are written for each case, so nothing is left from the one
        // before; -1 is an empty slot. Card 502 in three slots counts three times: 3 x 11 x 4 =
        // 132. No screen is opened, since Card_Power() is static and works from g_Info.
        for (int k = 0; k < 3; ++k) g_Info.m_Equip_CHAR[k] = c.equip[k];
        EXPECT_EQ(Scene_Ready::Card_Power(), c.power) << c.equip[0] << " " << c.equip[1] << " " << c.equip[2];
    }
}

// The row starts at 64 and moves 20 points a second between 24 and 96. After 2 s it is at 24 and
// turns, so at 2.5 s it is back at 34. The remaining 62 points take 3.1 s, and the last 0.9 s of
// the four-second run go left again.
TEST_F(Ready_Cards, RowDriftsTurnsAtItsEndsAndStopsForGoodAtTheFirstTouch) {
    Open();
    EXPECT_FLOAT_EQ(Row_X(), 64.f);
    m_Kit.seconds(1.f);
    EXPECT_NEAR(Row_X(), 44.f, 0.1f);  // 20 points a second towards the left
    m_Kit.seconds(1.5f);                // reached 0.05 W (24) after 2 s and turned
    EXPECT_EQ(m_pReady->m_bCard_Scroll_Left, 0);
    // The tolerance is wider here than before the turn, because the turn happens on a frame and
    // not exactly when the row reaches its limit.
    EXPECT_NEAR(Row_X(), 34.f, 1.f);
    m_Kit.seconds(4.f);                 // reached 0.2 W (96) and turned again
    EXPECT_EQ(m_pReady->m_bCard_Scroll_Left, 1);
    m_Kit.tap(240, 50);                 // not on a card
    // Read after the tap and not before it, because the row may still move until the touch
    // arrives. From here on the position must stay exactly the same.
    const float x = Row_X();
    m_Kit.seconds(2.f);
    EXPECT_EQ(m_pReady->m_bCard_Auto_Scroll, 0);
    EXPECT_FLOAT_EQ(Row_X(), x);
}

// Slot 1 is filled, so a drag taken for a tap would open the card management and the screen would
// no longer be Scene_Ready. The row is held to 24..96: 64 + 300 stops at 96, and 96 - 300 stops at
// 24.
TEST_F(Ready_Cards, DragsKeepTheRowInRangeAndNeverTap) {
    g_Info.m_Equip_CHAR[0] = 501;
    Open();
    struct Case {
        float dx;
        float row;
    } cases[] = {{+300.f, 96.f}, {-300.f, 24.f}};
    for (const Case& c : cases) {
        // The slot is looked up again for each drag, since the previous one moved the row and the
        // finger has to land on the card.
        const engine::Point from = Slot_View(1);
        m_Kit.drag(from, engine::Point(from.x + c.dx, from.y));
        m_Kit.frame();
        EXPECT_FLOAT_EQ(Row_X(), c.row) << c.dx;
        EXPECT_NE(Running<Scene_Ready>(), nullptr);
    }
    // Out by more than 10 points and back: still a drag.
    const engine::Point from = Slot_View(1);
    // Down and up are at the same point, so comparing only those two would give a tap. The 11
    // points reached in between must be remembered until the finger lifts.
    m_Kit.touchDown(from.x, from.y);
    m_Kit.touchMove(from.x - 11.f, from.y);
    m_Kit.touchMove(from.x, from.y);
    m_Kit.touchUp(from.x, from.y);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Ready>(), nullptr);
}

// One tap and the screen expected after it. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
struct Tap_Case {
    const char* name;
    int slot;
    int equip;   // equipped id of slot 1
    int dog_switch;
    // Gets the running fixture as an argument, because the cases are built before any fixture
    // object exists.
    std::function<bool(Ready&)> leads_to;
};

// Derives from Ready_Cards so that equipped id 501 is an owned card with a picture; the parameter
// interface adds GetParam().
class Ready_Tap : public Ready_Cards, public ::testing::WithParamInterface<Tap_Case> {};

// Slot 0 is the dog card and slot s shows m_Equip_CHAR[s - 1], which is why the id for slot 1 goes
// into field 0. Both settings are made before Open().
TEST_P(Ready_Tap, TapOnACardLeadsToItsScreen) {
    const Tap_Case& c = GetParam();
    g_Info.m_Equip_CHAR[0] = c.equip;
    g_Info.m_bSwitch[0] = static_cast<unsigned char>(c.dog_switch);
    Open();
    const engine::Point p = Slot_View(c.slot);
    m_Kit.tap(p.x, p.y);
    // The tap only asks for the new screen; it is running after the next frame.
    m_Kit.frame();
    EXPECT_TRUE(c.leads_to(*this));
}

// Makes a check for one screen type that can be stored in a case table. Both parameter tables in
// this namespace use it.
template <class T>
std::function<bool(Ready&)> Leads() {
    return [](Ready& r) { return r.Running_Screen<T>(); };
}

// For the dog without its switch the expected screen is Scene_Ready itself: the tap passes when
// nothing is left or opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ready_Tap,
    ::testing::Values(Tap_Case{"EmptySlotOpensTheCardPackShop", 1, -1, 0, Leads<Scene_CHAR_Book>()},
                      Tap_Case{"FilledSlotOpensCardManagement", 1, 501, 0, Leads<Scene_CHAR_Buy>()},
                      Tap_Case{"DogWithSwitchOpensTheDogScene", 0, -1, 1, Leads<Scene_White_Dog>()},
                      Tap_Case{"DogWithoutSwitchChangesNothing", 0, -1, 0, Leads<Scene_Ready>()}),
    [](const ::testing::TestParamInfo<Tap_Case>& i) { return std::string(i.param.name); });

TEST_F(Ready_Cards, AnEquippedCardNotOwnedHasNoPictureAndIgnoresTaps) {
    // Field 1 belongs to slot 2. No owned card has the id 999, so the slot is neither empty (-1)
    // nor filled.
    g_Info.m_Equip_CHAR[1] = 999;
    Open();
    EXPECT_EQ(m_pReady->m_pSlot_Picture[2], nullptr);
    // The point is written out because Slot_View(2) would go through the null picture. It lies 240
    // points to the right of the row's start at 64, at the height of the cards.
    m_Kit.tap(64.f + 240.f, 340.f);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Ready>(), nullptr);
}

// Three of the six bonuses are positive (10, 5 and 3), at indexes 0, 2 and 5. The plates are
// filled without gaps, so plates 0 to 2 show and the others stay hidden.
TEST_F(Ready, DogCardTurnsToItsPositiveBonusesAndBack) {
    g_Info.m_bSwitch[0] = 1;
    g_Info.m_WD_Bonus_Index = 1;
    g_Info.m_fWD_Bonus_Time = 125.f;
    const float values[6] = {10.f, 0.f, 5.f, 0.f, 0.f, 3.f};
    for (int i = 0; i < 6; ++i) g_Info.m_WD_BONUS_INFO[1].m_Bonus[i] = values[i];
    Open();
    // 125 seconds are 2 minutes and 5 seconds, both padded to two digits.
    EXPECT_STREQ(m_pReady->m_pDog_Time->getString(), "02:05");
    // The first call turns to the back, which replaces the picture and the countdown; the second
    // call restores both and hides the plates again.
    m_pReady->Callback_Character_Info(nullptr);
    EXPECT_TRUE(m_pReady->m_pDog_Back->isVisible());
    EXPECT_FALSE(m_pReady->m_pSlot_Picture[0]->isVisible());
    EXPECT_FALSE(m_pReady->m_pDog_Time->isVisible());
    for (int j = 0; j < Scene_Ready::DOG_PLATES; ++j) EXPECT_EQ(m_pReady->m_pDog_Plate[j]->isVisible(), j < 3) << j;
    m_pReady->Callback_Character_Info(nullptr);
    EXPECT_FALSE(m_pReady->m_pDog_Back->isVisible());
    EXPECT_TRUE(m_pReady->m_pSlot_Picture[0]->isVisible());
    EXPECT_TRUE(m_pReady->m_pDog_Time->isVisible());
    for (int j = 0; j < Scene_Ready::DOG_PLATES; ++j) EXPECT_FALSE(m_pReady->m_pDog_Plate[j]->isVisible()) << j;

    // The countdown hides itself when the bonus runs out while the screen is open.
    g_Info.m_fWD_Bonus_Time = 0.f;
    m_Kit.frame();
    EXPECT_FALSE(m_pReady->m_pDog_Time->isVisible());
}

// Without m_bSwitch[0] the callback still runs, but the card has no back to show, so the flag and
// the visible side differ afterwards.
TEST_F(Ready, DogCardStaysWithoutTheSwitch) {
    Open();
    m_pReady->Callback_Character_Info(nullptr);
    EXPECT_FALSE(m_pReady->m_pDog_Back->isVisible());
    EXPECT_TRUE(m_pReady->m_bDog_Card_Evert);  // the side flag still turns
}

TEST_F(Ready, TopBarAndRankShowPlainNumbers) {
    // Level 12 of a table 0, 100, ..., experience 1257 of 1200..1300: 57 %.
    g_Info.m_pExp_Table = new int[20];
    // Entry n is the experience at which level n begins. Level 12 covers 1200 to 1300, so 1257 is
    // 57 of 100 points.
    for (int i = 0; i < 20; ++i) g_Info.m_pExp_Table[i] = i * 100;
    g_Info.m_Exp_Table_Count = 20;
    g_Info.m_Lv = 12;
    g_Info.m_Exp = 1257;
    // The rank label shows the entry of the last game played, so this id and the index into m_Rank
    // below must be the same. Ranks are stored from 0 and shown from 1: 1499 becomes "1500".
    g_Info.Set_Last_Game_ID(3);
    struct Case {
        int money, star, rank;
        const char *moneyText, *starText, *rankText;
    } cases[] = {
        {1234567, 12345, 1499, "1234567", "12345", "1500"},
        {999, 0, 0, "999", "0", "1"},
    };
    for (const Case& c : cases) {
        g_Info.Set_Money(c.money);
        g_Info.Set_Star(c.star);
        g_Info.m_Rank[3] = c.rank;
        // Opened anew for each case, so the labels belong to a screen built after the values were
        // set.
        Open();
        EXPECT_STREQ(m_pReady->m_pLv_Label->getString(), "12");
        EXPECT_STREQ(m_pReady->m_pExp_Label->getString(), "57%");
        EXPECT_STREQ(m_pReady->m_pMoney_Label->getString(), c.moneyText);
        EXPECT_STREQ(m_pReady->m_pStar_Label->getString(), c.starText);
        EXPECT_STREQ(m_pReady->m_pRank_Label->getString(), c.rankText);
    }
}

TEST_F(Ready, RankAndMailBadgeFollowTheRecord) {
    g_Info.Set_Last_Game_ID(3);
    for (int rank : {0, 11}) {
        g_Info.m_Rank[3] = rank;
        for (int mails : {0, 2}) {
            g_Info.m_New_Post_Count = mails;
            Open();
            EXPECT_EQ(std::string(m_pReady->m_pRank_Label->getString()), std::to_string(rank + 1));
            // The badge exists only when there is new mail; without any, the pointer is null
            // rather than a hidden sprite.
            EXPECT_EQ(m_pReady->m_pMail_Badge != nullptr, mails > 0);
        }
    }
}

TEST_F(Ready_Cards, InfoLayerTakesInputUntilItCloses) {
    Open();
    m_pReady->Callback_Profile(nullptr);
    // Lets the layer's opening animation end. The same wait after the close matters more, because
    // the screen's input comes back only with the end of it.
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(m_pReady->m_Info.Is_Open());
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    const engine::Point p = Slot_View(1);  // an empty slot under the layer's dimmer
    // Were the tap to reach the screen, the empty slot would open the card pack shop.
    m_Kit.tap(p.x, p.y);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Ready>(), nullptr);
    m_pReady->m_Info.Callback_My_Info_Layer_Close(nullptr);
    m_Kit.seconds(0.3f);
    EXPECT_FALSE(m_pReady->m_Info.Is_Open());
    EXPECT_EQ(m_pReady->m_bInput_Lock, 0);
}

// ---- Start and the shortage popups -------------------------------------------

TEST_F(Ready, StartWithoutChocoOpensTheChocoPopupAndSendsNothing) {
    // The server runs although no request is expected: only with something to connect to does an
    // accepted count of 0 show that Start stopped before the network.
    Serve();
    g_Info.Set_Choco(0);
    Open();
    m_pReady->Callback_Start(nullptr);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Popup_Open(Scene_Ready::POP_CHOCO));
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    m_pReady->Callback_Shortage_No(nullptr);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);  // not under the shrinking popup
    m_Kit.seconds(0.3f);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 0);
    EXPECT_FALSE(Popup_Open(Scene_Ready::POP_CHOCO));
    EXPECT_FALSE(m_pReady->m_pDim->isVisible());
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(Ready, ShortageYesOpensTheShopOnItsTab) {
    // Each popup is paired with the shop tab its yes button must choose.
    const std::pair<int, int> cases[] = {{Scene_Ready::POP_CHOCO, 2}, {Scene_Ready::POP_MONEY, 0}, {Scene_Ready::POP_JEWEL, 1}};
    for (const auto& c : cases) {
        // The preset -1 is no tab of the table, so the value left by the previous round cannot
        // pass the check.
        g_Scene_Shop_Tab = -1;
        Open();
        // The popups are opened directly here and not by way of Start, so the screen's input is
        // switched off by hand first.
        m_pReady->Self_Run(false);
        if (c.first == Scene_Ready::POP_CHOCO) m_pReady->On_Box_Shop_Choco();
        if (c.first == Scene_Ready::POP_MONEY) m_pReady->On_Box_Shop_Money();
        if (c.first == Scene_Ready::POP_JEWEL) m_pReady->On_Box_Shop_Jewel();
        m_Kit.seconds(0.3f);
        m_pReady->Callback_Shortage_Yes(nullptr);
        m_Kit.seconds(0.3f);
        EXPECT_TRUE(Running_Screen<Scene_Shop>()) << c.first;
        EXPECT_EQ(g_Scene_Shop_Tab, c.second);
        EXPECT_EQ(g_Back_Scene_ID_Shop, 4);
    }
}

TEST_F(Ready, StartWithoutAFriendCardToRentSendsAtOnce) {
    Serve();
    // After the two leading integers comes the result byte; 0 accepts the start, and the remaining
    // integers follow only in that case.
    Answer(11, peers::Peer_Frame(11).i32(0).i32(0).u8(0).i32(1).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).Bytes());
    // One friend without a showcase card, and the player's own entry showing one.
    g_Info.m_Friend_List.Add(Friend(77, 1, -1));
    // This entry has a card but is the player's own, and the other friend has the card index -1,
    // so neither can be rented.
    g_Info.m_Friend_List.Add(Friend(g_Info.m_Play_Index, 1, 4));
    EXPECT_EQ(Scene_Ready::Rent_Candidates(), 0);
    Open();
    m_pReady->Callback_Start(nullptr);
    EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    // Card index 0 is a real card: only a negative index means that a friend shows none.
    g_Info.m_Friend_List.Add(Friend(78, 1, 0));
    EXPECT_EQ(Scene_Ready::Rent_Candidates(), 1);
}

TEST_F(Ready, StartWithAFriendCardToRentOffersTheOverlayFirst) {
    // Result 0 opens the tip screen; a refusal hides the overlay under its popup.
    for (int result : {0, 1}) {
        SCOPED_TRACE(result);
        Serve();
        peers::Peer_Frame reply(11);
        reply.i32(0).i32(0).u8(result);
        // A refusal ends after the result byte, so these fields are added for result 0 alone.
        if (result == 0) reply.i32(1).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
        Answer(11, reply.Bytes());
        // Both this list and the sound log outlive a round. Without the two resets the second
        // round would have two friends and count the sound of the first.
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_List.Add(Friend(78, 1, 0));
        engine::SoundEngine::instance().reset();
        Open();
        ASSERT_NE(m_pReady->m_pCHAR_Select, nullptr);
        EXPECT_FALSE(m_pReady->m_pCHAR_Select->isVisible());
        m_pReady->Callback_Start(nullptr);
        m_Kit.frame();
        EXPECT_TRUE(m_pReady->m_pCHAR_Select->isVisible());
        EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
        EXPECT_EQ(Plays("SOUND_Buddy_Select.wav"), 1);
        // Requests are counted from what the server already holds. The equal number of connections
        // shows that opening the overlay has sent nothing yet.
        const size_t before = m_Peer.Requests().size();
        EXPECT_EQ(m_Peer.Accepted(), static_cast<int>(before));
        m_pReady->Statr_Game();  // what the overlay calls once the player chose
        ASSERT_TRUE(m_Peer.Wait_For_Requests(before + 1, 5.0));
        Settle();
        if (result == 0) {
            EXPECT_TRUE(Running_Screen<Scene_Tip>());
        } else {
            // The refusal leaves the same screen running, now with the Choco popup in place of the
            // overlay.
            ASSERT_NE(m_pReady, nullptr);
            EXPECT_FALSE(m_pReady->m_pCHAR_Select->isVisible());
            EXPECT_TRUE(Popup_Open(Scene_Ready::POP_CHOCO));
        }
    }
}

// ---- Ways out ------------------------------------------------------------------

template <void (Scene_Ready::*Button)(engine::Ref*)>
void Press(Scene_Ready* s) {
    (s->*Button)(nullptr);
}

// The press is a plain function pointer: Press takes the button's callback as a template argument,
// so every button gets a function of its own with the same signature.
struct Way_Case {
    const char* name;
    void (*press)(Scene_Ready*);
    std::function<bool(Ready&)> leads_to;
    int shop_tab;  // -1: not set
};

class Ready_Way : public Ready, public ::testing::WithParamInterface<Way_Case> {};

TEST_P(Ready_Way, ButtonLeadsToItsScreen) {
    const Way_Case& c = GetParam();
    // Buttons that do not lead to the shop must leave this -1 in place, which is what their cases
    // expect.
    g_Scene_Shop_Tab = -1;
    // The ranking case looks for this 5 in g_MG_Rank_Sub_ID, so the two numbers belong together.
    g_Info.Set_Last_Game_ID(5);
    Open();
    c.press(m_pReady);
    m_Kit.frame();
    EXPECT_TRUE(c.leads_to(*this));
    EXPECT_EQ(g_Scene_Shop_Tab, c.shop_tab);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

// The three charge buttons open the same shop and differ only in the tab: 1 for Star, 2 for Choco
// and 0 for money, the same tabs the shortage popups use.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ready_Way,
    ::testing::Values(Way_Case{"Back", &Press<&Scene_Ready::Callback_Back>, Leads<Scene_Select>(), -1},
                      Way_Case{"CardPackShop", &Press<&Scene_Ready::Callback_Shop>, Leads<Scene_CHAR_Book>(), -1},
                      Way_Case{"CardManagement", &Press<&Scene_Ready::Callback_Bag>, Leads<Scene_CHAR_Buy>(), -1},
                      Way_Case{"Mailbox", &Press<&Scene_Ready::Callback_Post>, Leads<Scene_Post>(), -1},
                      Way_Case{"Settings", &Press<&Scene_Ready::Callback_Setting>, Leads<Scene_Setting>(), -1},
                      Way_Case{"StarCharge", &Press<&Scene_Ready::Callback_Star_Charge>, Leads<Scene_Shop>(), 1},
                      Way_Case{"ChocoCharge", &Press<&Scene_Ready::Callback_Choco_Charge>, Leads<Scene_Shop>(), 2},
                      Way_Case{"MoneyCharge", &Press<&Scene_Ready::Callback_Money_Charge>, Leads<Scene_Shop>(), 0},
                      Way_Case{"GameRanking", &Press<&Scene_Ready::Callback_List_Sub>,
                               [](Ready& r) { return r.Running_Screen<Scene_Rank_Sub>() && g_MG_Rank_Sub_ID == 5; },
                               -1}),
    [](const ::testing::TestParamInfo<Way_Case>& i) { return std::string(i.param.name); });

TEST_F(Ready, ButtonGlowsEndOnTheirEmptyFrame) {
    // The Start glows (the screen's and the hidden overlay's) and the two
    // card-shop shines: lit at 0.5 s, empty after their last cell and
    // through the pause.
    Open();
    std::vector<engine::Sprite*> glows = engine::TestKit::findAllByPicture(m_Kit.runningScene(), kBig_Btn_Glow);
    // The counts are asserted before the loop, since a picture that was not found would otherwise
    // leave nothing to check and the test would pass.
    ASSERT_EQ(glows.size(), 2u);
    for (engine::Sprite* s : engine::TestKit::findAllByPicture(m_Kit.runningScene(), kCardshop_Glow)) glows.push_back(s);
    ASSERT_EQ(glows.size(), 4u);
    // The times in the table are absolute. t begins one frame in, and each step runs only the
    // difference, so the second wait is 1.25 - 0.5 = 0.75 s.
    float t = engine::TestKit::kFrame;
    for (const auto& at : {std::make_pair(0.5f, true), {1.25f, false}, {4.f, false}}) {
        m_Kit.seconds(at.first - t);
        t = at.first;
        // A sprite on its empty frame has a texture rectangle of width 0, so the width tells lit
        // from empty and visibility plays no part.
        for (engine::Sprite* s : glows)
            EXPECT_EQ(s->getTextureRect().size.width > 0.f, at.second) << s->getTexture()->getName() << " at " << t;
    }
}

TEST_F(Ready, BackKeyReturnsToTheGameSelection) {
    Open();
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_TRUE(Running_Screen<Scene_Select>());
}

}  // namespace
}  // namespace ready_test
