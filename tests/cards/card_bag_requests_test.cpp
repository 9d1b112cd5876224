// The card bag's requests against the loopback game server: the exact bytes of
// save (41), intensify (43), combine (45), bag places (67) and sale (115), what
// each reply stores and shows for every result, truncated and oversized
// replies, and the alarm box's answers.
#include <array>

#include "Random_Draw.h"
#include "engine/Label.h"
#include "Scene_Logo.h"
#include "card_bag_fixture.h"

#include "engine/Texture.h"

namespace card_bag_test {
namespace {

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Sample_Cards;
using Card = Sample_Cards::Card;

// The same number goes into the request header and into the canned reply, so a case names its
// exchange once. The enum is unscoped so that the values convert to int in the frame builders and
// in the switch of Send.
enum { SAVE = 41, INTEN = 43, COMBI = 45, SLOT = 67, SELL = 115 };

// Writes the lowest byte first. The cast to unsigned makes the shift of a negative value well
// defined: 12 gives 0C 00 00 00, and -1, the mark of an empty slot, gives FF FF FF FF.
std::string Le32(int v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return b;
}

// A request frame: type, the common fields of the fixture's player, then fields.
std::string Request_Frame(int type, const std::vector<int>& fields) {
    // The seven bytes must match what the client sends for the fixture's player before the fields
    // of each request. The explicit length sets the size of this block, so a changed block needs a
    // changed count.
    std::string payload("\x88\x08\x5A\x04\x03\x02\x01", 7);
    for (int f : fields) payload += Le32(f);
    std::string frame(4, '\0');
    // The header is two little-endian 16-bit numbers, the payload size and the type, and the size
    // leaves out the header itself. A save has six fields: 7 + 6 * 4 = 31 payload bytes, so its
    // frame starts 1F 00 29 00 and is 35 bytes long.
    frame[0] = static_cast<char>(payload.size() & 0xFF);
    frame[1] = static_cast<char>(payload.size() >> 8);
    frame[2] = static_cast<char>(type & 0xFF);
    frame[3] = static_cast<char>(type >> 8);
    return frame + payload;
}

// The cards of these tests: two of definition 12 (the second a material at
// level 0), three others; a bag of 8 places.
const std::vector<OWN_CHAR_INFO> kOwned = {{1, 12, 2}, {2, 12, 0}, {3, 5, 0}, {4, 7, 1}, {5, 8, 0}};

// Fixture for the whole exchange: SetUp fixes prices, cards and server, Send plays the taps that
// lead to one request, and Exchange also waits until the reply has been handled. Tests that must
// look at the bag before it settles call Send and poll for themselves.
class Card_Requests : public Card_Bag {
protected:
    // The base runs first so that the values here are the ones that stay. Several expectations
    // rest on these prices: 2999 coins are one short for intensify, 4 jewels are one short for the
    // luck combine, and 4 bought places make 8 into 12, one more row.
    void SetUp() override {
        Card_Bag::SetUp();
        g_Info.m_CHAR_Inten_Price = 3000;
        g_Info.m_CHAR_Combi_Luck_Price = 5;
        g_Info.m_CHAR_Slot_Add = 4;
        g_Info.m_CHAR_Slot_Price = 10;
        g_Info.m_CHAR_Slot_Max = 100;
        Own(kOwned, 8);
        Serve();
    }

