// What the dog and the village share on screen, run for both against the
// loopback game server: the exact bytes of the talk (31) and bonus (33)
// requests, what each reply stores and shows, the skip and jewel-shortage
// popups, the draw with its reveal, ReLove and Game, the tutorial, the clocks
// and the bonus button at entry, and the alarm box's answers.
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "Java_Bridge.h"
#include "Menu_Ex.h"
#include "Random_Draw.h"
#include "Scene_Fern_Village.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "Scene_White_Dog.h"
#include "Util_Ani_Gage.h"
#include "card_screen_fixture.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Peer_Reply;
using peers::Sample_Cards;

// Runs every case against two screens, the dog and the village, by typed tests. Place_Of holds the
// constants in which they differ, and the Affection fixture uses them to pick the matching fields
// of the global record g_Info. A typical case sets love, cool-downs or jewels in the record,
// scripts the peer's reply, opens the screen, taps, waits for the exchange, then compares the
// request frame, the record and the widgets. Replies must be scripted before the tap that asks for
// them, and the request count taken before it, because the peer's list keeps growing through a
// case. Affection_Tutorial adds a temporary directory for the saved tutorial flags.
enum { TALK = 31, BONUS = 33 };
// The buttons of the places' popups and result menu, as card_bag_test::Button counts them.
enum { SKIP_CLOSE = 0, SKIP_LOVE = 1, JEWEL_YES = 0, JEWEL_NO = 1, RELOVE_BUTTON = 0 };

// Declared without a body, so a screen type that has no specialisation below fails to compile
// instead of running with wrong constants.
template <class T>
struct Place_Of;
template <>
struct Place_Of<Scene_White_Dog> {
    // place is the first value of both requests and also selects the record's fields; scene is
    // what the shop is told to return to; flag indexes m_Tutorial and the byte in the saved file;
    // bonus is the index the scripted replies hand out.
    static constexpr int place = 0, scene = 13, flag = 3, bonus = 4;
    static constexpr size_t game_button = 2;  // of the result menu: ReLove, Info, Game
    static engine::Node* Figure(Scene_White_Dog* dog) { return dog->m_pDog; }
};
template <>
struct Place_Of<Scene_Fern_Village> {
    // With no Info button in this menu, Game moves up to index 1. A button added before it would
    // shift this number.
    static constexpr int place = 1, scene = 14, flag = 4, bonus = 7;
    static constexpr size_t game_button = 1;  // of the result menu: ReLove, Game
    static engine::Node* Figure(Scene_Fern_Village* village) { return village->m_pNpc; }
};

// The base depends on T, so inherited members have to be reached through this-> here and in the
// test bodies.
template <class T>
class Affection : public Card_Screen<T> {
protected:
    using P = Place_Of<T>;
    void SetUp() override {
        Card_Screen<T>::SetUp();
        g_Info.m_Review_Value[2] = g_Info.m_Review_Value[3] = 1;
        // Fifty is the starting love that the refused and failed talks later expect to find
        // unchanged.
        Love(50);
        this->Serve();
    }
    void TearDown() override {
        QV_Random_Script({});
        Card_Screen<T>::TearDown();
    }
    // Returns a reference into the record, so a test can read the field or assign to it through
    // the same call. The three accessors below work alike.
    static int& Love_Field() { return P::place == 0 ? g_Info.m_WD_Love : g_Info.m_Fv_Love; }
    static float* Cool_Downs() { return P::place == 0 ? g_Info.m_fWD_Time : g_Info.m_fFv_Time; }
    static int& Bonus_Field() { return P::place == 0 ? g_Info.m_WD_Bonus_Index : g_Info.m_Fv_Bonus; }
    static float& Bonus_Time() { return P::place == 0 ? g_Info.m_fWD_Bonus_Time : g_Info.m_fFv_Bonus_Time; }
    static void Love(int v) { Love_Field() = v; }

