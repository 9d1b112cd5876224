// The card bag's way to the shop and back: a full bag refused on the client,
// the coin and jewel shortages (before a request and after the server's
// refusal) that open the shop on the right tab, and the shop's back button
// returning to a new bag that still knows where it came from.
#include "card_bag_fixture.h"

namespace card_bag_test {
namespace {

using peers::Sample_Cards;

class Card_Bag_Shop : public Card_Bag {
protected:
    void SetUp() override {
        Card_Bag::SetUp();
        g_Info.m_CHAR_Slot_Add = 4;
        g_Info.m_CHAR_Slot_Price = 10;
        g_Info.m_CHAR_Slot_Max = 100;
        g_Back_Scene_ID_CHAR_Buy = 2;
    }
    // Bag places asked for with these many places and jewels.
    void Ask_For_Places(int capacity, int jewels) {
        Own(Cards(4), capacity);
        g_Info.Set_Star(jewels);
        Info::Move_Scene(3, 7);
        m_Kit.frame();
        m_pBag = Running<Scene_CHAR_Buy>();
        ASSERT_NE(m_pBag, nullptr);
        Tap_Item(m_pBag->m_pBtn_Add_Slot);
        ASSERT_TRUE(m_pBag->m_pPopup_Slot_Buy->isVisible());
        Press(m_pBag->m_pPopup_Slot_Buy, CONFIRM_OK);
    }
};

TEST_F(Card_Bag_Shop, FullBagIsRefusedWithoutARequest) {
    Serve();
    Ask_For_Places(100, 50);
    EXPECT_TRUE(m_pBag->m_pPopup_Slot_Max->isVisible());
    EXPECT_TRUE(m_pBag->m_pDimmer->isVisible());
    EXPECT_FALSE(Input());
    Press(m_pBag->m_pPopup_Slot_Max, ONLY_BUTTON);
    EXPECT_FALSE(m_pBag->m_pPopup_Slot_Max->isVisible());
    EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    EXPECT_TRUE(Input());
    EXPECT_EQ(g_Info.m_CHAR_Slot, 100);
    EXPECT_TRUE(m_Peer.Requests().empty());
}

TEST_F(Card_Bag_Shop, PlacesUpToTheMaximumAreAskedFor) {
    Serve();
    Answer(67, Sample_Cards::Slot_Bytes(0, 100, 40));
    Ask_For_Places(96, 10);  // jewels equal to the price
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(g_Info.m_CHAR_Slot, 100);
    EXPECT_EQ(m_pBag->m_nSlot_Count, 25);
    EXPECT_TRUE(Input());
}

TEST_F(Card_Bag_Shop, ShortagesOpenTheShopOnTheirTabAndItsBackReturnsToTheBag) {
    const struct {
        const char* name;
        int tab;
        bool server;  // the server refuses (else the client's own test)
    } cases[] = {{"JewelsForPlaces", 1, false}, {"JewelsRefusedByTheServer", 1, true}, {"CoinsForIntensify", 0, false}};
    Serve();
    Answer(67, Sample_Cards::Slot_Bytes(1, 20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tab == 1) {
            Ask_For_Places(20, c.server ? 50 : 9);
            if (c.server) {
                ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
                Settle();
            }
            ASSERT_TRUE(m_pBag->m_pPopup_Jewel->isVisible());
            Press(m_pBag->m_pPopup_Jewel, SHORTAGE_YES);
        } else {
            Own({{1, 12, 0}, {2, 12, 0}}, 4);
            g_Info.Set_Money(100);
            Info::Move_Scene(3, 7);
            m_Kit.frame();
            m_pBag = Running<Scene_CHAR_Buy>();
            ASSERT_NE(m_pBag, nullptr);
            Tap_Tab(1);
            Select(0, 0);
            Select(0, 1);
            Tap_Item(m_pBag->m_pBtn_Inten);
            ASSERT_TRUE(m_pBag->m_pPopup_Money->isVisible());
            Press(m_pBag->m_pPopup_Money, SHORTAGE_YES);
        }
        m_Kit.frame();
        Scene_Shop* shop = Running<Scene_Shop>();
        ASSERT_NE(shop, nullptr);
        m_pBag = nullptr;
        EXPECT_EQ(shop->Get_Tab(), c.tab);
        EXPECT_EQ(g_Back_Scene_ID_Shop, 7);
        Tap_Item(Button(shop->Get_Back_Menu(), 0));
        m_Kit.frame();
        m_pBag = Running<Scene_CHAR_Buy>();
        ASSERT_NE(m_pBag, nullptr);
        EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 3);
        EXPECT_EQ(gp_Util_Alarm_Box->getParent(), m_pBag);
        EXPECT_TRUE(Input());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    }
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Card_Bag_Shop, NoKeepsTheBagWithNothingLost) {
    Ask_For_Places(20, 9);
    ASSERT_TRUE(m_pBag->m_pPopup_Jewel->isVisible());
    Press(m_pBag->m_pPopup_Jewel, SHORTAGE_NO);
    EXPECT_FALSE(m_pBag->m_pPopup_Jewel->isVisible());
    EXPECT_TRUE(Input());
    EXPECT_EQ(Running<Scene_CHAR_Buy>(), m_pBag);
    EXPECT_EQ(g_Info.m_CHAR_Slot, 20);
    EXPECT_EQ(Own_Cards::Count(), 4);
}

}  // namespace
}  // namespace card_bag_test