    // Brings the bag to send the request (mode 1: the luck button).
    void Send(int type, int mode = 0) {
        // An open bag is kept with its state, so a test can prepare it before sending. Tests that
        // loop over cases set m_pBag to null to get a newly opened bag here.
        if (!m_pBag) Open();
        switch (type) {
            // Selections are row and column with four cards to a row, so these are cards 3 and 4.
            // They fill the first two save slots and leave the third empty.
            case SAVE:
                Select(0, 2);
                Select(0, 3);
                Tap_Item(Save_Button());
                Press(m_pBag->m_pPopup_Save, CONFIRM_OK);
                break;
            // The order of the taps matters: the first card selected becomes the target and the
            // second the material. Cards 1 and 2 share definition 12.
            case INTEN:
                Tap_Tab(1);
                Select(0, 0);
                Select(0, 1);
                if (mode == 0) {
                    Tap_Item(m_pBag->m_pBtn_Inten);
                    Press(m_pBag->m_pPopup_Inten, CONFIRM_OK);
                } else {
                    Tap_Item(m_pBag->m_pBtn_Inten_Luck);
                    Press(m_pBag->m_pPopup_Inten_Luck, CONFIRM_OK);
                }
                break;
            // Fills the three combine slots with cards 3, 4 and 5; row 1, column 0 is the fifth
            // place. A combine of two cards needs its own taps.
            case COMBI:
                Tap_Tab(2);
                Select(0, 2);
                Select(0, 3);
                Select(1, 0);
                if (mode == 0) {
                    Tap_Item(Combine_Button(false));
                    Press(m_pBag->m_pPopup_Combi, CONFIRM_OK);
                } else {
                    Tap_Item(Combine_Button(true));
                    Press(m_pBag->m_pPopup_Combi_Luck, CONFIRM_OK);
                }
                break;
            case SLOT:
                Tap_Item(m_pBag->m_pBtn_Add_Slot);
                Press(m_pBag->m_pPopup_Slot_Buy, CONFIRM_OK);
                break;
            // The sale starts from the information popup of the tapped card, here card 5 with
            // definition 8, and not from a selection. Its Sell button leads to the confirmation,
            // whose yes sends the request.
            case SELL:
                Tap_Card(1, 0);
                Press(m_pBag->m_pInfo_Btn_Sell);
                Press(m_pBag->m_pPopup_Sell, SELL_YES);
                break;
        }
    }
    // Sent, answered and shown.
    void Exchange(int type, int mode = 0) {
        // The server keeps its requests across rounds of a loop, so the wait is for one more than
        // before and not for a fixed count. A failed ASSERT returns from this helper alone; the
        // calling test goes on to its own checks.
        const size_t before = m_Peer.Requests().size();
        Send(type, mode);
        ASSERT_TRUE(m_Peer.Wait_For_Requests(before + 1, 5.0));
        Settle();
    }
    // Keeps the order of the stored list, so comparing the result checks the places of the cards
    // as well as which ones are owned.
    std::vector<int> Owned_IDs() const {
        std::vector<int> ids;
        for (const OWN_CHAR_INFO& c : Own_Cards::Snapshot()) ids.push_back(c.m_Unique_ID);
        return ids;
    }
    bool Alarm_Open() const { return gp_Util_Alarm_Box->isVisible(); }
};

// ---- request bytes -----------------------------------------------------------------

struct Bytes_Case {
    const char* name;
    // The mode has two uses: it picks the normal or the luck button in Send, and it is written
    // into the reply.
    int type, mode;
    // The integers expected after the common player bytes, in the order they are sent.
    std::vector<int> fields;
};

class Card_Request_Bytes : public Card_Requests, public ::testing::WithParamInterface<Bytes_Case> {};

TEST_P(Card_Request_Bytes, CarryWhatThePlayerChose) {
    const Bytes_Case& c = GetParam();
    // Just the request is checked here, so one short reply built from the case serves the five
    // types. It lets the exchange finish, and what the bag makes of it is left to the tests
    // further down.
    Answer(static_cast<unsigned short>(c.type), Peer_Frame(static_cast<unsigned short>(c.type)).u8(9).i32(c.mode).i32(8).Bytes());
    Exchange(c.type, c.mode);
    const auto requests = m_Peer.Requests();
    // Stops before the index below if the count is wrong, and also catches a request sent twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Frame, Request_Frame(c.type, c.fields));
}

// Cards travel as pairs of unique id and definition. Save sends cards 3 and 4 as 3, 5, 4, 7 and
// the empty slot as -1, -1. Intensify and combine put the mode first, so a luck intensify of card
// 1 with material 2 is 1, 1, 12, 2, 12. Bag places add no fields, which leaves the seven common
// bytes as the payload.
INSTANTIATE_TEST_SUITE_P(
    Cases, Card_Request_Bytes,
    ::testing::Values(Bytes_Case{"SaveSendsThreeSlotsEmptyAsMinusOne", SAVE, 0, {3, 5, 4, 7, -1, -1}},
                      Bytes_Case{"IntensifySendsModeTargetAndMaterial", INTEN, 0, {0, 1, 12, 2, 12}},
                      Bytes_Case{"LuckIntensifySendsMode1", INTEN, 1, {1, 1, 12, 2, 12}},
                      Bytes_Case{"CombineSendsModeAndThreeSlots", COMBI, 0, {0, 3, 5, 4, 7, 5, 8}},
                      Bytes_Case{"LuckCombineSendsMode1", COMBI, 1, {1, 3, 5, 4, 7, 5, 8}},
                      Bytes_Case{"BagPlacesSendNothingMore", SLOT, 0, {}},
                      Bytes_Case{"SaleSendsTheInformationCard", SELL, 0, {5, 8}}),
    [](const ::testing::TestParamInfo<Bytes_Case>& i) { return std::string(i.param.name); });

// Two cards are enough to combine, and the request keeps its fixed length: the unused slot is sent
// as the pair -1, -1. The taps are written out because Send fills three slots.
TEST_F(Card_Requests, CombineOfTwoCardsSendsTheEmptyThirdSlot) {
    Answer(COMBI, Sample_Cards::Combi_Bytes(9, 0));
    Open();
    Tap_Tab(2);
    Select(0, 2);
    Select(0, 3);
    Tap_Item(Combine_Button(false));
    Press(m_pBag->m_pPopup_Combi, CONFIRM_OK);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, Request_Frame(COMBI, {0, 3, 5, 4, 7, -1, -1}));
}

// ---- save ---------------------------------------------------------------------------

TEST_F(Card_Requests, SaveStoresTheEquippedIdsOrKeepsThemOnRefusal) {
    // Both replies carry these ids. The refused case therefore shows that the result decides
    // whether they are stored, not their presence in the reply.
    const int saved[3] = {3, 4, -1};
    const struct {
        std::string reply;
        int equip[3];
    } cases[] = {{Sample_Cards::Save_Bytes(0, saved), {3, 4, -1}}, {Sample_Cards::Save_Bytes(5, saved), {-1, -1, -1}}};
    for (const auto& c : cases) {
        // Clears what the round before stored; otherwise the refused case would start with 3 and 4
        // already equipped and could not tell keeping from storing.
        for (int& e : g_Info.m_Equip_CHAR) e = -1;
        Answer(SAVE, c.reply);
        m_pBag = nullptr;
        Exchange(SAVE);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(g_Info.m_Equip_CHAR[k], c.equip[k]) << k;
        // Either way the Save button goes and the bag is usable; the slots stay as arranged.
        EXPECT_TRUE(Input());
        EXPECT_FALSE(m_pBag->m_pMenu_Save->isVisible());
        EXPECT_FALSE(m_pBag->m_pSave_Chat->isVisible());
        EXPECT_TRUE(m_pBag->m_pTip_Sprite[0]->isVisible());
        EXPECT_FALSE(m_pBag->m_pPopup_Save->isVisible());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
        // Slot 0 still holds card 3 after the refusal too, although g_Info has no card equipped
        // then.
        EXPECT_EQ(m_pBag->m_nSlot_UID[0], 3);
        EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    }
}

TEST_F(Card_Requests, TakingOutASavedCardOffersSaveAndSavesTheSlotEmpty) {
    // Set before Open, because the bag fills its save slots from the equipped ids when it opens.
    g_Info.m_Equip_CHAR[0] = 3;
    g_Info.m_Equip_CHAR[1] = 4;
    // The temporary array lives until the end of this full expression, long enough for the reply
    // bytes to be built from its pointer.
    Answer(SAVE, Sample_Cards::Save_Bytes(0, std::array<int, 3>{3, -1, -1}.data()));
    Open();
    // The slots match the equipped cards at this point, so there is nothing to save. Taking card 4
    // out makes them differ, which brings up the Save button and its chat in place of the tip.
    ASSERT_FALSE(m_pBag->m_pMenu_Save->isVisible());
    Tap_Slot(m_pBag->m_Save_Slot[1]);
    EXPECT_EQ(m_pBag->m_nSlot_UID[1], -1);
    EXPECT_TRUE(m_pBag->m_pMenu_Save->isVisible());
    EXPECT_TRUE(m_pBag->m_pSave_Chat->isVisible());
    EXPECT_FALSE(m_pBag->m_pTip_Sprite[0]->isVisible());
    Tap_Item(Save_Button());
    Press(m_pBag->m_pPopup_Save, CONFIRM_OK);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    // The emptied slot goes out as -1, -1 in its own position, and card 3 stays in the first one.
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, Request_Frame(SAVE, {3, 5, -1, -1, -1, -1}));
    EXPECT_EQ(g_Info.m_Equip_CHAR[1], -1);
    EXPECT_FALSE(m_pBag->m_pMenu_Save->isVisible());
}

