// The title screen as an object: its files, its shared layers, the start
// touch, the back key, the popups' OK buttons and its answers to the alarm box.
#include <cstdio>
#include <string>

#include "Scene_Game_UI_Pause.h"
#include "Util_Nickname.h"
#include "engine/SoundEngine.h"
#include "title_harness.h"

namespace {

// Adds byte-exact access to the files directory the harness hands to the title, and a wait for the
// request thread. Cases in one test share that directory, the servers and g_Info, so each case has
// to set up what it depends on.
class TitleTest : public Title_Harness {
protected:
    // Opens in binary mode and writes by size, so zero bytes in a switch file are kept. The ASSERT
    // leaves only this helper: the calling test runs on after a failed open.
    void Write_File(const std::string& name, const std::string& bytes) {
        FILE* fp = std::fopen((m_Dir + name).c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    // A missing file reads as an empty string, the same as an empty one. The character is held in
    // an int so that a 0xFF byte is not taken for EOF.
    std::string Read_File(const std::string& name) {
        std::string out;
        if (FILE* fp = std::fopen((m_Dir + name).c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(fp)) != EOF) out.push_back(static_cast<char>(c));
            std::fclose(fp);
        }
        return out;
    }
    // Runs frames until the request thread has ended, within the frame limit of Until(). The title
    // must stay alive meanwhile, since it is asked on each frame.
    void Wait_Idle(Scene_Title* t) {
        ASSERT_TRUE(Until([t] { return !t->Request_Running(); }));
    }
};

TEST_F(TitleTest, OptionFileAndChannelSetTheSoundSwitches) {
    struct Case {
        const char* name;
        const char* channel;
        std::string option;  // "" : no file
        int sound, music;
    };
    // The explicit length 8 matters: without it the string would end at the first zero byte. Sound
    // comes first and music starts at the fifth byte, so on_off must give sound 1 and music 0.
    const std::string on_off("\1\0\0\0\0\0\0\0", 8), off_on("\0\0\0\0\1\0\0\0", 8), on_on("\1\0\0\0\1\0\0\0", 8);
    const Case cases[] = {
        {"no file", "dockHive", "", 1, 1},
        {"music off", "dockHive", on_off, 1, 0},
        {"effects off", "dockHive", off_on, 0, 1},
        // The Java side answers no "1" here: music is muted whatever the file says.
        {"mobile channel", "mobile", on_on, 1, 0},
        // Sound lies inside a short file, music beyond its end.
        {"short file", "dockHive", std::string("\0\0\0\0", 4), 0, 1},
    };
    for (const Case& c : cases) {
        // Clears what the case before left in the record and in the engine; otherwise a switch
        // that the file does not set could show an old value.
        g_Info.Reset();
        engine::SoundEngine::instance().reset();
        std::remove((m_Dir + "Option.txt").c_str());
        if (!c.option.empty()) Write_File("Option.txt", c.option);
        // Set before the title is made, because the title's start already applies the mute of the
        // channel.
        info_PlatFormName = c.channel;
        Start_Title();
        EXPECT_EQ(g_Info.m_Sound_ON, c.sound) << c.name;
        EXPECT_EQ(g_Info.m_Music_ON, c.music) << c.name;
        // The switches must also reach the engine as volumes, not just stand in g_Info.
        EXPECT_FLOAT_EQ(engine::SoundEngine::instance().getEffectsVolume(), c.sound ? 1.f : 0.f) << c.name;
        EXPECT_FLOAT_EQ(engine::SoundEngine::instance().getBackgroundMusicVolume(), c.music ? 1.f : 0.f) << c.name;
        // Holds for the muted cases too: muting lowers the volume, while the title's track stays
        // chosen.
        EXPECT_EQ(engine::SoundEngine::instance().musicFile(), "MUSIC_Title.mp3") << c.name;
    }
}

TEST_F(TitleTest, TutorialFileIsReadOrCreated) {
    std::remove((m_Dir + "Tutorial.txt").c_str());
    for (unsigned char& f : g_Info.m_Tutorial) f = 0;
    // One flag out of five is set, so the created file has to be a copy of the flags in memory; a
    // fixed default would not match.
    g_Info.m_Tutorial[2] = 1;
    Start_Title();
    EXPECT_EQ(Read_File("Tutorial.txt"), std::string("\0\0\1\0\0", 5));

    // The exact opposite of the flags before, 0 0 1 0 0, so a flag that is not read from the file
    // fails the loop below.
    Write_File("Tutorial.txt", std::string("\1\1\0\1\1", 5));
    Start_Title();
    const unsigned char expect[5] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.m_Tutorial[i], expect[i]) << i;

