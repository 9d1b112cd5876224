// The dog's own part: a motion and a sound per action, the bark that cuts a
// motion short, the drawn bonus card turned between its picture and its
// values, and the ways out straight to the game selection.
#include "GAME_INFO_CHAR.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Select.h"
#include "Scene_White_Dog.h"
#include "Util_Ani_Number.h"
#include "card_screen_fixture.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Sample_Cards;

class Dog : public Card_Screen<Scene_White_Dog> {
protected:
    void SetUp() override {
        Card_Screen::SetUp();
        g_Info.m_WD_Love = 50;
        Serve();
        Answer(31, Sample_Cards::Love_Talk_Bytes(0, 60, 40, 600));
    }
    Scene_White_Dog* Place() { return m_pScreen; }
    bool Items() const {
        for (int i = 0; i < 5; ++i)
            if (!m_pScreen->m_pAction[i].m_pItem->isEnabled()) return false;
        return true;
    }
    void Talk(int action) {
        const size_t before = m_Peer.Requests().size();
        Tap_Item(Place()->m_pAction[action].m_pItem);
        Exchanged(before);
    }
    void Draw(int bonus) {
        Answer(33, Sample_Cards::Love_Bonus_Bytes(0, 0, 100, bonus));
        const size_t before = m_Peer.Requests().size();
        Tap_Item(static_cast<engine::MenuItem*>(Place()->m_pMenu_Bonus->getChildren()[0]));
        Exchanged(before);
        m_Kit.seconds(2.2f);
    }
};

TEST_F(Dog, EachActionPlaysItsMotionItsNumberOfTimes) {
    const struct {
        const char* sheet;
        const char* sound;
        float seconds;  // frames x delay x times
    } cases[] = {{"FK_Dance_Ani.png", "SOUND_FK_Dance.wav", 1.8f},
                 {"FK_Handstand_Ani.png", "SOUND_FK_Handstand.wav", 1.5f},
                 {"FK_Ball_Ani.png", "SOUND_FK_Ball.wav", 1.5f},
                 {"FK_Hug_Ani.png", "SOUND_FK_Hug.wav", 1.8f},
                 {"FK_Joke_Ani.png", "SOUND_FK_Joke.wav", 1.5f}};
    Open();
    EXPECT_EQ(Place()->m_pDog->getPictureName(), "FK_Stand_Ani.png");
    for (int a = 0; a < 5; ++a) {
        SCOPED_TRACE(a);
        engine::SoundEngine::instance().clearCalls();
        Talk(a);
        m_Kit.frame();
        EXPECT_EQ(Place()->m_pDog->getPictureName(), cases[a].sheet);
        EXPECT_EQ(Plays(cases[a].sound), 1);
        m_Kit.seconds(cases[a].seconds - 0.15f);
        EXPECT_FALSE(Items());
        m_Kit.seconds(0.2f);
        EXPECT_TRUE(Items());
        EXPECT_EQ(Place()->m_pDog->getPictureName(), "FK_Stand_Ani.png");
    }
}

TEST_F(Dog, ATouchOnTheDogBarksAndCutsTheMotionShort) {
    Open();
    Talk(0);
    m_Kit.seconds(0.3f);
    ASSERT_FALSE(Items());
    const engine::Rect dog = Place()->m_pDog->boundingBox();
    m_Kit.tapAtGL(engine::Point(dog.getMidX(), dog.getMidY()));
    m_Kit.frame();
    EXPECT_EQ(Place()->m_pDog->getPictureName(), "FK_Bark_Ani.png");
    EXPECT_EQ(Plays("SOUND_FK_Touch.wav"), 1);
    // The bark's six frames of 0.1 s end it, long before the dance would have.
    m_Kit.seconds(0.65f);
    EXPECT_TRUE(Items());
    EXPECT_EQ(Place()->m_pDog->getPictureName(), "FK_Stand_Ani.png");
    m_Kit.seconds(1.5f);
    EXPECT_EQ(Place()->m_pDog->getPictureName(), "FK_Stand_Ani.png");
}