// ---- intensify -------------------------------------------------------------------------

struct Inten_Case {
    const char* name;
    std::string reply;
    int mode;
    // Balances expected afterwards. The untouched values are 10000 coins and 40 jewels, so a case
    // with these numbers expects no payment to be stored.
    int money, star;
    std::vector<int> owned;
    int done;           // the reply flag the update acted on: 1 a result display
    // Expected m_nInten_Success. It is 0 both for a failed attempt that has a result display and
    // for a reply that has none; done tells the two apart.
    int success;
    bool money_popup, jewel_popup;
    bool alarm;         // information error: nothing applied
};

// The list after a successful intensify: card 1 has risen from level 2 to 3 and the material, card
// 2, is gone.
const std::vector<Card> kAfter = {{1, 12, 3}, {3, 5, 0}, {4, 7, 1}, {5, 8, 0}};

class Inten_Reply : public Card_Requests, public ::testing::WithParamInterface<Inten_Case> {};

TEST_P(Inten_Reply, StoresAndShowsWhatTheReplySays) {
    const Inten_Case& c = GetParam();
    Answer(INTEN, c.reply);
    Exchange(INTEN, c.mode);
    EXPECT_EQ(g_Info.Get_Money(), c.money);
    EXPECT_EQ(g_Info.Get_Star(), c.star);
    EXPECT_EQ(Owned_IDs(), c.owned);
    EXPECT_EQ(m_pBag->m_pPopup_Result->isVisible(), c.done == 1);
    EXPECT_EQ(m_pBag->m_nInten_Success, c.success);
    EXPECT_EQ(m_pBag->m_pPopup_Money->isVisible(), c.money_popup);
    EXPECT_EQ(m_pBag->m_pPopup_Jewel->isVisible(), c.jewel_popup);
    EXPECT_EQ(Alarm_Open(), c.alarm);
    if (c.alarm) {
        // The slots and the input wait for the player's answer.
        EXPECT_FALSE(Input());
        // Slot 3 holds the intensify target. It still names card 1 because a reply that could not
        // be read must leave the arrangement in place for a retry.
        EXPECT_EQ(m_pBag->m_nSlot_UID[3], 1);
        return;
    }
    // Reached for readable replies, refused ones included: the confirmation closes, the intensify
    // button goes and the tip returns.
    EXPECT_FALSE(m_pBag->m_pPopup_Inten->isVisible());
    EXPECT_FALSE(m_pBag->m_pPopup_Inten_Luck->isVisible());
    EXPECT_FALSE(m_pBag->m_pMenu_Inten->isVisible());
    EXPECT_TRUE(m_pBag->m_pTip_Sprite[1]->isVisible());
    // Input is back unless a popup or the result display holds it.
    EXPECT_EQ(Input(), !c.money_popup && !c.jewel_popup && c.done == 0);
    // The dimmer goes with whatever holds the input: a shortage popup or the result display.
    EXPECT_EQ(m_pBag->m_pDimmer->isVisible(), c.money_popup || c.jewel_popup || c.done == 1);
}

