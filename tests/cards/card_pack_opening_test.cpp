// A bought pack opening in the card-pack shop: the pack's own package, body,
// tear animation and strip; the cards of the reply landing where the bag put
// them; the close that gives the list back, and the ways out during it.
#include "GAME_INFO_CHAR.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Select.h"
#include "Scene_Util_Effect_Card.h"
#include "card_screen_fixture.h"
#include "engine/ColorLayer.h"
#include "engine/Sprite.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Sample_Cards;

class Card_Pack_Opening : public Card_Screen<Scene_CHAR_Book> {
protected:
    void SetUp() override {
        Card_Screen::SetUp();
        Serve();
        m_Server.m_Cards = {{100, 0, 0}, {101, 1, 0}};
        m_Server.m_Products = {{4, 5, 0, 1, 0}, {2, 10, 0, 5, 0}, {27, 5, 0, 1, 0}};
        m_Server.m_Draws = {3, 9, 11, 5, 7};
        card_bag_test::Own({{100, 0, 0}, {101, 1, 0}}, 20);
    }
    // The shop open with the server's list, then product t bought.
    void Buy(int t) {
        if (!m_pScreen) {
            m_Server.Install(m_Peer);
            const size_t asked = m_Peer.Requests().size();
            g_CHK_Shop_Product = 0;
            Open();
            Exchanged(asked);
        }
        const size_t before = m_Peer.Requests().size();
        Pack_Row_Info& row = t == 0 ? m_pScreen->m_Top_Row : m_pScreen->m_pRow_List[t - 1];
        Tap_Item(static_cast<engine::MenuItem*>(row.m_pMenu_Pick->getChildren()[0]));
        Exchanged(before);
        m_Kit.frame();  // the pack is built on the next frame
    }
    Scene_Util_Effect_Card* Effect() { return m_pScreen->m_pEffect; }
    // The opening's buttons once its cards are shown: Info, Close, Bag.
    enum { INFO, CLOSE, BAG };
    engine::MenuItem* Result_Button(int b) { return card_bag_test::Button(Effect()->m_pMenu, static_cast<size_t>(b)); }
    // The tap that tears the lid, and the whole opening run out.
    void Open_Pack() {
        m_Kit.tap(240, 700);
        m_Kit.seconds(3.0f);
    }
    std::string Card_Picture(int i) {
        const GAME_INFO_CHAR& view = Effect()->m_pCard_View[i];
        return view.Has_Card() ? view.m_pChar_Sprite->getPictureName() : std::string();
    }

    Sample_Cards m_Server;
};

TEST_F(Card_Pack_Opening, AOneCardPackShowsItsRecordAndTheCardBought) {
    Buy(0);
    ASSERT_TRUE(Effect()->Get_Visible());
    // Pack 4: the second package sheet, the fourth tear animation, the strip at (154, 78).
    EXPECT_EQ(Effect()->m_pPackage->getPictureName(), "Eff_Package_01(175x252).png");
    EXPECT_EQ(Effect()->m_pPackage->getTextureRect(), engine::Rect(0, 0, 175, 252));
    EXPECT_EQ(Effect()->m_pPack_Bottom->getPictureName(), "Eff_PackDn_01(175x220).png");
    EXPECT_EQ(Effect()->m_pPack_Lid->getPictureName(), "Eff_PackUpNorm_02(225x78).png");
    EXPECT_FALSE(m_pScreen->m_pDimmer->isVisible());
    EXPECT_FALSE(m_pScreen->m_pMenu_Main->isEnabled());

    Open_Pack();
    EXPECT_EQ(Effect()->m_pPack_Tap->getTextureRect(), engine::Rect(154, 78, 154, 78));
    EXPECT_EQ(Card_Picture(0), card_bag_test::Picture(3));
    EXPECT_FALSE(Effect()->m_pCard_View[1].Has_Card());
    ASSERT_TRUE(Effect()->m_pMenu->isVisible());
    Tap_Item(Result_Button(INFO));
    EXPECT_TRUE(Effect()->m_pCard_View[0].m_bEvert);

    Tap_Item(Result_Button(CLOSE));
    m_Kit.frame();
    EXPECT_FALSE(Effect()->Get_Visible());
    EXPECT_FALSE(m_pScreen->m_bOpening);
    EXPECT_TRUE(m_pScreen->m_pMenu_Main->isEnabled());
    EXPECT_EQ(m_pScreen->m_bTouch_Enable, 1);
    EXPECT_FALSE(m_pScreen->m_pDimmer->isVisible());
}

