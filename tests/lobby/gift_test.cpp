// Choco gifts: the per-friend cool-downs on the rows, the receiver's options
// (73), the share post, the gift (53), the Java side's answer, the gift
// reward (55) with the card-pack effect, and the accept-gifts switch (51).
#include <json/json.h>

#include <memory>

#include "Choco_Share.h"
#include "GAME_INFO_TEXT.h"
#include "Scene_Util_Effect_Card.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

// Find gives the row's position from the play index, and the first child of that row's menu is its
// gift button. The player must be in the friend list, as the result of Find goes straight into
// Row. On the player's own row the same button is the accept-gifts switch.
engine::MenuItem* Gift_Button(Scene_Rank* lobby, int playIndex) {
    const Game_Info_Rank& row = lobby->m_Friend_Rows.Row(lobby->m_Friend_Rows.Find(playIndex));
    return static_cast<engine::MenuItem*>(row.m_pRent_Menu->getChildren().front());
}
engine::DigitLabel* Clock(Scene_Rank* lobby, int playIndex) {
    return lobby->m_Friend_Rows.Row(lobby->m_Friend_Rows.Find(playIndex)).m_pTime_Label;
}
// Reads the table under its mutex and stops at the first entry of the player. The -1 stands for
// "no entry", which keeps a friend who was not given anything apart from one whose cool-down has
// run down to 0.
float Cool_Down_Of(int playIndex) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    for (int i = 0; i < g_Info.m_Choco_Present_Count; ++i)
        if (g_Info.m_pChoco_Present[i].m_Play_Index == playIndex) return g_Info.m_pChoco_Present[i].m_fTime;
    return -1.f;
}

// Give_To drives one gift from the tap to its result box, so the tests below can check the counts
// and the tables straight after it. It needs an open lobby and a gift that ends in
// POP_CHOCO_RESULT, whether given or refused.
class Lobby_Gifts : public Lobby {
protected:
    // Presses a friend's gift button and lets the whole gift run.
    void Give_To(int playIndex) {
        Press(Gift_Button(m_pLobby, playIndex));
        // Both conditions are needed: the box tells that the gift has an outcome, and the ended
        // request tells that no lobby request is still at work on g_Info when the test reads it.
        Until([this] { return m_pLobby->m_pPopup[Scene_Rank::POP_CHOCO_RESULT]->isVisible() && !m_pLobby->Request_Running(); });
        // The gift does not wait for the share post's reply: its answer may still be on the way.
        Until([] { return engine::HttpClient::instance().pendingCount() == 0; });
        m_Kit.seconds(0.3f);
    }
    std::string Result_Text() const { return m_pLobby->m_pPopup_Label[Scene_Rank::POP_CHOCO_RESULT]->getString(); }
};

// The clock and the button of a row follow the cool-down table frame by frame. The test writes
// times into the table by hand and expects the next frame to show them, with no request in
// between.
TEST_F(Lobby_Gifts, RowsShowTheirCoolDownAndFreeTheButtonWhenItEnds) {
    Kept_Friends();
    Serve();
    Open_Ready();
    // Mina waits two hours; Jun has no entry.
    EXPECT_TRUE(Clock(m_pLobby, 2002)->isVisible());
    // Two hours are 7200 seconds and read as 120:00, so the minutes run on past 59 instead of
    // turning into hours.
    EXPECT_STREQ(Clock(m_pLobby, 2002)->getString(), "120:00");
    EXPECT_FALSE(Gift_Button(m_pLobby, 2002)->isEnabled());
    EXPECT_FALSE(Clock(m_pLobby, 2003)->isVisible());
    EXPECT_TRUE(Gift_Button(m_pLobby, 2003)->isEnabled());
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // Entry 1 is Mina's, as her clock shows after the frame. The braces drop the lock before
        // frame() runs, so the test does not hold the table while the lobby works.
        g_Info.m_pChoco_Present[1].m_fTime = 61.5f;
    }
    m_Kit.frame();
    // 61.5 seconds are one minute and 1.5 seconds; the half second is cut off, not rounded up,
    // which gives 01:01.
    EXPECT_STREQ(Clock(m_pLobby, 2002)->getString(), "01:01");
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // Zero is the end of the wait: the entry stays in the table, yet the row must look like
        // that of a friend without one, with the clock hidden and the button enabled.
        g_Info.m_pChoco_Present[1].m_fTime = 0.f;
    }
    m_Kit.frame();
    EXPECT_FALSE(Clock(m_pLobby, 2002)->isVisible());
    EXPECT_TRUE(Gift_Button(m_pLobby, 2002)->isEnabled());
}