// The first number of a reply is the result: 0 succeeded, 2 failed, 1 too few coins, 3 too few
// jewels. The second says which balance follows: 0 replaces the coins, 1 the jewels, and 7 leaves
// both alone. With ten cards for eight places, the first eight, 1 and 11 to 17, are kept. The two
// malformed replies claim success, yet neither coins nor list may change, so the whole reply has
// to be checked before any of it is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Inten_Reply,
    ::testing::Values(
        Inten_Case{"SucceededPaidInCoins", Sample_Cards::Inten_Bytes(0, 0, 7000, kAfter), 0, 7000, 40, {1, 3, 4, 5}, 1, 1,
                   false, false, false},
        Inten_Case{"FailedStillReplacesCoinsAndList", Sample_Cards::Inten_Bytes(2, 0, 7000, kAfter), 0, 7000, 40,
                   {1, 3, 4, 5}, 1, 0, false, false, false},
        Inten_Case{"LuckPaidInJewels", Sample_Cards::Inten_Bytes(0, 1, 12, kAfter), 1, 10000, 12, {1, 3, 4, 5}, 1, 1,
                   false, false, false},
        Inten_Case{"OtherCurrencyCarriesNoBalance", Sample_Cards::Inten_Bytes(0, 7, 0, kAfter), 0, 10000, 40,
                   {1, 3, 4, 5}, 1, 1, false, false, false},
        Inten_Case{"TooFewCoins", Sample_Cards::Inten_Bytes(1), 0, 10000, 40, {1, 2, 3, 4, 5}, 0, 0, true, false, false},
        Inten_Case{"TooFewJewels", Sample_Cards::Inten_Bytes(3), 1, 10000, 40, {1, 2, 3, 4, 5}, 0, 0, false, true, false},
        Inten_Case{"OtherResultGivesTheBagBack", Sample_Cards::Inten_Bytes(6), 0, 10000, 40, {1, 2, 3, 4, 5}, 0, 0,
                   false, false, false},
        Inten_Case{"MoreCardsThanPlacesKeepsThePlaces",
                   Sample_Cards::Inten_Bytes(0, 0, 7000,
                                             {{1, 12, 3}, {11, 1, 0}, {12, 1, 0}, {13, 1, 0}, {14, 1, 0}, {15, 1, 0},
                                              {16, 1, 0}, {17, 1, 0}, {18, 1, 0}, {19, 1, 0}}),
                   0, 7000, 40, {1, 11, 12, 13, 14, 15, 16, 17}, 1, 1, false, false, false},
        Inten_Case{"BlockShorterThanItsCountChangesNothing", Sample_Cards::Inten_Bytes(0, 0, 7000, kAfter, 6), 0, 10000,
                   40, {1, 2, 3, 4, 5}, 0, 0, false, false, true},
        Inten_Case{"BalanceMissingChangesNothing", Peer_Frame(INTEN).u8(0).i32(0).Bytes(), 0, 10000, 40,
                   {1, 2, 3, 4, 5}, 0, 0, false, false, true}),
    [](const ::testing::TestParamInfo<Inten_Case>& i) { return std::string(i.param.name); });

TEST_F(Card_Requests, IntensifyResultShowsTheNewLevelOrTheFailure) {
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        // The reply of the first round replaced the list, so the five cards are put back before
        // the second.
        Own(kOwned, 8);
        m_pBag = nullptr;
        Answer(INTEN, Sample_Cards::Inten_Bytes(success ? 0 : 2, 0, 7000, {{1, 12, success ? 3 : 2}, {3, 5, 0}}));
        // Play counts must start from zero in each round, since each sound is expected exactly
        // once.
        engine::SoundEngine::instance().reset();
        // Uses Send and a poll instead of Exchange, because the checks below need the moment the
        // result popup appears, while the card animation is still running.
        Send(INTEN);
        ASSERT_TRUE(Until([this] { return m_pBag->m_pPopup_Result->isVisible(); }));
        EXPECT_FALSE(Input());
        // The result display darkens the dimmer fully. The last check of the loop makes sure that
        // it is back at its usual 200, which the other popups share.
        EXPECT_EQ(m_pBag->m_pDimmer->getOpacity(), 255);
        EXPECT_TRUE(m_pBag->m_pCard_Ani->isVisible());
        EXPECT_FALSE(m_pBag->m_pMenu_Inten_Result->isVisible());
        EXPECT_EQ(Plays("SOUND_inten_start.wav"), 1);
        // The list is refilled from the reply: the material is gone.
        EXPECT_EQ(Item(0, 1).m_nUID, 3);
        EXPECT_EQ(Item(0, 2).m_nUID, -1);
        EXPECT_EQ(Item(0, 2).m_pUsed_Mark, nullptr);

        // The two steps bracket the end of the animation: still running after 1.2 s, over by 1.35
        // s. The outcome and its sound belong to that end and not to the arrival of the reply.
        m_Kit.seconds(1.2f);
        EXPECT_TRUE(m_pBag->m_pCard_Ani->isVisible());
        m_Kit.seconds(0.15f);
        EXPECT_FALSE(m_pBag->m_pCard_Ani->isVisible());
        EXPECT_TRUE(m_pBag->m_pMenu_Inten_Result->isVisible());
        EXPECT_EQ(m_pBag->m_pMenu_Inten_Result->getChildByTag(1)->isVisible(), success);
        EXPECT_EQ(m_pBag->m_pInten_Fail_Sprite->isVisible(), !success);
        // Both titles are in one texture: the success title starts at row 0 and the failure title
        // at row 56.
        EXPECT_EQ(m_pBag->m_pInten_Result_Title->getTextureRect().origin.y, success ? 0.f : 56.f);
        EXPECT_EQ(m_pBag->m_Inten_Result_Card.Has_Card(), success);
        if (success) {
            EXPECT_EQ(m_pBag->m_Inten_Result_Card.m_Level, 3);
            EXPECT_EQ(Plays("SOUND_inten_success.wav"), 1);
        } else {
            EXPECT_EQ(Plays("SOUND_inten_fail.wav"), 1);
        }
        // The slots are emptied for the next intensify.
        EXPECT_EQ(m_pBag->m_nSlot_UID[3], -1);
        EXPECT_EQ(m_pBag->m_nSlot_UID[4], -1);
        EXPECT_FALSE(m_pBag->m_Inten_Target.m_Card.Has_Card());

        Settle();
        Press(m_pBag->m_pPopup_Result, RESULT_OK);
        EXPECT_TRUE(Input());
        EXPECT_FALSE(m_pBag->m_pPopup_Result->isVisible());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
        EXPECT_EQ(m_pBag->m_pDimmer->getOpacity(), 200);
    }
}

TEST_F(Card_Requests, ConfirmingWithTurnedCardsTurnsThemBackFirst) {
    // Result 6 gives the bag back without a result display, so the cards can be looked at straight
    // after the exchange.
    Answer(INTEN, Sample_Cards::Inten_Bytes(6));
    Open();
    Tap_Item(m_pBag->m_pBtn_Card_Back);
    ASSERT_EQ(m_pBag->m_bCard_Back, 1);
    Exchange(INTEN);
    EXPECT_EQ(m_pBag->m_bCard_Back, 0);
    // Card 4 takes no part in this intensify, so its visible picture shows that the whole bag was
    // turned back, not just the chosen cards.
    EXPECT_TRUE(Item(0, 3).m_Card.m_pChar_Sprite->isVisible());
}

