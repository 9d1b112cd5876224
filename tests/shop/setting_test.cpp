// The settings screen: the edition's menu, the switches and the option file
// written when leaving, the server switches (71) and the account deletion
// (75) built beside the menu, logout and game-out reports, the customer
// service address.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shop_fixture.h"

#include "Menu_Ex.h"
#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Scene_Setting.h"
#include "Server_Config.h"
#include "Util_Coupon_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace shop_test {
namespace {

// Drives the real settings screen and judges it by what it leaves behind: the running scene, the
// g_Info fields, the option file, the log and the frames that reach the test peer. A test first
// sets g_Info and, where requests matter, the peer's port and answers, then calls Open, then
// presses buttons and lets the kit run frames. Open has to come before the other helpers that look
// at the screen, because they go through m_pSetting. Music and sound are saved to a file, while
// the three server switches travel together in request 71. Account deletion, logout and game-out
// end at the logo scene instead of the scene before.
class SettingTest : public Shop_Fixture {
protected:
    void SetUp() override {
        Shop_Fixture::SetUp();
        char pattern[] = "/tmp/qv-setting-XXXXXX";
        // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
        // writable array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash is part of the value, since file names are appended directly, as in
        // m_Dir + "Option.txt".
        m_Dir = std::string(pattern) + "/";
        info_Android_files = m_Dir;
        // With this switch at 0 the coupon button is hidden and disabled, so it is turned on for
        // the tests that do not set it themselves.
        g_Info.m_bSwitch[6] = 1;
    }
    void TearDown() override {
        Shop_Fixture::TearDown();
        std::error_code ignored;
        // The overload taking an error_code reports a failed removal through it instead of
        // throwing out of TearDown.
        std::filesystem::remove_all(m_Dir, ignored);
        // The sound engine is one shared instance and the tests change its volumes, so it is reset
        // to keep a muted state from reaching the next test.
        engine::SoundEngine::instance().reset();
    }
    // The scene moved from is the one the back key returns to; Open(3) later shows up as 3 in
    // g_Back_Scene_ID_Setting. One frame is run before the screen is looked up, and the result is
    // null if it is not running. Each call replaces m_pSetting, so a pointer kept from an earlier
    // call must not be used any more.
    Scene_Setting* Open(int from = 2) {
        Info::Move_Scene(from, 12);
        m_Kit.frame();
        m_pSetting = Running<Scene_Setting>();
        return m_pSetting;
    }
    engine::MenuItem* Button(int b) const { return m_pSetting->Get_Button(b); }
    const Shop_Popup::Popup& Popup(int p) const { return m_pSetting->Get_Popup(p); }
    bool In_Menu(int b) const {
        for (engine::Node* n : m_pSetting->Get_Menu()->getChildren())
            if (n == Button(b)) return true;
        return false;
    }
    // The cell x of a switch's shown image (-1 for none).
    float Switch_Cell(int b) const {
        // The cast gives null both for a missing image and for one that is not a sprite, so one
        // test covers the two.
        auto* s = dynamic_cast<engine::Sprite*>(Button(b)->getNormalImage());
        if (!s || s->getPictureName().empty()) return -1.f;
        return s->getTextureRect().origin.x;
    }
    // A popup's button once the popup has grown, and its closing run out.
    void Tap_Popup(int p, int button) {
        m_Kit.seconds(0.25f);
        // In the tests below button 0 merely closes a popup, while button 1 of the logout and
        // deletion popups starts the action.
        Tap(Popup(p).m_pButton[button]);
        m_Kit.seconds(0.3f);
    }
    // The switches, the account deletion and the customer service are built
    // but the edition's menu holds none of them: no finger reaches them, so
    // they are pressed as their menu would press them.
    void Press_Unshown(int b) { Button(b)->activate(); }
    std::string Option_File() const {
        std::ifstream in(m_Dir + "Option.txt", std::ios::binary);
        // The marker tells a missing file from an empty one. Reading through iterators keeps zero
        // bytes, which the expected contents are full of.
        return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string("<none>");
    }
    void Settle() {
        // The running scene is asked for first: once the screen has been left, m_pSetting may
        // point to a destroyed object, and the short circuit keeps it from being read. The result
        // of Until is not checked here, so a request that never ends shows up in the caller's
        // expectations.
        Until([this] { return !Running<Scene_Setting>() || !m_pSetting->Request_Running(); });
        m_Kit.frames(3);
    }