    // A short file changes no flag.
    Write_File("Tutorial.txt", std::string("\0", 1));
    // The one byte in the file is 0 while flag 0 is 1, so taking over even the part that is there
    // would show.
    Start_Title();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.m_Tutorial[i], expect[i]) << i;
}

TEST_F(TitleTest, SharedLayersAreMadeOnceAndAttachedToEachTitle) {
    Scene_Title* first = Start_Title();
    // These addresses are compared after the second start, to tell a layer that was reused from
    // one that was made again.
    Util_Alarm_Box* box = gp_Util_Alarm_Box;
    Util_Alarm_Loading* spinner = gp_Util_Alarm_Loading;
    ASSERT_TRUE(box && spinner && gp_Util_Core_Time && gp_Scene_Game_UI_Pause);
    EXPECT_EQ(box->getParent(), first);
    EXPECT_EQ(box->Get_Base(), first);
    // Takes the shared layers off the leaving title. They outlive it and need to be free of a
    // parent before the next title adds them.
    first->Self_Clean();
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(spinner->getParent(), nullptr);

    Scene_Title* second = Start_Title();
    EXPECT_EQ(gp_Util_Alarm_Box, box);
    EXPECT_EQ(gp_Util_Alarm_Loading, spinner);
    EXPECT_EQ(box->getParent(), second);
    EXPECT_EQ(spinner->getParent(), second);
    EXPECT_EQ(Scene_Title::Running(), second);
}

TEST_F(TitleTest, StartTouchCountsOnlyInItsStates) {
    struct Case {
        int state;
        // An accepted touch sets the state back to 0, so CHK_AUTH_TOUCH_START is the one case
        // whose state changes. Under maintenance the touch is answered with the server popup and
        // the state stays.
        int after;
        bool auth;           // an authentication request goes out
        bool serverPopup;
    };
    const Case cases[] = {
        {0, 0, false, false},
        {Scene_Title::CHK_AUTH_LOGIN_OFFERED, Scene_Title::CHK_AUTH_LOGIN_OFFERED, false, false},
        {Scene_Title::CHK_AUTH_GOT_USER_INFO, Scene_Title::CHK_AUTH_GOT_USER_INFO, false, false},
        {Scene_Title::CHK_AUTH_MAINTENANCE, Scene_Title::CHK_AUTH_MAINTENANCE, false, true},
        {Scene_Title::CHK_AUTH_TOUCH_START, 0, true, false},
    };
    // The authentication server takes the request and never answers.
    m_Servers.On(5, [](const peers::Peer_Request&) { return peers::Peer_Reply::Silent(); });
    for (const Case& c : cases) {
        Scene_Title* t = Start_Title();
        // The peer keeps its requests from case to case, so the checks compare with this count
        // instead of zero.
        const size_t before = Requests_Of(5);
        // Written directly to reach the state without the patch check and the login in front of
        // it.
        t->m_CHK_Auth = c.state;
        m_Kit.tap(240, 400);
        EXPECT_EQ(t->Get_CHK_Auth(), c.after) << c.state;
        EXPECT_EQ(Popup_Open(t, Scene_Title::POP_SERVER_CHK), c.serverPopup) << c.state;
        if (c.auth) {
            ASSERT_TRUE(m_Servers.Wait_For_Requests(before + 1, 5.0));
            EXPECT_FALSE(t->isTouchEnabled());
            // A second touch while the request runs starts nothing more.
            t->m_CHK_Auth = Scene_Title::CHK_AUTH_TOUCH_START;
            // State and input would both let the touch through now, so only the running request
            // can hold it back. The state left at CHK_AUTH_TOUCH_START below shows that the touch
            // was not used up.
            t->setTouchEnabled(true);
            m_Kit.tap(240, 400);
            m_Kit.frames(5);
            EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
            EXPECT_EQ(Requests_Of(5), before + 1);
            Wait_Idle(t);
        } else {
            m_Kit.frames(5);
            EXPECT_EQ(Requests_Of(5), before) << c.state;
        }
    }
}