    T* Place() { return this->m_pScreen; }
    void Press_Action(int i) { this->Tap_Item(Place()->m_pAction[i].m_pItem); }
    void Tap_Bonus_Button() { this->Tap_Item(card_bag_test::Button(Place()->m_pMenu_Bonus, 0)); }
    // Looks at the menu that holds the actions, while Items() looks at the five entries in it. The
    // two are switched separately: after a free talk's reply the menu is enabled again while the
    // entries stay off until the gauge has filled.
    bool Buttons() const { return this->m_pScreen->m_pAction[0].m_pMenu->isEnabled(); }
    bool Items() const {
        for (int i = 0; i < 5; ++i)
            if (!this->m_pScreen->m_pAction[i].m_pItem->isEnabled()) return false;
        return true;
    }
    // The talk request of `before` sent, answered and shown.
    void Talk_Exchanged(size_t before) { this->Exchanged(before); }
    // Answers the bonus request as the server would for each kind it is asked.
    void Bonus_Server(int bonus, int love = 100) {
        // bonus and love are captured by value because the handler runs long after this function
        // has returned.
        this->m_Peer.On(BONUS, [bonus, love](const peers::Peer_Request& r) {
            // The place comes first in the request, so the kind lies four bytes further on. A
            // request of {0, 1} gives kind 1 and is answered with love 100; kind 2, Game, is
            // answered with love 0.
            const int kind = Sample_Cards::Field(r, Sample_Cards::kFirst_Field + 4);
            return Peer_Reply::Answer(Sample_Cards::Love_Bonus_Bytes(0, kind, kind == 2 ? 0 : love, bonus, 1200));
        });
    }
};

using Places = ::testing::Types<Scene_White_Dog, Scene_Fern_Village>;
TYPED_TEST_SUITE(Affection, Places);

