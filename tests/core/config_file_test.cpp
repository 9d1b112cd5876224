// Server configuration "QV.txt": maintenance switch, texts and addresses,
// authentication servers, and files that are short, over-long or wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Info.h"
#include "Java_Bridge.h"
#include "Net_Server_Info.h"
#include "Server_Config.h"
#include "peers/Login_Files.h"

namespace {

// Titles and values alternate, and the value lines are found by their place in the file: a later
// test uses the same dummy title throughout and its texts still arrive. The server lines follow
// the count. The extra field after the customer address must not end up in its text.
std::string Config(const std::string& line2, const std::string& count = "3", const std::string& servers = "") {
    return "[SERVER CHK]\r\n" + line2 + "\r\n[AGREEMENT]\r\nhttp://a.example/agree\r\n[CUSTOMER]\r\nhttps://c.example/cs\t"
           "ignored\r\n[NOTICE]\r\nhttp://n.example/notice\r\n[IOS]\r\nhttp://i.example/r\r\n[ANDROID]\r\n"
           "http://g.example/review\r\n[COUNT]\r\n" + count + "\r\n" + servers;
}

class Config_File : public ::testing::Test {
protected:
    void SetUp() override {
        // The marker shows whether a slot was written: it stays when the file did not reach the
        // slot, while a refused value leaves an empty text.
        for (auto& t : g_Info.m_Config_Text) std::strcpy(t, "before");
        // A server is installed beforehand, so tests can tell a table that was replaced from one
        // that was left alone.
        const AUTH_SERVER_INFO old{0, "10.0.0.9", 9000};
        Set_AUTH_SERVER_INFO(&old, 1);
    }
    void TearDown() override { Set_AUTH_SERVER_INFO(nullptr, 0); }
    // The table is read under its mutex, and an index beyond the count gives a fixed text instead
    // of reading outside the table.
    static std::string Auth(int i) {
        std::lock_guard<std::mutex> lock(Net_Server_Mutex());
        if (i >= g_AUTH_SERVER_INFO_Count_Max) return "(none)";
        return std::string(g_AUTH_SERVER_INFO[i].m_IP) + ":" + std::to_string(g_AUTH_SERVER_INFO[i].m_Port);
    }
};

TEST_F(Config_File, Maintenance_Flag) {
    // Only an exact YES in capitals switches maintenance on. The text after the tab is stored
    // whatever the flag says, and a missing tab gives an empty message.
    struct Case {
        const char* line2;
        bool maintenance;
        const char* message;
    } cases[] = {
        {"YES\tServers are being updated", true, "Servers are being updated"},
        {"YES", true, ""},  // flag cut at the line end
        {"NO\tnothing", false, "nothing"},
        {"NO", false, ""},
        {"yes\tlower case", false, "lower case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line2);
        Server_Config cfg;
        cfg.Parse(Config(c.line2));
        cfg.Apply();
        EXPECT_EQ(cfg.Maintenance(), c.maintenance);
        EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_MAINTENANCE], c.message);
    }
}

TEST_F(Config_File, Texts_Go_To_Their_Slots_Without_Line_Ends) {
    Server_Config cfg;
    cfg.Parse(Config("NO\tok"));
    cfg.Apply();
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_AGREEMENT], "http://a.example/agree");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER], "https://c.example/cs");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE], "http://n.example/notice");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_REVIEW_IOS], "http://i.example/r");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_REVIEW_ANDROID], "http://g.example/review");
}

TEST_F(Config_File, Servers_By_Index_With_Bad_Lines_Ignored) {
    // Two of the nine lines are valid. Index 1 is tried four times, each time with a bad address
    // or port, so its entry must stay empty.
    const std::string servers =
        "0\t127.0.0.1\t7001\r\n"
        "2\t192.168.1.20\t7003\r\n"
        "5\t10.1.1.1\t7005\r\n"           // index outside the count
        "-1\t10.1.1.1\t7005\r\n"
        "1\t300.1.1.1\t7002\r\n"          // not an IPv4 address
        "1\t127.0.0.1; rm\t7002\r\n"
        "1\t127.0.0.1\t0\r\n"             // port outside 1-65535
        "1\t127.0.0.1\t65536\r\n"
        "x\t127.0.0.1\t7002\r\n";
    Server_Config cfg;
    cfg.Parse(Config("NO", "3", servers));
    cfg.Apply();
    // Bad lines do not shrink the table. It keeps the declared size of 3, so index 2 still names
    // the same server.
    ASSERT_EQ(g_AUTH_SERVER_INFO_Count_Max, 3);
    EXPECT_EQ(Auth(0), "127.0.0.1:7001");
    // An entry that was never filled reads as an empty address with port 0.
    EXPECT_EQ(Auth(1), ":0");
    EXPECT_EQ(Auth(2), "192.168.1.20:7003");
}

