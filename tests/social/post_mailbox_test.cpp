// The mailbox screen over a loopback server: request 47's and 49's bytes, the
// list taken up (empty, filler rows, scrolling), each post type read and what
// it grants and shows, the bag-room refusals, the receive-all buttons and
// their read modes, failures, retry and give-up, and the head-picture reply.
#include <atomic>
#include <string>
#include <vector>

#include "Info.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Post_Rules.h"
#include "Scene_Logo.h"
#include "Scene_Post.h"
#include "Scene_Rank.h"
#include "Scene_Util_Effect_Card.h"
#include "Util_Effect_Jewel_Box.h"
#include "engine/ColorLayer.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/Texture.h"
#include "peers/Sample_Social.h"
#include "social_fixture.h"

namespace social_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Social;

// Request 47 of the fixture's player: version 2184, the player byte, the play index.
const std::string kList_Request("\x07\0\x2f\0\x88\x08\x5A\x04\x03\x02\x01", 11);

// Builds the bytes request 49 must have on the wire. The length field says 15: seven bytes of
// version, player byte and play index, plus four each for mode and index. The explicit 11 is
// needed because the literal holds zero bytes, at which a plain C string would end.
std::string Read_Request(int mode, int index) {
    return std::string("\x0f\0\x31\0\x88\x08\x5A\x04\x03\x02\x01", 11) + game_test_fixture::Le32(mode) +
           game_test_fixture::Le32(index);
}

// Fixture for the mailbox tests. It gives the player small known balances, opens the screen
// against a loopback server and offers helpers that press buttons the way a player does. Tests set
// up the server's answers first, because opening the screen already sends request 47.
class Mailbox : public Social {
protected:
    // The base set-up runs first, then the record gets the balances that later checks build on: 1
    // Choco, 100 coins, 10 jewels, 5 action points and 2 cards in a bag of 20.
    void SetUp() override {
        Social::SetUp();
        g_Info.Set_Choco(1);
        g_Info.Set_Money(100);
        g_Info.Set_Star(10);
        g_Info.m_Action_Point = 5;
        Own(2, 20);
    }
    // Opens the mailbox on the server and waits for its list.
    Scene_Post* Open(const Sample_Social& server) {
        Serve();
        server.Install(m_Peer);
        return Open();
    }
    // Opens the screen against whatever server the port points at. Tests that start their own
    // peer, or script raw replies, use this one after their replies are in place.
    Scene_Post* Open() { return Run_Screen(m_pPost); }
    // Runs the screen on until its pending request has been dealt with. A tap that sends a read
    // needs this before its results are checked.
    void Settle() { Settle_Screen(m_pPost); }
    // The read button of the row showing the post with this server index.
    engine::MenuItem* Read_Button(int index) {
        // Searches by server index and not by position, since the list shows the last post first
        // and a reload moves the rows. Filler rows are skipped because they stand for no post.
        for (int i = 0; i < m_pPost->Row_Count(); ++i) {
            const POST_ROW& row = m_pPost->Row(i);
            if (!row.s_bFiller && row.s_Post.s_nIndex == index)
                return static_cast<engine::MenuItem*>(row.s_pMenu->getChildren().front());
        }
        // ADD_FAILURE records the miss but lets the test run on, so a null comes back and
        // Read_Post has to check for it.
        ADD_FAILURE() << "no row shows post " << index;
        return nullptr;
    }
    void Read_Post(int index) {
        engine::MenuItem* button = Read_Button(index);
        if (!button) return;
        Tap(button);
        Settle();
    }
    // The card-pack effect run out as a player does: the tap that opens the
    // pack, the cards landing, then its Close.
    void Close_Card_Effect() {
        m_Kit.tap(240, 700);
        m_Kit.seconds(3.0f);
        Scene_Util_Effect_Card* effect = m_pPost->Card_Effect();
        // A failed ASSERT here leaves this helper and not the calling test, which then carries on
        // with its own checks.
        ASSERT_TRUE(effect->m_pMenu && effect->m_pMenu->isVisible());
        Tap(static_cast<engine::MenuItem*>(effect->m_pMenu->getChildren()[1]));
        m_Kit.frame();
    }
    // The reward box opened with a tap once it has grown, then its OK.
    void Close_Reward_Box() {
        Util_Effect_Jewel_Box* box = m_pPost->Reward_Box();
        // The waits follow the animation: 0.3 seconds for the box to grow, a tap to open it, then
        // 1.2 seconds until the menu with its OK is showing. A tap sent too early would not open
        // the box.
        m_Kit.seconds(0.3f);
        m_Kit.tap(240, 100);
        m_Kit.seconds(1.2f);
        ASSERT_TRUE(box->m_pMenu && box->m_pMenu->isVisible());
        Tap(static_cast<engine::MenuItem*>(box->m_pMenu->getChildren()[0]));
        m_Kit.seconds(0.2f);
    }
    // A sample server with the given posts and its other values left at their defaults. Those
    // default balances differ from the fixture's, so a test can tell a balance taken from the
    // reply from one added up locally.
    static Sample_Social Server(std::vector<Sample_Social::Post> posts) {
        Sample_Social s;
        s.m_Posts = std::move(posts);
        return s;
    }

    // Null until Open runs the screen, which fills it in; tests use it afterwards instead of
    // Open's return value.
    Scene_Post* m_pPost = nullptr;
};

