// Boost items and random-box prizes, the reversal ticket (113), the time
// extension (81) and the trend event (107) against the loopback server.
#include <atomic>

#include "frame_fixture.h"

#include "LabelAtlas_Ex.h"
#include "Menu_Ex.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Sprite.h"

namespace frame_test {
namespace {

using peers::Peer_Frame;
using peers::Peer_Reply;

// Drives a small game through its frame on a fake clock, with scripted random draws and a loopback
// peer that answers its packets. Tests fill g_Info before Start, because the game takes its items
// and offers from there as it begins. For a purchase they first wait until the peer has the
// request and then call Settle, which runs frames until the reply has been applied. Sent frames
// are compared byte for byte; Bytes takes a length because these frames contain zero bytes, at
// which a string made from the pointer alone would end.
std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

// ---- Items ------------------------------------------------------------------

struct Item_Case {
    const char* name;
    // By slot: 0 adds 5 seconds, 1 a shield, 2 adds 10000 points, and 3 is the random box, which
    // lets the two prize kinds count.
    bool items[4];
    // Kind 0 gives the time item once more, 1 and 2 together a shield and 10000 points, 3 and 5
    // together the money and exp bonuses, and 4 the fever start. Values outside 0 to 5, such as
    // -1, 9 and -7, give nothing.
    int kind0, kind1;
    // Expected totals of items and prizes: in timeTwice the item and the prize give 5 + 5 = 10
    // seconds, and in shieldAndScorePrizes 1 + 1 = 2 shields and 10000 + 10000 = 20000 points.
    int seconds, shields, score;
    bool money, exp, fever;
};

class Frame_Items : public Frame, public ::testing::WithParamInterface<Item_Case> {};

TEST_P(Frame_Items, ApplyTheChosenItemsAndPrizes) {
    const Item_Case& c = GetParam();
    for (int i = 0; i < 4; ++i) g_Info.Set_Game_Item(i, c.items[i]);
    g_Info.Set_Item_Kind(c.kind0, c.kind1);
    g_Info.m_Random_Box_State = 1;
    g_bItem_Money_Bonus = g_bItem_Exp_Bonus = true;  // left over from an earlier game
    Start(1);
    EXPECT_EQ(m_pUI->m_Item_Time, c.seconds);
    // 50 seconds is the plain playing time. The exact comparison holds because the clock does not
    // run during the opening.
    EXPECT_EQ(m_pUI->Get_Time(), 50.f + c.seconds);
    EXPECT_EQ(m_pUI->m_Shield_Count, c.shields);
    EXPECT_EQ(m_pUI->Get_Score(), c.score);
    // Both flags were true before Start, so the rows that expect false show that a new game clears
    // them.
    EXPECT_EQ(g_bItem_Money_Bonus, c.money);
    EXPECT_EQ(g_bItem_Exp_Bonus, c.exp);
    EXPECT_EQ(m_pUI->m_bItem_Fever_Bonus, c.fever);
    // The record's choices are used up.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(g_Info.Get_Game_Item(i)) << i;
    EXPECT_EQ(g_Info.Get_Item_Kind_0(), -1);
    EXPECT_EQ(m_pUI->m_pItem_Bar->isVisible(), c.items[0] || c.items[1] || c.items[2] || c.items[3]);
    // The box's icon depends on the first prize alone: unknownKind has the box chosen, so the bar
    // shows, but kind 9 has no icon.
    EXPECT_EQ(m_pUI->m_pItem_Icon[3]->isVisible(), c.items[3] && c.kind0 >= 0 && c.kind0 <= 5);
}

// The last argument turns the row's name into the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Frame_Items,
    ::testing::Values(Item_Case{"none", {false, false, false, false}, -1, -1, 0, 0, 0, false, false, false},
                      Item_Case{"threeItems", {true, true, true, false}, -1, -1, 5, 1, 10000, false, false, false},
                      // Prizes count only with the box chosen.
                      Item_Case{"prizesWithoutBox", {false, false, false, false}, 0, 2, 0, 0, 0, false, false, false},
                      Item_Case{"timeTwice", {true, false, false, true}, 0, -1, 10, 0, 0, false, false, false},
                      Item_Case{"shieldAndScorePrizes", {false, true, true, true}, 1, 2, 0, 2, 20000, false, false, false},
                      Item_Case{"moneyAndExp", {false, false, false, true}, 3, 5, 0, 0, 0, true, true, false},
                      Item_Case{"feverStart", {false, false, false, true}, 4, -1, 0, 0, 0, false, false, true},
                      Item_Case{"unknownKind", {false, false, false, true}, 9, -7, 0, 0, 0, false, false, false}),
    [](const ::testing::TestParamInfo<Item_Case>& i) { return std::string(i.param.name); });

TEST_F(Frame, FeverPrizeStartsTheGameInBonusTime) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);
    Start(6);
    // The opening lasts 2.9 seconds for READY and 0.6 for GO, 3.5 in all. At 3.4 the bonus must
    // not have begun; 0.2 later play is running and it has.
    m_Kit.seconds(3.4f);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
    m_Kit.seconds(0.2f);
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    EXPECT_EQ(m_pUI->m_Fever_Stage, 3);
    EXPECT_EQ(m_pUI->m_fBonus_Target, 9.f);
    EXPECT_EQ(m_pUI->m_fBonus_Select, 9.f);
    // A single entry shows that the game jumps from stage 0 to 3 without announcing 1 and 2.
    EXPECT_EQ(m_pGame->m_Stages, std::vector<int>{3});
    EXPECT_EQ(Plays("SOUND_UI_bonustime.wav"), 1);
}