TEST_F(Card_Requests, CoinsOneBelowThePriceOpenTheShortageInsteadOfTheConfirmation) {
    // The two sides of the price: 2999 is short and exactly 3000 is enough. Nothing is confirmed
    // in either round, so the server must have seen no request at the end.
    for (const int money : {2999, 3000}) {
        g_Info.Set_Money(money);
        Open();
        Tap_Tab(1);
        Select(0, 0);
        Select(0, 1);
        Tap_Item(m_pBag->m_pBtn_Inten);
        EXPECT_EQ(m_pBag->m_pPopup_Money->isVisible(), money < 3000) << money;
        EXPECT_EQ(m_pBag->m_pPopup_Inten->isVisible(), money >= 3000) << money;
        EXPECT_FALSE(Input());
    }
    EXPECT_TRUE(m_Peer.Requests().empty());
}

// ---- combine -------------------------------------------------------------------------

TEST_F(Card_Requests, CombineRepliesApplyJewelsOnlyInLuckMode) {
    // Cards 3, 4 and 5 have been used up and the new card 9 has taken their place.
    const std::vector<Card> after = {{1, 12, 2}, {2, 12, 0}, {9, 12, 0}};
    // A reply gives the result, the mode, the jewels, the id of the new card and the list. The
    // normal case carries 3 jewels, yet 40 stay; the luck case carries 35 and they are stored. New
    // id 77 is not in the list, so the list is stored and the slots are emptied but no reveal
    // opens. The flag emptied refers to the three combine slots.
    const struct {
        const char* name;
        std::string reply;
        int mode;
        int star;
        std::vector<int> owned;
        bool reveal, jewel_popup, input, emptied, alarm;
    } cases[] = {
        {"NormalReadsAndIgnoresJewels", Sample_Cards::Combi_Bytes(0, 0, 3, 9, after), 0, 40, {1, 2, 9}, true, false, false,
         true, false},
        {"LuckAppliesJewels", Sample_Cards::Combi_Bytes(0, 1, 35, 9, after), 1, 35, {1, 2, 9}, true, false, false, true,
         false},
        {"TooFewJewelsStillEchoesTheMode", Sample_Cards::Combi_Bytes(1, 1), 1, 40, {1, 2, 3, 4, 5}, false, true, false,
         false, false},
        {"OtherResultGivesTheBagBack", Sample_Cards::Combi_Bytes(7, 0), 0, 40, {1, 2, 3, 4, 5}, false, false, true, false,
         false},
        {"NewCardNotInTheListShowsNoReveal", Sample_Cards::Combi_Bytes(0, 0, 3, 77, after), 0, 40, {1, 2, 9}, false, false,
         true, true, false},
        // The header declares the whole reply; the server closes after 20 bytes.
        {"TruncatedChangesNothing", Sample_Cards::Combi_Bytes(0, 1, 35, 9, after).substr(0, 20), 1, 40, {1, 2, 3, 4, 5},
         false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(kOwned, 8);
        g_Info.Set_Star(40);
        // The alarm box is shared by the rounds and would still count as open after a case that
        // raised it.
        gp_Util_Alarm_Box->setVisible(false);
        m_pBag = nullptr;
        const std::string reply = c.reply;
        // The handler captures its own copy of the reply, so it does not depend on the loop
        // variable. The server closes after sending in each case; for the whole replies this makes
        // no difference to the result.
        m_Peer.On(COMBI, [reply](const peers::Peer_Request&) { return Peer_Reply::Close(reply); });
        Exchange(COMBI, c.mode);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_EQ(Owned_IDs(), c.owned);
        EXPECT_EQ(m_pBag->m_pPopup_Combi_Result->isVisible(), c.reveal);
        EXPECT_EQ(m_pBag->m_pPopup_Jewel->isVisible(), c.jewel_popup);
        EXPECT_EQ(Input(), c.input);
        EXPECT_EQ(Alarm_Open(), c.alarm);
        if (!c.alarm) {
            EXPECT_EQ(m_pBag->m_nCombi_Mode, c.mode);
            EXPECT_FALSE(m_pBag->m_pPopup_Combi->isVisible());
            EXPECT_FALSE(m_pBag->m_pPopup_Combi_Luck->isVisible());
            EXPECT_FALSE(m_pBag->m_pMenu_Combi->isVisible());
            // Slots 5 to 7 are the combine slots. Send filled all three, so where emptied is false
            // each of them must still hold a card.
            for (int s = 5; s < 8; ++s) EXPECT_EQ(m_pBag->m_nSlot_UID[s] == -1, c.emptied) << s;
        }
    }
}

TEST_F(Card_Requests, TheEchoedCombineModeDecidesNotTheOneSent) {
    const std::vector<Card> after = {{1, 12, 2}, {2, 12, 0}, {9, 12, 0}};
    // Sent and echoed modes are crossed on purpose. With 40 jewels before and 35 in the reply, the
    // balance shows which of the two the bag followed.
    const struct {
        const char* name;
        int sent, echoed;
        int star;  // the reply carries 35
    } cases[] = {{"NormalSentLuckEchoedAppliesTheJewels", 0, 1, 35}, {"LuckSentNormalEchoedIgnoresThem", 1, 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(kOwned, 8);
        g_Info.Set_Star(40);
        m_pBag = nullptr;
        Answer(COMBI, Sample_Cards::Combi_Bytes(0, c.echoed, 35, 9, after));
        const size_t before = m_Peer.Requests().size();
        Exchange(COMBI, c.sent);
        // Requests pile up over the rounds, so the index is the count taken before this exchange.
        // The frame must still carry the mode of the button that was pressed.
        EXPECT_EQ(m_Peer.Requests()[before].m_Frame, Request_Frame(COMBI, {c.sent, 3, 5, 4, 7, 5, 8}));
        EXPECT_EQ(m_pBag->m_nCombi_Mode, c.echoed);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_EQ(Owned_IDs(), (std::vector<int>{1, 2, 9}));
    }
}

TEST_F(Card_Requests, CombineRevealFlicksPicturesEveryTenthOfASecondForTwoSeconds) {
    // Scripted draws make the shuffle the same in each run, so the picture count below does not
    // depend on chance.
    QV_Random_Script(std::vector<long>(kDefinitions, 7));
    Answer(COMBI, Sample_Cards::Combi_Bytes(0, 0, 3, 9, {{1, 12, 2}, {9, 12, 0}}));
    Send(COMBI);
    ASSERT_TRUE(Until([this] { return m_pBag->m_pPopup_Combi_Result->isVisible(); }));
    EXPECT_FALSE(m_pBag->m_pMenu_Combi_Result->isVisible());
    EXPECT_FALSE(m_pBag->m_pMenu_Combi_Result->isEnabled());
    // Reset once the popup is up, so that the counts cover the frames stepped below and not the
    // sounds of the taps.
    engine::SoundEngine::instance().reset();
    int pictures = 0, frames = 0;
    int index = m_pBag->m_nCombi_Shuffle_Index;
    // The limit of 200 frames ends the loop if the reveal time never runs out; the frame count is
    // then far from 120 and the check fails instead of hanging.
    while (m_pBag->m_fCombi_Reveal_Time > 0.f && frames < 200) {
        m_Kit.frame();
        ++frames;
        if (m_pBag->m_nCombi_Shuffle_Index != index) ++pictures;
        index = m_pBag->m_nCombi_Shuffle_Index;
    }
    // About 2 s of frames and a picture each 0.1 s while more than 0.1 s is left.
    EXPECT_NEAR(frames, 120, 2);
    // Two seconds hold twenty steps of 0.1 s, and the last brings no new picture because no more
    // than 0.1 s is left by then. That gives 19, with one either way for rounding of the frame
    // times.
    EXPECT_NEAR(pictures, 19, 1);
    // The shuffle sound plays on each frame but the last, where the result sound takes its place.
    EXPECT_EQ(Plays("SOUND_card_shuffle.wav"), frames - 1);
    EXPECT_EQ(Plays("SOUND_card_result.wav"), 1);
    EXPECT_TRUE(m_pBag->m_pMenu_Combi_Result->isVisible());
    EXPECT_TRUE(m_pBag->m_pMenu_Combi_Result->isEnabled());
    // The pictures flicked past are arbitrary, but the reveal must end on definition 12, that of
    // the new card 9 in the reply.
    EXPECT_EQ(m_pBag->m_Combi_Result_Card.m_pChar_Sprite->getPictureName(), Picture(12));
    Settle();
    Press(m_pBag->m_pPopup_Combi_Result, RESULT_OK);
    EXPECT_TRUE(Input());
    EXPECT_EQ(m_pBag->m_pDimmer->getOpacity(), 200);
}

TEST_F(Card_Requests, RevealWithAnEmptyCardTableShufflesNothing) {
    Answer(COMBI, Sample_Cards::Combi_Bytes(0, 0, 3, 9, {{9, 12, 0}}));
    Open();
    Tap_Tab(2);
    Select(0, 2);
    Select(0, 3);
    // Cleared after the cards are selected and before the request, so the empty table is met by
    // the reveal and not by the taps.
    g_Info.m_CHAR_INFO_Count = 0;  // no definitions: no pictures, and no modulo by 0
    Tap_Item(Combine_Button(false));
    Press(m_pBag->m_pPopup_Combi, CONFIRM_OK);
    ASSERT_TRUE(Until([this] { return m_pBag->m_pPopup_Combi_Result->isVisible(); }));
    // Slightly longer than the two seconds of the reveal. The time left must then be exactly 0,
    // not negative, and the OK button must work although there is no card to show.
    m_Kit.seconds(2.1f);
    EXPECT_EQ(m_pBag->m_fCombi_Reveal_Time, 0.f);
    EXPECT_FALSE(m_pBag->m_Combi_Result_Card.Has_Card());
    EXPECT_TRUE(m_pBag->m_pMenu_Combi_Result->isEnabled());
    // g_Info outlives this test's steps, so the count is put back for whatever uses the table
    // next.
    g_Info.m_CHAR_INFO_Count = kDefinitions;
}

TEST_F(Card_Requests, LuckCombineBelowItsPriceSendsNothing) {
    // One jewel below the luck price of 5. The shortage is found on the device before the
    // confirmation opens, and declining it returns the input.
    g_Info.Set_Star(4);
    Open();
    Tap_Tab(2);
    Select(0, 2);
    Select(0, 3);
    Tap_Item(Combine_Button(true));
    EXPECT_TRUE(m_pBag->m_pPopup_Jewel->isVisible());
    EXPECT_FALSE(m_pBag->m_pPopup_Combi_Luck->isVisible());
    Press(m_pBag->m_pPopup_Jewel, SHORTAGE_NO);
    EXPECT_TRUE(Input());
    EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    EXPECT_TRUE(m_Peer.Requests().empty());
}

// ---- bag places and sale -----------------------------------------------------------------

TEST_F(Card_Requests, BoughtPlacesAddARowAndRefusalsStoreTheCapacityOnly) {
    // Capacity is stored from each reply, jewels and rows just from the bought one. The refusal
    // with capacity 9 shows the difference: nine places would need a third row, but the list stays
    // at two.
    const struct {
        const char* name;
        std::string reply;
        int capacity, star, rows;
        bool jewel_popup, input;
    } cases[] = {
        {"Bought", Sample_Cards::Slot_Bytes(0, 12, 30), 12, 30, 3, false, true},
        {"TooFewJewels", Sample_Cards::Slot_Bytes(1, 9), 9, 40, 2, true, false},
        {"OtherResult", Sample_Cards::Slot_Bytes(4, 8), 8, 40, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(kOwned, 8);
        g_Info.Set_Star(40);
        m_pBag = nullptr;
        Answer(SLOT, c.reply);
        Open();
        // Scrolled a little first: the grown list is back at its start.
        m_pBag->m_pSlot_List[0].m_pSlot_Bg->setPositionY(400.f);
        // The bag is already open, so Send keeps it and the moved list is what the reply has to
        // deal with.
        Exchange(SLOT);
        EXPECT_EQ(g_Info.m_CHAR_Slot, c.capacity);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_EQ(m_pBag->m_nSlot_Count, c.rows);
        EXPECT_EQ(m_pBag->m_pPopup_Jewel->isVisible(), c.jewel_popup);
        EXPECT_EQ(Input(), c.input);
        if (c.rows == 3) {
            EXPECT_STREQ(m_pBag->m_pBag_Count_Label->getString(), "背包(5/12)");
            // The first row starts at 0.43 * 800 = 344, and rows lie 138 apart, so the new third
            // row is at 344 - 276 = 68.
            EXPECT_FLOAT_EQ(m_pBag->m_pSlot_List[0].m_pSlot_Bg->getPositionY(), 0.43f * 800.f);
            EXPECT_FLOAT_EQ(m_pBag->m_pSlot_List[2].m_pSlot_Bg->getPositionY(), 0.43f * 800.f - 2 * 138.f);
            EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
            // Appends now fit the grown bag.
            for (int i = 0; i < 7; ++i) EXPECT_TRUE(Own_Cards::Append({50 + i, 0, 0}));
            EXPECT_FALSE(Own_Cards::Append({60, 0, 0}));
        }
    }
}

TEST_F(Card_Requests, SaleMovesTheLaterCardsUpAndEmptiesTheLastPlace) {
    g_Info.m_Equip_CHAR[0] = 5;  // equipped: its mark moves with it
    // The reply is the list without card 3. Card 4 moves from the fourth place to the third and
    // card 5 from the fifth to the fourth.
    Answer(SELL, Sample_Cards::Sell_Bytes(0, 10300, {{1, 12, 2}, {2, 12, 0}, {4, 7, 1}, {5, 8, 0}}));
    Open();
    Tap_Card(0, 2);
    Press(m_pBag->m_pInfo_Btn_Sell);
    ASSERT_TRUE(m_pBag->m_pPopup_Sell->isVisible());
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    EXPECT_TRUE(m_pBag->m_pDimmer->isVisible());
    Press(m_pBag->m_pPopup_Sell, SELL_YES);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, Request_Frame(SELL, {3, 5}));
    EXPECT_EQ(g_Info.Get_Money(), 10300);
    EXPECT_EQ(Item(0, 2).m_nUID, 4);
    EXPECT_EQ(Item(0, 3).m_nUID, 5);
    EXPECT_TRUE(Item(0, 3).m_pUsed_Mark->isVisible());
    EXPECT_FALSE(Item(0, 2).m_pUsed_Mark->isVisible());
    // The place left over must lose its card and both marks; a mark left behind would show on an
    // empty place.
    EXPECT_EQ(Item(1, 0).m_nUID, -1);
    EXPECT_FALSE(Item(1, 0).m_Card.Has_Card());
    EXPECT_EQ(Item(1, 0).m_pUsed_Mark, nullptr);
    EXPECT_EQ(Item(1, 0).m_pMark_2, nullptr);
    EXPECT_STREQ(m_pBag->m_pBag_Count_Label->getString(), "背包(4/8)");
    EXPECT_TRUE(Input());
}

// Rows that scrolled off screen keep the views they were given: a sale must
// show in them the cards that moved into their places.
TEST_F(Card_Requests, AfterASaleRowsOffScreenWithViewsShowTheCardsThatMovedIn) {
    // Forty cards in forty places make ten rows of four, more than fit on the screen. Ids count up
    // from 100 and definitions repeat after twelve.
    Own(Cards(40), 40);
    std::vector<Card> left;
    for (int i = 1; i < 40; ++i) left.push_back({100 + i, i % 12, 0});
    Answer(SELL, Sample_Cards::Sell_Bytes(0, 10050, left));
    Open();
    ASSERT_EQ(m_pBag->m_nSlot_Count, 10);
    auto row_y = [this](int r) { return m_pBag->m_pSlot_List[r].m_pSlot_Bg->getPositionY(); };
    // Reads the texture that is really drawn. The ids alone could be right while a row off screen
    // still showed its old picture.
    auto picture = [this](int r, int k) { return Item(r, k).m_Card.m_pChar_Sprite->getTexture()->getName(); };
    // Down to the last row, which gets its views, and back to the top.
    for (int i = 0; i < 8; ++i) Drag(0.15f, 0.5f);
    ASSERT_FLOAT_EQ(row_y(0), m_pBag->m_fList_Bottom_Limit);
    ASSERT_TRUE(Item(9, 3).m_Card.Has_Card());
    for (int i = 0; i < 8; ++i) Drag(0.5f, 0.15f);
    ASSERT_FLOAT_EQ(row_y(0), 0.43f * 800.f);
    ASSERT_LT(row_y(9), -2.f * 138.f);  // far off screen, its views kept
    // The last place shows definition 39 % 12 = 3 before the sale. This proves that the row had
    // its views built, without which the test would miss its point.
    ASSERT_EQ(picture(9, 3), Picture(39 % 12));

    // The first card sold: every later card moves one place up.
    Tap_Card(0, 0);
    Press(m_pBag->m_pInfo_Btn_Sell);
    Press(m_pBag->m_pPopup_Sell, SELL_YES);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    for (int i = 0; i < 8; ++i) Drag(0.15f, 0.5f);
    ASSERT_FLOAT_EQ(row_y(0), m_pBag->m_fList_Bottom_Limit);
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << r << "," << k);
            const int place = 4 * r + k;
            if (place == 39) {
                EXPECT_EQ(Item(r, k).m_nUID, -1);
                EXPECT_FALSE(Item(r, k).m_Card.Has_Card());
                continue;
            }
            // Place 0 now holds id 101 with definition 1, and place 38 holds id 139 with
            // definition 39 % 12 = 3. Place 39 has nothing to move into it and must be empty.
            EXPECT_EQ(Item(r, k).m_nUID, 101 + place);
            ASSERT_TRUE(Item(r, k).m_Card.Has_Card());
            EXPECT_EQ(picture(r, k), Picture((place + 1) % 12));
        }
    }
}

