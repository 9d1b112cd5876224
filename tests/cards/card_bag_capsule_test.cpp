// The card bag's capsule path, which no button reaches: the three capsule
// callbacks, the capsule draw (a variant of request 17) with its reply, and
// the reveal of its OK popup.
#include "card_bag_fixture.h"
#include "engine/Label.h"

namespace card_bag_test {
namespace {

using peers::Sample_Cards;

class Card_Capsule : public Card_Bag {
protected:
    void SetUp() override {
        Card_Bag::SetUp();
        Own(Cards(2), 4);
        g_Info.m_Capsule_Price[0] = 1000;  // coins
        g_Info.m_Capsule_Price[1] = 30;    // jewels
        g_Info.m_Capsule_Price[2] = 60;
    }
};

TEST_F(Card_Capsule, DrawRepliesSetTheBalancesAndOpenTheOkPopupForResults0And2) {
    const struct {
        int result, count;
        unsigned short stored;  // the count minus one, 0 staying 0
        bool popup;
    } cases[] = {{0, 3, 2, true}, {2, 0, 0, true}, {5, 1, 0, false}};
    Serve();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        g_Info.Set_Money(10000);
        g_Info.Set_Star(40);
        Answer(17, Sample_Cards::Capsule_Bytes(c.result, 8000, 25, c.count));
        Open();
        m_pBag->m_nCapsule_Kind = 2;
        m_pBag->Self_Run(false);
        EXPECT_EQ(m_pBag->NET_CHAR_BUY(), 0);
        m_Kit.frames(2);
        EXPECT_EQ(g_Info.Get_Money(), 8000);
        EXPECT_EQ(g_Info.Get_Star(), 25);
        EXPECT_EQ(m_pBag->m_wCapsule_Count, c.stored);
        EXPECT_EQ(m_pBag->m_pPopup_Ok->isVisible(), c.popup);
        EXPECT_EQ(Input(), !c.popup);
        if (c.popup) {
            EXPECT_EQ(m_pBag->m_wCapsule_Result, c.result == 0 ? 1 : 2);
        }
    }
    const auto requests = m_Peer.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].m_Frame, std::string("\x0B\x00\x11\x00\x88\x08\x5A\x04\x03\x02\x01\x02\x00\x00\x00", 15));
}

TEST_F(Card_Capsule, CallbacksTestTheBalanceAndGiveTheBagBack) {
    Serve();
    const struct {
        int capsule;  // 1 coins, 2 and 3 jewels
        int money, star;
        bool money_popup, jewel_popup, started;
    } cases[] = {{1, 999, 100, true, false, false}, {2, 99999, 29, false, true, false}, {3, 0, 60, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capsule);
        g_Info.Set_Money(c.money);
        g_Info.Set_Star(c.star);
        Open();
        // No button is bound to the capsules: their callbacks are all there is to press.
        if (c.capsule == 1) m_pBag->Callback_Capsule_0(nullptr);
        if (c.capsule == 2) m_pBag->Callback_Capsule_1(nullptr);
        if (c.capsule == 3) m_pBag->Callback_Capsule_2(nullptr);
        EXPECT_EQ(m_pBag->m_pPopup_Money->isVisible(), c.money_popup);
        EXPECT_EQ(m_pBag->m_pPopup_Jewel->isVisible(), c.jewel_popup);
        EXPECT_FALSE(Input());
        EXPECT_EQ(m_pBag->m_nCapsule_Kind, c.started ? c.capsule : 0);
        if (!c.started) continue;
        // The capsule thread sends nothing: the bag comes back.
        EXPECT_TRUE(m_pBag->m_pDimmer->isVisible());
        Settle();
        EXPECT_TRUE(Input());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    }
    EXPECT_TRUE(m_Peer.Requests().empty());
}

TEST_F(Card_Capsule, OkPopupRevealTurnsBothFlashesAndShowsItsTexts) {
    Open();
    m_pBag->m_wCapsule_Result = 2;
    m_pBag->Callback_CHAR_Info_Effect_End();  // the end of a capsule's effect, which nothing starts
    m_Kit.seconds(0.6f);
    EXPECT_FLOAT_EQ(m_pBag->m_pOk_Flash_1->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(m_pBag->m_pOk_Flash_2->getRotation(), -90.f);
    EXPECT_EQ(m_pBag->m_pOk_Flash_1->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_TRUE(m_pBag->m_pOk_Label[0]->isVisible());
    EXPECT_TRUE(m_pBag->m_pOk_Label[1]->isVisible());
    EXPECT_EQ(Plays("SOUND_capsule_money.wav"), 1);
    EXPECT_EQ(Plays("SOUND_capsule_avatar.wav"), 0);
    m_pBag->Self_Run(false);
    m_pBag->m_pPopup_Ok->setVisible(true);
    Press(m_pBag->m_pPopup_Ok, ONLY_BUTTON);
    EXPECT_FALSE(m_pBag->m_pPopup_Ok->isVisible());
    EXPECT_TRUE(Input());
}

}  // namespace
}  // namespace card_bag_test