TEST_F(Card_Pack_Opening, FiveCardsLandInReplyOrderAndCardsWithoutRoomStayEmpty) {
    // A one-card product bought, the server answering for the five-card product:
    // its five cards are read, and only those the bag has room for are stored.
    const struct {
        int capacity;
        int shown;
    } cases[] = {{20, 5}, {4, 2}};
    const int kinds[5] = {3, 9, 11, 5, 7};
    std::vector<Sample_Cards::Won> won;
    for (int k = 0; k < 5; ++k) won.push_back({700 + k, kinds[k]});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        m_pScreen = nullptr;
        card_bag_test::Own({{100, 0, 0}, {101, 1, 0}}, c.capacity);
        Buy(0);  // the server's real answer opens the shop and sells one card
        Open_Pack();
        Tap_Item(Result_Button(CLOSE));
        m_Kit.frame();
        card_bag_test::Own({{100, 0, 0}, {101, 1, 0}}, c.capacity);
        Answer(17, Sample_Cards::Buy_Bytes(0, 100, 5, 1, won));
        Buy(0);
        EXPECT_EQ(m_pScreen->m_nProduct_Index, 1);
        Open_Pack();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Card_Picture(i), i < c.shown ? card_bag_test::Picture(kinds[i]) : std::string()) << i;
        EXPECT_EQ(Own_Cards::Count(), 2 + c.shown);
        EXPECT_TRUE(Effect()->m_pMenu->isVisible());
        // Two above, three below, as fractions of the screen.
        const engine::Point places[5] = {{0.335f, 0.73f}, {0.655f, 0.73f}, {0.18f, 0.49f}, {0.5f, 0.49f}, {0.82f, 0.49f}};
        for (int i = 0; i < c.shown; ++i) {
            const engine::Point at = Effect()->m_pCard_View[i].m_pChar_Sprite->getPosition();
            EXPECT_FLOAT_EQ(at.x, places[i].x * 480.f) << i;
            EXPECT_FLOAT_EQ(at.y, places[i].y * 800.f) << i;
        }
    }
}

TEST_F(Card_Pack_Opening, ASecondPurchaseShowsOnlyTheSecondPack) {
    Buy(0);
    Open_Pack();
    Tap_Item(Result_Button(CLOSE));
    m_Kit.frame();
    Buy(2);
    // Pack 27: the fourth package sheet, the premium tear.
    EXPECT_EQ(Effect()->m_pPackage->getPictureName(), "Eff_Package_03(175x252).png");
    EXPECT_EQ(Effect()->m_pPack_Lid->getPictureName(), "Eff_PackUpPrem(225x78).png");
    EXPECT_EQ(engine::TestKit::findAllByPicture(Effect(), "Eff_Package_01(175x252).png").size(), 0u);
    Open_Pack();
    EXPECT_EQ(Card_Picture(0), card_bag_test::Picture(9));
    EXPECT_EQ(Effect()->m_pPack_Tap->getTextureRect(), engine::Rect(154, 0, 154, 78));
}

TEST_F(Card_Pack_Opening, TheBackKeyLeavesTheShopAndTheBagButtonKeepsTheBagsBackScene) {
    g_Back_Scene_ID_CHAR_Book = 3;
    g_Back_Scene_ID_CHAR_Buy = 4;
    Buy(0);
    m_Kit.tap(240, 700);
    m_Kit.seconds(0.3f);
    m_Kit.backKey();
    m_Kit.frame();
    m_pScreen = nullptr;
    EXPECT_NE(Running<Scene_Select>(), nullptr);

    Buy(0);
    Open_Pack();
    Tap_Item(Result_Button(BAG));
    m_Kit.frame();
    m_pScreen = nullptr;
    EXPECT_NE(Running<Scene_CHAR_Buy>(), nullptr);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 4);
}

}  // namespace
}  // namespace card_screen_test
