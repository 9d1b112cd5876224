// The card diary: the pages of the edition and of the S-page variant, tabs,
// which pages drag and within which bounds, the fling after a drag and the
// rest that stops it, the keys and the close back to a new card-pack shop.
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Diary.h"
#include "card_screen_fixture.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace card_screen_test {
namespace {

class Card_Diary : public Card_Screen<Scene_CHAR_Diary> {
protected:
    Scene_CHAR_Diary* Diary() { return m_pScreen; }
    float H() const { return engine::Director::instance().getWinSize().height; }
    float Top() { return Diary()->m_pPage_Sprite[Diary()->m_nTab]->getPosition().y; }
    // One finger at GL points, each move a frame of its own.
    void Down(float y) { Touch(&engine::TestKit::touchDown, y); }
    void Move(float y) {
        Touch(&engine::TestKit::touchMove, y);
        m_Kit.frame();
    }
    void Up(float y) { Touch(&engine::TestKit::touchUp, y); }
    void Touch(void (engine::TestKit::*what)(float, float, int), float y) {
        const engine::Point v = engine::Director::instance().convertToUI(engine::Point(240.f, y));
        (m_Kit.*what)(v.x, v.y, 0);
    }
    // The C page selected by a tap on its tab.
    void To_C() {
        const engine::Rect tab = Diary()->m_pTab_Sprite[3]->boundingBox();
        m_Kit.tapAtGL(engine::Point(tab.getMidX(), tab.getMidY()));
        m_Kit.frame();
    }
};

TEST(Card_Diary_Pages, ByEditionAndVariant) {
    char buf[64];
    EXPECT_STREQ(Scene_CHAR_Diary::Page_Picture(0, 2, 3, buf, sizeof buf), "UI_Cha_Book_S3(433x512).png");
    EXPECT_STREQ(Scene_CHAR_Diary::Page_Picture(0, 0, 1, buf, sizeof buf), "UI_Cha_Book_S1(433x512).png");
    EXPECT_STREQ(Scene_CHAR_Diary::Page_Picture(3, 2, 0, buf, sizeof buf), "UI_Cha_Book_C(433x800).png");
    EXPECT_STREQ(Scene_CHAR_Diary::Page_Picture(0, 1, 3, buf, sizeof buf), "UI_Cha_Book_S(433x1649).png");
    EXPECT_STREQ(Scene_CHAR_Diary::Page_Picture(2, 1, 0, buf, sizeof buf), "UI_Cha_Book_B(433x2730).png");
    EXPECT_EQ(Scene_CHAR_Diary::Page_Picture(4, 2, 0, buf, sizeof buf), nullptr);
}

TEST_F(Card_Diary, OpensOnTheSPageOfTheVariantAndTabsSwitchPages) {
    g_Info.m_Diary_Page = 3;
    Open();
    EXPECT_EQ(Diary()->m_nTab, 0);
    EXPECT_EQ(Diary()->m_pPage_Sprite[0]->getPictureName(), "UI_Cha_Book_S3(433x512).png");
    EXPECT_EQ(Diary()->m_pPage_Sprite[3]->getTextureRect(), engine::Rect(0, 0, 433, 800));
    To_C();
    EXPECT_EQ(Diary()->m_nTab, 3);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Diary()->m_pPage_Layer[i]->isVisible(), i == 3) << i;
        EXPECT_EQ(Diary()->m_bTab_Select[i], i == 3 ? 1 : 0) << i;
        EXPECT_EQ(Diary()->m_pTab_Sprite[i]->getTextureRect(), engine::Rect(i == 3 ? 0.f : 72.f, 42.f * i, 72, 42))
            << i;
    }
    // Tabs outside 0..3 change nothing; the keys do nothing.
    Diary()->Set_Tab(4);
    Diary()->Set_Tab(-1);
    EXPECT_EQ(Diary()->m_nTab, 3);
    m_Kit.backKey();
    m_Kit.menuKey();
    m_Kit.frame();
    EXPECT_EQ(Running<Scene_CHAR_Diary>(), Diary());
}

TEST_F(Card_Diary, OnlyPagesTallerThan700PointsDragAndWithinTheirBounds) {
    Open();
    const float h = H();
    for (int tab = 0; tab < 3; ++tab) {
        Diary()->Set_Tab(tab);
        Down(0.5f * h);
        Move(0.6f * h);
        Up(0.6f * h);
        EXPECT_FLOAT_EQ(Top(), 0.91f * h) << tab;
    }
    Diary()->Set_Tab(3);
    // Down from the start: never below its first place.
    Down(0.5f * h);
    Move(0.4f * h);
    Move(0.2f * h);
    EXPECT_FLOAT_EQ(Top(), 0.91f * h);
    Up(0.2f * h);
    // Up: it stops at its scaled height and a little more.
    const float bound = Diary()->m_pPage_Sprite[3]->boundingBox().size.height + 0.02f * h;
    Down(0.2f * h);
    Move(0.3f * h);
    Move(0.9f * h);
    EXPECT_FLOAT_EQ(Top(), bound);
    EXPECT_FLOAT_EQ(Diary()->m_fPage_Top[3], bound);
    Up(0.9f * h);
    m_Kit.seconds(1.f);
    EXPECT_FLOAT_EQ(Top(), bound);
}

TEST_F(Card_Diary, AFlingGoesOnSlowingDownAndARestStopsIt) {
    Open();
    const float h = H();
    Diary()->Set_Tab(3);
    const float start = Top();
    Down(0.2f * h);
    Move(0.2f * h + 1.f);
    Move(0.2f * h + 21.f);  // steps of 20 points upwards
    const float lifted = Top();
    Up(0.2f * h + 21.f);
    EXPECT_FLOAT_EQ(Diary()->m_fFling_Speed, 20.f);
    m_Kit.frame(0.05f);
    const float first = Top() - lifted;
    m_Kit.frame(0.05f);
    const float second = Top() - lifted - first;
    // Each update adds the speed slowed by 5 x its seconds: 20 x 0.75, then x 0.75 again.
    EXPECT_NEAR(first, 15.f, 0.01f);
    EXPECT_NEAR(second, 11.25f, 0.01f);
    m_Kit.seconds(2.f);
    EXPECT_LE(Top(), Diary()->m_pPage_Sprite[3]->boundingBox().size.height + 0.02f * h);
    EXPECT_GT(Top(), start);

    // Resting 0.1 s before lifting: no fling.
    Diary()->Set_Tab(3);
    Down(0.2f * h);
    Move(0.2f * h + 1.f);
    Move(0.2f * h + 21.f);
    m_Kit.frame(0.06f);
    m_Kit.frame(0.06f);
    const float rested = Top();
    Up(0.2f * h + 21.f);
    EXPECT_FLOAT_EQ(Diary()->m_fFling_Speed, 0.f);
    m_Kit.seconds(0.5f);
    EXPECT_FLOAT_EQ(Top(), rested);
}

TEST_F(Card_Diary, CloseBuildsANewCardPackShop) {
    g_CHK_Shop_Product = 1;
    Open();
    const int back = g_Back_Scene_ID_CHAR_Book;
    Tap_Item(card_bag_test::Button(Diary()->m_pMenu_Close, 0));
    m_Kit.frame();
    m_pScreen = nullptr;
    EXPECT_NE(Running<Scene_CHAR_Book>(), nullptr);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Book, back);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 0);
}

}  // namespace
}  // namespace card_screen_test