TEST_F(Mailbox, OpensWithTheListLastPostFirst) {
    Open(Sample_Social());
    ASSERT_EQ(Frames(47).size(), 1u);
    EXPECT_EQ(Frames(47)[0], kList_Request);
    ASSERT_EQ(m_pPost->Row_Count(), 6);
    // The server lists 101 to 106 in that order and the screen turns it round, so row 0 holds 106
    // and row 5 holds 101.
    EXPECT_EQ(m_pPost->Row(0).s_Post.s_nIndex, 106);
    EXPECT_EQ(m_pPost->Row(5).s_Post.s_nIndex, 101);
    const POST_ROW& gift = m_pPost->Row(5);
    EXPECT_STREQ(gift.s_pName->getString(), "Mina");
    EXPECT_STREQ(gift.s_pReward->getString(), "【巧克力饼干1个】");
    EXPECT_STREQ(gift.s_pStatus->getString(), "得到礼物");
    EXPECT_STREQ(m_pPost->Row(0).s_pName->getString(), "운영자");
    EXPECT_TRUE(m_pPost->Input_On());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_EQ(m_pPost->List_Load(), 1);
    // The list request alone leaves the mailbox count to the read.
    EXPECT_EQ(g_Info.m_New_Post_Count, 0);
}

// With sender 2001 entered as a friend whose picture is "7", that row must show tx_t7.png. Senders
// without a friend entry get the empty photo, and looking them up must not log a warning that
// mentions RankInfo.
TEST_F(Mailbox, RowsWithoutAPlayerPictureShowTheEmptyPhotoQuietly) {
    g_Info.m_Friend_List.Add(Friend_Row(2001, "f-1", "Mina", "7"));
    std::vector<std::string> warnings;
    engine::setLogWatcher([&warnings](const std::string& line) { warnings.push_back(line); }, engine::LogLevel::Warn);
    // Mina's gift, Jun's (not among the friends) and the operator's four.
    Open(Sample_Social());
    // The watcher holds a reference to the local vector, so it is taken off before the test ends;
    // a later warning would otherwise write to a vector that no longer exists.
    engine::setLogWatcher(nullptr);
    for (const std::string& w : warnings) EXPECT_EQ(w.find("RankInfo"), std::string::npos) << w;
    ASSERT_EQ(m_pPost->Row_Count(), 6);
    for (int i = 0; i < m_pPost->Row_Count(); ++i) {
        const POST_ROW& row = m_pPost->Row(i);
        const auto* head = dynamic_cast<const engine::Sprite*>(row.s_pHead);
        ASSERT_NE(head, nullptr) << i;
        EXPECT_EQ(head->getPictureName(), row.s_Post.s_nSender == 2001 ? "tx_t7.png" : "Icon_Photo(110x110).png") << i;
        EXPECT_FLOAT_EQ(head->getTextureRect().origin.x, 0.f) << i;
    }
}

// Checks how the mix of posts shapes the list. A list with one to four posts is filled up to five
// rows, while an empty one gets no rows and shows the empty picture. Types 0 and 3 switch on the
// Choco button, 2 and 15 the money button; card packs and operator jewels switch on neither.
TEST_F(Mailbox, ListShapesAndReceiveAllButtons) {
    const struct {
        const char* name;
        std::vector<int> types;
        int rows;
        bool empty, choco, money;
        int scroll_rows;
    } cases[] = {
        {"Empty", {}, 0, true, false, false, 0},
        {"ThreePostsAndTwoFillers", {0, 6, 2}, 5, false, true, true, 0},
        {"EightPostsScrollByThree", {4, 4, 4, 4, 4, 4, 4, 4}, 8, false, false, false, 3},
        {"OnlyOperatorChoco", {3, 3}, 5, false, true, false, 0},
        {"OnlyCardPacks", {4}, 5, false, false, false, 0},
        {"ActionPointsCountAsMoney", {15}, 5, false, false, true, 0},
    };
    for (const auto& c : cases) {
        std::vector<Sample_Social::Post> posts;
        // A post's index is its place in the table and its sender is 0; the type is the one value
        // that matters to these cases.
        for (size_t i = 0; i < c.types.size(); ++i) posts.push_back({static_cast<int>(i), 0, 0, c.types[i], "T", 1});
        // A fresh server for each case, on its own port. The port has to be set and the replies
        // installed before Open, which sends the list request at once.
        peers::Game_Server_Peer peer(20.0);
        const int port = peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        Server(posts).Install(peer);
        Open();
        EXPECT_EQ(m_pPost->Row_Count(), c.rows) << c.name;
        EXPECT_EQ(m_pPost->Post_List_Count_Max(), c.rows) << c.name;
        EXPECT_EQ(m_pPost->Empty_Picture()->isVisible(), c.empty) << c.name;
        EXPECT_EQ(m_pPost->All_Choco_Button()->isEnabled(), c.choco) << c.name;
        EXPECT_EQ(m_pPost->All_Money_Button()->isEnabled(), c.money) << c.name;
        int fillers = 0;
        for (int i = 0; i < m_pPost->Row_Count(); ++i) fillers += m_pPost->Row(i).s_bFiller;
        // For example, three posts in five rows leave two fillers, and eight posts leave none.
        EXPECT_EQ(fillers, c.rows - static_cast<int>(c.types.size())) << c.name;
        if (c.rows > 0) {
            EXPECT_FLOAT_EQ(m_pPost->Low_Bound(), 0.7f * H()) << c.name;
            // Scrolling covers the rows beyond the fifth, each 80 units high on an 800-unit
            // screen. Eight posts give three such rows, so the bounds lie 3 * 80 / 800 = 0.3 of
            // the height apart.
            EXPECT_FLOAT_EQ(m_pPost->High_Bound() - m_pPost->Low_Bound(), c.scroll_rows * 80.f * H() / 800.f) << c.name;
        }
        // The screen is left while its server still exists, so that the next case starts without a
        // request or a screen from this one.
        game_test_fixture::Leave_Screen_And_Server(m_Kit, peer);
    }
}