// A touch under a popup, the nickname popup or the alarm box belongs to it,
// even while the screen's input is on (as a game-out signal turns it on).
TEST_F(TitleTest, StartTouchUnderAModalDoesNothing) {
    enum Modal { NONE, POPUP, ALARM, NICKNAME };
    m_Servers.On(5, [](const peers::Peer_Request&) { return peers::Peer_Reply::Silent(); });
    // NONE comes last as the counter-check: the same tap at the same place does start a request
    // once nothing lies over the title.
    for (Modal modal : {POPUP, ALARM, NICKNAME, NONE}) {
        SCOPED_TRACE(modal);
        Scene_Title* t = Start_Title();
        const size_t before = Requests_Of(5);
        Util_Nickname* nickname = nullptr;
        switch (modal) {
        case POPUP: t->On_Network_Delay(); break;
        case ALARM: gp_Util_Alarm_Box->Set_Alarm(3, 0); break;
        case NICKNAME:
            nickname = Util_Nickname::create();
            t->addChild(nickname, 100);
            break;
        case NONE: break;
        }
        // Gives the popup or layer time to open before the tap.
        m_Kit.seconds(0.3f);
        t->m_CHK_Auth = Scene_Title::CHK_AUTH_TOUCH_START;
        t->setTouchEnabled(true);
        m_Kit.tap(240, 100);  // away from every button
        m_Kit.frames(5);
        EXPECT_EQ(t->Get_CHK_Auth(), modal == NONE ? 0 : int{Scene_Title::CHK_AUTH_TOUCH_START});
        if (modal == NONE) {
            ASSERT_TRUE(m_Servers.Wait_For_Requests(before + 1, 5.0));
            Wait_Idle(t);
        } else {
            EXPECT_EQ(Requests_Of(5), before);
        }
        // The alarm box is shared by all titles, so an open one would cover the next case as well.
        gp_Util_Alarm_Box->setVisible(false);
        if (nickname) nickname->removeFromParent();
    }
}

TEST_F(TitleTest, BackKeyGoesToJavaOrEndsTheApplication) {
    struct Case {
        const char* channel;
        bool ends;
    };
    // Where the key ends the application no scene is left running, and Java is not told; on
    // "pelmo" it is the other way round.
    const Case cases[] = {{"JX", true}, {"", true}, {"pelmo", false}};
    for (const Case& c : cases) {
        info_PlatFormName = c.channel;
        Start_Title();
        // Drops the lines written by the title's own start, so that only the key's effect is
        // looked for.
        Clear_Log();
        m_Kit.backKey();
        m_Kit.frame();
        EXPECT_EQ(engine::Director::instance().getRunningScene() == nullptr, c.ends) << c.channel;
        EXPECT_EQ(Logged("jni: clicked_KeyBack"), !c.ends) << c.channel;
    }
}

TEST_F(TitleTest, PopupOkButtons) {
    enum Then { LOGO, ENDS, TOUCH_START };
    struct Case {
        int popup;
        Then then;
        bool logout;
    };
    const Case cases[] = {
        {Scene_Title::POP_NETWORK_DELAY, LOGO, true},
        {Scene_Title::POP_TOKEN_ERROR, LOGO, true},
        {Scene_Title::POP_SERVER_CHK, ENDS, false},
        {Scene_Title::POP_ACCOUNT, TOUCH_START, false},
    };
    for (const Case& c : cases) {
        Scene_Title* t = Start_Title();
        switch (c.popup) {
        case Scene_Title::POP_NETWORK_DELAY: t->On_Network_Delay(); break;
        case Scene_Title::POP_TOKEN_ERROR: t->On_Token_Error(); break;
        case Scene_Title::POP_SERVER_CHK: t->On_Server_CHK(); break;
        // The account popup is requested through a flag which a later frame picks up; the other
        // three open by a direct call.
        default: t->m_Account_Popup_Request = 1; break;
        }
        m_Kit.seconds(0.3f);
        ASSERT_TRUE(Popup_Open(t, c.popup)) << c.popup;
        EXPECT_FALSE(t->isTouchEnabled());
        EXPECT_FALSE(t->Get_Login_Button()->isEnabled());
        Clear_Log();
        // A mark for the record: the way to the logo resets it, so the level falls back to 1,
        // while closing the account popup must leave the 8.
        g_Info.m_Lv = 8;
        // The logo replaces the title, or the scene ends, while the checks below still use it;
        // release() at the end of the case gives this reference back.
        t->retain();
        engine::SoundEngine::instance().clearCalls();
        // OK again while the popup shrinks does nothing.
        engine::MenuItem* ok = t->Get_Popup_OK(c.popup);
        Tap_Item(ok);
        m_Kit.seconds(0.1f);
        // Makes sure the second tap falls into the closing animation. One click sound in total
        // then proves that it was ignored.
        ASSERT_LT(t->Get_Popup(c.popup)->getScale(), 1.f) << c.popup;
        Tap_Item(ok);
        m_Kit.seconds(0.3f);
        EXPECT_EQ(Clicks(), 1) << c.popup;
        EXPECT_FALSE(Popup_Open(t, c.popup)) << c.popup;
        EXPECT_EQ(Logged("jni: mirelLOGOUT"), c.logout) << c.popup;
        switch (c.then) {
        case LOGO:
            EXPECT_TRUE(Showing<Scene_Logo>()) << c.popup;
            EXPECT_EQ(g_Info.m_Lv, 1) << c.popup;
            break;
        case ENDS:
            EXPECT_EQ(engine::Director::instance().getRunningScene(), nullptr) << c.popup;
            break;
        case TOUCH_START:
            EXPECT_EQ(t->Get_CHK_Auth(), Scene_Title::CHK_AUTH_TOUCH_START);
            EXPECT_TRUE(t->isTouchEnabled());
            EXPECT_EQ(g_Info.m_Lv, 8);
            break;
        }
        t->release();
    }
}

