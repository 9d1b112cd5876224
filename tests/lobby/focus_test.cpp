// The lobby's input while popups and boxes are open: a box over a popup
// keeps the popup's buttons off and, once it closes, hands the input to that
// popup, not to the lobby; of two popups the one opened last takes the
// input; a popup's button takes no second press once its closing began.
#include <functional>

#include "Util_Week_Rank_Box.h"
#include "engine/Menu.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

class Lobby_Focus : public Lobby {
protected:
    engine::Layer* Popup(int popup) const { return m_pLobby->m_pPopup[popup]; }
    engine::MenuItem* Button_Of(int popup, int i) const { return m_pLobby->m_pPopup_Button[popup][i]; }
    static bool Takes_Touches(const engine::MenuItem* item) {
        const auto* menu = static_cast<const engine::Menu*>(item->getParent());
        return menu->isEnabled() && menu->isTouchEnabled();
    }
    // The lobby's own buttons and its gift buttons take no touch.
    void Expect_Lobby_Off() {
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
        EXPECT_FALSE(m_pLobby->m_pMain_Menu->isTouchEnabled());
        const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
        const Game_Info_Rank& jun = rows.Row(rows.Find(2003));
        EXPECT_FALSE(jun.m_pRent_Menu->isTouchEnabled());
    }
    // Pressed, and pressed again where it is while its popup shrinks.
    void Press_Twice(engine::MenuItem* item) {
        item->retain();
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.frames(6);
        // A button that went with its popup cannot be pressed again.
        if (item->getParent()) m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.5f);
        item->release();
    }
};

TEST_F(Lobby_Focus, AWeeklyBoxClosingOverTheReviewOfferLeavesTheInputToTheOffer) {
    g_Info.m_Result_Offer = 100;
    m_Sample.m_Weekly = 1;  // the player second of last week: the box closes into its reward
    Kept_Friends();
    Serve();
    Open_Ready();
    m_Kit.seconds(0.3f);
    Util_Week_Rank_Box* box = m_pLobby->m_pWeek_Box;
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(Popup(Scene_Rank::POP_REVIEW)->isVisible());

    // Under the box neither the lobby nor the offer takes a touch.
    Expect_Lobby_Off();
    EXPECT_FALSE(Takes_Touches(Button_Of(Scene_Rank::POP_REVIEW, 0)));
    Press(Button_Of(Scene_Rank::POP_REVIEW, 0));
    ASSERT_TRUE(Popup(Scene_Rank::POP_REVIEW)->isVisible());
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_REVIEW_REWARD), 0);

    m_Kit.tapAtGL(box->Close_Sprite()->getPosition());
    m_Kit.seconds(0.3f);
    Press(box->Reward_OK());
    m_Kit.frames(2);
    ASSERT_FALSE(box->isVisible());

    // The offer has the input; the lobby under it and its dimmer stay as they were.
    EXPECT_TRUE(Popup(Scene_Rank::POP_REVIEW)->isVisible());
    EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
    Expect_Lobby_Off();
    ASSERT_FALSE(m_pLobby->m_pMain_Menu->isTouchEnabled());
    Press(m_pLobby->m_pStart_Button);
    m_Kit.frames(2);
    EXPECT_EQ(Running<Scene_Rank>(), m_pLobby);
    EXPECT_TRUE(Takes_Touches(Button_Of(Scene_Rank::POP_REVIEW, 0)));
    Press(Button_Of(Scene_Rank::POP_REVIEW, 0));
    EXPECT_FALSE(Popup(Scene_Rank::POP_REVIEW)->isVisible());
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    EXPECT_TRUE(m_pLobby->m_pMain_Menu->isTouchEnabled());
}

TEST_F(Lobby_Focus, OfTwoOffersTheLastOpenedTakesTheInputAndTheLobbyWaitsForBoth) {
    g_Info.m_Result_Offer = 100;
    g_Info.m_Random_Sale_Offer = 100;
    Kept_Friends();
    Serve();
    Open_Ready();
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(Popup(Scene_Rank::POP_REVIEW)->isVisible());
    ASSERT_TRUE(Popup(Scene_Rank::POP_SALE)->isVisible());
    EXPECT_FALSE(Takes_Touches(Button_Of(Scene_Rank::POP_REVIEW, 0)));
    EXPECT_TRUE(Takes_Touches(Button_Of(Scene_Rank::POP_SALE, 0)));

    Press(Button_Of(Scene_Rank::POP_SALE, 0));
    EXPECT_FALSE(Popup(Scene_Rank::POP_SALE)->isVisible());
    EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
    Expect_Lobby_Off();
    EXPECT_TRUE(Takes_Touches(Button_Of(Scene_Rank::POP_REVIEW, 0)));

    Press(Button_Of(Scene_Rank::POP_REVIEW, 0));
    EXPECT_FALSE(Popup(Scene_Rank::POP_REVIEW)->isVisible());
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

TEST_F(Lobby_Focus, APopupsButtonTakesNoSecondPressWhileItCloses) {
    const struct {
        const char* name;
        std::function<void()> setup;                // the record and the servers before the lobby opens
        std::function<void()> open;  // what the player does to open it
        std::function<engine::Node*(Scene_Rank*)> popup;
        std::function<engine::MenuItem*(Scene_Rank*)> button;
    } cases[] = {
        {"review offer", [] { g_Info.m_Result_Offer = 100; }, [] {},
         [](Scene_Rank* l) { return l->m_pPopup[Scene_Rank::POP_REVIEW]; },
         [](Scene_Rank* l) { return l->m_pPopup_Button[Scene_Rank::POP_REVIEW][0]; }},
        {"half-price offer", [] { g_Info.m_Random_Sale_Offer = 100; }, [] {},
         [](Scene_Rank* l) { return l->m_pPopup[Scene_Rank::POP_SALE]; },
         [](Scene_Rank* l) { return l->m_pPopup_Button[Scene_Rank::POP_SALE][0]; }},
        {"gift gauge help", [] {}, [this] { Press(m_pLobby->m_pGift_Button); },
         [](Scene_Rank* l) { return l->m_pPopup[Scene_Rank::POP_PRESENT_HELP]; },
         [](Scene_Rank* l) { return l->m_pPopup_Button[Scene_Rank::POP_PRESENT_HELP][0]; }},
        {"own info layer", [] {},
         [this] { Press(static_cast<engine::MenuItem*>(m_pLobby->m_pMain_Menu->getChildren()[6])); },
         [](Scene_Rank* l) { return l->m_My_Info_Layer; },
         [](Scene_Rank* l) { return l->m_Info[Scene_Rank::INFO_MY].m_pClose_Button; }},
        {"first purchase", [] { g_Info.m_payMent = 0; }, [this] { Press(m_pLobby->m_pFirst_Button[0]); },
         [](Scene_Rank* l) { return l->m_pFirst_Popup; },
         [](Scene_Rank* l) { return Item_Of(l->m_pFirst_Popup, "Btn_x_02(60x60).png"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        Kept_Friends();
        Serve();
        Open_Ready();
        m_Kit.seconds(0.3f);
        c.open();
        m_Kit.seconds(0.3f);
        engine::Node* popup = c.popup(m_pLobby);
        ASSERT_TRUE(popup->isVisible());
        const int clicks = Plays("SOUND_UI_Click.wav");
        Press_Twice(c.button(m_pLobby));
        EXPECT_EQ(Plays("SOUND_UI_Click.wav") - clicks, 1);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        Next_Case();
    }
}

}  // namespace
}  // namespace lobby_test
