// The card bag's first-visit tutorials: the first page holds for a second,
// touches turn the pages, the last one gives the bag back and writes the
// tutorial file; a seen tutorial never shows again.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Java_Bridge.h"
#include "card_bag_fixture.h"

namespace card_bag_test {
namespace {

// Walks through the bag's tutorial pages by touch, with the flags in g_Info.m_Tutorial saying
// which tutorials are still unseen. A test clears its flags before Open, because the pages are
// built with the bag, and a page pointer is null again once its tutorial is over. While a page
// shows, the bag takes no input. The tutorial file goes to a temporary folder made for the test,
// so it can be read back and compared; TearDown restores the old path.
class Card_Bag_Tutorial : public Card_Bag {
protected:
    void SetUp() override {
        Card_Bag::SetUp();
        char tmpl[] = "/tmp/qv_card_tuto_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
        m_Saved_Dir = info_Android_files;
        // The slash belongs to the value, since the file name is appended to it directly.
        info_Android_files = m_Dir + "/";
        Own(Cards(4), 8);
    }
    void TearDown() override {
        info_Android_files = m_Saved_Dir;
        // The file goes first, because rmdir removes only an empty folder.
        std::remove((m_Dir + "/Tutorial.txt").c_str());
        rmdir(m_Dir.c_str());
        Card_Bag::TearDown();
    }
    std::string File() const {
        std::ifstream in(m_Dir + "/Tutorial.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A touch anywhere (the middle of the list, where a card lies).
    void Touch() {
        m_Kit.tapAtGL(Card_Point(0, 1));
        m_Kit.frame();
    }
    static std::string Shown(engine::Sprite* page) { return page ? page->getPictureName() : std::string(); }

    std::string m_Dir;
    std::string m_Saved_Dir;
};

TEST_F(Card_Bag_Tutorial, SelectPagesTurnAfterTheFirstSecondThenTheBagIsBack) {
    g_Info.m_Tutorial[0] = 0;
    Open();
    ASSERT_NE(m_pBag->m_pTuto_Select, nullptr);
    EXPECT_TRUE(m_pBag->m_pTuto_Select->isVisible());
    EXPECT_EQ(m_pBag->m_pTuto_Select->getZOrder(), 100000);
    EXPECT_FALSE(Input());

    m_Kit.seconds(0.5f);
    Touch();
    EXPECT_EQ(Shown(m_pBag->m_pTuto_Select), "Tuto_Card_Select_01(480x800).png");
    // 0.5 + 0.7 = 1.2 s have passed since the page opened, so this touch turns it. The second page
    // has no such hold: the next touch ends it at once.
    m_Kit.seconds(0.7f);
    Touch();
    EXPECT_EQ(Shown(m_pBag->m_pTuto_Select), "Tuto_Card_Select_02(480x800).png");
    EXPECT_EQ(m_pBag->m_pTuto_Select->getZOrder(), 99999);
    EXPECT_FALSE(Input());
    // The page's touch never reaches the list.
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());

    Touch();
    EXPECT_EQ(m_pBag->m_pTuto_Select, nullptr);
    EXPECT_TRUE(Input());
    EXPECT_EQ(g_Info.m_Tutorial[0], 1);
    EXPECT_EQ(File(), std::string("\1\1\1\1\1", 5));
    // Three touches but two clicks: the one during the hold makes no sound.
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    // Now a touch is the bag's again.
    Touch();
    EXPECT_TRUE(m_pBag->m_pPopup_Card_Info->isVisible());
}

TEST_F(Card_Bag_Tutorial, IntensifyTakesThreeTouchesAndShowsOnlyOnce) {
    g_Info.m_Tutorial[1] = 0;
    g_Info.m_Tutorial[4] = 0;
    Open();
    EXPECT_EQ(m_pBag->m_pTuto_Select, nullptr);
    EXPECT_EQ(m_pBag->m_pTuto_Combi, nullptr);
    ASSERT_NE(m_pBag->m_pTuto_Inten, nullptr);
    EXPECT_FALSE(m_pBag->m_pTuto_Inten->isVisible());
    EXPECT_TRUE(Input());

    Tap_Tab(1);
    EXPECT_TRUE(m_pBag->m_pTuto_Inten->isVisible());
    EXPECT_FALSE(Input());
    m_Kit.seconds(1.1f);
    // Shown gives an empty text for a null page, so the last entry means that the third touch
    // removed it.
    const char* const pages[] = {"Tuto_Card_Inten_02(480x800).png", "Tuto_Card_Inten_03(480x800).png", ""};
    for (const char* page : pages) {
        Touch();
        EXPECT_EQ(Shown(m_pBag->m_pTuto_Inten), page);
    }
    EXPECT_TRUE(Input());
    // One byte for each flag: flag 1 is now seen, while flag 4, which was cleared too, stays 0.
    // The length is given because the text would otherwise end at the zero byte.
    EXPECT_EQ(File(), std::string("\1\1\1\1\0", 5));

    Tap_Tab(0);
    Tap_Tab(1);
    EXPECT_EQ(m_pBag->m_pTuto_Inten, nullptr);
    EXPECT_TRUE(Input());
    // A later bag builds no page for it.
    Open();
    EXPECT_EQ(m_pBag->m_pTuto_Inten, nullptr);
}

TEST_F(Card_Bag_Tutorial, OnlyTheUnseenCombineTutorialShowsWhenItsTabOpens) {
    g_Info.m_Tutorial[2] = 0;
    Open();
    EXPECT_TRUE(Input());
    Tap_Tab(1);
    EXPECT_TRUE(Input());
    Tap_Tab(2);
    ASSERT_NE(m_pBag->m_pTuto_Combi, nullptr);
    EXPECT_TRUE(m_pBag->m_pTuto_Combi->isVisible());
    m_Kit.seconds(1.1f);
    Touch();
    EXPECT_EQ(Shown(m_pBag->m_pTuto_Combi), "Tuto_Card_Mix_02(480x800).png");
    Touch();
    EXPECT_EQ(m_pBag->m_pTuto_Combi, nullptr);
    EXPECT_EQ(g_Info.m_Tutorial[2], 1);
    EXPECT_TRUE(Input());
}

}  // namespace
}  // namespace card_bag_test