// ---- Reversal ticket ----------------------------------------------------------

class Frame_Reversal : public Frame {
protected:
    void SetUp() override {
        // Has to come first: it resets the record and would wipe the switch and the odds set
        // below.
        Frame::SetUp();
        Serve();
        g_Info.m_bSwitch[16] = 1;
        // Odds of 1 let any first draw bring the offer.
        g_Info.m_ETC_Value = 1;
    }
    // Offers ticket kind (the second draw picks it) and waits for the popup.
    void Offer(int kind) {
        // The first draw, 0, meets the odds; the second is one less than the kind, so Offer(2)
        // scripts 0 and 1.
        QV_Random_Script({0, kind - 1});
        Start(0);
        ASSERT_EQ(m_pUI->m_Reversal_Kind.load(), kind);
        ASSERT_TRUE(m_pUI->m_pReversal_Popup->isVisible());
        m_Kit.seconds(0.25f);
    }
    bool Pause_Enabled() const { return m_pUI->m_pPause_Menu->isEnabled(); }
    // The expected frame, low byte first: 0x0B is the length, 0x71 is type 113, 0x5A the echo byte
    // and 04 03 02 01 the play index 0x01020304, both set by the fixture. The kind follows as four
    // bytes. The length leaves out itself and the type: 15 bytes in all, minus 4, is 11.
    static std::string Request_113(int kind) {
        std::string b = Bytes("\x0B\x00\x71\x00\x88\x08\x5A\x04\x03\x02\x01", 11);
        b += static_cast<char>(kind);
        b += std::string(3, '\0');
        return b;
    }
};

TEST_F(Frame_Reversal, BoughtTicketIsSentAndRewardedBeforeReady) {
    g_Info.Set_Star(30);
    // Code 0 grants the ticket, and the number after it is the new balance, not the price: 30
    // becomes 10, where a price of 10 would leave 20.
    Answer(113, Peer_Frame(113).u8(0).i32(10).Bytes());
    Offer(2);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);
    EXPECT_FALSE(Pause_Enabled());
    EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), 0);  // READY waits for the offer

    m_pUI->Callback_Reversal_Yes(nullptr);
    m_Kit.seconds(0.25f);
    // The peer answers on its own threads, which the fake clock does not drive, so this wait is
    // needed before Settle runs the frames that apply the reply.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].m_Frame, Request_113(2));
    EXPECT_EQ(g_Info.Get_Star(), 10);
    EXPECT_EQ(m_pUI->Get_Score(), 5000);
    // 50 seconds plus the 20 of ticket 2.
    EXPECT_EQ(m_pUI->Get_Time(), 70.f);
    EXPECT_EQ(m_pUI->m_Shield_Count, 0);
    EXPECT_TRUE(Pause_Enabled());
    EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), 1);
    Through_Opening();
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
}