// A press that was under way when the input went off must not turn into a gift once the input is
// back. The button must also return to its resting size, or it would stay enlarged and the next
// press would start from a wrong scale.
TEST_F(Lobby_Gifts, AFingerOnAGiftButtonWhileTheInputGoesOffAndOnIsCancelled) {
    Kept_Friends();
    Serve();
    Open_Ready();
    engine::MenuItem* gift = Gift_Button(m_pLobby, 2003);
    const float sx = gift->getScaleX(), sy = gift->getScaleY();
    // The button's position is in its parent's space, so it goes to world space first and then to
    // the UI coordinates that touchDown and touchUp take here.
    const engine::Point at =
        engine::Director::instance().convertToUI(gift->getParent()->convertToWorldSpace(gift->getPosition()));
    m_Kit.touchDown(at.x, at.y);
    m_Kit.seconds(0.1f);
    // Without this check the test could pass on a touch that missed the button, since a miss sends
    // no request either.
    ASSERT_GT(gift->getScaleX(), sx);  // pressed
    // The lobby's input goes off and on, as around a request.
    m_pLobby->Self_Run(false);
    m_Kit.frame();
    m_pLobby->Self_Run(true);
    // The finger lifts on the very point it went down on, so a press that had survived the switch
    // would count as a tap and send the options request.
    m_Kit.touchUp(at.x, at.y);
    m_Kit.seconds(0.3f);
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_OPTION_CHK), 0);
    EXPECT_FLOAT_EQ(gift->getScaleX(), sx);
    EXPECT_FLOAT_EQ(gift->getScaleY(), sy);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);

    // The next tap is a gift of its own.
    Press(gift);
    Settle();
    // The count starts from the 0 checked above, so 1 means that the second tap sent its own
    // request and the cancelled one did not come through late.
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_OPTION_CHK), 1);
    EXPECT_FLOAT_EQ(gift->getScaleX(), sx);
    EXPECT_FLOAT_EQ(gift->getScaleY(), sy);
}

// Follows a gift through its two gates: the receiver's options decide whether a post and a gift go
// out, then the result of the gift request decides on the cool-down. In the last row the options
// allow the gift, so one request is sent, but result 4 refuses it: text 25 and no entry in the
// table, hence -1.
TEST_F(Lobby_Gifts, TheReceiversOptionsDecideTheGift) {
    const struct {
        const char* name;
        int gifts, messages, present;
        int posts, gifts_sent;
        int text;
        float coolDown;
    } cases[] = {
        {"gifts and messages: a post, then the gift", 1, 1, 0, 1, 1, 24, 3600.f},
        {"gifts without messages: the gift without a post", 1, 0, 0, 0, 1, 112, 3600.f},
        {"no gifts: nothing is sent", 0, 1, 0, 0, 0, 25, -1.f},
        {"the gift refused: no cool-down", 1, 0, 4, 0, 1, 25, -1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Sample.m_Accepts_Gifts = c.gifts;
        m_Sample.m_Accepts_Messages = c.messages;
        m_Sample.m_Result[Scene_Rank::PT_CS_PRESENT_CHOCO] = c.present;
        Kept_Friends();
        Serve();
        Open_Ready();
        // The counts are taken after the lobby has opened and compared as differences, so what
        // opening the lobby or an earlier case has sent does not weigh on this one.
        const size_t posts = m_Share.Requests().size();
        const int options = Requests(Scene_Rank::PT_CS_OPTION_CHK), gifts = Requests(Scene_Rank::PT_CS_PRESENT_CHOCO);
        Give_To(2003);
        EXPECT_EQ(Result_Text(), g_TEXT.Get_Text(c.text));
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_OPTION_CHK) - options, 1);
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_PRESENT_CHOCO) - gifts, c.gifts_sent);
        EXPECT_EQ(m_Share.Requests().size() - posts, static_cast<size_t>(c.posts));
        // Give_To lets 0.3 seconds of frames run after the gift, and the time is still expected to
        // be the full hour. Those frames must therefore not count the table down themselves.
        EXPECT_FLOAT_EQ(Cool_Down_Of(2003), c.coolDown);
        // The texts differ per case, so 24 picks out the first row, the gift with a post. The
        // frame before the row is checked lets the lobby carry the new cool-down over to the clock
        // and the button.
        if (c.text == 24) {
            EXPECT_EQ(g_Info.m_Present_Point, 8);
            EXPECT_EQ(g_Info.m_Action_Point, 260);
            m_Kit.frame();
            EXPECT_TRUE(Clock(m_pLobby, 2003)->isVisible());
            EXPECT_FALSE(Gift_Button(m_pLobby, 2003)->isEnabled());
        }
        // OK gives the lobby back.
        Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_CHOCO_RESULT][0]);
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
        Next_Case();
    }
}