TYPED_TEST(Affection, AFreeTalkSendsItsActionAndShowsTheReply) {
    using P = typename TestFixture::P;
    // The reply's values are result 0, love 60, 33 jewels and a cool-down of 61 seconds, each
    // different from what the record held, so the checks below can tell that they were stored.
    this->Answer(TALK, Sample_Cards::Love_Talk_Bytes(0, 60, 33, 61));
    this->Open();
    this->Press_Action(3);
    // The entries go off with the press itself, before any reply, so a second action cannot be
    // tapped while the first is under way.
    EXPECT_FALSE(this->Items());
    this->Talk_Exchanged(0);
    // The three values are the place, the pay flag (0 for a free talk) and the action's index.
    EXPECT_EQ(this->m_Peer.Requests()[0].m_Frame, Player_Request(TALK, {P::place, 0, 3}));
    EXPECT_EQ(this->Love_Field(), 60);
    EXPECT_EQ(g_Info.Get_Star(), 33);
    EXPECT_FLOAT_EQ(this->Cool_Downs()[3], 61.f);
    engine::DigitLabel* clock = this->Place()->m_pAction[3].m_pTime_Label;
    EXPECT_TRUE(clock->isVisible());
    EXPECT_STREQ(clock->getString(), "01:01");
    EXPECT_TRUE(this->Buttons());
    EXPECT_FALSE(this->Items());
    EXPECT_EQ(this->Plays("SOUND_Heart_fly.wav"), 1);
    // The heart lands after a second; its ten points fill one per 0.05 s.
    this->m_Kit.seconds(0.9f);
    // At 0.9 s the heart is still flying, so the gauge shows the old love although the record
    // already holds 60.
    EXPECT_FLOAT_EQ(this->Place()->m_Gauge.m_fValue, 50.f);
    this->m_Kit.seconds(0.4f);
    const float partway = this->Place()->m_Gauge.m_fValue;
    // About 1.3 s have passed, 0.3 s of them since the landing, which makes roughly six points at
    // 0.05 s each. Loose bounds are used because the exact value depends on how the frames fall.
    EXPECT_GT(partway, 50.f);
    EXPECT_LT(partway, 60.f);
    this->m_Kit.seconds(2.f);
    EXPECT_FLOAT_EQ(this->Place()->m_Gauge.m_fValue, 60.f);
    EXPECT_STREQ(this->Place()->m_pPercent_Label->getString(), "60%");
    // Action 3 is enabled too, even though it is still cooling down: a tap on it has to be able to
    // open the skip popup.
    EXPECT_TRUE(this->Items());
    EXPECT_FALSE(this->Place()->m_pMenu_Bonus->isVisible());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

TYPED_TEST(Affection, TheBubbleIsDrawnOverTheFigure) {
    using P = typename TestFixture::P;
    this->Open();
    const std::vector<engine::Node*> order = engine::TestKit::drawOrder(this->Place());
    const auto figure = std::find(order.begin(), order.end(), P::Figure(this->Place()));
    const auto bubble = std::find(order.begin(), order.end(), this->Place()->m_pChat);
    // Both must be found before they are compared. A missing bubble would give end(), which comes
    // after any figure, and the order check would pass for nothing.
    ASSERT_NE(figure, order.end());
    ASSERT_NE(bubble, order.end());
    EXPECT_LT(figure, bubble);
}

TYPED_TEST(Affection, ACoolingActionOffersTheSkipForAJewel) {
    using P = typename TestFixture::P;
    // The rows are a ready action, a cooling one with jewels to pay, and a cooling one without. In
    // the last, the skip popup still opens and the shortage appears only once its pay button is
    // pressed.
    const struct {
        float cool;
        int jewels;
        bool popup;  // the skip popup
        bool sent;
        bool shortage;  // the jewel-shortage popup
    } cases[] = {{0.f, 5, false, true, false}, {0.5f, 5, true, true, false}, {0.5f, 0, true, false, true}};
    this->Answer(TALK, Sample_Cards::Love_Talk_Bytes(0, 60, 4, 600));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cool);
        // Cool-down and jewels are set again for each row, because the previous row's reply has
        // stored 600 seconds and 4 jewels.
        this->Cool_Downs()[1] = c.cool;
        g_Info.Set_Star(c.jewels);
        this->Open();
        const size_t before = this->m_Peer.Requests().size();
        this->Press_Action(1);
        this->m_Kit.seconds(0.25f);
        EXPECT_EQ(this->Place()->m_pPopup_Skip->isVisible(), c.popup);
        if (c.popup) {
            EXPECT_FALSE(this->Buttons());
            // The title is cut from a picture in steps of 25 points: the dog's starts at 25 and
            // the village's at 150.
            EXPECT_EQ(this->Place()->m_pSkip_Title->getTextureRect().origin.y, 25.f * (P::place == 0 ? 1 : 6));
            this->Press(this->Place()->m_pPopup_Skip, SKIP_LOVE);
        }
        if (c.sent) {
            this->Talk_Exchanged(before);
            // The pay flag is 1 when the talk went through the skip popup and 0 when the action
            // was ready; the last value is action 1.
            EXPECT_EQ(this->m_Peer.Requests().back().m_Frame, Player_Request(TALK, {P::place, c.popup ? 1 : 0, 1}));
        } else {
            this->m_Kit.frames(3);
            // With no jewels the shortage is decided on the screen, so the server is never asked.
            EXPECT_EQ(this->m_Peer.Requests().size(), before);
        }
        EXPECT_EQ(this->Place()->m_pPopup_Jewel->isVisible(), c.shortage);
        if (c.shortage) {
            this->Press(this->Place()->m_pPopup_Jewel, JEWEL_NO);
            EXPECT_TRUE(this->Buttons());
            EXPECT_TRUE(this->Items());
        }
    }
    // Closing the skip popup sends nothing and gives the buttons back.
    this->Cool_Downs()[2] = 30.f;
    this->Open();
    const size_t before = this->m_Peer.Requests().size();
    this->Press_Action(2);
    this->Press(this->Place()->m_pPopup_Skip, SKIP_CLOSE);
    EXPECT_FALSE(this->Place()->m_pPopup_Skip->isVisible());
    EXPECT_FALSE(this->Place()->m_pDark->isVisible());
    EXPECT_TRUE(this->Buttons());
    EXPECT_EQ(this->m_Peer.Requests().size(), before);
}