// Unlike ticket 2, this one adds a shield. Its seconds are 50 + 30 = 80.
TEST_F(Frame_Reversal, TicketThreeBringsAShieldAndPaysInJewels) {
    g_Info.Set_Star(50);
    Answer(113, Peer_Frame(113).u8(0).i32(0).Bytes());
    Offer(3);
    m_pUI->Callback_Reversal_Yes(nullptr);
    m_Kit.seconds(0.25f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, Request_113(3));
    EXPECT_EQ(m_pUI->Get_Score(), 10000);
    EXPECT_EQ(m_pUI->Get_Time(), 80.f);
    EXPECT_EQ(m_pUI->m_Shield_Count, 1);
}

TEST_F(Frame_Reversal, ShortMoneyShowsTheNoticeAndSendsNothing) {
    // One coin below 5000 must count as too little for ticket 1, which the tests further down buy
    // with 6000.
    g_Info.Set_Money(4999);
    Offer(1);
    engine::Node* buy = Button_Of(m_pUI->m_pReversal_Popup, 0);
    Press(buy);
    m_Kit.seconds(0.15f);
    EXPECT_TRUE(m_pUI->m_pNotice_Popup->isVisible());
    EXPECT_FALSE(Pause_Enabled());
    // The notice grows from nothing: a finger finds its button once it has opened.
    m_Kit.seconds(0.2f);
    EXPECT_FLOAT_EQ(m_pUI->m_pNotice_Popup->getScale(), 1.f);
    engine::Node* ok = Button_Of(m_pUI->m_pNotice_Popup, 0);
    Press(ok);
    EXPECT_FALSE(m_pUI->m_pNotice_Popup->isVisible());
    EXPECT_TRUE(Pause_Enabled());
    // Checked after the release, since a press must leave no change in the button's scale.
    Expect_Own_Size(buy);
    Expect_Own_Size(ok);
    Through_Opening();
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    // Not even a connection was opened, so the shortage is found before anything goes to the
    // server.
    EXPECT_EQ(m_Peer.Accepted(), 0);
    EXPECT_EQ(g_Info.Get_Money(), 4999);
}

// Declining has to take back all that the offer put up: the popup, the dark layer and the lock on
// the pause menu.
TEST_F(Frame_Reversal, CloseGoesToReady) {
    Offer(1);
    engine::Node* close = Button_Of(m_pUI->m_pReversal_Popup, 1);
    Press(close);
    m_Kit.seconds(0.15f);
    Expect_Own_Size(close);
    EXPECT_FALSE(m_pUI->m_pReversal_Popup->isVisible());
    EXPECT_FALSE(m_pUI->m_pDark_Layer->isVisible());
    EXPECT_TRUE(Pause_Enabled());
    Through_Opening();
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
}

// Code 7 is a refusal, not a failure: no alarm opens and the game goes on without the ticket. The
// 1 that follows the code must not be taken as a balance, so the money stays at 6000.
TEST_F(Frame_Reversal, RefusedPurchaseGrantsNothingAndStillPlays) {
    g_Info.Set_Money(6000);
    Answer(113, Peer_Frame(113).u8(7).i32(1).Bytes());
    Offer(1);
    m_pUI->Callback_Reversal_Yes(nullptr);
    m_Kit.seconds(0.25f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_pUI->m_Reversal_Kind.load(), 0);
    EXPECT_EQ(g_Info.Get_Money(), 6000);
    EXPECT_EQ(m_pUI->Get_Score(), 0);
    EXPECT_TRUE(Pause_Enabled());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    Through_Opening();
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    // Play has begun by now, so a little time may be gone; a granted ticket 1 would show about 60.
    EXPECT_NEAR(m_pUI->Get_Time(), 50.f, 0.1f);
}