// Pins the two requests byte for byte. Both name the sender, the receiver and the group in that
// order; the gift also carries the sender's nickname between sender and receiver.
TEST_F(Lobby_Gifts, OptionsAndGiftRequestsCarryTheReceiver) {
    // With messages off the gift goes without a share post, which leaves the two requests under
    // test as the whole exchange.
    m_Sample.m_Accepts_Messages = 0;
    Kept_Friends();
    Serve();
    Open_Ready();
    Give_To(2003);
    std::vector<Peer_Request> sent;
    for (const Peer_Request& r : m_Peer.Requests())
        if (r.m_Type == 73 || r.m_Type == 53) sent.push_back(r);
    // An assertion that ends the test, because the lines below index both entries. The list keeps
    // the order of sending, so the options request must come first and the gift second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].m_Frame, Peer_Frame(73).u16(2184).u8(kEcho).i32(kMe).i32(2003).i32(kGroup).Bytes());
    // The own nickname comes from the player's entry of the friend list.
    EXPECT_EQ(sent[1].m_Frame, Peer_Frame(53).u16(2184).u8(kEcho).i32(kMe).text("Tori").i32(2003).i32(kGroup).Bytes());
}

// A refused options request ends the gift before it starts: no gift request goes out, and the
// input and the dimmed layer are put back. Press and Settle stand in for Give_To here, because
// that one waits for the result box.
TEST_F(Lobby_Gifts, RefusedOptionsGiveTheLobbyBack) {
    m_Sample.m_Result[Scene_Rank::PT_CS_OPTION_CHK] = 3;
    Kept_Friends();
    Serve();
    Open_Ready();
    Press(Gift_Button(m_pLobby, 2003));
    Settle();
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_PRESENT_CHOCO), 0);
}