TYPED_TEST(Affection, AfterABonusReplyTheButtonShowsAtFullLoveWithNoBonusInEffect) {
    using P = typename TestFixture::P;
    // For the dog, bonus 2 in effect hides the button while bonus 3 does not; for the village both
    // prizes tried, 1 and 10, hide it. Love of 99 hides it for either place even with no bonus.
    const struct {
        int in_effect;  // the place's bonus in the record
        int love;       // the reply's
        bool shown;
    } dog[] = {{-1, 100, true}, {2, 100, false}, {3, 100, true}, {-1, 99, false}},
      village[] = {{-1, 100, true}, {1, 100, false}, {10, 100, false}, {-1, 99, false}};
    // Both tables need the same number of rows. Arrays of different lengths have different types,
    // the conditional would turn them into pointers, and the loop would not compile.
    for (const auto& c : P::place == 0 ? dog : village) {
        SCOPED_TRACE(testing::Message() << c.in_effect << " " << c.love);
        this->Love(100);
        // The screen is opened with no bonus so that the button is there to tap; the row's own
        // bonus goes into the record only afterwards.
        this->Bonus_Field() = -1;
        this->Open();
        ASSERT_TRUE(this->Place()->m_pMenu_Bonus->isVisible());
        this->Bonus_Field() = c.in_effect;  // taken elsewhere meanwhile
        this->Bonus_Time() = 600.f;
        this->Answer(BONUS, Sample_Cards::Love_Bonus_Bytes(0, 0, c.love, P::bonus));
        const size_t before = this->m_Peer.Requests().size();
        this->Tap_Bonus_Button();
        this->Exchanged(before);
        EXPECT_TRUE(this->Place()->m_pBonus_Layer->isVisible());
        EXPECT_EQ(this->Place()->m_pMenu_Bonus->isVisible(), c.shown);
    }
}

TYPED_TEST(Affection, ARefusedTalkStoresNothingAndOffersTheShop) {
    using P = typename TestFixture::P;
    // Result 1 is the refusal. Love 90 and 0 jewels differ from the record's 50 and 3, so storing
    // either by mistake would show.
    this->Answer(TALK, Sample_Cards::Love_Talk_Bytes(1, 90, 0));
    this->Cool_Downs()[0] = 100.f;
    // There must be jewels here: with none, the screen would show the shortage itself and the
    // refusal would never be asked for.
    g_Info.Set_Star(3);
    this->Open();
    this->Press_Action(0);
    this->Press(this->Place()->m_pPopup_Skip, SKIP_LOVE);
    this->Talk_Exchanged(0);
    this->m_Kit.seconds(0.25f);
    EXPECT_EQ(this->Love_Field(), 50);
    EXPECT_EQ(g_Info.Get_Star(), 3);
    EXPECT_FLOAT_EQ(this->Cool_Downs()[0], 100.f);
    EXPECT_TRUE(this->Place()->m_pPopup_Jewel->isVisible());
    EXPECT_FALSE(this->Buttons());
    this->Press(this->Place()->m_pPopup_Jewel, JEWEL_YES);
    this->m_Kit.frame();
    Scene_Shop* shop = this->template Running<Scene_Shop>();
    ASSERT_NE(shop, nullptr);
    // The shop has replaced the place, so the pointer is dropped to keep later code from using a
    // screen that is gone.
    this->m_pScreen = nullptr;
    EXPECT_EQ(shop->Get_Tab(), 1);
    EXPECT_EQ(g_Back_Scene_ID_Shop, P::scene);
}