// One post type with what must hold after it is read. The numbers are final balances, not gains: a
// Choco post of 3 gives 4, since the player starts with 1. Of the four flags one is set per case,
// because a reward is announced by a sound, a popup, the card effect or the reward box.
struct Read_Case {
    const char* name;
    int type;
    int choco, money, star, points, cards;
    bool sound, popup, effect, box;
};

class Mailbox_Read : public Mailbox, public ::testing::WithParamInterface<Read_Case> {};

TEST_P(Mailbox_Read, EachTypeGrantsAndShowsItsReward) {
    const Read_Case& c = GetParam();
    // The server's balances (1 Choco, 100 coins, 10 jewels, 5 points) grow by the post's 3.
    Sample_Social server = Server({{500, 2001, 0, c.type, "Gift", 3}});
    // The server starts from the same balances as the fixture's player. The reply carries the
    // server's totals, so without this the expected numbers would be built on the sample's
    // defaults.
    server.m_Choco = 1;
    server.m_Money = 100;
    server.m_Star = 10;
    server.m_Action_Point = 5;
    Open(server);
    Read_Post(500);

    ASSERT_EQ(Frames(49).size(), 1u);
    EXPECT_EQ(Frames(49)[0], Read_Request(0, 500));
    EXPECT_EQ(m_pPost->Selected_Post_Index(), 500);
    EXPECT_EQ(g_Info.Get_Choco(), c.choco);
    EXPECT_EQ(g_Info.Get_Money(), c.money);
    EXPECT_EQ(g_Info.Get_Star(), c.star);
    EXPECT_EQ(g_Info.m_Action_Point, c.points);
    EXPECT_EQ(Own_Cards::Count(), c.cards);
    // After a read the count is the number of posts still in the mailbox, here none.
    EXPECT_EQ(g_Info.m_New_Post_Count, 0);
    EXPECT_EQ(Plays("SOUND_capsule_money.wav"), c.sound ? 1 : 0);
    EXPECT_EQ(m_pPost->Result_Popup()->isVisible(), c.popup);
    EXPECT_EQ(m_pPost->Card_Effect()->Get_Visible(), c.effect);
    EXPECT_EQ(m_pPost->Reward_Box()->m_pBox_Layer->isVisible(), c.box);
    // Input comes back by itself after a plain gift, but stays off while a popup, the card effect
    // or the reward box covers the list.
    EXPECT_EQ(m_pPost->Input_On(), !c.popup && !c.effect && !c.box);
    // The post is gone from the list that came back.
    EXPECT_TRUE(m_pPost->Empty_Picture()->isVisible());
    EXPECT_EQ(m_pPost->Row_Count(), 0);
    if (c.effect) {
        EXPECT_EQ(m_pPost->Card_Effect()->m_Pack_Kind, Post_Rules::Pack_Kind_Of(c.type));
        EXPECT_EQ(m_pPost->Card_Effect()->m_Card_ID[0], 3);
        EXPECT_EQ(m_pPost->Overlay(), Scene_Post::OVERLAY_CARDS);
        Close_Card_Effect();
    }
    if (c.box) {
        EXPECT_EQ(m_pPost->Reward_Box()->m_Reward_Type, Util_Effect_Jewel_Box::REWARD_JEWEL);
        // The box shows what the reply says was drawn, not the post's own value of 3. The sample
        // server draws 7 for each of the three box types, hence 10 + 7 = 17 jewels in the table.
        EXPECT_EQ(m_pPost->Reward_Box()->m_Reward_Value, 7);
        EXPECT_EQ(m_pPost->Overlay(), Scene_Post::OVERLAY_BOX);
        Close_Reward_Box();
    }
    if (c.popup) {
        EXPECT_TRUE(m_pPost->Dimmer()->isVisible());
        EXPECT_STREQ(m_pPost->Result_Line_2()->getString(), "得到奖励");
        // The popup has to be closed through its own OK, which also takes away the dimmer behind
        // it.
        Tap_In_Popup(m_pPost->Result_OK());
        EXPECT_FALSE(m_pPost->Result_Popup()->isVisible());
        EXPECT_FALSE(m_pPost->Dimmer()->isVisible());
    }
    // Whatever covered the mailbox, closing it gives the input back.
    m_Kit.frames(2);
    EXPECT_TRUE(m_pPost->Input_On());
    EXPECT_EQ(m_pPost->Overlay(), Scene_Post::OVERLAY_NONE);
}