    std::string m_Dir;
    // Borrowed from the running scene and never deleted here; null until Open has been called.
    Scene_Setting* m_pSetting = nullptr;
};

TEST_F(SettingTest, PlatformMenuHoldsItsFiveButtonsAndTheOthersStayOut) {
    g_Info.m_Play_Index = 5;
    Open();
    for (int b : {Scene_Setting::BTN_BACK, Scene_Setting::BTN_MUSIC, Scene_Setting::BTN_SOUND, Scene_Setting::BTN_LOGOUT,
                  Scene_Setting::BTN_COUPON})
        EXPECT_TRUE(In_Menu(b)) << b;
    for (int b : {Scene_Setting::BTN_CHOCO, Scene_Setting::BTN_RELNU, Scene_Setting::BTN_INFO_OPEN, Scene_Setting::BTN_DROPOUT,
                  Scene_Setting::BTN_CUSTOMER}) {
        EXPECT_FALSE(In_Menu(b)) << b;
        // Having no parent means more than being outside this menu: the button hangs in no part of
        // the scene tree, which is why the tests press it through Press_Unshown.
        EXPECT_EQ(Button(b)->getParent(), nullptr) << b;
    }
    EXPECT_EQ(Button(Scene_Setting::BTN_MUSIC)->getTag(), 100);
    EXPECT_EQ(Button(Scene_Setting::BTN_INFO_OPEN)->getTag(), 500);
    // The built-in text has no place for the number: it shows as it is.
    ASSERT_NE(m_pSetting->Get_Member_Label(), nullptr);
    EXPECT_STREQ(m_pSetting->Get_Member_Label()->getString(), "mirel会员号 :");
    EXPECT_TRUE(Button(Scene_Setting::BTN_COUPON)->isVisible());
    EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
    for (int p = 0; p < Scene_Setting::POP_COUNT; ++p) EXPECT_FALSE(Popup(p).m_pNode->isVisible());
    EXPECT_FALSE(m_pSetting->Get_Dim()->isVisible());
}

TEST_F(SettingTest, SwitchesShowTheirValueAndTheCouponButtonItsSwitch) {
    g_Info.m_Music_ON = 0;
    g_Info.m_Sound_ON = 1;
    g_Info.m_Option_Choco = 2;  // neither on nor off: no picture
    g_Info.m_bSwitch[6] = 0;
    Open();
    // Value 0 shows the cell at x 162 and value 1 the cell at x 81. The 2 given to the third
    // switch has no picture, for which Switch_Cell returns -1.
    EXPECT_FLOAT_EQ(Switch_Cell(Scene_Setting::BTN_MUSIC), 162.f);
    EXPECT_FLOAT_EQ(Switch_Cell(Scene_Setting::BTN_SOUND), 81.f);
    EXPECT_FLOAT_EQ(Switch_Cell(Scene_Setting::BTN_CHOCO), -1.f);
    EXPECT_FALSE(Button(Scene_Setting::BTN_COUPON)->isVisible());
    EXPECT_FALSE(Button(Scene_Setting::BTN_COUPON)->isEnabled());
    // A finger on the place of the hidden button must not open the coupon box either.
    Tap(Button(Scene_Setting::BTN_COUPON));
    EXPECT_FALSE(m_pSetting->Get_Coupon_Box()->Is_Open());
}

TEST_F(SettingTest, LeavingWritesTheOptionFileOnlyForAChange) {
    struct Case {
        const char* name;
        int music_taps, sound_taps;
        std::string file;
    };
    // The lengths are given because the contents hold zero bytes, at which a plain C string would
    // end. Read as two little-endian 32-bit values, the first belongs to music and the second to
    // sound, and 1 means off, the reverse of m_Music_ON and m_Sound_ON. Music off alone therefore
    // gives 1, 0 and sound off alone gives 0, 1. Two taps restore the value from opening, so no
    // file appears.
    const Case cases[] = {
        {"nothing touched", 0, 0, "<none>"},
        {"music twice", 2, 0, "<none>"},
        {"music off", 1, 0, std::string("\1\0\0\0\0\0\0\0", 8)},
        {"sound off", 0, 1, std::string("\0\0\0\0\1\0\0\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file written by the case before would otherwise fail the check that nothing is
        // written before leaving.
        std::remove((m_Dir + "Option.txt").c_str());
        g_Info.m_Music_ON = g_Info.m_Sound_ON = 1;
        // The volumes are put back along with the switches, since a case with one tap ends with a
        // volume of 0.
        engine::SoundEngine::instance().setBackgroundMusicVolume(1.f);
        engine::SoundEngine::instance().setEffectsVolume(1.f);
        Open(3);
        for (int i = 0; i < c.music_taps; ++i) Tap(Button(Scene_Setting::BTN_MUSIC));
        for (int i = 0; i < c.sound_taps; ++i) Tap(Button(Scene_Setting::BTN_SOUND));
        // An odd number of taps mutes and an even number restores: 1 % 2 expects 0, while 0 and 2
        // taps expect full volume.
        EXPECT_FLOAT_EQ(engine::SoundEngine::instance().getBackgroundMusicVolume(), c.music_taps % 2 ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(engine::SoundEngine::instance().getEffectsVolume(), c.sound_taps % 2 ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(Switch_Cell(Scene_Setting::BTN_MUSIC), c.music_taps % 2 ? 162.f : 81.f);
        // Nothing is written before leaving.
        EXPECT_EQ(Option_File(), "<none>");
        m_Kit.backKey();
        // The file is compared right after the back key, ahead of the frames given to the scene
        // change, so the writing may not be put off until the screen is torn down.
        EXPECT_EQ(Option_File(), c.file);
        m_Kit.frames(2);
        EXPECT_EQ(Running<Scene_Setting>(), nullptr);
        EXPECT_EQ(g_Back_Scene_ID_Setting, 3);
    }
    // Music and sound stay on the device: in all four cases not one connection was made.
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(SettingTest, ServerSwitchesAreSentWhenOneChangedAndTheReplyLeaves) {
    Serve();
    // Opened from scene 17, which builds no screen: no load chain of another screen shows the spinner.
    Open(17);
    // The messenger notice opens only when the switch turns on.
    Press_Unshown(Scene_Setting::BTN_RELNU);
    EXPECT_EQ(g_Info.m_Option_Message, 0);
    EXPECT_FALSE(Popup(Scene_Setting::POP_RELNU).m_pNode->isVisible());
    Press_Unshown(Scene_Setting::BTN_RELNU);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Popup(Scene_Setting::POP_RELNU).m_pNode->isVisible());
    EXPECT_STREQ(Popup(Scene_Setting::POP_RELNU).m_pLabel->getString(), "mirel内容");
    EXPECT_FALSE(m_pSetting->Get_Menu()->isEnabled());
    Tap_Popup(Scene_Setting::POP_RELNU, 0);
    EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
    // On and off again: the value equals its copy, nothing to send.
    Press_Unshown(Scene_Setting::BTN_INFO_OPEN);
    Press_Unshown(Scene_Setting::BTN_INFO_OPEN);
    // The second press turned the switch on again and so opened its notice, which has to be closed
    // before going on.
    Tap_Popup(Scene_Setting::POP_INFO_OPEN, 0);
    Press_Unshown(Scene_Setting::BTN_CHOCO);
    EXPECT_EQ(g_Info.m_Option_Choco, 0);
    EXPECT_FALSE(m_pSetting->Get_Dim()->isVisible());

    m_Kit.backKey();
    ASSERT_TRUE(Until([this] { return Requests_Of(71) == 1; }));
    Settle();
    // After the fixed start and the player's index come the gift, message and information
    // switches, in that order. Only the first ended up changed, yet all three are sent: 0, 1, 1.
    EXPECT_EQ(Last_Frame(71), Frame(71, Le16(2184) + Le32(0x01020304) + Le32(0) + Le32(1) + Le32(1)));
    EXPECT_EQ(Running<Scene_Setting>(), nullptr);
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(SettingTest, EachServerSwitchAloneIsSent) {
    const struct {
        const char* name;
        int button;
        int choco, message, info;  // sent
    } cases[] = {
        {"messenger messages", Scene_Setting::BTN_RELNU, 1, 0, 1},
        {"public information", Scene_Setting::BTN_INFO_OPEN, 1, 1, 0},
        {"Choco gifts", Scene_Setting::BTN_CHOCO, 0, 1, 1},
    };
    Serve();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Open, so that the screen starts from 1 for all three and a single press
        // counts as a change.
        g_Info.m_Option_Choco = g_Info.m_Option_Message = g_Info.m_Option_Info_Open = 1;
        // The peer goes on counting over the cases, so each one waits for one request more than it
        // found.
        const size_t sent = Requests_Of(71);
        Open(17);
        // Turned off: no notice opens.
        Press_Unshown(c.button);
        EXPECT_FALSE(m_pSetting->Get_Dim()->isVisible());
        m_Kit.backKey();
        ASSERT_TRUE(Until([&] { return Requests_Of(71) == sent + 1; }));
        Settle();
        EXPECT_EQ(Last_Frame(71), Frame(71, Le16(2184) + Le32(0x01020304) + Le32(c.choco) + Le32(c.message) + Le32(c.info)));
        EXPECT_EQ(Running<Scene_Setting>(), nullptr);
    }
}

TEST_F(SettingTest, ServerSwitchesRepliesAreNotReadAndFailuresOpenNoAlarm) {
    struct Case {
        const char* name;
        std::string reply;  // empty: connections refused
        bool left;
    };
    const Case cases[] = {
        {"a bare header", Frame(71, ""), true},
        {"a result the reply does not carry", Peer_Frame(71).u8(255).Bytes(), true},
        {"connection refused", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty reply selects the port that refuses connections; the other cases get a
        // listening port and a prepared answer.
        if (c.reply.empty()) {
            game_test_fixture::Use_Port(m_Peer.Refusing_Port());
        } else {
            game_test_fixture::Use_Port(m_Peer.Listen());
            Answer(71, c.reply);
        }
        // The case before left this at 0, and a press would then turn it on and open a notice.
        g_Info.m_Option_Choco = 1;
        Open(17);
        Press_Unshown(Scene_Setting::BTN_CHOCO);
        m_Kit.backKey();
        Settle();
        EXPECT_EQ(Running<Scene_Setting>() == nullptr, c.left);
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        EXPECT_FALSE(Spinner_Shown());
        if (!c.left) {
            // The player may leave again, which sends again.
            EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
            // The failed send does not put the switch back, so it still differs from its value at
            // opening and leaving again has something to send.
            EXPECT_EQ(g_Info.m_Option_Choco, 0);
        }
    }
}

TEST_F(SettingTest, ServerSwitchesTimeOutKeepsTheSpinnerAndTheBackKeySendsAgain) {
    game_test_fixture::Use_Port(m_Peer.Listen());
    m_Peer.On(71, [](const Peer_Request&) { return Peer_Reply::Silent(); });
    Open();
    Press_Unshown(Scene_Setting::BTN_CHOCO);
    m_Kit.backKey();
    // The request has to reach the peer before the time is run on, so that it is the missing
    // answer that times out.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    ASSERT_TRUE(Until([this] {
        // The condition itself moves the kit on by a second at each poll, which brings the request
        // to its time limit.
        m_Kit.seconds(1.f);
        return !m_pSetting->Request_Running();
    }, 100));
    m_Kit.frames(3);
    EXPECT_TRUE(Spinner_Shown());
    // Unlike a refused connection, which gives the menu back, a time-out leaves it disabled, so
    // the way on tested here is the back key.
    EXPECT_FALSE(m_pSetting->Get_Menu()->isEnabled());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    Answer(71, Frame(71, ""));
    m_Kit.backKey();
    Settle();
    // One request was left unanswered and the second was answered; the second one lets the screen
    // go.
    EXPECT_EQ(Requests_Of(71), 2u);
    EXPECT_EQ(Running<Scene_Setting>(), nullptr);
}

TEST_F(SettingTest, AccountDeletionSendsOnceAndRestartsAtTheLogo) {
    Serve();
    Open();
    Press_Unshown(Scene_Setting::BTN_DROPOUT);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Popup(Scene_Setting::POP_GAMEOUT).m_pNode->isVisible());
    EXPECT_STREQ(Popup(Scene_Setting::POP_GAMEOUT).m_pLabel->getString(), "退出时 游戏信息全部删除，24小时内不能再生成账号");
    Tap_Popup(Scene_Setting::POP_GAMEOUT, 0);
    EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
    // Closing the popup with button 0 must not even open a connection, as the deletion cannot be
    // taken back by the player.
    EXPECT_EQ(m_Peer.Accepted(), 0);

    Press_Unshown(Scene_Setting::BTN_DROPOUT);
    m_Kit.seconds(0.3f);
    Tap_Popup(Scene_Setting::POP_GAMEOUT, 1);
    ASSERT_TRUE(Until([this] { return Running<Scene_Logo>() != nullptr; }));
    EXPECT_EQ(Last_Frame(75), Frame(75, Prefix()));
    EXPECT_EQ(g_Info.m_Play_Index, 0);
    EXPECT_EQ(Requests_Of(75), 1u);
}

TEST_F(SettingTest, AccountDeletionFailuresAskAndReconnectSendsAgain) {
    const int refusing = m_Peer.Refusing_Port();
    const int good = m_Peer.Listen();
    game_test_fixture::Use_Port(refusing);
    m_Peer.On(75, [](const Peer_Request&) { return Peer_Reply::Answer(Frame(75, "")); });
    Open();
    Press_Unshown(Scene_Setting::BTN_DROPOUT);
    m_Kit.seconds(0.3f);
    Tap_Popup(Scene_Setting::POP_GAMEOUT, 1);
    Settle();
    ASSERT_TRUE(Alarm_Open(0, 75));
    EXPECT_TRUE(Spinner_Shown());
    game_test_fixture::Use_Port(good);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(Until([this] { return Running<Scene_Logo>() != nullptr; }));
    // Two attempts were made, but the refused one never reached the peer, so it counts a single
    // request.
    EXPECT_EQ(Requests_Of(75), 1u);
}

TEST_F(SettingTest, LogoutWaitsForTheJavaAnswerAndTheBackKeyCannotLeave) {
    g_Info.m_Music_ON = 1;
    Open();
    Tap(Button(Scene_Setting::BTN_LOGOUT));
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Popup(Scene_Setting::POP_LOGOUT).m_pNode->isVisible());
    EXPECT_STREQ(Popup(Scene_Setting::POP_LOGOUT).m_pLabel->getString(), "退出游戏吗？");
    Tap_Popup(Scene_Setting::POP_LOGOUT, 0);
    EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
    EXPECT_EQ(g_Info.m_Play_Index, 0x01020304);

    // Leaves an unsaved change behind, so that a back key wrongly obeyed during the logout would
    // write the option file and fail the check below.
    Tap(Button(Scene_Setting::BTN_MUSIC));
    Tap(Button(Scene_Setting::BTN_LOGOUT));
    m_Kit.seconds(0.3f);
    Tap_Popup(Scene_Setting::POP_LOGOUT, 1);
    EXPECT_TRUE(Logged("jni: mirelLOGOUT"));
    // The index is already cleared when the logout is confirmed, before the Java side has
    // answered.
    EXPECT_EQ(g_Info.m_Play_Index, 0);
    EXPECT_TRUE(m_pSetting->Logout_Pending());
    EXPECT_TRUE(m_pSetting->Get_Dim()->isVisible());
    EXPECT_FALSE(m_pSetting->Get_Menu()->isEnabled());
    // The record is reset: leaving now would write and send from it.
    m_Kit.backKey();
    m_Kit.frames(3);
    EXPECT_EQ(Running<Scene_Setting>(), m_pSetting);
    EXPECT_EQ(Option_File(), "<none>");
    // An answer of 0 is not taken as a logout, and the screen keeps waiting; the 1 below ends the
    // wait, and its flag is lowered again.
    Shop_Entry_LogOut(0);
    m_Kit.frames(2);
    EXPECT_EQ(Running<Scene_Setting>(), m_pSetting);
    Shop_Entry_LogOut(1);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_CHK_LogOut.load(), 0);
}