TYPED_TEST(Affection, AFailedTalkRetriesTheSameActionAndPay) {
    // A result of 240 stands for a failed exchange here. It opens the alarm box, and the spinner
    // stays on with the actions off until the box is answered.
    this->Answer(TALK, Sample_Cards::Love_Talk_Bytes(240));
    this->Cool_Downs()[4] = 10.f;
    this->Open();
    this->Press_Action(4);
    this->Press(this->Place()->m_pPopup_Skip, SKIP_LOVE);
    this->Talk_Exchanged(0);
    ASSERT_TRUE(this->Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 2);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), TALK);
    EXPECT_TRUE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_FALSE(this->Buttons());
    EXPECT_EQ(this->Love_Field(), 50);

    this->Answer(TALK, Sample_Cards::Love_Talk_Bytes(0, 60, 39, 600));
    // Only the reconnect box (kind 0) offers the player a retry; the place answers it alike for every kind.
    gp_Util_Alarm_Box->setVisible(false);
    // Hands the place the answer directly, with 1 as the choice to try again.
    this->Place()->Result_Alarm_Box(TALK, 1);
    this->Talk_Exchanged(1);
    const auto requests = this->m_Peer.Requests();
    // Comparing whole frames shows that both action 4 and its pay flag of 1 were remembered for
    // the second attempt.
    EXPECT_EQ(requests[1].m_Frame, requests[0].m_Frame);
    EXPECT_EQ(this->Love_Field(), 60);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
}

TYPED_TEST(Affection, ADrawRevealsTheBonusAndReLoveDeclinesIt) {
    using P = typename TestFixture::P;
    this->Love(100);
    this->Bonus_Server(P::bonus);
    this->Open();
    ASSERT_TRUE(this->Place()->m_pMenu_Bonus->isVisible());
    this->Tap_Bonus_Button();
    this->Exchanged(0);
    EXPECT_EQ(this->m_Peer.Requests()[0].m_Frame, Player_Request(BONUS, {P::place, 0}));
    EXPECT_TRUE(this->Place()->m_pBonus_Layer->isVisible());
    EXPECT_TRUE(this->Place()->m_pDark->isVisible());
    EXPECT_FALSE(this->Place()->m_pMenu_Result->isVisible());
    EXPECT_FALSE(this->Buttons());
    // Still full, and no bonus taken: the button stays, unusable meanwhile.
    EXPECT_TRUE(this->Place()->m_pMenu_Bonus->isVisible());
    // The two waits, 1.9 s and then 0.2 s, bracket the reveal at about two seconds.
    this->m_Kit.seconds(1.9f);
    EXPECT_FALSE(this->Place()->m_pMenu_Result->isVisible());
    this->m_Kit.seconds(0.2f);
    EXPECT_TRUE(this->Place()->m_pMenu_Result->isVisible());
    EXPECT_TRUE(this->Place()->m_pMenu_Result->isEnabled());
    // The drawn bonus is held by the screen at this stage; the record gets it only if Game is
    // chosen.
    EXPECT_EQ(this->Place()->m_nBonus_Index, P::bonus);

    this->Press(this->Place()->m_pMenu_Result, RELOVE_BUTTON);
    this->Exchanged(1);
    // Declining is a request of its own, kind 1, and the second one in this case, hence index 1.
    EXPECT_EQ(this->m_Peer.Requests()[1].m_Frame, Player_Request(BONUS, {P::place, 1}));
    EXPECT_FALSE(this->Place()->m_pBonus_Layer->isVisible());
    EXPECT_FALSE(this->Place()->m_pDark->isVisible());
    EXPECT_TRUE(this->Buttons());
    EXPECT_EQ(this->Bonus_Field(), -1);
}

TYPED_TEST(Affection, GameTakesTheBonusIntoPlayWhateverKindWasSent) {
    using P = typename TestFixture::P;
    // These are the kinds as sent in the request, not button positions; the two differ, so the
    // press below translates them.
    enum { DRAW = 0, RELOVE = 1, GAME = 2 };
    for (int sent : {DRAW, RELOVE, GAME}) {
        SCOPED_TRACE(sent);
        this->Love(100);
        // The previous turn ended with the bonus in play and love at 0, so the record is put back
        // before the screen opens.
        this->Bonus_Field() = -1;
        this->Bonus_Time() = 0.f;
        this->Open();
        if (sent != DRAW) {
            // A draw answered as one, revealed; the choice is sent next.
            this->Answer(BONUS, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, P::bonus));
            const size_t drawn = this->m_Peer.Requests().size();
            this->Tap_Bonus_Button();
            this->Exchanged(drawn);
            this->m_Kit.seconds(2.2f);
            ASSERT_TRUE(this->Place()->m_pMenu_Result->isVisible());
        }
        // The server answers for Game whatever it was asked.
        this->Answer(BONUS, Sample_Cards::Love_Bonus_Bytes(0, 2, 0, P::bonus, 1200));
        const size_t before = this->m_Peer.Requests().size();
        if (sent == DRAW) {
            this->Tap_Bonus_Button();
        } else {
            this->Press(this->Place()->m_pMenu_Result, sent == RELOVE ? size_t{RELOVE_BUTTON} : P::game_button);
        }
        this->Exchanged(before);
        this->m_Kit.frame();
        // The request carries the kind that was chosen, yet the results below are the same for all
        // three, because the screen acts on the kind in the reply.
        EXPECT_EQ(this->m_Peer.Requests().back().m_Frame, Player_Request(BONUS, {P::place, sent}));
        EXPECT_EQ(this->Bonus_Field(), P::bonus);
        EXPECT_FLOAT_EQ(this->Bonus_Time(), 1200.f);
        EXPECT_EQ(this->Love_Field(), 0);
        EXPECT_NE(this->template Running<Scene_Select>(), nullptr);
        this->m_pScreen = nullptr;
    }
}