TEST_F(Frame_Reversal, FailureOpensTheAlarmAndRetrySendsAgain) {
    g_Info.Set_Money(6000);
    std::atomic<int> calls{0};  // counted on the peer's threads
    // The first request gets the failure code 250 without a balance, and later ones succeed with a
    // new balance of 1000.
    m_Peer.On(113, [&calls](const peers::Peer_Request&) {
        return ++calls == 1 ? Peer_Reply::Answer(Peer_Frame(113).u8(250).Bytes())
                            : Peer_Reply::Answer(Peer_Frame(113).u8(0).i32(1000).Bytes());
    });
    Offer(1);
    m_pUI->Callback_Reversal_Yes(nullptr);
    m_Kit.seconds(0.25f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 3);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 113);
    // The opening still waits: after a failure the game does not begin until the alarm has been
    // answered.
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);

    gp_Util_Alarm_Box->setVisible(false);
    // Passes the answer straight to the UI in place of a tap on the alarm box.
    m_pUI->Result_Alarm_Box(113, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The retry asks for the same ticket, so the kind must outlast a failure, whereas a refusal
    // sets it back to 0.
    EXPECT_EQ(reqs[1].m_Frame, Request_113(1));
    EXPECT_EQ(g_Info.Get_Money(), 1000);
    EXPECT_EQ(m_pUI->Get_Time(), 60.f);
    // A retry answer of another packet type starts nothing.
    m_pUI->Result_Alarm_Box(81, Util_Alarm_Box::ACTION_RETRY);
    Settle();
    EXPECT_EQ(m_Peer.Requests().size(), 2u);
}

TEST_F(Frame_Reversal, GiveUpResetsTheRecordAndLeavesTheGame) {
    g_Info.Set_Money(6000);
    Answer(113, Peer_Frame(113).u8(255).Bytes());
    Offer(1);
    m_pUI->Callback_Reversal_Yes(nullptr);
    m_Kit.seconds(0.25f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    gp_Util_Alarm_Box->setVisible(false);
    // Giving up leaves the game, so the checks after it read only globals and the peer, not m_pUI.
    m_pUI->Result_Alarm_Box(113, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frames(2);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_EQ(g_Info.Get_Money(), 0);  // back to the logged-out record
    EXPECT_FALSE(g_InGame);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

struct Offer_Case {
    const char* name;
    int sw;
    // The offer comes when the first draw divides by this without remainder: with 4, a draw of 8
    // hits and 9 misses. Zero and negative odds bring no offer.
    int etc;
    std::vector<long> draws;
    bool offered;
};

class Frame_Offer_Draw : public Frame, public ::testing::WithParamInterface<Offer_Case> {};

TEST_P(Frame_Offer_Draw, OfferedOnlyWhenSwitchedOnAndDrawn) {
    const Offer_Case& c = GetParam();
    g_Info.m_bSwitch[16] = static_cast<unsigned char>(c.sw);
    g_Info.m_ETC_Value = c.etc;
    QV_Random_Script(c.draws);
    Start(0);
    EXPECT_EQ(m_pUI->m_pReversal_Popup->isVisible(), c.offered);
    EXPECT_EQ(m_pUI->m_Reversal_Kind.load() != 0, c.offered);
    // The voice is the counterpart of the offer: it plays at once without one and waits while one
    // is open.
    EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), c.offered ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Frame_Offer_Draw,
                         ::testing::Values(Offer_Case{"everyGame", 1, 1, {12345, 2}, true},
                                           Offer_Case{"drawHits", 1, 4, {8, 0}, true},
                                           Offer_Case{"drawMisses", 1, 4, {9, 0}, false},
                                           Offer_Case{"switchOff", 0, 1, {0, 0}, false},
                                           Offer_Case{"noOdds", 1, 0, {0, 0}, false},
                                           Offer_Case{"negativeOdds", 1, -3, {0, 0}, false}),
                         [](const ::testing::TestParamInfo<Offer_Case>& i) { return std::string(i.param.name); });

// ---- Time extension -------------------------------------------------------------

class Frame_Time_Add : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        Serve();
        g_Info.m_bSwitch[2] = 1;
        // Enough under the price that Reset leaves; the price cases set their own.
        g_Info.Set_Star(5);
    }
    // Skips the playing time: with 0.01 seconds left, two frames are enough to reach 0, where the
    // game either offers more time or finishes.
    void To_The_End() {
        Start(0);
        Through_Opening();
        m_pUI->Set_Time(0.01f);
        m_Kit.frames(2);
    }
};

