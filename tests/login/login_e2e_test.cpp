// One whole start-up against the loopback peers: logo, title, patch files,
// configuration, platform login, web profile, start touch, authentication,
// notices, player record and the lobby.
#include <cstdio>
#include <iterator>
#include <string>

#include "title_harness.h"

namespace {

class LoginEndToEnd : public Title_Harness {};

TEST_F(LoginEndToEnd, FromTheLogoToTheLobby) {
    info_PackageName = "com.orbelco.brqs.dorvelta";
    m_Kit.run(Scene_Logo::scene());
    // The logo sets the files directory from the files-root setting.
    EXPECT_EQ(info_Android_files, m_Dir);
    ASSERT_TRUE(Until([this] { return Showing<Scene_Title>(); }));
    Scene_Title* t = Title();
    t->retain();

    // The Java side: two friends who play, then the login answer.
    ASSERT_TRUE(Reach_Login_Check());
    Java_Entry_Friend(0, "20000002", "Mina", "");
    Java_Entry_Friend(0, "20000003", "Jun", "");
    Java_Entry_Friend(1, "20000004", "Sol", "");
    Java_Login(true);
    ASSERT_TRUE(Until([t] { return t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_TOUCH_START; }));
    // Every listed file was fetched and the installed list written.
    for (const char* name : peers::Login_Files::SAMPLE_FILES) {
        std::string mine, theirs;
        EXPECT_TRUE(peers::Login_Files::Read_File(m_Dir + name, mine)) << name;
        EXPECT_TRUE(peers::Login_Files::Read_File(m_Patch_Dir + name, theirs)) << name;
        EXPECT_EQ(mine, theirs) << name;
    }
    std::string chk;
    EXPECT_TRUE(peers::Login_Files::Read_File(m_Dir + "chk.txt", chk));
    EXPECT_EQ(chk.rfind("3\r\n", 0), 0u) << chk;
    // The download display went away once the files were in place.
    EXPECT_FALSE(t->m_pPatch_Bar->isVisible());
    EXPECT_FALSE(t->m_pPercent_Label->isVisible());
    EXPECT_EQ(t->Get_Patch().Files_Fetched(), static_cast<int>(std::size(peers::Login_Files::SAMPLE_FILES)));
    EXPECT_STREQ(g_Info.m_Nickname, "Tori");

    m_Kit.tap(240, 400);
    ASSERT_TRUE(Drive(t, [this] { return Showing<Scene_Rank>(); }));
    EXPECT_EQ(m_Notice_Texts.size(), m_Player.m_Notices.size());

    // Authentication carried the account id and the two playing friends.
    const std::vector<peers::Peer_Request> sent = m_Servers.Requests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].m_Type, 5);
    EXPECT_EQ(sent[0].m_Port, m_Auth_Port);
    EXPECT_NE(sent[0].m_Frame.find(std::string("dockHive_10000001\0", 18)), std::string::npos);
    EXPECT_NE(sent[0].m_Frame.find(std::string("20000003\0", 9)), std::string::npos);
    EXPECT_EQ(sent[0].m_Frame.find("20000004"), std::string::npos);
    EXPECT_EQ(sent[1].m_Type, 9);
    EXPECT_EQ(sent[1].m_Port, m_Game_Port);

    // The record, the pack tables read at the touch, the timer and the preference.
    EXPECT_EQ(g_Info.m_Play_Index, m_Player.m_Play_Index);
    EXPECT_EQ(g_Info.Get_Money(), m_Player.m_Money);
    EXPECT_GT(g_Info.m_CHAR_INFO_Count, 0);
    EXPECT_TRUE(gp_Util_Core_Time->Running());
    EXPECT_TRUE(Logged("jni: JXSavePrefs"));
    // "PatchList.txt", each data file once, "QV.txt".
    EXPECT_EQ(m_File_Server.Requests().size(), 2u + std::size(peers::Login_Files::SAMPLE_FILES));
    t->release();
}

}  // namespace