TYPED_TEST(Affection, ARefusedOrUnusableBonusGivesTheActionsBack) {
    // In turn: a result of 1, a Game reply with bonus index 11, and a reply of kind 5. The last
    // two carry love 0, so accepting them would change the record's 100.
    const std::string replies[] = {Sample_Cards::Love_Bonus_Bytes(1, 0, 100, 2),
                                   Sample_Cards::Love_Bonus_Bytes(0, 2, 0, 11, 1200),
                                   Sample_Cards::Love_Bonus_Bytes(0, 5, 0, 2, 1200)};
    this->Love(100);
    for (const std::string& reply : replies) {
        this->Answer(BONUS, reply);
        this->Bonus_Field() = -1;
        this->Open();
        const size_t before = this->m_Peer.Requests().size();
        this->Tap_Bonus_Button();
        this->Exchanged(before);
        EXPECT_TRUE(this->Buttons());
        EXPECT_FALSE(this->Place()->m_pBonus_Layer->isVisible());
        EXPECT_EQ(this->Bonus_Field(), -1);
        EXPECT_EQ(this->Love_Field(), 100);
        // A Game reply normally leaves for Scene_Select, so the same screen still running shows
        // that the reply was not acted on.
        EXPECT_EQ(this->template Running<TypeParam>(), this->Place());
    }
}

TYPED_TEST(Affection, ARefusedReLoveLeavesNoDarkLayerOverTheActions) {
    using P = typename TestFixture::P;
    this->Love(100);
    // The draw has to succeed first, since it is what puts up the bonus and dark layers that the
    // refusal must take down again.
    this->Answer(BONUS, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, P::bonus));
    this->Open();
    this->Tap_Bonus_Button();
    this->Exchanged(0);
    this->m_Kit.seconds(2.2f);
    ASSERT_TRUE(this->Place()->m_pMenu_Result->isVisible());
    this->Answer(BONUS, Sample_Cards::Love_Bonus_Bytes(1, 0, 100, 2));
    this->Press(this->Place()->m_pMenu_Result, RELOVE_BUTTON);
    this->Exchanged(1);
    EXPECT_TRUE(this->Buttons());
    EXPECT_FALSE(this->Place()->m_pBonus_Layer->isVisible());
    EXPECT_FALSE(this->Place()->m_pDark->isVisible());
}