TEST_F(Lobby_Gifts, SharePostIsSignedAndNamesTheReceiver) {
    Kept_Friends();
    Serve();
    Open_Ready();
    Give_To(2003);
    const std::vector<Http_Peer::Request> posts = m_Share.Requests();
    ASSERT_EQ(posts.size(), 1u);
    const Http_Peer::Request& post = posts[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, "/share/jx/");
    EXPECT_EQ(post.headers.at("Content-Type"), "application/x-www-form-urlencoded;");
    EXPECT_EQ(post.params.at("appid"), "app-77");
    EXPECT_EQ(post.params.at("openid"), "dockHive_10000001");
    EXPECT_EQ(post.params.at("encode"), "1");
    // The signature is the MD5 of the key followed by the timestamp text. Taking the timestamp
    // from the request itself keeps the check independent of the clock.
    EXPECT_EQ(post.params.at("sig"), Choco_Share::Md5_Hex("Tq5mWe8RkLz3NhYu" + post.params.at("timestamp")));
    Json::Value body;
    Json::CharReaderBuilder b;
    // newCharReader hands over a reader that the caller must delete, so the unique_ptr owns it.
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    ASSERT_TRUE(reader->parse(post.body.data(), post.body.data() + post.body.size(), &body, &errors)) << post.body;
    // JSON writes a line break inside a string as an escape, such as the one in the summary. A raw
    // newline in the body therefore comes from the writer's layout over several lines.
    EXPECT_NE(post.body.find('\n'), std::string::npos);
    // Numbers travel as strings too, which is why "0" and "1" are compared as text. The fopenids
    // value is a string that itself holds a JSON array, with the receiver's openid in it.
    const struct {
        const char* key;
        const char* value;
    } fields[] = {{"act", "0"}, {"oauth_consumer_key", "app-77"}, {"dst", "1001"}, {"flag", "1"},
                  {"openid", "dockHive_10000001"}, {"access_token", "token-1"}, {"src", "0"},
                  {"title", "苍泉奎文步步高升"}, {"summary", "送你一个巧克力饼干,\n也送我一个好不好？"},
                  {"fopenids", "[{\"openid\":\"20000003\",\"type\":0}]"}, {"appid", "app-77"}, {"previewText", ""},
                  {"game_tag", ""}};
    for (const auto& f : fields) {
        // On a non-const Json::Value, operator[] adds a null member for a key that is missing. The
        // assertion stops the test at such a key, before the size below could count the added
        // member.
        ASSERT_TRUE(body[f.key].isString()) << f.key;
        EXPECT_EQ(body[f.key].asString(), f.value) << f.key;
    }
    EXPECT_EQ(body["image_url"].asString(), Settings::instance().Get(Settings::SHARE_IMAGE_URL));
    EXPECT_EQ(body["target_url"].asString(), Settings::instance().Get(Settings::SHARE_TARGET_URL));
    // The 13 fields of the table and the two URLs make 15, so a member beyond these fails the
    // test.
    EXPECT_EQ(body.size(), 15u);
}

TEST(Choco_Share_Sign, TimeStampWrapsAndSignatureIsTheKeysDigest) {
    // The stamp is in milliseconds, cut to 32 signed bits. 1700000000 seconds are 1700000000000
    // ms; modulo 2^32 that leaves 3487918080, which is -807049216 as a signed number. The 999
    // microseconds are less than one millisecond and add nothing.
    EXPECT_EQ(Choco_Share::Time_Stamp(1700000000, 999), -807049216);
    // A small value that does not wrap shows the units: 2 seconds are 2000 ms and 5000
    // microseconds are 5 ms, together 2005.
    EXPECT_EQ(Choco_Share::Time_Stamp(2, 5000), 2005);
    EXPECT_EQ(Choco_Share::Md5_Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Signs the wrapped stamp from above, so a negative number must go through signing as well.
    EXPECT_EQ(Choco_Share::Signature("Tq5mWe8RkLz3NhYu", -807049216), "bc87a1516ad90faa8254867dda1590cb");
    // The secret parts show by length only.
    const std::string log = Choco_Share::Log_Url("http://s", 5, "a", "0123456789abcdef0123456789abcdef", "dockHive_1");
    EXPECT_EQ(log.find("0123456789"), std::string::npos);
    EXPECT_EQ(log.find("dockHive_1"), std::string::npos);
}

// Three situations of Set_Choco_Cool_Down: a receiver not in the table, one already there, and a
// table with no place left. A receiver listed twice must get the new time in both entries, since a
// reader that stops at the first match would otherwise show an old one.
TEST(Choco_Cool_Down, TheTableKeepsEveryReceiver) {
    const struct {
        const char* name;
        std::vector<Choco_Present_Info> before;
        int receiver;
        int countAfter;
        int at;  // index that holds the receiver's new time
    } cases[] = {
        {"a new receiver is appended", {{1, 5.f}, {2, 6.f}}, 3, 3, 2},
        {"every entry of a known receiver", {{1, 5.f}, {2, 6.f}, {1, 7.f}}, 1, 3, 2},
    };
    g_Info.Reset();
    // The braces zero the entries. The array must have the full CHOCO_PRESENT_MAX places, because
    // the last part of the test fills it to the end.
    g_Info.m_pChoco_Present = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.before.size(); ++i) g_Info.m_pChoco_Present[i] = c.before[i];
        g_Info.m_Choco_Present_Count = static_cast<int>(c.before.size());
        ASSERT_TRUE(Set_Choco_Cool_Down(c.receiver, 3600.f));
        EXPECT_EQ(g_Info.m_Choco_Present_Count, c.countAfter);
        EXPECT_EQ(g_Info.m_pChoco_Present[c.at].m_Play_Index, c.receiver);
        EXPECT_FLOAT_EQ(g_Info.m_pChoco_Present[c.at].m_fTime, 3600.f);
        // Receiver 1 stands at index 0 and at index 2. The checks above cover index 2, this one
        // the first entry; the count stays at 3 because nothing is appended.
        if (c.receiver == 1) {
            EXPECT_FLOAT_EQ(g_Info.m_pChoco_Present[0].m_fTime, 3600.f);
        }
    }
    // A full table: the entry whose cool-down ends first makes room, every entry stays counted.
    for (int i = 0; i < Info::CHOCO_PRESENT_MAX; ++i) g_Info.m_pChoco_Present[i] = Choco_Present_Info{i + 1, 100.f + i};
    g_Info.m_pChoco_Present[1234].m_fTime = 0.f;
    g_Info.m_Choco_Present_Count = Info::CHOCO_PRESENT_MAX;
    ASSERT_TRUE(Set_Choco_Cool_Down(99999, 50.f));
    EXPECT_EQ(g_Info.m_Choco_Present_Count, Info::CHOCO_PRESENT_MAX);
    EXPECT_EQ(g_Info.m_pChoco_Present[1234].m_Play_Index, 99999);
    g_Info.Reset();
    // After Reset there is no table to write to, and the call must say so by returning false.
    EXPECT_FALSE(Set_Choco_Cool_Down(1, 1.f));
}