TEST_F(TitleTest, AlarmAnswers) {
    GAME_SERVER_INFO game{};
    std::snprintf(game.m_IP, sizeof game.m_IP, "127.0.0.1");
    game.m_Port = m_Game_Port;
    struct Case {
        const char* name;
        // The packet type names the request that the alarm was about and the action the answer: 1
        // connects again, 2 quits to the logo, and 3 merely closes. The request sent again can
        // differ from the packet type: 119 leads to 117, and 77 to none. The store page opens for
        // a quit from packet 5 with a version difference, but not from packet 9 with the same
        // difference.
        int packetType;
        int action;
        int versionDiff;
        int request;     // the request sent again, 0 for none
        bool logo;
        bool storePage;
    };
    const Case cases[] = {
        {"reconnect auth", 5, 1, 0, 5, false, false},
        {"reconnect record", 9, 1, 0, 9, false, false},
        {"reconnect charge", 119, 1, 0, 117, false, false},
        {"reconnect other", 77, 1, 0, 0, false, false},
        {"quit after old version", 5, 2, 1, 0, true, true},
        {"quit auth", 5, 2, 0, 0, true, false},
        {"quit record", 9, 2, 1, 0, true, false},
        {"other action", 5, 3, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        // Every case starts from the same game server list, whatever the one before did to it.
        Set_GAME_SERVER_INFO(&game, 1);
        std::snprintf(g_Info.m_Config_Text[5], sizeof g_Info.m_Config_Text[5], "https://store.example/app");
        Scene_Title* t = Start_Title();
        CHK_Version_Diff = c.versionDiff;
        // Spinner on and input off is how a waiting request leaves the screen; the answer has to
        // undo both.
        gp_Util_Alarm_Loading->Set_Active(true);
        t->setTouchEnabled(false);
        Clear_Log();
        const size_t before = m_Servers.Requests().size();
        t->retain();
        t->Result_Alarm_Box(c.packetType, c.action);
        // The spinner is checked only where no request follows, since a new request may show it
        // again.
        EXPECT_FALSE(Spinner_Shown() && !c.request) << c.name;
        // Requests 5 and 9 take the input away again as they start.
        EXPECT_TRUE(t->isTouchEnabled() || c.request == 5 || c.request == 9) << c.name;
        if (c.request) {
            ASSERT_TRUE(m_Servers.Wait_For_Requests(before + 1, 5.0)) << c.name;
            EXPECT_EQ(m_Servers.Requests().back().m_Type, c.request) << c.name;
            Wait_Idle(t);
        }
        // A scene change shows only after a frame has run.
        m_Kit.frame();
        EXPECT_EQ(Showing<Scene_Logo>(), c.logo) << c.name;
        EXPECT_EQ(Logged("jni: execURLJNI"), c.storePage) << c.name;
        if (!c.request) {
            EXPECT_EQ(m_Servers.Requests().size(), before) << c.name;
        }
        t->release();
    }
}

}  // namespace