// The skip popup pressed where its buttons stand: Close once, nothing while
// it shrinks (not even its pay button), the actions back once it has gone.
TYPED_TEST(Affection, TheSkipPopupTakesOneAnswer) {
    this->Cool_Downs()[1] = 100.f;
    this->Open();
    this->Press_Action(1);
    this->m_Kit.seconds(0.25f);
    ASSERT_TRUE(this->Place()->m_pPopup_Skip->isVisible());
    EXPECT_FALSE(this->Buttons());
    // Pressing the action may already have played the click, so the later check counts from here.
    const int clicks = this->Plays("SOUND_UI_Click.wav");
    // Unlike Press, this taps at once and does not wait for the popup to close, which lets the
    // test touch it in the middle of shrinking.
    auto touch = [this](size_t button) {
        engine::MenuItem* item = card_bag_test::Button(this->Place()->m_pPopup_Skip, button);
        this->m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
    };
    touch(SKIP_CLOSE);
    // A button's release takes 0.05 s and the closing 0.2 s, so after 0.1 s the popup is partway
    // through shrinking.
    this->m_Kit.seconds(0.1f);
    touch(SKIP_CLOSE);
    this->m_Kit.frame();
    touch(SKIP_LOVE);
    this->m_Kit.frame();
    EXPECT_FALSE(this->Buttons());
    this->m_Kit.seconds(0.3f);
    EXPECT_FALSE(this->Place()->m_pPopup_Skip->isVisible());
    EXPECT_FALSE(this->Place()->m_pDark->isVisible());
    EXPECT_TRUE(this->Buttons());
    EXPECT_EQ(this->Plays("SOUND_UI_Click.wav"), clicks + 1);
    this->m_Kit.frames(5);
    // Not even a connection was made, so the pay button touched during the closing did nothing.
    EXPECT_EQ(this->m_Peer.Accepted(), 0);
}

TYPED_TEST(Affection, ClocksAndTheBonusButtonAtEntry) {
    using P = typename TestFixture::P;
    // Covers the edges of the clock: 61.5 drops its fraction and shows 01:01, 6000 needs three
    // digits for its minutes, 0.4 still shows as 00:00, and zero or less shows no clock.
    const float cool[5] = {0.f, 61.5f, 6000.f, 0.4f, -2.f};
    for (int i = 0; i < 5; ++i) this->Cool_Downs()[i] = cool[i];
    this->Love(100);
    this->Bonus_Field() = 1;  // the dog's in-effect bonus, the village's prize 1
    this->Open();
    const char* shown[5] = {nullptr, "01:01", "100:00", "00:00", nullptr};
    for (int i = 0; i < 5; ++i) {
        engine::DigitLabel* l = this->Place()->m_pAction[i].m_pTime_Label;
        EXPECT_EQ(l->isVisible(), shown[i] != nullptr) << i;
        if (shown[i]) {
            EXPECT_STREQ(l->getString(), shown[i]) << i;
        }
    }
    // A cool-down counted down to 0 hides its clock for good.
    this->Cool_Downs()[3] = 0.f;
    this->m_Kit.frame();
    EXPECT_FALSE(this->Place()->m_pAction[3].m_pTime_Label->isVisible());
    // The dog offers its bonus at full love whatever runs; the village only without a prize.
    EXPECT_EQ(this->Place()->m_pMenu_Bonus->isVisible(), P::place == 0);
    this->Bonus_Field() = -1;
    this->Open();
    EXPECT_TRUE(this->Place()->m_pMenu_Bonus->isVisible());
    this->Love(99);
    this->Open();
    EXPECT_FALSE(this->Place()->m_pMenu_Bonus->isVisible());
    EXPECT_STREQ(this->Place()->m_pPercent_Label->getString(), "99%");
}

TYPED_TEST(Affection, LeftDuringATalkTheRecordStillGetsTheLove) {
    using P = typename TestFixture::P;
    this->m_Peer.On(TALK, [](const peers::Peer_Request&) {
        // The delay of 150 ms keeps the request in flight while the back key takes the player out.
        return Peer_Reply::Answer(Sample_Cards::Love_Talk_Bytes(0, 70, 12, 300)).After_Ms(150);
    });
    g_Back_Scene_ID_Fv = 3;
    this->Open();
    this->Press_Action(2);
    ASSERT_TRUE(this->Place()->m_Net.Busy());
    this->m_Kit.backKey();
    this->m_Kit.frame();
    this->m_pScreen = nullptr;
    EXPECT_NE(this->template Running<Scene_Select>(), nullptr);
    ASSERT_TRUE(this->m_Peer.Wait_For_Requests(1, 5.0));
    // The request's thread outlives the screen, so the record may be read only after the threads
    // have finished.
    ASSERT_TRUE(this->Until([] { return !game_test_fixture::Threads_Busy(); }));
    EXPECT_EQ(this->Love_Field(), 70);
    EXPECT_EQ(g_Info.Get_Star(), 12);
    EXPECT_FLOAT_EQ(this->Cool_Downs()[2], 300.f);
    // The other place's love stays 0, so the late reply went to the fields of the place that
    // asked.
    EXPECT_EQ(P::place == 0 ? g_Info.m_Fv_Love : g_Info.m_WD_Love, 0);
}