// Code 0 sets the flag to 1 and shows nothing; the failure codes set it to -1 and open one box.
// Codes -17 and -14 share text 90, and -15 has a wording of its own outside the text table.
TEST(Choco_Present_Java, CodesLetTheGiftGoOrShowWhy) {
    // The flag and the box are handed to the GL thread: this one.
    const std::thread::id before = GL_Thread();
    GL_Thread_Here();
    const struct {
        int code;
        int flag;
        const char* message;  // null: no box
    } cases[] = {
        {0, 1, nullptr},
        {-17, -1, g_TEXT.Get_Text(90)},
        {-14, -1, g_TEXT.Get_Text(90)},
        {-30, -1, g_TEXT.Get_Text(91)},
        {-32, -1, g_TEXT.Get_Text(92)},
        {-31, -1, g_TEXT.Get_Text(93)},
        {-13, -1, g_TEXT.Get_Text(94)},
        {-11, -1, g_TEXT.Get_Text(95)},
        {-10, -1, g_TEXT.Get_Text(96)},
        {-15, -1, "상대방에게 지금은\n콩도리선물을 할 수 없습니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        engine::MessageBox::clear();
        Choco_Present_Choco(c.code);
        // exchange reads the flag and puts it back to 0 in one step, so the next case cannot pass
        // on a value left by this one.
        EXPECT_EQ(g_CHK_CHOCO_PRESENT.exchange(0), c.flag);
        const auto shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(shown[0].message, c.message);
            EXPECT_EQ(shown[0].title, g_TEXT.Get_Text(51));
        }
    }
    engine::MessageBox::clear();
    // The GL thread is a program-wide setting, so the earlier one is put back for the tests that
    // follow.
    GL_Thread_Set(before);
}

// Input off and the dimmed layer on are set by hand to stand for a gift that waits for the Java
// side. The -16 then raises the failure flag, and one frame of the lobby must take the flag, clear
// it and undo both.
TEST_F(Lobby_Gifts, AFailedGiftMessageGivesTheLobbyBack) {
    Kept_Friends();
    Serve();
    Open_Ready();
    m_pLobby->Self_Run(false);
    m_pLobby->m_pDim->setVisible(true);
    Choco_Present_Choco(-16);
    m_Kit.frame();
    EXPECT_EQ(g_CHK_CHOCO_PRESENT.load(), 0);
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(Requests(Scene_Rank::PT_CS_PRESENT_CHOCO), 0);
}