// Card totals start from the 2 owned cards, so a pack of one ends at 3 and a pack of five at 7.
// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Types, Mailbox_Read,
    ::testing::Values(Read_Case{"ChocoGift", 0, 4, 100, 10, 5, 2, true, false, false, false},
                      Read_Case{"JewelGift", 1, 1, 100, 13, 5, 2, true, false, false, false},
                      Read_Case{"CoinGift", 2, 1, 103, 10, 5, 2, true, false, false, false},
                      Read_Case{"OperatorChoco", 3, 4, 100, 10, 5, 2, false, true, false, false},
                      Read_Case{"OperatorJewels", 4, 1, 100, 13, 5, 2, false, true, false, false},
                      Read_Case{"OperatorCoins", 5, 1, 103, 10, 5, 2, false, true, false, false},
                      Read_Case{"NormalPackOfOne", 6, 1, 100, 10, 5, 3, false, false, true, false},
                      Read_Case{"NormalPackOfFive", 7, 1, 100, 10, 5, 7, false, false, true, false},
                      Read_Case{"PremiumPackOfOne", 8, 1, 100, 10, 5, 3, false, false, true, false},
                      Read_Case{"PremiumPackOfFive", 9, 1, 100, 10, 5, 7, false, false, true, false},
                      Read_Case{"JewelBoxTen", 10, 1, 100, 17, 5, 2, false, false, false, true},
                      Read_Case{"JewelBoxTwenty", 11, 1, 100, 17, 5, 2, false, false, false, true},
                      Read_Case{"JewelBoxHundred", 12, 1, 100, 17, 5, 2, false, false, false, true},
                      Read_Case{"SPackOfOne", 13, 1, 100, 10, 5, 3, false, false, true, false},
                      Read_Case{"SPackOfFive", 14, 1, 100, 10, 5, 7, false, false, true, false},
                      Read_Case{"ActionPoints", 15, 1, 100, 10, 8, 2, false, true, false, false}),
    [](const ::testing::TestParamInfo<Read_Case>& i) { return std::string(i.param.name); });

// Two quick presses on OK must count as one. The second lands while the popup is still shrinking,
// when the button is still there to be hit.
TEST_F(Mailbox, APopupsOKTakesOnePress) {
    Open(Server({{500, 0, 0, 3, "Event", 2}}));
    Read_Post(500);
    ASSERT_TRUE(m_pPost->Result_Popup()->isVisible());
    m_Kit.seconds(0.25f);
    // The click count is taken just before the presses, because the tap on the read button has
    // already played the same sound.
    const int clicks = Plays("SOUND_UI_Click.wav");
    Tap(m_pPost->Result_OK());
    Tap(m_pPost->Result_OK());  // while it shrinks
    m_Kit.seconds(0.25f);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks + 1);
    EXPECT_FALSE(m_pPost->Result_Popup()->isVisible());
    EXPECT_TRUE(m_pPost->Input_On());
}

// Type 15 is worded as Choco cookies in the list but as action points in the popup. The popup's
// picture is cut from its texture starting at 110, while the row heads checked earlier start at 0.
TEST_F(Mailbox, ActionPointPopupReadsDifferentlyFromItsRow) {
    Open(Server({{500, 0, 0, 15, "Event", 20}}));
    EXPECT_STREQ(m_pPost->Row(0).s_pReward->getString(), "【巧克力饼干20个】");
    Read_Post(500);
    EXPECT_STREQ(m_pPost->Result_Line_1()->getString(), "[Event : 액션포인트 20]");
    EXPECT_EQ(m_pPost->Result_Head()->getTextureRect().origin.x, 110.f);
}

// A card post is checked against the free places before anything is sent. Types 7 and 14 need five
// places, 6 and 13 need one: 15 of 20 owned leaves exactly five and passes, while 16 of 20 leaves
// four and is refused without a request 49.
TEST_F(Mailbox, CardPostsNeedTheirPlacesInTheBag) {
    const struct {
        const char* name;
        int type, owned, capacity;
        bool sent;
    } cases[] = {
        {"FiveIntoExactlyFive", 7, 15, 20, true},
        {"FiveIntoFour", 14, 16, 20, false},
        {"OneIntoAFullBag", 6, 20, 20, false},
        {"OneIntoTheLastPlace", 13, 19, 20, true},
    };
    for (const auto& c : cases) {
        peers::Game_Server_Peer peer(20.0);
        const int port = peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        Server({{500, 0, 0, c.type, "Pack", 1}, {501, 0, 0, 0, "Other", 1}}).Install(peer);
        Own(c.owned, c.capacity);
        // Play counts add up over the cases, so they are cleared here; the check for exactly two
        // clicks further down depends on it.
        engine::SoundEngine::instance().reset();
        Open();
        engine::MenuItem* button = Read_Button(500);
        ASSERT_NE(button, nullptr) << c.name;
        Tap(button);
        Settle();
        int reads = 0;
        // The requests are counted on this case's own peer, as that is the server the port points
        // at.
        for (const peers::Peer_Request& r : peer.Requests()) reads += r.m_Type == 49;
        EXPECT_EQ(reads, c.sent ? 1 : 0) << c.name;
        // The pressed post is remembered even when it is refused. A later receive-all sends this
        // index along.
        EXPECT_EQ(m_pPost->Selected_Post_Index(), 500) << c.name;
        EXPECT_EQ(m_pPost->Shortage_Popup()->isVisible(), !c.sent) << c.name;
        if (!c.sent) {
            // Nothing changed: the rows stay, the popup's OK gives the input back.
            EXPECT_EQ(m_pPost->Row_Count(), 5) << c.name;
            EXPECT_FALSE(m_pPost->Input_On()) << c.name;
            Tap_In_Popup(m_pPost->Shortage_OK());
            EXPECT_FALSE(m_pPost->Shortage_Popup()->isVisible()) << c.name;
            EXPECT_FALSE(m_pPost->Dimmer()->isVisible()) << c.name;
            EXPECT_TRUE(m_pPost->Input_On()) << c.name;
            // One click for the read button and one for the popup's OK.
            EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2) << c.name;
        } else {
            Close_Card_Effect();
        }
        game_test_fixture::Leave_Screen_And_Server(m_Kit, peer);
    }
}

