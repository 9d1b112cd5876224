// The village's own part: the prize cells, the roulette that starts on 1 to 9
// and ends on the drawn prize under two turning flashes, ReLove hiding them at
// once, the NPC seen only during a reaction, and the ways out.
#include "Info.h"
#include "Menu_Ex.h"
#include "Random_Draw.h"
#include "Scene_Fern_Village.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "card_screen_fixture.h"
#include "engine/Layer.h"
#include "engine/RotateBy.h"
#include "engine/Sprite.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Sample_Cards;

class Village : public Card_Screen<Scene_Fern_Village> {
protected:
    void SetUp() override {
        Card_Screen::SetUp();
        g_Info.m_Fv_Love = 100;
        Serve();
    }
    void TearDown() override {
        QV_Random_Script({});
        Card_Screen::TearDown();
    }
    Scene_Fern_Village* Place() { return m_pScreen; }
    // The draw answered; the frames stop as soon as the roulette starts.
    void Draw(int prize) {
        Answer(33, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, prize));
        Tap_Item(static_cast<engine::MenuItem*>(Place()->m_pMenu_Bonus->getChildren()[0]));
        ASSERT_TRUE(Until([this] { return Place()->m_Reveal.Running(); }));
    }
    static bool Turning(engine::Node* n) {
        for (engine::Action* a : engine::TestKit::runningActions(n))
            if (std::string(a->kind()) == "RepeatForever") return true;
        return false;
    }
};

TEST(Village_Prizes, TwoColumnsFiveRows) {
    const struct {
        int k;
        engine::Rect cell;
    } cases[] = {{1, {0, 0, 100, 50}}, {2, {100, 0, 100, 50}}, {5, {0, 100, 100, 50}}, {10, {100, 200, 100, 50}}};
    for (const auto& c : cases) EXPECT_EQ(Scene_Fern_Village::Prize_Cell(c.k), c.cell) << c.k;
}

TEST_F(Village, TheRouletteStartsOnOneToNineAndEndsOnTheDrawnPrize) {
    Open();
    // One draw picks the server, the next starts the roulette on 17 % 9 + 1, prize 9.
    QV_Random_Script({17, 17});
    Draw(3);
    EXPECT_EQ(Place()->m_pPrize->getTextureRect(), engine::Rect(0, 0, 100, 50));  // until the first step
    std::vector<engine::Rect> steps;
    for (int i = 0; i < 400 && Place()->m_Reveal.Running(); ++i) {
        const engine::Rect before = Place()->m_pPrize->getTextureRect();
        m_Kit.frame(0.01f);
        if (Place()->m_Reveal.Running() && !(Place()->m_pPrize->getTextureRect() == before))
            steps.push_back(Place()->m_pPrize->getTextureRect());
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], Scene_Fern_Village::Prize_Cell(9));
    EXPECT_EQ(steps[1], Scene_Fern_Village::Prize_Cell(10));
    EXPECT_EQ(steps[2], Scene_Fern_Village::Prize_Cell(1));
    EXPECT_LE(steps.size(), 19u);
    Settle();
    EXPECT_EQ(Place()->m_pPrize->getTextureRect(), Scene_Fern_Village::Prize_Cell(3));
    for (engine::Sprite* f : Place()->m_pFlash) {
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(Turning(f));
    }
    EXPECT_EQ(Plays("SOUND_flash.wav"), 1);
    EXPECT_TRUE(Place()->m_pMenu_Result->isVisible());

    // ReLove hides the flashes at once, before its reply.
    Answer(33, Sample_Cards::Love_Bonus_Bytes(0, 1, 100, 3));
    Tap_Item(card_bag_test::Button(Place()->m_pMenu_Result, 0));  // ReLove
    for (engine::Sprite* f : Place()->m_pFlash) EXPECT_FALSE(f->isVisible());
    m_Kit.seconds(0.25f);
    Exchanged(1);
    EXPECT_FALSE(Place()->m_pBonus_Layer->isVisible());
}

TEST_F(Village, TheNpcIsSeenOnlyDuringAReaction) {
    g_Info.m_Fv_Love = 40;
    Answer(31, Sample_Cards::Love_Talk_Bytes(0, 50, 40, 600));
    Open();
    EXPECT_EQ(Place()->m_pNpc->getOpacity(), 0);
    Tap_Item(Place()->m_pAction[2].m_pItem);
    Exchanged(0);
    m_Kit.seconds(0.2f);
    EXPECT_EQ(Place()->m_pNpc->getTextureRect(), engine::Rect(0, 256, 256, 256));
    EXPECT_EQ(Place()->m_pNpc->getOpacity(), 255);
    // A fade in of 0.1 s and three pulses of 0.9 s.
    m_Kit.seconds(2.5f);
    EXPECT_FALSE(Place()->m_pAction[0].m_pItem->isEnabled());
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(Place()->m_pAction[0].m_pItem->isEnabled());
    m_Kit.seconds(0.2f);
    EXPECT_EQ(Place()->m_pNpc->getOpacity(), 0);
}

TEST_F(Village, EnteredFromTheShopTheBackKeyReturnsThereAndCloseGoesToTheGames) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key);
        Info::Move_Scene(6, 14);
        m_Kit.frame();
        m_pScreen = Running<Scene_Fern_Village>();
        ASSERT_NE(m_pScreen, nullptr);
        if (key) {
            m_Kit.backKey();
        } else {
            m_Kit.tapAtGL(Place()->m_pClose->getPosition());
        }
        m_Kit.frame();
        m_pScreen = nullptr;
        if (key) {
            EXPECT_NE(Running<Scene_Shop>(), nullptr);
        } else {
            EXPECT_NE(Running<Scene_Select>(), nullptr);
        }
        EXPECT_EQ(g_Back_Scene_ID_Fv, 6);
    }
}

}  // namespace
}  // namespace card_screen_test