TEST_F(Config_File, Server_Count_Edges) {
    struct Case {
        const char* count;
        int expect;
    } cases[] = {{"0", 0}, {"-4", 0}, {"abc", 0}, {"", 0}, {"100000", Server_Config::SERVER_MAX}, {"1\tcomment", 1}};
    // Negative, empty and non-numeric counts give 0, which also removes the server installed in
    // SetUp. A count of 100000 is held at SERVER_MAX, and only the part before a tab is read as
    // the number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Server_Config cfg;
        cfg.Parse(Config("NO", c.count, "0\t127.0.0.1\t7001\r\n"));
        cfg.Apply();
        EXPECT_EQ(g_AUTH_SERVER_INFO_Count_Max, c.expect);
    }
}

// A file that stops early changes only what it reaches.
TEST_F(Config_File, Short_File_Keeps_What_It_Does_Not_Reach) {
    Server_Config cfg;
    // The text ends right after the customer title, so that slot, those behind it and the server
    // table must keep their old content.
    cfg.Parse("[SERVER CHK]\r\nNO\tshort\r\n[AGREEMENT]\r\nhttp://a.example/x\r\n[CUSTOMER]\r\n");
    cfg.Apply();
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_MAINTENANCE], "short");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_AGREEMENT], "http://a.example/x");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_CUSTOMER], "before");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_REVIEW_ANDROID], "before");
    EXPECT_EQ(Auth(0), "10.0.0.9:9000");

    // With no file in the directory, Load must report that nothing was opened. It must not claim
    // maintenance either, and the servers stay in place.
    info_Android_files = "/nonexistent/";
    const Server_Config missing = Server_Config::Load();
    EXPECT_FALSE(missing.Opened());
    EXPECT_FALSE(missing.Maintenance());
    EXPECT_EQ(Auth(0), "10.0.0.9:9000");
}

TEST_F(Config_File, Over_Long_Or_Unsafe_Values) {
    // This address has 217 characters. An over-long address is refused whole, since a shortened
    // one would lead somewhere else, whereas a long message is merely cut.
    const std::string long_url = "http://x.example/" + std::string(200, 'a');
    const std::string long_message(300, 'm');
    // A two-byte character straddling the cut stays whole or goes whole.
    const std::string utf8_message = std::string(126, 'k') + "\xEC\x95\x88";
    struct Case {
        const char* what;
        std::string line2;
        std::string agreement;
        std::string expect_message;
        std::string expect_agreement;
    } cases[] = {
        {"long message is cut", "NO\t" + long_message, "http://a.example/", std::string(127, 'm'), "http://a.example/"},
        {"cut on a character boundary", "NO\t" + utf8_message, "https://a.example/", std::string(126, 'k'), "https://a.example/"},
        {"long address refused", "NO", long_url, "", ""},
        {"not http", "NO", "javascript:alert(1)", "", ""},
        {"file scheme", "NO", "file:///data/data/x", "", ""},
        {"control character inside", "NO", "http://a.example/\x01x", "", ""},
        {"line over 1023 bytes", "NO\t" + std::string(1100, 'z'), "http://a.example/", "before", "http://a.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the marker again, otherwise a slot left untouched would show the
        // result of the case before.
        for (auto& t : g_Info.m_Config_Text) std::strcpy(t, "before");
        Server_Config cfg;
        // The titles are a meaningless letter here, so this works only if lines are taken by
        // position. The line over 1023 bytes is dropped but still counts as a line: its slot keeps
        // the marker, and the agreement behind it is read from the right place.
        cfg.Parse("L\r\n" + c.line2 + "\r\nL\r\n" + c.agreement + "\r\n");
        cfg.Apply();
        EXPECT_EQ(std::string(g_Info.m_Config_Text[Server_Config::TEXT_MAINTENANCE]), c.expect_message);
        EXPECT_EQ(std::string(g_Info.m_Config_Text[Server_Config::TEXT_AGREEMENT]), c.expect_agreement);
    }
}

TEST_F(Config_File, Peer_File_Points_At_Its_Authentication_Server) {
    peers::Login_Files files;
    // The port is chosen by the test, so finding it in the table shows that it came through the
    // generated file. This also keeps the text made by the test peer in step with what the parser
    // accepts.
    files.m_Auth_Port = 41234;
    Server_Config cfg;
    cfg.Parse(files.QV_Text());
    cfg.Apply();
    EXPECT_FALSE(cfg.Maintenance());
    EXPECT_EQ(g_AUTH_SERVER_INFO_Count_Max, 1);
    EXPECT_EQ(Auth(0), "127.0.0.1:41234");
    EXPECT_STREQ(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE], "http://127.0.0.1/notice.html");
}

}  // namespace