TEST_F(SettingTest, ALogoutWithoutAnAnswerRestartsAtTheLogoAfterItsWait) {
    Open();
    Tap(Button(Scene_Setting::BTN_LOGOUT));
    m_Kit.seconds(0.3f);
    Tap_Popup(Scene_Setting::POP_LOGOUT, 1);
    ASSERT_TRUE(m_pSetting->Logout_Pending());
    // The answer never comes; the screen waits a little under its limit, dimmed.
    m_Kit.seconds(Scene_Setting::kLogout_Wait - 0.5f);
    EXPECT_EQ(Running<Scene_Setting>(), m_pSetting);
    EXPECT_TRUE(m_pSetting->Get_Dim()->isVisible());
    m_Kit.seconds(0.6f);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_TRUE(Logged("no logout answer within 5 s"));
    EXPECT_EQ(g_Info.m_Play_Index, 0);
    // A late answer finds no settings screen to restart.
    Shop_Entry_LogOut(1);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
}

TEST_F(SettingTest, GameOutReportRestartsEvenUnderAPopup) {
    // Raised before the screen opens, to show that opening drops it; the report sent later, with
    // the logout popup up, is the one that counts.
    g_CHK_GameOut = 1;
    Open();
    // A report older than the screen is forgotten.
    m_Kit.frames(2);
    EXPECT_EQ(Running<Scene_Setting>(), m_pSetting);
    Tap(Button(Scene_Setting::BTN_LOGOUT));
    m_Kit.seconds(0.3f);
    Shop_Entry_GameOut(1);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_CHK_GameOut.load(), 0);
    EXPECT_EQ(g_Info.m_Play_Index, 0);
}