// The post itself is a Choco gift, so the check before sending lets it through, but the scripted
// reply brings five cards. With 16 of 20 places taken they do not fit together, and none is added,
// not even the four there would be room for. The effect still shows all five.
TEST_F(Mailbox, CardsBeyondTheBagAreShownNotAdded) {
    Serve();
    Answer(47, Sample_Social::List_Bytes(47, 0, {{500, 2001, 0, 0, "Mina", 1}}));
    Sample_Social::Reward five;
    five.m_Type = 9;
    // Card IDs 4 to 8, each with its own second number from 8000 on; the last of them, 8, is what
    // the effect's fifth place is checked for.
    for (int i = 0; i < 5; ++i) five.m_Cards.push_back({4 + i, 8000 + i});
    Answer(49, Sample_Social::Read_Bytes(0, {}, five));
    Own(16, 20);
    Open();
    Read_Post(500);
    EXPECT_TRUE(m_pPost->Card_Effect()->Get_Visible());
    EXPECT_EQ(m_pPost->Card_Effect()->m_Card_ID[4], 8);
    EXPECT_EQ(Own_Cards::Count(), 16);
    EXPECT_FALSE(m_pPost->Input_On());
}

// Receive-all is a read with a special mode: 200 for money, 100 for Choco. Its index field carries
// the last pressed post, or -1 when none has been pressed yet.
TEST_F(Mailbox, ReceiveAllSendsItsModeWithTheLastPressedPost) {
    Sample_Social server = Server({{500, 0, 0, 6, "Pack", 1}, {501, 2001, 0, 2, "Jun", 50}, {502, 2001, 0, 0, "Jun", 1}});
    // The bag is full on purpose, so that pressing the pack post sets the index without sending a
    // read.
    Own(20, 20);
    Open(server);
    Tap(m_pPost->All_Money_Button());
    Settle();
    ASSERT_EQ(Frames(49).size(), 1u);
    EXPECT_EQ(Frames(49)[0], Read_Request(200, -1));
    // The balance is the server's total after adding the post's 50 coins. Adding 50 to the
    // player's own 100 would give 150 instead.
    EXPECT_EQ(g_Info.Get_Money(), 23850);
    // The coin sound belongs to single gifts; receiving all of them at once stays silent.
    EXPECT_EQ(Plays("SOUND_capsule_money.wav"), 0);
    // The pack post is refused for the full bag; its index still goes with the next receive-all.
    Tap(Read_Button(500));
    m_Kit.frame();
    ASSERT_TRUE(m_pPost->Shortage_Popup()->isVisible());
    Tap_In_Popup(m_pPost->Shortage_OK());
    ASSERT_TRUE(m_pPost->All_Choco_Button()->isEnabled());
    Tap(m_pPost->All_Choco_Button());
    Settle();
    ASSERT_EQ(Frames(49).size(), 2u);
    EXPECT_EQ(Frames(49)[1], Read_Request(100, 500));
    EXPECT_EQ(g_Info.Get_Choco(), 4);
    // The pack is the one post left, and four fillers bring the list back to five rows.
    EXPECT_EQ(m_pPost->Row_Count(), 5);
    EXPECT_FALSE(m_pPost->All_Choco_Button()->isEnabled());
    EXPECT_FALSE(m_pPost->All_Money_Button()->isEnabled());
    EXPECT_EQ(g_Info.m_New_Post_Count, 1);
}