// ---- the tutorial ----------------------------------------------------------------------

template <class T>
class Affection_Tutorial : public Affection<T> {
protected:
    using P = Place_Of<T>;
    void SetUp() override {
        Affection<T>::SetUp();
        // mkdtemp writes the final name over the Xs, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qv_love_tuto_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
        m_Saved_Dir = info_Android_files;
        // The trailing slash is needed because the file name is joined straight on to this prefix.
        info_Android_files = m_Dir + "/";
        g_Info.m_Tutorial[P::flag] = 0;
    }
    void TearDown() override {
        info_Android_files = m_Saved_Dir;
        // The file goes first, since rmdir removes only an empty directory.
        std::remove((m_Dir + "/Tutorial.txt").c_str());
        rmdir(m_Dir.c_str());
        Affection<T>::TearDown();
    }
    void Touch_Close() {
        this->m_Kit.tapAtGL(this->Place()->m_pClose->getPosition());
        this->m_Kit.frame();
    }
    std::string m_Dir;
    std::string m_Saved_Dir;
};

TYPED_TEST_SUITE(Affection_Tutorial, Places);

TYPED_TEST(Affection_Tutorial, HoldsForASecondThenATouchDismissesIt) {
    using P = typename TestFixture::P;
    this->Open();
    ASSERT_NE(this->Place()->m_pTutorial, nullptr);
    EXPECT_FALSE(this->Buttons());
    // In its first second a touch reaches the close button below it.
    this->m_Kit.seconds(0.5f);
    this->Touch_Close();
    EXPECT_EQ(g_Info.m_Tutorial[P::flag], 0);
    // Half a second in, the touch went to the close button and the place was left, so the tutorial
    // counts as unseen: the flag stays 0 and no file is written.
    EXPECT_NE(this->template Running<Scene_Select>(), nullptr);
    EXPECT_FALSE(std::ifstream(this->m_Dir + "/Tutorial.txt").good());

    this->Open();
    this->m_Kit.seconds(1.1f);
    // The same touch at the same spot, now after the first second, dismisses the tutorial instead
    // of closing the place.
    this->Touch_Close();
    EXPECT_EQ(this->template Running<TypeParam>(), this->Place());
    EXPECT_EQ(this->Place()->m_pTutorial, nullptr);
    EXPECT_EQ(g_Info.m_Tutorial[P::flag], 1);
    EXPECT_TRUE(this->Buttons());
    std::ifstream file(this->m_Dir + "/Tutorial.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file holds one raw byte for each of five flags, so the dog's is at index 3 and the
    // village's at 4, with the value 1 and not the character.
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[P::flag], 1);
    // Seen once, never again.
    this->Open();
    EXPECT_EQ(this->Place()->m_pTutorial, nullptr);
    EXPECT_TRUE(this->Buttons());
}

TYPED_TEST(Affection_Tutorial, TheBackKeyLeavesWhileItShowsAndItShowsAgain) {
    using P = typename TestFixture::P;
    g_Back_Scene_ID_Fv = 3;
    this->Open();
    // Two seconds is past the hold, when a touch would dismiss the tutorial; the back key still
    // leaves without marking it seen.
    this->m_Kit.seconds(2.f);
    this->m_Kit.backKey();
    this->m_Kit.frame();
    EXPECT_NE(this->template Running<Scene_Select>(), nullptr);
    EXPECT_EQ(g_Info.m_Tutorial[P::flag], 0);
    this->Open();
    EXPECT_NE(this->Place()->m_pTutorial, nullptr);
}

}  // namespace
}  // namespace card_screen_test