TEST_F(Dog, TheDrawnCardTurnsToItsValuesAndBack) {
    g_Info.m_WD_Love = 100;
    Open();
    // Record 2: 2500 start points and fever boosts of 0.6 and 0.6, at the cell (336, 0).
    Draw(2);
    GAME_INFO_CHAR& card = Place()->m_Card;
    EXPECT_EQ(card.m_pChar_Sprite->getTextureRect(), engine::Rect(336, 0, 168, 236));
    EXPECT_EQ(card.m_pChar_Sprite->getPictureName(), "card_FK_01(168x236).png");
    EXPECT_TRUE(Place()->m_pCard_Flash->isVisible());
    ASSERT_TRUE(Place()->m_pMenu_Result->isVisible());
    Tap_Item(card_bag_test::Button(Place()->m_pMenu_Result, 1));  // Info
    EXPECT_FALSE(card.m_pChar_Sprite->isVisible());
    EXPECT_TRUE(card.m_pBack_Sprite->isVisible());
    const float rows[3] = {0, 26, 52};  // the plates of kinds 2, 3 and 4
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(card.m_pAbility_Plate[j]->isVisible(), j < 3) << j;
        EXPECT_EQ(card.m_pAbility_Number[j]->isVisible(), j < 3) << j;
        if (j < 3) {
            EXPECT_FLOAT_EQ(card.m_pAbility_Plate[j]->getTextureRect().origin.y, rows[j]) << j;
        }
    }
    EXPECT_FLOAT_EQ(card.m_pAbility_Number[0]->m_fNumber, 2500.f);
    Tap_Item(card_bag_test::Button(Place()->m_pMenu_Result, 1));  // Info
    EXPECT_TRUE(card.m_pChar_Sprite->isVisible());
    EXPECT_FALSE(card.m_pBack_Sprite->isVisible());
    for (int j = 0; j < 4; ++j) EXPECT_FALSE(card.m_pAbility_Plate[j]->isVisible()) << j;

    // Left on its values side, a new draw starts on the picture side with the new record.
    Tap_Item(card_bag_test::Button(Place()->m_pMenu_Result, 1));  // Info
    Answer(33, Sample_Cards::Love_Bonus_Bytes(0, 1, 100, 2));
    Press(Place()->m_pMenu_Result, 0);  // ReLove
    Exchanged(1);
    Draw(4);
    EXPECT_TRUE(card.m_pChar_Sprite->isVisible());
    EXPECT_FALSE(card.m_pBack_Sprite->isVisible());
    EXPECT_EQ(card.m_pChar_Sprite->getTextureRect(), engine::Rect(0, 0, 168, 236));
    // Record 4: 1430 start points and one fever boost.
    Tap_Item(card_bag_test::Button(Place()->m_pMenu_Result, 1));  // Info
    EXPECT_TRUE(card.m_pAbility_Plate[1]->isVisible());
    EXPECT_FALSE(card.m_pAbility_Plate[2]->isVisible());
}

TEST_F(Dog, CloseAndBackKeyGoStraightToTheGameSelection) {
    g_Back_Scene_ID_WD = 6;
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        Open();
        engine::SoundEngine::instance().clearCalls();
        if (key) {
            m_Kit.backKey();
        } else {
            m_Kit.tapAtGL(Place()->m_pClose->getPosition());
        }
        m_Kit.frame();
        EXPECT_NE(Running<Scene_Select>(), nullptr);
        EXPECT_EQ(g_Back_Scene_ID_WD, 6);
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
        // The place's music gives way to the menus'.
        const auto calls = engine::SoundEngine::instance().calls();
        ASSERT_FALSE(calls.empty());
        bool menu = false;
        for (const auto& c : calls)
            menu = menu || (c.op == engine::SoundEngine::Op::PlayMusic && c.file == "MUSIC_Menu.mp3");
        EXPECT_TRUE(menu);
        m_pScreen = nullptr;
    }
}

}  // namespace
}  // namespace card_screen_test