// In the second and third cases the lobby has dealt with friend 2003 just before. A receiver left
// over from the profile or from the finished gift would show up here as one more gift request.
TEST_F(Lobby_Gifts, AGoAheadWithoutAGiftUnderWaySendsNothing) {
    // The Java side's go-ahead (code 0) arriving when no gift waits for it.
    const struct {
        const char* name;
        bool profile, gift;
    } cases[] = {{"a fresh lobby", false, false}, {"after a friend's profile", true, false}, {"after a gift", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kept_Friends();
        Serve();
        Open_Ready();
        if (c.profile) {
            m_Kit.tapAtGL(Centre(m_pLobby->m_Friend_Rows.Row(m_pLobby->m_Friend_Rows.Find(2003)).m_pHead));
            Settle();
            m_Kit.seconds(0.3f);
            ASSERT_TRUE(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pLayer->isVisible());
            Press(m_pLobby->m_Info[Scene_Rank::INFO_PLAYER].m_pClose_Button);
        }
        if (c.gift) {
            Give_To(2003);
            Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_CHOCO_RESULT][0]);
        }
        // Taken after the optional gift, so that gift's own request is part of the base and only a
        // new one would change the count.
        const int gifts = Requests(Scene_Rank::PT_CS_PRESENT_CHOCO);
        Choco_Present_Choco(0);
        m_Kit.frames(3);
        Settle();
        EXPECT_EQ(g_CHK_CHOCO_PRESENT.load(), 0);
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_PRESENT_CHOCO), gifts);
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
        Next_Case();
    }
}

// The place for the card is judged when the reply arrives, against the bag's present size. A
// record maximum of 3 must not hold the card back, while a bag that filled up during the request
// must turn it away and log one line.
TEST_F(Lobby_Gifts, TheRewardCardJoinsTheBagLikeEveryCard) {
    const struct {
        const char* name;
        int slotMax;    // the record's largest bag
        bool fillBag;   // the bag's places are taken while the request runs
        bool kept;
    } cases[] = {
        {"a bag grown past the record's largest", 3, false, true},
        {"a bag that filled while the request ran", 40, true, false},
    };
    // The request thread logs: the count is kept under a lock, the watcher taken off at the end.
    struct Bag_Full_Lines {
        std::mutex mutex;
        int count = 0;
        Bag_Full_Lines() {
            // The watcher captures this object, so the destructor has to take it off before the
            // mutex and the count go away. The object is declared outside the loop and serves both
            // cases.
            engine::setLogWatcher([this](const std::string& line) {
                std::lock_guard<std::mutex> lock(mutex);
                if (line.find("bag full") != std::string::npos) ++count;
            }, engine::LogLevel::Warn);
        }
        ~Bag_Full_Lines() { engine::setLogWatcher(nullptr); }
        int Take() {
            std::lock_guard<std::mutex> lock(mutex);
            const int n = count;
            count = 0;
            return n;
        }
    } full;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        full.Take();
        g_Info.m_Present_Point = 10;
        g_Info.m_CHAR_Slot_Max = c.slotMax;
        Kept_Friends();
        Serve();
        // The gate holds the server's answer until Open. It wraps the handler already in place, so
        // Serve must come first.
        game_test_fixture::Reply_Gate gate;
        m_Peer.On(Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD, gate.Hold(m_Peer.Handler_For(Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD)));
        Open_Ready();
        Press(m_pLobby->m_pGift_Button);
        ASSERT_TRUE(m_pLobby->Request_Running());
        // Done between the press and the reply: had the bag been full before the press, the
        // shortage popup would have opened and no request would have gone out.
        if (c.fillBag) g_Info.m_CHAR_Count = g_Info.m_CHAR_Slot;
        const int before = g_Info.m_CHAR_Count;
        gate.Open();
        Settle();
        EXPECT_EQ(g_Info.m_CHAR_Count, before + (c.kept ? 1 : 0));
        if (c.kept) {
            // A kept card goes to the end of the bag, so the old count is the index of the new
            // entry.
            EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[before].m_Unique_ID, 6001);
            EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[before].m_CHAR_Index, 3);
        }
        EXPECT_EQ(full.Take(), c.kept ? 0 : 1);
        Next_Case();
    }
}

