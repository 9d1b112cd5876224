/*
 * Checks how Settings finds a value, parses its file, judges an address and builds the files
 * directory. A value is looked up in the program's override, then the environment, then the
 * settings file, then the built-in default. The tests share one Settings instance and the process
 * environment, so the fixture clears the known keys before each of its tests and restores them
 * afterwards. Parsing and address checks need no fixture, as they are static calls run over tables
 * of cases.
 */
#include "Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts from no environment and puts back the one it found; its file lives
// in a private directory, so two runs on one machine never share it.
class SettingsTest : public ::testing::Test {
protected:
    // Saving, clearing and restoring all walk this list, so a key that a test sets but that is not
    // listed here would leak into later tests.
    static constexpr const char* kKeys[] = {Settings::FILE_SERVER_URL, Settings::WEB_SERVICE_URL, Settings::SHARE_SERVICE_URL,
                                            Settings::SHARE_APP_KEY,   Settings::FILES_ROOT,      Settings::SETTINGS_FILE};
    void SetUp() override {
        for (const char* k : kKeys) {
            const char* v = std::getenv(k);
            // The optional keeps an unset variable apart from one set to an empty string, so
            // TearDown can put back exactly what was there.
            m_Saved.emplace_back(k, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qv_settings_test_XXXXXX";
        // A failure leaves only SetUp. The environment is already saved by then and m_Dir is still
        // empty, which is why TearDown tests it before rmdir.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
        Clear();
    }
    void TearDown() override {
        // Clearing comes first so that variables which were unset before the test end up unset
        // again; the loop then sets only those that had a value.
        Clear();
        for (const auto& [k, v] : m_Saved)
            if (v) setenv(k, v->c_str(), 1);
        Settings::instance().Reload();
        if (!m_File.empty()) std::remove(m_File.c_str());
        // rmdir takes only an empty directory, so the settings file has to be removed before it.
        if (!m_Dir.empty()) rmdir(m_Dir.c_str());
    }
    void Clear() {
        for (const char* k : kKeys) unsetenv(k);
        Settings::instance().Reload();
    }
    void Use_File(const std::string& text) {
        m_File = m_Dir + "/settings.txt";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Reload reads it.
        std::ofstream(m_File) << text;
        setenv(Settings::SETTINGS_FILE, m_File.c_str(), 1);
        Settings::instance().Reload();
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
    std::string m_Dir;
    std::string m_File;
};

TEST_F(SettingsTest, DefaultsAreTheServiceAddressesAndTheBuiltInKey) {
    Settings& s = Settings::instance();
    EXPECT_EQ(s.Web_Service_URL(), "http://localhost:8080/Rank/rank");
    EXPECT_EQ(s.File_Server_URL(), "http://localhost/");
    EXPECT_EQ(s.Share_Service_URL(), "http://localhost");
    EXPECT_EQ(s.Share_App_Key(), "Tq7yAm8WcGl9LpNd");
    // A key that has only its default counts as not set; a line in the settings file is enough to
    // make it set.
    EXPECT_FALSE(s.Is_Set(Settings::WEB_SERVICE_URL));
    EXPECT_EQ(s.Get("QV_SOMETHING_NEW", "fallback"), "fallback");
}

TEST_F(SettingsTest, OverrideBeatsEnvironmentBeatsFileBeatsDefault) {
    Use_File("# loopback peers\nQV_WEB_SERVICE_URL = http://127.0.0.1:1/Rank/rank\nQV_FILE_SERVER_URL=http://127.0.0.1:2/\n");
    Settings& s = Settings::instance();
    EXPECT_EQ(s.File_Server_URL(), "http://127.0.0.1:2/");
    EXPECT_EQ(s.Web_Service_URL(), "http://127.0.0.1:1/Rank/rank");
    EXPECT_TRUE(s.Is_Set(Settings::WEB_SERVICE_URL));

    // No Reload follows, because the environment is read at each lookup. A change of the settings
    // file's path does need one, as at the end of this test.
    setenv(Settings::WEB_SERVICE_URL, "http://127.0.0.1:3/Rank/rank", 1);
    EXPECT_EQ(s.Web_Service_URL(), "http://127.0.0.1:3/Rank/rank");

    s.Override(Settings::WEB_SERVICE_URL, "http://127.0.0.1:4/Rank/rank");
    EXPECT_EQ(s.Web_Service_URL(), "http://127.0.0.1:4/Rank/rank");
    s.Override(Settings::WEB_SERVICE_URL, "");  // removes the override
    EXPECT_EQ(s.Web_Service_URL(), "http://127.0.0.1:3/Rank/rank");

    // A missing file leaves the defaults.
    setenv(Settings::SETTINGS_FILE, "/nonexistent/qv.txt", 1);
    s.Reload();
    EXPECT_EQ(s.File_Server_URL(), "http://localhost/");
}

// Parse returns the number of refused lines and stores the others. The first equals sign splits a
// line, so D=a=b gives the value a=b, and spaces around key and value are dropped while those
// inside a value stay. Comments and blank lines are neither stored nor counted.
TEST(SettingsParse, RefusesMalformedLinesAndKeepsTheRest) {
    struct Case {
        const char* line;
        bool refused;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"A=1", false, "A", "1"},
        {"  B_2 =  x y  ", false, "B_2", "x y"},
        {"C=", false, "C", ""},
        {"D=a=b", false, "D", "a=b"},
        {"# comment", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
        {"no equals sign", true, nullptr, nullptr},
        {"=value", true, nullptr, nullptr},
        {"bad key=1", true, nullptr, nullptr},
        {"../x=1", true, nullptr, nullptr},
        {"E=tab\there", true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh map for each case, so that the empty check can't see an earlier case's key.
        std::map<std::string, std::string> out;
        EXPECT_EQ(Settings::Parse(c.line, out), c.refused ? 1 : 0) << c.line;
        if (c.key)
            EXPECT_EQ(out[c.key], c.value) << c.line;
        else
            EXPECT_TRUE(out.empty()) << c.line;
    }
    std::map<std::string, std::string> out;
    // The first line is 5002 characters long and is refused for its length, which gives the 1. Of
    // the two good lines for the same key the later one wins.
    EXPECT_EQ(Settings::Parse("K=" + std::string(5000, 'x') + "\nK=short\nK=later\n", out), 1);
    EXPECT_EQ(out["K"], "later");
}

TEST(SettingsAddress, TakesOnlyAnAddressTheClientCanUse) {
    struct Case {
        const char* value;
        const char* why;  // null: taken
    };
    // Ports 0 and 65536 sit just outside the range. The colons inside [::1] belong to the host, so
    // only the one after the bracket starts a port, and a question mark ends the host just as a
    // slash does.
    const Case cases[] = {
        {"http://127.0.0.1:8080/Rank/rank", nullptr},
        {"https://example.invalid", nullptr},
        {"http://[::1]:80/", nullptr},
        {"http://host?x=1", nullptr},
        {"", "is empty"},
        {"htp://127.0.0.1/", "does not begin with http:// or https://"},
        {"127.0.0.1:80", "does not begin with http:// or https://"},
        {"http://", "names no host"},
        {"http://:80/", "names no host"},
        {"http://user@host/", "holds user information before its host"},
        {"http://host:0/", "has no port from 1 to 65535 after its colon"},
        {"http://host:65536", "has no port from 1 to 65535 after its colon"},
        {"http://host:/", "has no port from 1 to 65535 after its colon"},
        {"http://host:8o/", "has no port from 1 to 65535 after its colon"},
        {"http://ho st/", "holds a space or a control character"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Settings::Check_Address(c.value, why), c.why == nullptr) << c.value;
        // An address that is taken leaves the reason empty; a refused one gives the exact words.
        EXPECT_EQ(why, c.why ? c.why : "") << c.value;
    }
    // Every built-in address is one.
    for (const char* key : Settings::ADDRESS_KEYS) {
        std::string why;
        EXPECT_TRUE(Settings::Check_Address(Settings::instance().Get(key), why)) << key << " " << why;
    }
}

TEST_F(SettingsTest, SaysWhereAValueComesFrom) {
    Settings& s = Settings::instance();
    EXPECT_EQ(s.Source(Settings::WEB_SERVICE_URL), "the default");
    // A key with nothing after its equals sign still counts as given by the file: the value is
    // empty and the default is not used. An empty Override differs, as it removes the override.
    Use_File("QV_WEB_SERVICE_URL=\n");
    EXPECT_EQ(s.Source(Settings::WEB_SERVICE_URL), "from the settings file " + m_File);
    EXPECT_EQ(s.Web_Service_URL(), "");
    setenv(Settings::WEB_SERVICE_URL, "http://127.0.0.1:3/Rank/rank", 1);
    EXPECT_EQ(s.Source(Settings::WEB_SERVICE_URL), "from the environment");
    s.Override(Settings::WEB_SERVICE_URL, "http://127.0.0.1:4/Rank/rank");
    EXPECT_EQ(s.Source(Settings::WEB_SERVICE_URL), "set by the program");
}

TEST_F(SettingsTest, FilesDirectoryFromPackageOrRoot) {
    struct Case {
        const char* package;
        const char* expected;
    };
    // A refused package name yields an empty string, not a default path. An empty name is not
    // refused and leaves two slashes in a row, while a slash, a leading dot or two dots together
    // are refused.
    const Case cases[] = {
        {"com.orbelco.brqs.dorvelta", "/data/data/com.orbelco.brqs.dorvelta/files/"},
        {"", "/data/data//files/"},
        {"../../etc", ""},
        {"com/evil", ""},
        {".hidden", ""},
        {"a..b", ""},
    };
    Settings& s = Settings::instance();
    for (const Case& c : cases) EXPECT_EQ(s.Files_Directory(c.package), c.expected) << c.package;

    // Once a root is set the package name plays no part, so even a name refused above gets the
    // root. The closing slash is added only if the root lacks one.
    s.Override(Settings::FILES_ROOT, "/tmp/qv-files");
    EXPECT_EQ(s.Files_Directory("com.orbelco.brqs.dorvelta"), "/tmp/qv-files/");
    s.Override(Settings::FILES_ROOT, "/tmp/qv-files/");
    EXPECT_EQ(s.Files_Directory("../../etc"), "/tmp/qv-files/");
}

}  // namespace