TEST_F(Frame_Time_Add, BoughtExtensionRestartsTheClockAtTenSeconds) {
    Answer(81, Peer_Frame(81).u8(0).i32(3).Bytes());
    To_The_End();
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
    EXPECT_EQ(m_pUI->Get_Time(), 0.f);
    EXPECT_TRUE(m_pUI->m_pTime_Add_Popup->isVisible());
    m_Kit.seconds(1.f);  // the clock stands while the offer is open
    EXPECT_EQ(m_pUI->Get_Time(), 0.f);
    EXPECT_STREQ(m_pUI->m_pTime_Add_Count->getString(), "3");

    // Here button 1 buys and button 0 closes, the reverse of the ticket popup.
    Press(Button_Of(m_pUI->m_pTime_Add_Popup, 1));
    m_Kit.seconds(0.15f);
    // Play goes on before the request is waited for, so the added seconds do not depend on the
    // reply.
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    EXPECT_FALSE(m_pUI->m_pTime_Add_Popup->isVisible());
    EXPECT_NEAR(m_pUI->Get_Time(), 10.f, 0.1f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // Packet 81 has no echo byte, unlike 113 and 107, so its length is 6: 10 bytes minus the 4 of
    // length and type. 0x51 is 81, and the play index ends the frame.
    EXPECT_EQ(reqs[0].m_Frame, Bytes("\x06\x00\x51\x00\x88\x08\x04\x03\x02\x01", 10));
    EXPECT_EQ(g_Info.Get_Star(), 3);

    // Once per game: at the next 0 the game finishes.
    m_Kit.seconds(10.f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
}

// The code that opens the alarm for a ticket stays silent here, because play has already resumed.
// Only the jewels show the failure, by staying at 5.
TEST_F(Frame_Time_Add, FailedExtensionChangesNothingAndShowsNothing) {
    Answer(81, Peer_Frame(81).u8(250).Bytes());
    To_The_End();
    m_pUI->Callback_TA_Jewel(nullptr);
    m_Kit.seconds(0.25f);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    m_Kit.seconds(0.3f);
    EXPECT_EQ(g_Info.Get_Star(), 5);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
}

TEST_F(Frame_Time_Add, UnansweredOfferExpiresAndTheGameFinishes) {
    To_The_End();
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
    // The checks at 4.9 and 5.3 seconds bracket the end of the offer, with some room for the
    // frames already run.
    m_Kit.seconds(4.9f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
    m_Kit.seconds(0.4f);
    EXPECT_EQ(m_pUI->m_fTime_Add_Wait, 0.f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(Frame_Time_Add, CloseFinishesOnTheNextStep) {
    To_The_End();
    engine::Node* close = Button_Of(m_pUI->m_pTime_Add_Popup, 0);
    Press(close);
    m_Kit.seconds(0.15f);
    Expect_Own_Size(close);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

// Each row breaks one condition alone, too few jewels, the switch off or an offer already made, so
// that no other can be the cause.
struct Not_Offered_Case {
    const char* name;
    int star;
    int sw;
    int offered;
};

class Frame_Time_Add_Refused : public Frame_Time_Add, public ::testing::WithParamInterface<Not_Offered_Case> {};

TEST_P(Frame_Time_Add_Refused, FinishesAtOnce) {
    const Not_Offered_Case& c = GetParam();
    g_Info.Set_Star(c.star);
    g_Info.m_bSwitch[2] = static_cast<unsigned char>(c.sw);
    Start(0);
    Through_Opening();
    // Written into the UI directly, which exists only after Start. That is why this test repeats
    // the steps of To_The_End instead of calling it.
    m_pUI->m_bTime_Add_Offered = c.offered;
    m_pUI->Set_Time(0.01f);
    m_Kit.frames(2);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    EXPECT_FALSE(m_pUI->m_pTime_Add_Popup->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, Frame_Time_Add_Refused,
                         ::testing::Values(Not_Offered_Case{"jewelsShort", 1, 1, 0},
                                           Not_Offered_Case{"switchOff", 5, 0, 0},
                                           Not_Offered_Case{"alreadyOffered", 5, 1, 1}),
                         [](const ::testing::TestParamInfo<Not_Offered_Case>& i) { return std::string(i.param.name); });

// The jewels compared with the price, at the bound.
struct Price_Case {
    const char* name;
    int over_price;  // jewels minus the price
    bool offered;
};

class Frame_Time_Add_Price : public Frame_Time_Add, public ::testing::WithParamInterface<Price_Case> {};

TEST_P(Frame_Time_Add_Price, OfferedOnceTheJewelsReachThePrice) {
    const Price_Case& c = GetParam();
    g_Info.m_Time_Add_Price = 7;
    // Gives 6, 7 and 8 jewels against a price of 7. The bound is inclusive: 6 finishes the game,
    // while 7 already brings the offer.
    g_Info.Set_Star(7 + c.over_price);
    To_The_End();
    EXPECT_EQ(m_pUI->m_Game_State, c.offered ? Scene_Game_UI::STATE_TIME_ADD : Scene_Game_UI::STATE_FINISHED);
    EXPECT_EQ(m_pUI->m_pTime_Add_Popup->isVisible(), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Cases, Frame_Time_Add_Price,
                         ::testing::Values(Price_Case{"oneShort", -1, false}, Price_Case{"exactlyThePrice", 0, true},
                                           Price_Case{"oneOver", 1, true}),
                         [](const ::testing::TestParamInfo<Price_Case>& i) { return std::string(i.param.name); });

// ---- Trend event -----------------------------------------------------------------

class Frame_Trend : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        Serve();
    }
};

TEST_F(Frame_Trend, ConfirmedEventsAreCountedOneEach) {
    int value = 40;
    m_Peer.On(107, [&value](const peers::Peer_Request&) {
        // Answers 41 and then 42, a running total and not a step of one.
        return Peer_Reply::Answer(Peer_Frame(107).u8(0).i32(++value).Bytes());
    });
    Start(5);
    EXPECT_EQ(g_MG_Trend_Event_Point, 0);
    Through_Opening();
    m_pUI->Net_Send_Trend_Event();
    // The second call must be kept and sent after the first, not dropped, which the two requests
    // below confirm.
    m_pUI->Net_Send_Trend_Event();  // while the first still runs
    Settle();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) EXPECT_EQ(r.m_Frame, Bytes("\x07\x00\x6B\x00\x88\x08\x5A\x04\x03\x02\x01", 11));
    // The record takes over the server's latest total, 42, while the game's own counter rises by
    // one for each confirmed event and ends at 2.
    EXPECT_EQ(g_Info.m_Trend_Event, 42);
    EXPECT_EQ(g_MG_Trend_Event_Point, 2);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

TEST_F(Frame_Trend, FailedEventCountsNothingAndShowsNothing) {
    // A value other than 0, so that a failed reply, which carries no total, cannot clear it
    // unnoticed.
    g_Info.m_Trend_Event = 9;
    Answer(107, Peer_Frame(107).u8(240).Bytes());
    Start(5);
    Through_Opening();
    m_pUI->Net_Send_Trend_Event();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    m_Kit.seconds(0.3f);
    EXPECT_EQ(g_MG_Trend_Event_Point, 0);
    EXPECT_EQ(g_Info.m_Trend_Event, 9);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
}

}  // namespace
}  // namespace frame_test