// The gauge and the bag are checked before the request: 9 points open the help popup, 12 points
// with 20 cards the shortage popup. With both in order the request goes, and the card still joins
// only if the result is 0 and the card is known; 77 is answered but not added.
TEST_F(Lobby_Gifts, GiftBoxCollectsARewardWhenTheGaugeIsFull) {
    const struct {
        const char* name;
        int points, cards, result, card;
        const char* popup;  // the popup that opens instead of a request (null: the request goes)
        bool kept;          // the card joins the bag
    } cases[] = {
        {"a full gauge and room", 10, 3, 0, 3, nullptr, true},
        {"a full bag", 12, 20, 0, 3, "shortage", false},
        {"the gauge not full", 9, 3, 0, 3, "help", false},
        {"refused", 10, 3, 6, 3, nullptr, false},
        {"a card that is not in the table", 10, 3, 0, 77, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_Present_Point = c.points;
        g_Info.m_CHAR_Count = c.cards;
        m_Sample.m_Result[Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD] = c.result;
        m_Sample.m_Reward_Card = c.card;
        Kept_Friends();
        Serve();
        Open_Ready();
        const int rewards = Requests(Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD);
        Press(m_pLobby->m_pGift_Button);
        Settle();
        m_Kit.seconds(0.3f);
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_PRESENT_CHOCO_REWARD) - rewards, c.popup ? 0 : 1);
        // The null check comes first because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(m_pLobby->m_pPopup[Scene_Rank::POP_SHORTAGE]->isVisible(), c.popup && std::string(c.popup) == "shortage");
        EXPECT_EQ(m_pLobby->m_pPopup[Scene_Rank::POP_PRESENT_HELP]->isVisible(), c.popup && std::string(c.popup) == "help");
        EXPECT_EQ(m_pLobby->m_pEffect_Card->Get_Visible(), c.kept);
        EXPECT_EQ(g_Info.m_CHAR_Count, c.cards + (c.kept ? 1 : 0));
        if (c.kept) {
            EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[c.cards].m_Unique_ID, 6001);
            EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[c.cards].m_Lv, 0);
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            // The effect closed: the gauge shows the new points, the lobby takes input again.
            m_pLobby->m_pEffect_Card->Callback_Card_Result_Card_Close(nullptr);
            m_Kit.frame();
            EXPECT_STREQ(m_pLobby->m_pGift_Gage_Label->getString(), "1/10");
            EXPECT_STREQ(m_pLobby->m_pGift_Count->getString(), "0");
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        } else if (!c.popup) {
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        }
        Next_Case();
    }
}

// The player's own row carries the switch. It starts at 1, so both cases ask for 0; result 0
// leaves it at 0 with the picture cell at 162, while result 9 must bring back the value 1 and the
// cell at 81.
TEST_F(Lobby_Gifts, AcceptSwitchFlipsAndARefusalFlipsItBack) {
    const struct {
        int result;
        int after;
        float cell;  // x of the own row's switch picture
    } cases[] = {{0, 0, 162.f}, {9, 1, 81.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        m_Sample.m_Result[Scene_Rank::PT_CS_PRESENT_CHOCO_PERMISSION] = c.result;
        Kept_Friends();
        Serve();
        Open_Ready();
        Press(Gift_Button(m_pLobby, kMe));
        EXPECT_TRUE(m_pLobby->m_pPopup[Scene_Rank::POP_CHOCO_CHK]->isVisible());
        EXPECT_STREQ(m_pLobby->m_pPopup_Label[Scene_Rank::POP_CHOCO_CHK]->getString(), g_TEXT.Get_Text(64));
        Press(m_pLobby->m_pPopup_Button[Scene_Rank::POP_CHOCO_CHK][1]);
        Settle();
        EXPECT_EQ(m_Peer.Requests().back().m_Frame, Peer_Frame(51).u16(2184).u8(kEcho).i32(kMe).i32(0).Bytes());
        EXPECT_EQ(g_Info.m_Option_Choco, c.after);
        const engine::Sprite* picture =
            static_cast<engine::Sprite*>(Gift_Button(m_pLobby, kMe)->getNormalImage());
        EXPECT_FLOAT_EQ(picture->getTextureRect().origin.x, c.cell);
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        EXPECT_FALSE(m_pLobby->m_pPopup[Scene_Rank::POP_CHOCO_CHK]->isVisible());
        Next_Case();
        // The first case ends with the option at 0. The second needs 1 again, or its request would
        // not carry the 0 it expects.
        g_Info.m_Option_Choco = 1;
    }
}

}  // namespace
}  // namespace lobby_test