TEST_F(Card_Requests, RefusedOrTruncatedSaleKeepsTheList) {
    const std::string whole = Sample_Cards::Sell_Bytes(0, 10300, {{1, 12, 2}});
    // Three bytes are missing at the end while the header still announces the whole length.
    std::string cut = whole.substr(0, whole.size() - 3);
    // The oversized reply announces 9000 bytes and then holds the connection open, so its alarm
    // cannot come from a close. None of the replies may change the list, which is why the cards
    // are not put back between rounds.
    const struct {
        const char* name;
        Peer_Reply reply;
        bool alarm;
    } cases[] = {{"Refused", Peer_Reply::Answer(Sample_Cards::Sell_Bytes(1)), false},
                 {"OversizedDeclaredLength", Peer_Reply::Answer(Peer_Frame(SELL).u8(0).Bytes(9000)).Then_Hold(), true},
                 {"ClosedBeforeTheEnd", Peer_Reply::Close(cut), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gp_Util_Alarm_Box->setVisible(false);
        m_pBag = nullptr;
        const Peer_Reply reply = c.reply;
        m_Peer.On(SELL, [reply](const peers::Peer_Request&) { return reply; });
        Exchange(SELL);
        EXPECT_EQ(Owned_IDs(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(g_Info.Get_Money(), 10000);
        EXPECT_EQ(Alarm_Open(), c.alarm);
        EXPECT_EQ(Input(), !c.alarm);
        // The fifth place still shows card 5, the one Send tried to sell, so the view has not run
        // ahead of the refusal either.
        EXPECT_EQ(Item(1, 0).m_nUID, 5);
    }
}

// ---- failures and the alarm box ------------------------------------------------------------

struct Fail_Case {
    const char* name;
    int type;
    int result;  // -1: the server closes before the reply is whole
    // The kind of alarm box expected for this failure. The tests see a different kind for each
    // result byte, one for a reply cut short, and 0 for a connection that was refused.
    int kind;
};

class Card_Request_Fail : public Card_Requests, public ::testing::WithParamInterface<Fail_Case> {};

TEST_P(Card_Request_Fail, OpensTheAlarmAndRetrySendsTheSameAgain) {
    const Fail_Case& c = GetParam();
    const unsigned short type = static_cast<unsigned short>(c.type);
    if (c.result < 0) {
        // Sends the first three bytes of a reply and closes, so the bag never gets a result to act
        // on.
        m_Peer.On(type, [type](const peers::Peer_Request&) { return Peer_Reply::Close(Peer_Frame(type).u8(0).Bytes().substr(0, 3)); });
    } else {
        Answer(type, Peer_Frame(type).u8(static_cast<unsigned>(c.result)).Bytes());
    }
    Exchange(c.type);
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
    // The box remembers which request failed; the retry passes that type back to the bag.
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), c.type);
    EXPECT_FALSE(Input());
    EXPECT_EQ(Owned_IDs(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(g_Info.Get_Money(), 10000);
    EXPECT_EQ(g_Info.m_CHAR_Slot, 8);

    // Only the reconnect box (kind 0) offers the player a retry; the bag answers it alike for every kind.
    gp_Util_Alarm_Box->setVisible(false);
    m_pBag->Result_Alarm_Box(c.type, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    Settle();
    const auto requests = m_Peer.Requests();
    // Byte for byte the same, so the bag must have kept its mode, slots and the card on sale
    // through the failure.
    EXPECT_EQ(requests[1].m_Frame, requests[0].m_Frame);

    // The box of the second failure: its one button gives up and restarts at the logo with a fresh record.
    ASSERT_TRUE(Alarm_Open());
    // The server still gives the failing answer, so the retry has failed as well and the box is
    // open for this press.
    Press(gp_Util_Alarm_Box->Get_Version());
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_Info.m_Play_Index, 0);
    // The logo scene is running now, so the pointer to the bag is dropped and nothing later can
    // use it.
    m_pBag = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, Card_Request_Fail,
                         ::testing::Values(Fail_Case{"SaveOldVersion", SAVE, 255, 1},
                                           Fail_Case{"IntensifyInformationError", INTEN, 250, 3},
                                           Fail_Case{"CombineLoginExpired", COMBI, 240, 2},
                                           Fail_Case{"PlacesCutShort", SLOT, -1, 4},
                                           Fail_Case{"SaleCutShortSellsTheSameCardAgain", SELL, -1, 4}),
                         [](const ::testing::TestParamInfo<Fail_Case>& i) { return std::string(i.param.name); });

TEST_F(Card_Requests, RefusedConnectionIsAReconnectAlarm) {
    // Set before the bag opens and sends. No request can reach the server on this port, so the
    // test polls for the alarm instead of using Exchange, which waits for one.
    game_test_fixture::Use_Port(m_Peer.Refusing_Port());
    Open();
    Send(SAVE);
    ASSERT_TRUE(Until([this] { return Alarm_Open(); }));
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 0);
    EXPECT_FALSE(Input());
    // The confirmation stays open behind the alarm, since without a reply nothing about the save
    // has been settled.
    EXPECT_TRUE(m_pBag->m_pPopup_Save->isVisible());
}

}  // namespace
}  // namespace card_bag_test
