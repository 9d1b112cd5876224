// The friend-card overlay of the pre-game screen: its rows and scrolling,
// free and paid rents, request 79 against the loopback game server with its
// outcomes and alarm box answers, and the start without a friend card.
#include "ready_fixture.h"

#include <cstdio>
#include <memory>

#include "CHAR_INFO.h"
#include "FRIEND_INFO_MGR.h"
#include "Friend_Invite_Info.h"
#include "Game_Info_Rank.h"
#include "Menu_Ex.h"
#include "Scene_CHAR_Select.h"
#include "Scene_Logo.h"
#include "Scene_Select.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace ready_test {
namespace {

using peers::Peer_Frame;

// The low byte comes first: 0x01020304 becomes 04 03 02 01 and -1 four bytes of FF. The cast to
// unsigned keeps the shift well defined for negative values.
std::string Le32(int v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return b;
}
// The two numbers follow the result only when it is 0; any other reply is a single byte. star is
// the player's new total, not the price, and seconds is the new cool-down.
std::string Reply_79(int result, int star = 0, int seconds = 0) {
    Peer_Frame f(79);
    f.u8(result);
    if (result == 0) f.i32(star).i32(seconds);
    return f.Bytes();
}
// Request 79 as it leaves: header, version 2184, echo byte, player, pay flag, friend.
std::string Request_79(int pay, int friendIndex) {
    // 2184 is 0x0888, so its bytes are 88 08. With the echo byte and three integers the payload
    // has 3 + 12 = 15 bytes. The player number is fixed here and must match the one the fixture
    // plays with, because whole frames are compared.
    std::string payload = std::string("\x88\x08\x5A", 3) + Le32(0x01020304) + Le32(pay) + Le32(friendIndex);
    // The four header bytes are the length and the type, low byte first. The length counts the
    // payload only, here 15.
    return std::string{static_cast<char>(payload.size()), '\0', 79, '\0'} + payload;
}

// The helpers that touch the overlay go through m_pSel, so a test has to call Show() or
// Open_By_Start() before them.
class Rent : public Ready {
protected:
    // Three card definitions, so the friends' cards show.
    void SetUp() override {
        Ready::SetUp();
        // The record's reset keeps the cool-downs: each test starts without.
        g_Info.m_Rent_Friend_List.Reset();
        // Friends() gives out the card indexes 0 to 2, so each friend's card is found in this
        // table of three.
        g_Info.m_pCHAR_INFO = new CHAR_INFO[3]();
        g_Info.m_CHAR_INFO_Count = 3;
        for (int i = 0; i < 3; ++i) {
            CHAR_INFO& c = g_Info.m_pCHAR_INFO[i];
            c.m_Index = i;
            std::snprintf(c.m_Pic, sizeof c.m_Pic, "Card_%02d(168x236).png", i);
            c.m_Rect_W = 168;
            c.m_Rect_H = 236;
        }
    }
    void TearDown() override {
        // The definitions stay valid until the base tear-down is done. The cool-downs are cleared
        // here as well, since this list is not part of the record's reset.
        Ready::TearDown();
        g_Info.m_Rent_Friend_List.Reset();
        delete[] g_Info.m_pCHAR_INFO;
        g_Info.m_pCHAR_INFO = nullptr;
        g_Info.m_CHAR_INFO_Count = 0;
    }
    // The player, a friend without a card, then friends 101, 102, ... with cards.
    void Friends(int withCards) {
        // The first two entries must not get a row: one is the player, the other has no card.
        // Entries are added to whatever the list holds, so a test with several rounds resets it
        // first. Friend 101 + i belongs to group 201 + i and shows card i % 3.
        g_Info.m_Friend_List.Add(Friend(g_Info.m_Play_Index, 1, 3, "me"));
        g_Info.m_Friend_List.Add(Friend(90, 1, -1, "no card"));
        for (int i = 0; i < withCards; ++i) g_Info.m_Friend_List.Add(Friend(101 + i, 201 + i, i % 3, "friend"));
    }
    // The entry is keyed by the friend's play index. Only a time above 0 makes the rent a paid
    // one; 0 or less counts as run out.
    void Cool_Down(int friendIndex, float seconds) {
        auto* e = new Friend_Invite_Info();
        std::memset(e, 0, sizeof *e);
        e->m_ID = friendIndex;
        e->m_fTime = seconds;
        g_Info.m_Rent_Friend_List.Add(e);
    }
    // The pre-game screen with the overlay opened as its start button would.
    Scene_CHAR_Select* Show() {
        Open();
        // The screen builds its own overlay; one is added where it does not yet.
        m_pSel = dynamic_cast<Scene_CHAR_Select*>(m_pReady->m_pCHAR_Select);
        if (!m_pSel) {
            m_pSel = Scene_CHAR_Select::create(m_pReady);
            m_pSel->setVisible(false);
            m_pReady->addChild(m_pSel, 100);
        }
        // The screen's input goes off before the overlay's goes on, so one touch is not handled by
        // both. The Start button is bypassed, which also allows a list without a single card to
        // rent.
        m_pReady->Self_Run(false);
        m_pSel->setVisible(true);
        m_pSel->Self_Run(true);
        m_Kit.frame();
        return m_pSel;
    }
    // Passes the row's own menu item as the sender, as a press would. Being a direct call, it also
    // works while the overlay's input is off. The row must be a filled one.
    void Rent_Row(int r) {
        engine::Node* item = m_pSel->m_pRows[r].m_pRent_Menu->getChildren().front();
        m_pSel->Callback_List_Friend(item);
    }
    // Frames until the overlay's request ended and its reply was shown.
    void Settle_Rent() {
        // The request runs on a thread in real time, while the game's clock moves only with
        // frames. Each round therefore sleeps 5 ms and then runs a frame, for at most 400 rounds
        // or about 2 s. Running out of rounds is no failure here; the checks that follow show it.
        for (int i = 0; i < 400 && (m_pSel->m_Net.Busy() || game_test_fixture::Threads_Busy()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        // A few more frames bring the finished reply onto the screen.
        m_Kit.frames(3);
    }
    // Counts everything the server has received so far, so tests with several rounds compare
    // against an earlier count or keep a running total.
    size_t Sent(unsigned short type) const {
        size_t n = 0;
        for (const auto& r : m_Peer.Requests()) n += r.m_Type == type;
        return n;
    }
    // A finger moved in GL coordinates (y up), as the overlay sees it.
    void Drag_GL(engine::Point from, engine::Point to) {
        // Turns y around for the touch input: with a height of 800, a y of 584 from the bottom is
        // 216 from the top.
        const float h = engine::Director::instance().getWinSize().height;
        m_Kit.drag({from.x, h - from.y}, {to.x, h - to.y}, 8);
    }
    // Walks the whole list and keeps the latest match. The result is empty when no request of this
    // type arrived.
    std::string Last(unsigned short type) const {
        std::string f;
        for (const auto& r : m_Peer.Requests()) {
            if (r.m_Type == type) f = r.m_Frame;
        }
        return f;
    }
    bool Input_On() const { return m_pSel->isTouchEnabled(); }
    // Touch and keys of the overlay as the engine dispatches them.
    bool Overlay_Input() const {
        // The flags alone do not prove that keys arrive: the overlay must also be registered with
        // the key dispatcher.
        return m_pSel->isTouchEnabled() && m_pSel->isKeypadEnabled() &&
               engine::Director::instance().getKeypadDispatcher().isRegistered(m_pSel);
    }
    // A tap at a fraction of the screen (y up), then the buttons' release step.
    void Tap_GL(float fx, float fy) {
        const engine::Size& win = engine::Director::instance().getWinSize();
        // Positions are fractions of the window, so (0.5, 0.18) is the middle of the width and 18
        // % up from the bottom.
        m_Kit.tapAtGL(engine::Point(fx * win.width, fy * win.height));
        m_Kit.seconds(0.1f);
    }
    // The pre-game screen's Start pressed with a friend's card to rent.
    void Open_By_Start() {
        // Goes through the real button, so the lock and the input hand-over are the screen's own
        // work, unlike in Show(). A failed ASSERT leaves only this helper, and the test body goes
        // on after it.
        Open();
        m_pSel = m_pReady->m_pCHAR_Select;
        ASSERT_NE(m_pSel, nullptr);
        Tap_GL(0.5f, 0.18f);
        ASSERT_TRUE(m_pSel->isVisible());
        ASSERT_EQ(m_pReady->m_bInput_Lock, 1);
    }

    // Borrowed: the overlay is a child of the screen, and each newly opened screen brings another
    // one.
    Scene_CHAR_Select* m_pSel = nullptr;
};

// There are at least five records, and beyond that one per friend with a card. Eight friends give
// eight records and 8 - 5 = 3 rows to scroll; two friends leave three records empty.
TEST_F(Rent, RowsHoldFriendsWithCardsAndScrollBeyondFive) {
    struct Case {
        int friends;
        int records;
        int scroll_rows;
    } cases[] = {{0, 5, 0}, {2, 5, 0}, {5, 5, 0}, {8, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        g_Info.m_Friend_List.Reset();
        Friends(c.friends);
        Show();
        EXPECT_EQ(m_pSel->m_Row_Count, c.records);
        EXPECT_EQ(m_pSel->m_Filled_Rows, c.friends);
        // Row 0 is friend 101, which shows that the player's own entry and the friend without a
        // card were passed over.
        for (int r = 0; r < c.friends; ++r) EXPECT_EQ(m_pSel->m_pRows[r].m_Play_Index, 101 + r);
        // An empty record has no sprites at all, so code that walks the records must stop at
        // m_Filled_Rows or check for null.
        for (int r = c.friends; r < c.records; ++r) EXPECT_EQ(m_pSel->m_pRows[r].m_pBG, nullptr);
        if (c.friends > 0) {
            // A row is 80 points high before scaling, so three rows give a range of 240 times the
            // vertical scale.
            EXPECT_FLOAT_EQ(m_pSel->m_fScroll_Max - m_pSel->m_fScroll_Min, 80.f * c.scroll_rows * m_pSel->m_fScale_Y);
        }
        // Replaces the screen with an empty scene before the next round refills the friend list.
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

TEST_F(Rent, ADragScrollsWithinItsRangeAndOpensNoCard) {
    Friends(8);
    Show();
    // The drag starts on a filled row on purpose: when the finger lifts, its card must not open.
    const engine::Point row3 = m_pSel->m_pRows[3].m_pBG->getPosition();
    const float h = engine::Director::instance().getWinSize().height;
    // Far up: row 0 stops three rows above its start.
    Drag_GL(row3, {row3.x, 0.73f * h});
    // The limits are positions of row 0. With y upwards, scrolling up ends at the maximum, and the
    // start of the list is the minimum.
    EXPECT_FLOAT_EQ(m_pSel->m_pRows[0].m_pBG->getPositionY(), m_pSel->m_fScroll_Max);
    EXPECT_FALSE(m_pSel->m_pInfo_Popup->isVisible());
    EXPECT_TRUE(Input_On());
    // Far down again: back to the start, never below.
    const engine::Point now = m_pSel->m_pRows[3].m_pBG->getPosition();
    // Starts from where row 3 is now, since the first drag has moved it.
    Drag_GL(now, {now.x, 0.26f * h});
    EXPECT_FLOAT_EQ(m_pSel->m_pRows[0].m_pBG->getPositionY(), m_pSel->m_fScroll_Min);
    EXPECT_FALSE(m_pSel->m_pInfo_Popup->isVisible());
    // A tap on a card row opens its card.
    m_Kit.tapAtGL(m_pSel->m_pRows[1].m_pBG->getPosition());
    EXPECT_TRUE(m_pSel->m_pInfo_Popup->isVisible());
    // The open card takes the touches, so the list beneath it must not react.
    EXPECT_FALSE(Input_On());
}

TEST_F(Rent, TheCoolDownDecidesBetweenAFreeAndAPaidRent) {
    struct Case {
        const char* what;
        bool entry;
        float seconds;
        bool paid;
        const char* shown;  // cool-down text, null when hidden
    } cases[] = {{"no entry", false, 0.f, false, nullptr},
                 {"entry at 0 seconds", true, 0.f, false, nullptr},
                 {"entry run out", true, -3.f, false, nullptr},
                 {"125.7 seconds left", true, 125.7f, true, "02:05"}};
    Serve();
    // The server hangs up without an answer. The request is counted, but no rent completes and no
    // game starts.
    m_Peer.On(79, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Info.m_Friend_List.Reset();
        g_Info.m_Rent_Friend_List.Reset();
        Friends(2);
        // Friend 102 is row 1, the row that is looked at and pressed below.
        if (c.entry) Cool_Down(102, c.seconds);
        Show();
        // The text drops the fraction: 125.7 s shows as 02:05. The 0.7 also leaves room for the
        // frames that pass before the check.
        engine::DigitLabel* label = m_pSel->m_pRow_Time[1];
        EXPECT_EQ(label->isVisible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_STREQ(label->getString(), c.shown);
        }
        const size_t before = Sent(79);
        Rent_Row(1);
        m_Kit.frame();
        EXPECT_FALSE(Input_On());
        Settle_Rent();
        // The choice is recorded for both kinds of rent, before any payment is agreed. Row 1
        // stands for card 1, friend 102 and group 202.
        EXPECT_EQ(g_Info.m_Rent_CHAR_Index, 1);
        EXPECT_EQ(g_Info.m_Rent_Play_Index, 102);
        EXPECT_EQ(g_Info.m_Rent_Group_Index, 202);
        EXPECT_EQ(m_pSel->m_pPay_Popup->isVisible(), c.paid);
        EXPECT_EQ(Sent(79) - before, c.paid ? 0u : 1u) << "a free rent goes out at once";
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

// The price is 10 Star. With 9 nothing is sent: the overlay gives way to the jewel popup of the
// pre-game screen.
TEST_F(Rent, PaidRentNeedsTenStar) {
    struct Case {
        int star;
        bool sent;
    } cases[] = {{9, false}, {10, true}};
    Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // The reply carries the total after payment, 10 - 10 = 0. For 9 Star no request goes out,
        // so that reply is not used.
        Answer(79, Reply_79(0, c.star - 10, 3600));
        g_Info.m_Friend_List.Reset();
        g_Info.m_Rent_Friend_List.Reset();
        Friends(1);
        // Ten minutes left make the rent a paid one; without this entry it would go out free and
        // the Star would not matter.
        Cool_Down(101, 600.f);
        g_Info.Set_Star(c.star);
        Show();
        Rent_Row(0);
        m_Kit.seconds(0.3f);
        // The yes answer of the pay popup. The wait before it lets the popup finish opening, the
        // one after it lets it shrink.
        m_pSel->Callback_Jewel_Love(nullptr);
        m_Kit.seconds(0.3f);
        Settle_Rent();
        EXPECT_FALSE(m_pSel->m_pPay_Popup->isVisible());
        if (c.sent) {
            EXPECT_EQ(Sent(79), 1u);
            EXPECT_EQ(Last(79), Request_79(1, 101));
            EXPECT_EQ(g_Info.Get_Star(), 0);
            // The flag must be back at 0 after the rent, otherwise the next free one would be sent
            // as paid.
            EXPECT_EQ(m_pSel->m_Pay_Flag, 0);
        } else {
            EXPECT_EQ(Sent(79), 0u);
            EXPECT_FALSE(m_pSel->isVisible());
            EXPECT_TRUE(Popup_Open(Scene_Ready::POP_JEWEL));
        }
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

// The player has enough Star, so the only reason for no rent is the refusal. Popup and dimmer must
// both be gone before the list takes touches again.
TEST_F(Rent, DecliningThePaidRentGivesInputBack) {
    Friends(1);
    Cool_Down(101, 600.f);
    g_Info.Set_Star(50);
    Show();
    Rent_Row(0);
    m_Kit.seconds(0.3f);
    m_pSel->Callback_Jewel_Close(nullptr);
    m_Kit.seconds(0.3f);
    EXPECT_FALSE(m_pSel->m_pPay_Popup->isVisible());
    EXPECT_FALSE(m_pSel->m_pDim->isVisible());
    EXPECT_TRUE(Input_On());
}

TEST_F(Rent, AButtonTakesTheNextPressAtItsOwnSize) {
    Friends(1);
    Cool_Down(101, 600.f);
    g_Info.Set_Star(50);
    Show();
    // An item's position is relative to its menu, so the parent converts it to world coordinates.
    // The 0.3 s cover the button's release and the popup's animation.
    auto tap = [this](engine::Node* item) {
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.3f);
    };
    engine::Node* rent = m_pSel->m_pRows[0].m_pRent_Menu->getChildren().front();
    engine::Node* no = nullptr;
    // The loop does not stop at the first match: the last Menu_Ex among the popup's children wins,
    // and its first item is taken as the no button. Adding a menu behind it would change which
    // button is pressed.
    for (engine::Node* n : m_pSel->m_pPay_Popup->getChildren())
        if (dynamic_cast<Menu_Ex*>(n)) no = n->getChildren().front();
    ASSERT_NE(no, nullptr);
    // Pressed, each grows and shrinks back to the size it is drawn at.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap(rent);
        ASSERT_TRUE(m_pSel->m_pPay_Popup->isVisible());
        tap(no);
        EXPECT_FALSE(m_pSel->m_pPay_Popup->isVisible());
        for (engine::Node* item : {rent, no}) {
            EXPECT_FLOAT_EQ(item->getScaleX(), 1.f);
            EXPECT_FLOAT_EQ(item->getScaleY(), 1.f);
        }
    }
}

TEST_F(Rent, AFreeRentStoresItsCoolDownAndStartsTheGame) {
    struct Case {
        const char* what;
        bool entry;
    } cases[] = {{"friend without an entry gets one", false}, {"entry at 0 takes the new time", true}};
    Serve();
    Answer(79, Reply_79(0, 42, 1800));
    // The game start is only counted here, so its connection is closed without an answer.
    m_Peer.On(11, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    // Running totals over both rounds, because the server keeps the requests of the first.
    size_t rents = 0, starts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Info.m_Friend_List.Reset();
        g_Info.m_Rent_Friend_List.Reset();
        Friends(3);
        if (c.entry) Cool_Down(103, 0.f);
        Show();
        Rent_Row(2);
        Rent_Row(2);  // a second tap before the thread ran starts nothing
        Settle_Rent();
        EXPECT_EQ(Sent(79), ++rents);
        EXPECT_EQ(Last(79), Request_79(0, 103));
        EXPECT_EQ(g_Info.Get_Star(), 42);
        // One entry in both cases: it is added when there was none, and the existing one is
        // updated instead of being doubled.
        EXPECT_EQ(g_Info.m_Rent_Friend_List.m_Count, 1);
        const Friend_Invite_Info* e = g_Info.m_Rent_Friend_List.Find_INFO(103);
        ASSERT_NE(e, nullptr);
        // The second of tolerance covers the time that has run down since the reply.
        EXPECT_NEAR(e->m_fTime, 1800.f, 1.f);
        EXPECT_TRUE(m_pSel->m_pStart_Effect->isVisible());
        EXPECT_EQ(Sent(11), starts) << "the game starts after the effect";
        m_Kit.seconds(1.2f);
        // rents already includes this round and starts does not yet: the first round waits for 1 +
        // 0 + 1 = 2 requests, the second for 2 + 1 + 1 = 4.
        ASSERT_TRUE(m_Peer.Wait_For_Requests(rents + starts + 1, 5.0));
        Settle();
        EXPECT_EQ(Sent(11), ++starts);
        EXPECT_EQ(g_Info.m_Rent_Play_Index, 103) << "the friend goes with the game";
        EXPECT_GE(Plays("SOUND_yamyam.wav"), 1);
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

// No row of this table may change the Star or store a cool-down. While the alarm box asks its
// question the overlay stays visible with its input off; only the unknown result gives the input
// straight back.
TEST_F(Rent, RepliesOtherThanARent) {
    struct Case {
        const char* what;
        int result;     // -1: no server
        int kind;       // alarm kind, -1 none
        bool jewel;     // the pre-game screen's jewel popup
        bool input_on;  // the overlay's input back
    } cases[] = {
        {"not enough Star", 1, -1, true, false},
        {"unknown result", 7, -1, false, true},
        {"old version", 255, 1, false, false},
        {"info error", 250, 3, false, false},
        {"login expired", 240, 2, false, false},
        {"no server", -1, 0, false, false},
    };
    Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The alarm box is shared by all screens and would still be open from the round before.
        gp_Util_Alarm_Box->setVisible(false);
        if (c.result >= 0) {
            Answer(79, Reply_79(c.result));
        } else {
            // Nothing answers on this port, so the connection itself fails. The case stands last
            // because the server entry is replaced and not put back.
            GAME_SERVER_INFO s{};
            std::strcpy(s.m_IP, "127.0.0.1");
            s.m_Port = 1;
            Set_GAME_SERVER_INFO(&s, 1);
        }
        g_Info.m_Friend_List.Reset();
        g_Info.m_Rent_Friend_List.Reset();
        Friends(1);
        // Less than the price, yet the request goes out: without a cool-down the rent is free, and
        // a shortage is then for the server to report.
        g_Info.Set_Star(5);
        Show();
        Rent_Row(0);
        Settle_Rent();
        EXPECT_EQ(g_Info.Get_Star(), 5);
        EXPECT_EQ(g_Info.m_Rent_Friend_List.m_Count, 0);
        EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), c.kind >= 0);
        if (c.kind >= 0) {
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
            EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 79);
        }
        EXPECT_EQ(Popup_Open(Scene_Ready::POP_JEWEL), c.jewel);
        EXPECT_EQ(m_pSel->isVisible(), !c.jewel);
        EXPECT_EQ(Input_On(), c.input_on);
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

TEST_F(Rent, RetryFromTheAlarmBoxSendsTheSameRentAgain) {
    Serve();
    auto calls = std::make_shared<int>(0);  // the peer outlives this body
    m_Peer.On(79, [calls](const peers::Peer_Request&) {
        // The first request gets the error, the next one the rent: 3 Star left and a cool-down of
        // 60 s.
        return peers::Peer_Reply::Answer(++*calls == 1 ? Reply_79(250) : Reply_79(0, 3, 60));
    });
    m_Peer.On(11, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    Friends(1);
    // Far more than the test's waits use up, so the rent is still a paid one when the row is
    // pressed.
    Cool_Down(101, 30.f);
    g_Info.Set_Star(13);
    Show();
    Rent_Row(0);
    m_Kit.seconds(0.3f);
    m_pSel->Callback_Jewel_Love(nullptr);
    m_Kit.seconds(0.3f);
    Settle_Rent();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    gp_Util_Alarm_Box->Callback_Reconnect(nullptr);
    m_Kit.frame();
    Settle_Rent();
    ASSERT_EQ(Sent(79), 2u);
    // The second request must carry pay flag 1 and friend 101 again, so neither may be cleared
    // when the first attempt fails.
    EXPECT_EQ(m_Peer.Requests()[1].m_Frame, Request_79(1, 101));
    EXPECT_EQ(g_Info.Get_Star(), 3);
    EXPECT_TRUE(m_pSel->m_pStart_Effect->isVisible());
}

TEST_F(Rent, GiveUpFromTheAlarmBoxRestartsAtTheLogo) {
    Serve();
    Answer(79, Reply_79(240));
    Friends(1);
    g_Info.Set_Star(20);
    Show();
    Rent_Row(0);
    Settle_Rent();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Base(), m_pSel) << "the overlay answers for its own request";
    // Giving up leaves for the logo and clears the player's record, which is why the 20 Star are 0
    // afterwards.
    gp_Util_Alarm_Box->Callback_Quit(nullptr);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_Info.Get_Star(), 0);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    // The alarm box must not keep the overlay as its base, since that goes away with its screen.
    // Only the pointer values are compared here; the overlay itself is not used.
    EXPECT_NE(gp_Util_Alarm_Box->Get_Base(), static_cast<Scene_Base*>(m_pSel));
    EXPECT_EQ(Sent(79), 1u);
}

TEST_F(Rent, StartWithoutAFriendClearsARentChosenBefore) {
    Serve();
    m_Peer.On(11, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    Friends(2);
    Cool_Down(101, 500.f);
    Show();
    Rent_Row(0);  // paid offer: the fields are set, then declined
    m_Kit.seconds(0.3f);
    m_pSel->Callback_Jewel_Close(nullptr);
    m_Kit.seconds(0.3f);
    // Declining keeps the chosen friend in the record. This proves that there is something for the
    // start below to clear.
    ASSERT_EQ(g_Info.m_Rent_Play_Index, 101);
    // The overlay's own start button, for playing without a friend. Input stays off while its
    // effect runs, and the request follows afterwards.
    m_pSel->Callback_Start(nullptr);
    EXPECT_FALSE(Input_On());
    m_Kit.seconds(1.2f);
    // All four rent fields go back to none, so the game request cannot name the friend that was
    // declined. The level's empty value is 0, the others' is -1.
    EXPECT_EQ(g_Info.m_Rent_CHAR_Index, -1);
    EXPECT_EQ(g_Info.m_Rent_CHAR_Lv, 0);
    EXPECT_EQ(g_Info.m_Rent_Play_Index, -1);
    EXPECT_EQ(g_Info.m_Rent_Group_Index, -1);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    Settle();
    EXPECT_EQ(Sent(11), 1u);
    EXPECT_EQ(Sent(79), 0u);
}

TEST_F(Rent, CloseAndBackKeyHideTheOverlayAndKeepTheChoice) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "close button" : "back key");
        g_Info.m_Friend_List.Reset();
        Friends(1);
        Open_By_Start();
        // Written by hand so that closing has a choice it could wrongly clear; only a start
        // without a friend may do that.
        g_Info.m_Rent_Play_Index = 101;
        if (way == 0) {
            // The close button lies near the upper right corner.
            Tap_GL(0.9f, 0.82f);
        } else {
            m_Kit.backKey();
        }
        EXPECT_FALSE(m_pSel->isVisible());
        EXPECT_EQ(g_Info.m_Rent_Play_Index, 101);
        EXPECT_TRUE(Overlay_Input()) << "the hidden overlay keeps its input";
        EXPECT_EQ(m_pReady->m_bInput_Lock, 0) << "the pre-game screen has its input back";
        // The lock alone is not enough: the screen must also be registered for keys again, or the
        // back key would no longer leave it.
        EXPECT_TRUE(engine::Director::instance().getKeypadDispatcher().isRegistered(m_pReady));
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

// Although hidden, the overlay still receives touches and keys, so its handlers have to check that
// it is visible. Otherwise a tap would select a friend, or the back key would unlock the screen
// beneath an open popup.
TEST_F(Rent, TheHiddenOverlayKeepsItsInputAndGivesTheScreenNone) {
    struct Case {
        const char* what;
        int choco;
        bool startFirst;  // Start pressed before the back key (Choco 0: the shortage popup)
    } cases[] = {{"idle: the back key leaves", 5, false}, {"Choco popup open", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Info.m_Friend_List.Reset();
        Friends(1);
        g_Info.Set_Choco(c.choco);
        Open();
        m_pSel = m_pReady->m_pCHAR_Select;
        ASSERT_NE(m_pSel, nullptr);
        ASSERT_FALSE(m_pSel->isVisible());
        EXPECT_TRUE(Overlay_Input()) << "hidden from the start, with its input";

        // A tap where the first row lies selects nothing on the hidden overlay.
        const engine::Point row = m_pSel->m_pRows[0].m_pBG->getPosition();
        // Tap_GL multiplies by the window size, so the row's position is divided by it first.
        Tap_GL(row.x / engine::Director::instance().getWinSize().width,
               row.y / engine::Director::instance().getWinSize().height);
        EXPECT_EQ(m_pSel->m_Current_Select_Index, -1);
        EXPECT_FALSE(m_pSel->m_pInfo_Popup->isVisible());

        if (c.startFirst) {
            // With no Choco, Start opens the shortage popup and the overlay stays hidden, even
            // though there is a card to rent.
            Tap_GL(0.5f, 0.18f);
            ASSERT_TRUE(Popup_Open(Scene_Ready::POP_CHOCO));
        }
        // Cleared right before the key, so the clicks counted below come from the back key alone.
        engine::SoundEngine::instance().reset();
        m_Kit.backKey();
        // The overlay got the key (its click), and handed no input back.
        EXPECT_GE(Plays("SOUND_UI_Click.wav"), 1);
        EXPECT_FALSE(m_pSel->isVisible());
        // Locked in both cases, for different reasons: the idle screen is on its way out, and the
        // other one has its popup open.
        EXPECT_EQ(m_pReady->m_bInput_Lock, 1);
        EXPECT_FALSE(m_pReady->m_pMenu->isTouchEnabled());
        if (c.startFirst) {
            EXPECT_TRUE(Popup_Open(Scene_Ready::POP_CHOCO));
            // One click only, the overlay's: the screen under the popup did not act on the key.
            EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
        } else {
            EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2) << "the screen's Back and the overlay's";
            m_Kit.frame();
            EXPECT_TRUE(Running_Screen<Scene_Select>());
        }
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

}  // namespace
}  // namespace ready_test