// A read stays open until its list has been shown, not just until the reply is in. Presses made in
// between must send nothing, or a second read would go out against a list that is about to be
// replaced.
TEST_F(Mailbox, ASecondReadBeforeTheListIsShownSendsNothing) {
    Open(Server({{500, 2001, 0, 0, "Mina", 1}, {501, 2001, 0, 2, "Jun", 50}}));
    // The callbacks are called directly because a tap would run frames, and a frame would let the
    // screen take up the reply.
    m_pPost->Callback_List_Post(Read_Button(501));
    // The reply arrives while no frame runs: its list waits for the screen.
    for (int i = 0; i < 400 && game_test_fixture::Threads_Busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_pPost->Callback_All_Choco(nullptr);
    m_pPost->Callback_List_Post(nullptr);
    Settle();
    EXPECT_EQ(Frames(49).size(), 1u);
    // Post 500 remains, with four fillers; post 501 went with the one read that was sent.
    EXPECT_EQ(m_pPost->Row_Count(), 5);
    EXPECT_TRUE(m_pPost->Input_On());
}

// Result 1 means the read was turned down but the list in the reply still counts. The rows and the
// post count are refreshed, while the balance stays at the player's own 1 and no alarm opens,
// unlike the codes 240, 250 and 255 tested further down.
TEST_F(Mailbox, ARefusedReadRefreshesTheListAndGrantsNothing) {
    Sample_Social server = Server({{500, 2001, 0, 0, "Mina", 1}, {501, 0, 0, 3, "Gift", 9}});
    server.m_Read_Result = 1;
    Open(server);
    Tap(Read_Button(501));
    Settle();
    EXPECT_EQ(g_Info.Get_Choco(), 1);
    EXPECT_EQ(g_Info.m_New_Post_Count, 2);
    EXPECT_EQ(m_pPost->Row_Count(), 5);
    EXPECT_FALSE(m_pPost->Result_Popup()->isVisible());
    EXPECT_TRUE(m_pPost->Input_On());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

// A list of n posts with names of 12 bytes (31 bytes a record on the wire).
std::vector<Sample_Social::Post> Named_Posts(int n) {
    std::vector<Sample_Social::Post> posts;
    // Starting the number at 10000 keeps the names at 12 bytes, and so the records at equal size,
    // which the cut-off sums rely on. Indices run up from 1000, and the types alternate between
    // Choco and coins.
    for (int i = 0; i < n; ++i) posts.push_back({1000 + i, 2001, 0, i % 2 == 0 ? 0 : 2, "Sender_" + std::to_string(10000 + i), 1});
    return posts;
}

// The frame as a server bound to the packet limit sends it: cut at `bytes`,
// its length saying so, the count still the whole number.
std::string Cut_Frame(std::string frame, size_t bytes) {
    // The cut must not exceed the frame's own length, as resize would then pad with zero bytes
    // instead of cutting.
    frame.resize(bytes);
    const size_t payload = bytes - 4;
    // The length goes in low byte first and leaves out the four-byte head. For a cut at 8192 it is
    // 8188, or 0x1FFC, stored as FC 1F.
    frame[0] = static_cast<char>(payload & 0xFF);
    frame[1] = static_cast<char>(payload >> 8);
    return frame;
}

// A list that ends early is no failure: the whole records are kept and a partial one is dropped.
// At 8192 bytes, 4 of head, 1 of result and 2 of count leave 8185, which is 264 records of 31
// bytes and one byte over. The count field still claims 400, so it cannot be used as the number of
// rows.
TEST_F(Mailbox, ALongListOpensWithThePostsItHoldsWhole) {
    const struct {
        const char* name;
        std::string reply;
        int rows;
        int first_index;  // the list's first row: the last record received
    } cases[] = {
        // 264 such posts fill the packet limit: more arrive in a larger frame.
        {"MoreThanThePacketLimit", Sample_Social::List_Bytes(47, 0, Named_Posts(400)), 400, 1399},
        {"MoreThanTheListKeeps", Sample_Social::List_Bytes(47, 0, Named_Posts(500)), Post_Reply::POST_MAX,
         1000 + Post_Reply::POST_MAX - 1},
        // 8,192 bytes hold the head, the count and 264 records whole, the 265th in part.
        {"CutAtThePacketLimit", Cut_Frame(Sample_Social::List_Bytes(47, 0, Named_Posts(400)), 8192), 264, 1263},
        {"CutInsideTheFirstName", Peer_Frame(47).u8(0).u16(2).i32(1).i32(2).i32(3).u16(0).raw("Mi").Bytes(), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peers::Game_Server_Peer peer(20.0);
        const int port = peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
        // The prepared bytes are sent as they stand, without a sample server that would build a
        // correct frame.
        game_test_fixture::Answer_With(peer, 47, c.reply);
        Open();
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        EXPECT_TRUE(m_pPost->Input_On());
        int posts = 0;
        for (int i = 0; i < m_pPost->Row_Count(); ++i) posts += m_pPost->Row(i).s_bFiller ? 0 : 1;
        ASSERT_EQ(posts, c.rows);
        EXPECT_EQ(m_pPost->Empty_Picture()->isVisible(), c.rows == 0);
        if (c.rows > 0) {
            EXPECT_EQ(m_pPost->Row(0).s_Post.s_nIndex, c.first_index);
            // The first record received always ends up in the last row. A list that is too long
            // therefore loses its later records and keeps those sent first.
            EXPECT_EQ(m_pPost->Row(c.rows - 1).s_Post.s_nIndex, 1000);
            EXPECT_STREQ(m_pPost->Row(c.rows - 1).s_pName->getString(), "Sender_10000");
        }
        game_test_fixture::Leave_Screen_And_Server(m_Kit, peer);
    }
}

TEST_F(Mailbox, AReadWhoseListIsCutShowsThePostsAndGrantsNothing) {
    Sample_Social server = Server({{500, 0, 0, 3, "Gift", 9}});
    Open(server);
    // The list after the read fills the frame: the reward behind it is not received.
    Answer(49, Cut_Frame(Sample_Social::Read_Bytes(0, Named_Posts(400), Sample_Social::Reward{3, 77, 0, {}}), 8192));
    // The list was loaded from the sample server; from here on the scripted reply answers the
    // read.
    Tap(Read_Button(500));
    Settle();
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    // Neither the 77 of the reward that was cut off nor the post's own 9 may reach the balance.
    EXPECT_EQ(g_Info.Get_Choco(), 1);
    EXPECT_FALSE(m_pPost->Result_Popup()->isVisible());
    EXPECT_EQ(m_pPost->Row_Count(), 264);
    // The count follows the posts that arrived whole, not the 400 named in the frame.
    EXPECT_EQ(g_Info.m_New_Post_Count, 264);
    EXPECT_TRUE(m_pPost->Input_On());
}

// A reply that must end in an alarm. The type says which of the two requests gets it, and kind is
// the alarm expected: 1 for an old version, 2 for an expired login, 3 for an error code or an
// unreadable reply, 4 for a closed connection.
struct Fail_Case {
    const char* name;
    unsigned short type;
    std::string reply;  // empty: the connection closes without a reply
    int kind;
};

class Mailbox_Fail : public Mailbox, public ::testing::WithParamInterface<Fail_Case> {};

TEST_P(Mailbox_Fail, OpensTheAlarmAndKeepsTheScreenLocked) {
    const Fail_Case& c = GetParam();
    Serve();
    Sample_Social server = Server({{500, 2001, 0, 0, "Mina", 1}});
    server.Install(m_Peer);
    // This replaces the sample server's answer for the one request type. In the cases for 49 the
    // list request is still answered normally, so there is a post to press.
    if (c.reply.empty()) {
        m_Peer.On(c.type, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    } else {
        Answer(c.type, c.reply);
    }
    Open();
    if (c.type == 49) {
        Tap(Read_Button(500));
        Settle();
    }
    EXPECT_TRUE(Alarm(c.kind, c.type)) << gp_Util_Alarm_Box->Get_Kind();
    EXPECT_FALSE(m_pPost->Input_On());
    // The loading spinner stays up behind the alarm, since the request was never completed.
    EXPECT_TRUE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_EQ(g_Info.Get_Choco(), 1);
    // This holds for the failed reads too, although the list had been shown before: its rows are
    // gone once the read has failed.
    EXPECT_EQ(m_pPost->Row_Count(), 0);
    // Giving up resets the record and restarts at the logo.
    Tap_Alarm(c.kind == 0 ? gp_Util_Alarm_Box->Get_Quit() : gp_Util_Alarm_Box->Get_Version());
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
}

// ReadRewardCut differs from the cut list tested above. Its list is complete and empty, so the
// missing rest of the reward makes the reply an error, whereas a list that breaks off is accepted
// without its reward. ReadOfAnotherType answers request 49 with a frame marked 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mailbox_Fail,
    ::testing::Values(Fail_Case{"ListOldVersion", 47, Peer_Frame(47).u8(255).Bytes(), 1},
                      Fail_Case{"ListWithoutCount", 47, Peer_Frame(47).u8(0).u8(1).Bytes(), 3},
                      Fail_Case{"ListClosed", 47, "", 4},
                      Fail_Case{"ReadLoginExpired", 49, Peer_Frame(49).u8(240).Bytes(), 2},
                      Fail_Case{"ReadInformationError", 49, Peer_Frame(49).u8(250).Bytes(), 3},
                      Fail_Case{"ReadRewardCut", 49, Peer_Frame(49).u8(0).u16(0).i32(7).i32(3).Bytes(), 3},
                      Fail_Case{"ReadOfAnotherType", 49, Peer_Frame(47).u8(0).u16(0).i32(0).i32(9).Bytes(), 3}),
    [](const ::testing::TestParamInfo<Fail_Case>& i) { return std::string(i.param.name); });

// After a failed connection, Reconnect must repeat the request that failed, with the same mode and
// index, without the player pressing the post again.
TEST_F(Mailbox, ReconnectSendsTheSameRead) {
    Serve();
    Sample_Social server = Server({{500, 2001, 0, 0, "Mina", 1}, {501, 2001, 0, 2, "Jun", 50}});
    server.Install(m_Peer);
    Open();
    // The server goes away before the read: the connection fails.
    Refuse();
    Tap(Read_Button(501));
    Settle();
    // Nothing reached the server, so the one frame counted later can only come from the reconnect.
    ASSERT_TRUE(Frames(49).empty());
    ASSERT_TRUE(Alarm(0, 49));
    // The peer listens again and the game is pointed at the port it gets. This has to happen
    // before Reconnect is pressed, or the retry would fail as well.
    game_test_fixture::Use_Port(m_Peer.Listen());
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    ASSERT_EQ(Frames(49).size(), 1u);
    EXPECT_EQ(Frames(49)[0], Read_Request(0, 501));
    EXPECT_EQ(g_Info.Get_Money(), 23850);
    EXPECT_TRUE(m_pPost->Input_On());
}

// Eight posts leave three rows to scroll. Row 0 must stay between the low and the high bound, and
// the read buttons follow whichever rows lie in the visible band.
TEST_F(Mailbox, DraggingScrollsWithinTheBoundsAndSwitchesTheButtons) {
    std::vector<Sample_Social::Post> posts;
    for (int i = 0; i < 8; ++i) posts.push_back({i, 0, 0, 4, "T", 1});
    Open(Server(posts));
    const float x = 0.3f * W();
    // The resting place of row 0, kept to show that a touch outside the band moves nothing.
    const float row0 = m_pPost->Row(0).s_pBg->getPositionY();
    // The last three rows start below the band: their buttons are off.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_pPost->Row(i).s_pMenu->isEnabled(), i < 5) << i;
    // A touch above the band starts nothing.
    Down(x, 0.8f * H());
    Move(x, 0.9f * H());
    Up(x, 0.9f * H());
    EXPECT_FLOAT_EQ(m_pPost->Row(0).s_pBg->getPositionY(), row0);
    // A long drag upwards stops at three rows.
    Down(x, 0.26f * H());
    for (float y = 0.26f; y <= 0.73f; y += 0.01f) Move(x, y * H());
    Up(x, 0.73f * H());
    EXPECT_FLOAT_EQ(m_pPost->Row(0).s_pBg->getPositionY(), m_pPost->High_Bound());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_pPost->Row(i).s_pMenu->isEnabled(), i >= 3) << i;
    // And back down to the first row.
    Down(x, 0.6f * H());
    for (float y = 0.6f; y >= 0.26f; y -= 0.01f) Move(x, y * H());
    Up(x, 0.26f * H());
    EXPECT_FLOAT_EQ(m_pPost->Row(0).s_pBg->getPositionY(), m_pPost->Low_Bound());
}

// Forty rows leave 35 to scroll, 3.5 screen heights. Twelve strokes of 0.47 ask for 5.64, enough
// to reach the end and push against it.
TEST_F(Mailbox, ALongListDraggedToItsEndKeepsItsRowsInPlaceAndItsButtonsInTheBand) {
    std::vector<Sample_Social::Post> posts;
    for (int i = 0; i < 40; ++i) posts.push_back({i, 0, 0, 4, "T", 1});
    Open(Server(posts));
    const float x = 0.3f * W(), pitch = 80.f * H() / 800.f;
    for (int stroke = 0; stroke < 12; ++stroke) {
        Down(x, 0.26f * H());
        for (float y = 0.26f; y <= 0.73f; y += 0.01f) Move(x, y * H());
        Up(x, 0.73f * H());
    }
    const float top = m_pPost->High_Bound();
    ASSERT_FLOAT_EQ(m_pPost->Row(0).s_pBg->getPositionY(), top);
    int shown = 0;
    for (int i = 0; i < m_pPost->Row_Count(); ++i) {
        const POST_ROW& row = m_pPost->Row(i);
        const engine::Rect b = row.s_pBg->boundingBox();
        // Only a row inside the band takes a read; those off screen are all off.
        EXPECT_EQ(row.s_pMenu->isEnabled(), !(b.getMinY() > 0.72f * H() || b.getMaxY() < 0.275f * H())) << i;
        const float y = top - pitch * static_cast<float>(i);
        // Positions are compared just for rows on the screen; those outside it are held to the
        // button check alone.
        if (y < 0.f || y > H()) continue;
        ++shown;
        EXPECT_FLOAT_EQ(row.s_pBg->getPositionY(), y) << i;
        // The background and the menu are compared separately, as a button that lagged behind its
        // row would read the wrong post.
        EXPECT_FLOAT_EQ(row.s_pMenu->getPositionY(), y) << i;
    }
    // At the end row 0 stands at 4.2 heights, which puts rows 32 to 39 between 1.0 and 0.3. Row 39
    // is therefore in the band, while row 30, at 1.2, is off the screen.
    EXPECT_GE(shown, 8);
    EXPECT_TRUE(m_pPost->Row(39).s_pMenu->isEnabled());
    EXPECT_FALSE(m_pPost->Row(30).s_pMenu->isEnabled());
}

TEST_F(Mailbox, BackReturnsToTheScreenThatOpenedIt) {
    Open(Sample_Social());
    // The value picks the screen that Close returns to, and 2 leads to the rank screen. It is set
    // before the press because Close acts on it.
    g_Back_Scene_ID_Post = 2;
    Tap(m_pPost->Close_Button());
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

// A finished picture request carrying nothing but its tag, which is what the screen uses to find
// the row. The response is handed to the autorelease pool, so callers must not delete it.
engine::HttpResponse* Picture_Reply(const std::string& tag) {
    engine::HttpRequest* req = engine::HttpRequest::create();
    req->setTag(tag);
    auto* response = new engine::HttpResponse(req);
    response->autorelease();
    return response;
}

// The tag reads list load, player and row. A reply may arrive after the list has been replaced, so
// a picture is taken up only if the load number is the current one and the row shows a post.
TEST_F(Mailbox, PictureReplyRefreshesOnlyTheRowOfTheCurrentList) {
    g_Info.m_Friend_List.Add(Friend_Row(2001, "f-1", "Mina", "5"));
    Open(Server({{500, 2001, 0, 0, "Mina", 1}, {501, 0, 0, 6, "Pack", 1}}));
    engine::Sprite* old = m_pPost->Row(1).s_pHead;
    // Kept now, because the old sprite may no longer exist once it has been replaced.
    const float oldX = old->getPosition().x;
    // In turn: another list, a row past the end, a negative row, a filler row, a player that is no
    // number, an empty tag and one without a row. None may touch the head in row 1.
    for (const char* tag : {"2/2001/1", "1/2001/7", "1/2001/-1", "1/2001/3", "1/x/1", "", "1/2001"}) {
        m_pPost->onHttpRequestCompleted(nullptr, Picture_Reply(tag));
        EXPECT_EQ(m_pPost->Row(1).s_pHead, old) << tag;
    }
    // A missing response must be ignored as well.
    m_pPost->onHttpRequestCompleted(nullptr, nullptr);
    m_pPost->onHttpRequestCompleted(nullptr, Picture_Reply("1/2001/1"));
    engine::Sprite* fresh = m_pPost->Row(1).s_pHead;
    // The head is exchanged for a new sprite in the same place, not given a new texture. It starts
    // invisible and has faded in fully after 1.1 seconds.
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->getParent(), m_pPost);
    EXPECT_EQ(fresh->getPosition().x, oldX);
    EXPECT_EQ(fresh->getTexture()->getName(), "tx_t5.png");
    EXPECT_EQ(fresh->getOpacity(), 0);
    m_Kit.seconds(1.1f);
    EXPECT_EQ(fresh->getOpacity(), 255);
    // A player who is no friend gets the first head, at once.
    m_pPost->onHttpRequestCompleted(nullptr, Picture_Reply("1/99/0"));
    // The row comes from the tag's last number and the picture from its player, which is not
    // compared with the post's sender: row 0 is from sender 0, yet the reply for player 99 is
    // taken.
    EXPECT_EQ(m_pPost->Row(0).s_pHead->getTexture()->getName(), "tx_t1.png");
    EXPECT_EQ(m_pPost->Row(0).s_pHead->getOpacity(), 255);
}

}  // namespace
}  // namespace social_test