TEST_F(SettingTest, CustomerServiceOpensOnlyWebAddresses) {
    char saved[sizeof g_Info.m_Config_Text[0]];
    // The whole field is saved, because the cases overwrite it in the shared g_Info, and it is
    // copied back at the end.
    std::memcpy(saved, g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER], sizeof saved);
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://help.example/cs", true}, {"http://help.example", true}, {"javascript:alert(1)", false},
                 {"file:///data/x", false}, {"", false}};
    Open();
    for (const auto& c : cases) {
        {
            // The lock covers the clearing alone and is released at the end of the block, before
            // the press below adds new lines. Clearing for each case keeps Logged from finding a
            // line of the case before.
            std::lock_guard<std::mutex> lock(m_Log_Mutex);
            m_Log.clear();
        }
        std::snprintf(g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER], sizeof saved, "%s", c.url);
        Press_Unshown(Scene_Setting::BTN_CUSTOMER);
        // An accepted address gets as far as the Java call, which can only log here for want of a
        // VM. That line and the refusal exclude each other, so each case checks both.
        EXPECT_EQ(Logged("openURLJNI: no Java VM"), c.opened) << c.url;
        EXPECT_EQ(Logged("refused an address"), !c.opened) << c.url;
    }
    std::memcpy(g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER], saved, sizeof saved);
}

}  // namespace
}  // namespace shop_test
