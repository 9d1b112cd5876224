/*
 * Drives the nickname, head and grade popups with simulated taps and typing, and checks the saves
 * they send to a local HTTP peer. A test sets the peer's reply, opens a popup, taps OK and runs
 * frames until the client has no request pending. It then compares the request, the records in
 * g_Info, the alarm box and the calls kept by Recorder. The alarm box, the loading spinner and
 * g_Info are global, so SetUp fills them and TearDown clears them. Loops over several cases must
 * put back by hand whatever one case changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Info.h"
#include "Settings.h"
#include "TextField_Ex.h"
#include "Url_Encode.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_GradeInfo.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/TextureCache.h"
#include "peers/Http_Peer.h"

namespace {

// Letters, digits and "-._~" pass unchanged, and each other byte becomes a percent sign with two
// uppercase hex digits. Text is encoded byte by byte, so a character of three UTF-8 bytes gives
// three groups, and a space gives %20, not a plus.
TEST(UrlEncodeTest, OnlyReservedBytesAreEncoded) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"qq_0123456789", "qq_0123456789"},
        {"Az-._~", "Az-._~"},
        {"a b&c=d?e/f+g%", "a%20b%26c%3Dd%3Fe%2Ff%2Bg%25"},
        {"名", "%E5%90%8D"},
        {"\n\x7f", "%0A%7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(Url_Encode(c.in), c.out) << c.in;
    // The first parameter is joined with a question mark and the next with an ampersand, so the
    // url itself carries the state between the calls. Only the value with the space shows encoding
    // here.
    std::string url = "http://h/x.action";
    Url_Add_Param(url, "a", "1");
    Url_Add_Param(url, "b", "x y");
    EXPECT_EQ(url, "http://h/x.action?a=1&b=x%20y");
}

// One receiver for the three popups. Nickname and head calls are kept in lists, so a test sees a
// missing call and a repeated one alike. The head text is copied into a std::string, because the
// popup that passed the pointer may be gone when the test compares it.
struct Recorder : Util_Nickname_Delegate, Util_Head_Delegate, Util_GradeInfo_Delegate {
    std::vector<bool> nickname;
    std::vector<std::pair<bool, std::string>> head;
    bool grade = false;
    void delegateNickname(bool ok) override { nickname.push_back(ok); }
    void delegateHead(bool changed, const char* h) override { head.emplace_back(changed, h); }
    void delegateGradeInfo() override { grade = true; }
};

class ProfilePopupsTest : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    Http_Peer peer;
    engine::Layer* screen = nullptr;
    Recorder recorder;
    // The peer's handler reads this member when a request arrives, so a test has to set it before
    // it taps OK.
    std::string reply = R"({"flag":"1"})";
    Http_Peer::Fault fault = Http_Peer::Fault::None;

    void SetUp() override {
        // The handler captures the fixture itself, not a copy of the reply, so one registration
        // serves each case of a loop.
        peer.On_Web("userAction_setInfo.action", [this](const Http_Peer::Request&) { return Http_Peer::Reply::Json(reply); });
        ASSERT_TRUE(peer.Start(30));
        Settings::instance().Override(Settings::WEB_SERVICE_URL, peer.Web_URL());
        engine::HttpClient::instance().setTransport(nullptr);

        screen = engine::Layer::create();
        kit.runInScene(screen);
        // Made with new and then added to the screen, so TearDown both removes the box from its
        // parent and releases it. The popups reach it through the global pointer, which is why it
        // must be set before a popup reports anything.
        gp_Util_Alarm_Box = new Util_Alarm_Box();
        gp_Util_Alarm_Box->init();
        screen->addChild(gp_Util_Alarm_Box, 99999);
        gp_Util_Alarm_Loading = new Util_Alarm_Loading();
        gp_Util_Alarm_Loading->init();
        screen->addChild(gp_Util_Alarm_Loading, 99999);

        snprintf(g_Info.m_Nickname, sizeof g_Info.m_Nickname, "%s", "old");
        snprintf(g_Info.m_Head_Pic, sizeof g_Info.m_Head_Pic, "%s", "3");
        snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "%s", "qq_A1 b&c");
        // The player's own rows are found in two ways. The friend and rank rows start with play
        // index 0 and match by open ID, while the world row has no open ID and matches by 4711.
        // The row of qq_friend matches neither and must stay as it is after a save.
        g_Info.m_Play_Index = 4711;
        Add_Row(g_Info.m_Friend_List, 0, "qq_A1 b&c");
        Add_Row(g_Info.m_Friend_Rank_List, 0, "qq_A1 b&c");
        Add_Row(g_Info.m_Friend_List, 12, "qq_friend");
        Add_Row(g_Info.m_World_List, 4711, "");
        for (int i = 1; i <= 16; ++i) {
            engine::TextureCache::instance().setTrueSize("tx_t" + std::to_string(i) + ".png", engine::Size(90, 90));
        }
    }
    void TearDown() override {
        for (Util_Alarm_Box** p : {&gp_Util_Alarm_Box}) {
            (*p)->removeFromParent();
            (*p)->release();
            *p = nullptr;
        }
        gp_Util_Alarm_Loading->removeFromParent();
        gp_Util_Alarm_Loading->release();
        // The pointer is global and outlives the fixture, so it is set to null once its object has
        // been released.
        gp_Util_Alarm_Loading = nullptr;
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_Rank_List.Reset();
        g_Info.m_World_List.Reset();
        g_Info.m_Open_ID[0] = '\0';
        // The settings object is a singleton, so the override is taken back before the peer it
        // points to stops.
        Settings::instance().Override(Settings::WEB_SERVICE_URL, "");
        peer.Stop();
    }

    static void Add_Row(NET_INFO_MGR& list, int playIndex, const char* openId) {
        auto* row = new Net_Info_Rank();
        row->m_Play_Index = playIndex;
        snprintf(row->m_Open_ID, sizeof row->m_Open_ID, "%s", openId);
        snprintf(row->m_Nickname, sizeof row->m_Nickname, "%s", "row");
        snprintf(row->m_Pic, sizeof row->m_Pic, "%s", "3");
        list.Add(row);
    }

    // Frames until the reply has been handled (the transfer runs on the client's thread).
    void Wait_Reply() {
        // The clock of the kit is fake but the transfer takes real time, so each frame is followed
        // by a real sleep. The limit of 1000 rounds at 5 ms gives up after about five seconds
        // instead of hanging the run.
        for (int i = 0; i < 1000 && engine::HttpClient::instance().pendingCount() > 0; ++i) {
            kit.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed ASSERT here leaves only this helper: the calling test is marked as failed but
        // goes on with its next line.
        ASSERT_EQ(engine::HttpClient::instance().pendingCount(), 0);
        kit.frame();
    }
    // A real tap on a button where it is now, and its press run out.
    void Tap(engine::Node* item) {
        // The position is in the parent's space, so the parent converts it. This stays right while
        // the panel is scaled by its opening or closing.
        kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        kit.seconds(0.1f);
    }
    // A real tap at fractions of the screen (GL, y up), and a press run out.
    void Tap_At(float fx, float fy) {
        const engine::Size win = engine::Director::instance().getWinSize();
        // kit.tap measures y from the top, while fy counts from the bottom. A button at 0.17 is
        // therefore tapped at 0.83 of the screen height.
        kit.tap(win.width * fx, win.height * (1.f - fy));
        kit.seconds(0.1f);
    }
    // The popup confirms with a different button in each mode: OK when editing, Login on the first
    // login. Tests that run both modes ask here instead of choosing one.
    static engine::MenuItem* OK_Of(Util_Nickname* popup) {
        return popup->m_bEdit_Mode ? popup->m_pBtn_OK : popup->m_pBtn_Login;
    }
    // A hidden box gives an empty string, so text left over from an earlier message is not taken
    // for a new one. An empty result can also be a shown box with no text, so a test that expects
    // one must check visibility first.
    std::string Tip_Text() const {
        return gp_Util_Alarm_Box->isVisible() ? std::string(gp_Util_Alarm_Box->Get_Label(5)->getString()) : "";
    }

    // Delegate, name and edit mode are set before the popup joins the screen. The quarter second
    // lets its opening finish, so that later taps meet it at full size.
    Util_Nickname* Open_Nickname(bool edit) {
        Util_Nickname* popup = Util_Nickname::create();
        popup->setDelegate(&recorder);
        popup->setName(g_Info.m_Nickname);
        if (edit) popup->setEditMode();
        screen->addChild(popup, 100);
        kit.seconds(0.25f);
        return popup;
    }
    // The keys go to whichever field holds the keyboard, not to the popup passed in, so the popup
    // must have its field attached. The old name is cleared first, otherwise the typed text would
    // be added to it.
    void Type_Name(Util_Nickname* popup, const char* name) {
        popup->setName("");
        kit.type(name);
        (void)popup;
    }
};

// The name has a multi-byte character and a space, and the open ID has a space and an ampersand.
// Without encoding, the ampersand would end the openid parameter early, so the decoded values at
// the peer prove the whole path.
TEST_F(ProfilePopupsTest, NicknameSavedWithEncodedQuery) {
    Util_Nickname* popup = Open_Nickname(true);
    EXPECT_TRUE(popup->m_pText_Field->isAttached());  // the keyboard opened with the popup
    Type_Name(popup, "新 名");
    Tap(OK_Of(popup));
    EXPECT_TRUE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    // While the reply is awaited the popup's buttons take no touch.
    Tap(popup->m_pBtn_Cancel);
    EXPECT_EQ(popup->getParent(), screen);
    Wait_Reply();

    ASSERT_EQ(peer.Request_Count(), 1u);
    const Http_Peer::Request sent = peer.Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.params.at("playindex"), "4711");
    EXPECT_EQ(sent.params.at("openid"), "qq_A1 b&c");
    EXPECT_EQ(sent.params.at("nickname"), "新 名");
    // A nickname save sends the current head along with the name, as the head popup sends the
    // current nickname with a new head.
    EXPECT_EQ(sent.params.at("upic"), "3");
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());

    EXPECT_STREQ(g_Info.m_Nickname, "新 名");
    EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_A1 b&c")->m_Nickname, "新 名");
    // The row started with play index 0. The save finds it by open ID and also fills in the
    // player's index, not just the name.
    EXPECT_EQ(g_Info.m_Friend_Rank_List.Find_INFO("qq_A1 b&c")->m_Play_Index, 4711);
    EXPECT_STREQ(g_Info.m_World_List.Find_INFO(4711)->m_Nickname, "新 名");
    EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_friend")->m_Nickname, "row");
    EXPECT_EQ(recorder.nickname, std::vector<bool>{true});
    // The popup may already be destroyed, so its pointer is only compared with the children and
    // not followed.
    for (engine::Node* child : screen->getChildren()) EXPECT_NE(child, popup);
}

// Only a flag of -1 (text or number) refuses; any other flag, or a reply
// without one, saves the name. Numbers are read whole at the edges of the
// 64-bit ranges.
TEST_F(ProfilePopupsTest, OnlyFlagMinusOneRefuses) {
    // The large numbers catch narrowing. 9223372036854775807 has its low 32 bits all set and would
    // read as -1 in a 32-bit int, and 18446744073709551615 would do so in a signed 64-bit one. The
    // text "-1 " with its trailing blank and the array holding -1 are not the flag -1 either, but
    // the number -1.0 is.
    const struct {
        const char* body;
        bool saved;
    } cases[] = {
        {R"({"flag":"-1"})", false},
        {R"({"flag":-1})", false},
        {R"({"flag":"1"})", true},
        {R"({"msg":"x"})", true},
        {R"({"flag":null})", true},
        {R"({"flag":[-1]})", true},
        {R"({"flag":"-1 "})", true},
        {R"({"flag":-1.0})", false},
        {R"({"flag":9223372036854775807})", true},
        {R"({"flag":11111611111111111615})", true},
        {R"({"flag":18446744073709551615})", true},
        {R"({"flag":-9223372036854775808})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply = c.body;
        // An earlier case may have saved "abc". Without this reset, a refused case after it would
        // compare against the wrong old name.
        std::strcpy(g_Info.m_Nickname, "old");
        Util_Nickname* popup = Open_Nickname(true);
        Type_Name(popup, "abc");
        Tap(OK_Of(popup));
        Wait_Reply();
        kit.seconds(0.15f);
        EXPECT_STREQ(g_Info.m_Nickname, c.saved ? "abc" : "old");
        EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), !c.saved);
        // The box has to be hidden before the Cancel tap below, because the popup's buttons do
        // nothing while it shows.
        gp_Util_Alarm_Box->setVisible(false);
        // A saved name closes the popup; a refused one keeps it for Cancel.
        bool open = false;
        for (engine::Node* child : screen->getChildren()) open = open || child == popup;
        EXPECT_EQ(open, !c.saved);
        // A refused popup is closed here, so that the next case does not open its own on top of
        // it.
        if (open) Tap(popup->m_pBtn_Cancel);
        recorder.nickname.clear();
    }
}

TEST_F(ProfilePopupsTest, NicknameFailuresKeepThePopupAndTheName) {
    // A refusal shows kind 5 in both modes, with the server's msg or an empty text. A reply that
    // cannot be used shows kind 5 with the network text when editing, but kind 3 on the first
    // login. A null tip means that the text is not compared. The HTTP 500 cases set a body that
    // would save the name, so the fault alone has to cause the failure.
    const struct {
        const char* what;
        std::string body;
        Http_Peer::Fault fault;
        bool edit;
        int kind;         // alarm kind shown
        const char* tip;  // for kind 5
    } cases[] = {
        {"refused", R"({"flag":"-1","msg":"名字已被使用"})", Http_Peer::Fault::None, true, 5, "名字已被使用"},
        {"refused, numeric flag, no msg", R"({"flag":-1})", Http_Peer::Fault::None, false, 5, ""},
        {"broken JSON, edit mode", R"({"flag":"1")", Http_Peer::Fault::None, true, 5, "网络不好，请稍候再试！"},
        {"broken JSON, first login", "flag=1", Http_Peer::Fault::None, false, 3, nullptr},
        {"JSON nested deeper than the reader takes", std::string(5000, '['), Http_Peer::Fault::None, true, 5,
         "网络不好，请稍候再试！"},
        {"JSON that is no object", R"(["flag","1"])", Http_Peer::Fault::None, false, 3, nullptr},
        {"HTTP 500", R"({"flag":"1"})", Http_Peer::Fault::Server_Error, true, 5, "网络不好，请稍候再试！"},
        {"HTTP 500, first login", R"({"flag":"1"})", Http_Peer::Fault::Server_Error, false, 3, nullptr},
    };
    const std::string path = std::string(Http_Peer::WEB_ROOT) + "/userAction_setInfo.action";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reply = c.body;
        // Set for each case, also with None, so that the server error of one case does not last
        // into the next.
        peer.Set_Fault(path, c.fault);
        Util_Nickname* popup = Open_Nickname(c.edit);
        Type_Name(popup, "abc");
        Tap(OK_Of(popup));
        Wait_Reply();
        kit.seconds(0.15f);
        // Neither the player's record nor the friend row may change on a failure, and the delegate
        // hears nothing while the popup stays open.
        EXPECT_STREQ(g_Info.m_Nickname, "old");
        EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_A1 b&c")->m_Nickname, "row");
        EXPECT_TRUE(recorder.nickname.empty());
        EXPECT_EQ(popup->getParent(), screen);
        // Checked before the text, because Tip_Text gives the same empty string for a hidden box
        // as for a refusal without msg.
        ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        if (c.tip != nullptr) {
            EXPECT_EQ(Tip_Text(), c.tip);
        }
        // While the box shows, OK and Cancel do nothing; afterwards Cancel
        // closes (the first login's popup has none: it stays for OK).
        const size_t sent = peer.Request_Count();
        Tap(OK_Of(popup));
        if (c.edit) Tap(popup->m_pBtn_Cancel);
        EXPECT_EQ(popup->getParent(), screen);
        gp_Util_Alarm_Box->setVisible(false);
        if (c.edit) {
            Tap(popup->m_pBtn_Cancel);
            // Cancel in edit mode reports true, the same value a save reports, although the name
            // did not change. The flag therefore does not tell a receiver whether there is a new
            // name.
            EXPECT_EQ(recorder.nickname, std::vector<bool>{true});
        } else {
            EXPECT_FALSE(popup->m_pBtn_Cancel->isVisible());
            // No button closes this popup without a save, so the test takes it off the screen
            // itself before the next case.
            screen->removeChild(popup, true);
        }
        EXPECT_EQ(peer.Request_Count(), sent);
        recorder.nickname.clear();
    }
}

// An empty name is stopped before the client is used: nothing is pending and the peer has counted
// no request. The popup stays in its first-login form, with Login shown and Cancel hidden.
TEST_F(ProfilePopupsTest, NicknameEmptyIsRefusedLocally) {
    Util_Nickname* popup = Open_Nickname(false);
    Type_Name(popup, "");
    Tap(OK_Of(popup));
    kit.seconds(0.15f);
    EXPECT_EQ(Tip_Text(), "昵称不可为空！");
    EXPECT_EQ(engine::HttpClient::instance().pendingCount(), 0);
    EXPECT_EQ(peer.Request_Count(), 0u);
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_TRUE(popup->m_pBtn_Login->isVisible());
    EXPECT_FALSE(popup->m_pBtn_Cancel->isVisible());
}

// The popup leaves the screen between the request and its reply. The reply still stores the name
// in g_Info, but the delegate is not called, since the screen that set it may no longer exist. The
// test does not use the popup pointer after the wait, when the client may have let go of it.
TEST_F(ProfilePopupsTest, NicknameReplyAfterTheScreenWasLeftOnlyUpdatesTheRecord) {
    Util_Nickname* popup = Open_Nickname(true);
    Type_Name(popup, "late");
    Tap(OK_Of(popup));
    screen->removeChild(popup, true);  // the opener is gone; the client still holds the popup
    Wait_Reply();
    EXPECT_STREQ(g_Info.m_Nickname, "late");
    EXPECT_TRUE(recorder.nickname.empty());
}

class HeadPopupTest : public ProfilePopupsTest {
protected:
    // The quarter second lets the opening finish. Tap_Head and Tap_At aim at fixed fractions of
    // the screen, which fit the panel only at its full size.
    Util_Head* Open_Head(const char* head) {
        Util_Head* popup = Util_Head::create();
        popup->setDelegate(&recorder);
        popup->setHead(true, head);
        screen->addChild(popup, 100);
        kit.seconds(0.25f);
        return popup;
    }
    void Tap_Head(int i) {
        const engine::Size win = engine::Director::instance().getWinSize();
        // Heads are numbered from 1 and stand four to a row, counted from the top. Head 14 gives
        // column 13 % 4 = 1 and row 13 / 4 = 3, so x is 0.391 of the width and y is 0.32 of the
        // height from the bottom, which the subtraction turns into a distance from the top.
        kit.tap(win.width * (0.185f + 0.206f * ((i - 1) % 4)), win.height - win.height * (0.71f - 0.13f * ((i - 1) / 4)));
    }
    // Marker and heads are children of the same panel, so their positions can be compared directly
    // without converting them.
    engine::Point Marker(Util_Head* popup) { return popup->m_pPanel->getChildByTag(Util_Head::TAG_MARKER)->getPosition(); }
    engine::Point Head(Util_Head* popup, int i) {
        return popup->m_pPanel->getChildByTag(Util_Head::TAG_HEAD + i)->getPosition();
    }
};

// Head OK at (0.67, 0.17), Cancel at (0.33, 0.17).
TEST_F(HeadPopupTest, UnchangedHeadSendsNothing) {
    // Choosing 8 and then 3 again ends where it began. OK compares the final choice with the head
    // the popup opened with, so touching other heads on the way sends no request. The delegate is
    // still called, with false.
    Util_Head* popup = Open_Head("3");
    EXPECT_EQ(Marker(popup), Head(popup, 3));
    Tap_Head(8);
    Tap_Head(3);
    Tap_At(0.67f, 0.17f);
    EXPECT_EQ(peer.Request_Count(), 0u);
    ASSERT_EQ(recorder.head.size(), 1u);
    EXPECT_EQ(recorder.head[0], std::make_pair(false, std::string("3")));
}

// The head is saved on any flag but -1, as the name is, and also when the
// reply carries none.
TEST_F(HeadPopupTest, ChangedHeadIsSavedAndReported) {
    for (const char* body : {R"({"flag":"1"})", R"({"msg":""})"}) {
        SCOPED_TRACE(body);
        reply = body;
        // The first pass leaves "14" stored, and the second needs a real change from 3 to 14
        // again.
        std::strcpy(g_Info.m_Head_Pic, "3");
        const size_t sent = peer.Request_Count();
        Util_Head* popup = Open_Head("3");
        Tap_Head(14);
        EXPECT_STREQ(popup->m_Head, "14");
        EXPECT_EQ(Marker(popup), Head(popup, 14));
        Tap_At(0.67f, 0.17f);
        // While the reply is awaited neither button takes a touch.
        Tap_At(0.33f, 0.17f);
        Tap_At(0.67f, 0.17f);
        Wait_Reply();
        // One request for three taps on the buttons: the Cancel and the second OK fell into the
        // wait and were dropped.
        ASSERT_EQ(peer.Request_Count(), sent + 1);
        const Http_Peer::Request request = peer.Requests().back();
        EXPECT_EQ(request.params.at("upic"), "14");
        EXPECT_EQ(request.params.at("nickname"), "old");
        EXPECT_STREQ(g_Info.m_Head_Pic, "14");
        EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_A1 b&c")->m_Pic, "14");
        EXPECT_STREQ(g_Info.m_World_List.Find_INFO(4711)->m_Pic, "14");
        EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_friend")->m_Pic, "3");
        ASSERT_EQ(recorder.head.size(), 1u);
        EXPECT_EQ(recorder.head[0], std::make_pair(true, std::string("14")));
        for (engine::Node* child : screen->getChildren()) EXPECT_NE(child, popup);
        recorder.head.clear();
        // Put back so that the second pass proves its own update. A "14" left from the first would
        // let the checks succeed without one.
        std::strcpy(g_Info.m_Friend_List.Find_INFO("qq_A1 b&c")->m_Pic, "3");
        std::strcpy(g_Info.m_World_List.Find_INFO(4711)->m_Pic, "3");
    }
}

// A head the server refuses is not stored: the record would show a head the
// server does not keep.
TEST_F(HeadPopupTest, RefusedOrFailedHeadStaysOpen) {
    const struct {
        std::string body;
        int kind;
    } cases[] = {{R"({"flag":"-1","msg":"no"})", 5}, {R"({"flag":-1})", 5}, {"<html>", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply = c.body;
        // A head that was not saved leaves both the record and the friend row at 3, and the popup
        // stays open with the choice still made.
        Util_Head* popup = Open_Head("3");
        Tap_Head(2);
        Tap_At(0.67f, 0.17f);
        Wait_Reply();
        kit.seconds(0.15f);
        EXPECT_STREQ(g_Info.m_Head_Pic, "3");
        EXPECT_STREQ(g_Info.m_Friend_List.Find_INFO("qq_A1 b&c")->m_Pic, "3");
        EXPECT_TRUE(recorder.head.empty());
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(popup->getParent(), screen);
        gp_Util_Alarm_Box->setVisible(false);
        Tap_At(0.33f, 0.17f);
        ASSERT_EQ(recorder.head.size(), 1u);
        // Cancel reports false together with the head last chosen, 2, and not the stored 3. A
        // receiver has to look at the flag before it uses the text.
        EXPECT_EQ(recorder.head[0], std::make_pair(false, std::string("2")));
        recorder.head.clear();
    }
}

TEST_F(HeadPopupTest, HeadTextsThatAreNoPresetHead) {
    // An empty text, a number beyond the presets and a picture address all put the marker on head
    // 1, so the popup opens with a valid choice in each case.
    for (const char* head : {"", "99", "http://pic/x.png"}) {
        SCOPED_TRACE(head);
        Util_Head* popup = Open_Head(head);
        EXPECT_EQ(Marker(popup), Head(popup, 1));
        Tap_At(0.33f, 0.17f);
        for (engine::Node* child : screen->getChildren()) EXPECT_NE(child, popup);
    }
}

// Every tab against the grade table; the close button, and nothing else,
// from the first frame of the closing.
TEST(GradeInfoTest, TabsShowTheirAmountsAndCloseTellsTheDelegate) {
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    engine::Layer* screen = engine::Layer::create();
    kit.runInScene(screen);
    Recorder recorder;
    Util_GradeInfo* popup = Util_GradeInfo::create();
    popup->setDelegate(&recorder);
    screen->addChild(popup, 100);
    // Runs a single frame after the tap, unlike the fixture's Tap with its 0.1 s, so that the
    // closing can be observed partway.
    auto tap = [&kit](engine::Node* item) {
        kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        kit.frame();
    };
    kit.seconds(0.25f);
    const struct {
        int grade;
        std::vector<std::string> amounts;
    } table[] = {
        {1, {"gi_x300.png", "gi_x200.png", "gi_x100.png", "gi_x50.png"}},
        {2, {"gi_x600.png", "gi_x400.png", "gi_x300.png", "gi_x200.png"}},
        {3, {"gi_x900.png", "gi_x700.png", "gi_x500.png", "gi_x400.png"}},
        {4, {"gi_x1500.png", "gi_x1200.png", "gi_x1000.png", "gi_x800.png"}},
        {5, {"gi_x2000.png", "gi_x1600.png", "gi_x1300.png", "gi_x1000.png"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.grade);
        // Opening on grade 1; every other grade from its tab.
        if (row.grade != 1) tap(popup->m_pTab[row.grade - 1]);
        EXPECT_EQ(popup->m_Grade, row.grade);
        // The tab of the shown grade is hidden and the others are visible. Tabs count from 0 and
        // grades from 1, hence the i + 1.
        for (int i = 0; i < Util_GradeInfo::GRADE_COUNT; ++i) EXPECT_EQ(popup->m_pTab[i]->isVisible(), i + 1 != row.grade);
        std::vector<std::string> amounts;
        for (engine::Sprite* s : popup->m_pAmount_Sprite) amounts.push_back(s->getPictureName());
        EXPECT_EQ(amounts, row.amounts);
        EXPECT_EQ(popup->m_pGrade_Sprite->getPictureName(), "gi_a" + std::to_string(row.grade) + ".png");
        EXPECT_EQ(popup->m_pTitle_Sprite->getPictureName(), "gi_s" + std::to_string(row.grade) + ".png");
    }

    engine::MenuItem* close = static_cast<engine::MenuItem*>(popup->m_pMenu->getChildren()[0]);
    tap(close);
    // Long enough for the press to run and the panel to start shrinking, short enough that the
    // popup is still on the screen.
    kit.seconds(0.05f);
    ASSERT_LT(popup->m_pPanel->getScale(), 1.f);
    tap(popup->m_pTab[1]);  // a tab while it shrinks
    tap(close);
    // The loop ended on grade 5, so the tab for grade 2 was visible and could have been hit. An
    // unchanged grade shows that the closing popup ignored it.
    EXPECT_EQ(popup->m_Grade, 5);
    EXPECT_FALSE(recorder.grade);
    EXPECT_EQ(popup->getParent(), screen);
    // The delegate is told only when the closing has run out, and by then the popup has left the
    // screen.
    kit.seconds(0.2f);
    EXPECT_TRUE(recorder.grade);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

}  // namespace
