// Patch download: list parsing and diff, and whole checks against a loopback
// file server: first start, equal versions, a partial update, and failures
// (refused name, 404, short body, wrong size) that leave installed files alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Java_Bridge.h"
#include "Patch_Download.h"
#include "Settings.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "peers/Http_Peer.h"
#include "peers/Login_Files.h"

namespace {

// Turns the indices returned by Diff() into names, so that a failed comparison is readable. The
// indices count into the served list, so that list must be passed as entries, not the installed
// one.
std::vector<std::string> Names(const std::vector<Patch_Entry>& entries, const std::vector<std::size_t>& pick) {
    std::vector<std::string> out;
    for (std::size_t i : pick) out.push_back(entries[i].m_Name);
    return out;
}

TEST(Patch_List, Parses_Fields_And_Refuses_Names_That_Are_Not_Plain) {
    // The format is a version line, a count line, then name, version, size and two values
    // separated by tabs. Lines may end in CRLF or a bare LF, as the Text_Data.txt line does. Of
    // the six entries four are dropped: a parent path, a leading dot, a slash, and a line with no
    // fields after its name.
    const std::string text =
        "17\r\n6\r\nQV.Pac\t4\t2048\t1\t2\r\n../x\t1\t10\t0\t0\r\n.hidden\t1\t10\t0\t0\r\n"
        "a/b.txt\t1\t10\t0\t0\r\nText_Data.txt\t2\t0\t0\t0\nnoversion\r\n";
    unsigned long version = 0;
    std::vector<Patch_Entry> entries;
    ASSERT_TRUE(Patch_Download::Parse_List(text, version, entries));
    EXPECT_EQ(version, 17u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].m_Name, "QV.Pac");
    EXPECT_EQ(entries[0].m_Version, 4u);
    EXPECT_EQ(entries[0].m_Size, 2048);
    EXPECT_EQ(entries[0].m_Value[1], 2);
    EXPECT_STREQ(entries[1].m_Name, "Text_Data.txt");
    EXPECT_EQ(entries[1].m_Size, 0);

    // One character above the limit. The entry is dropped but parsing still succeeds, and the two
    // entries left from the call above must be gone from the vector.
    const std::string long_name(Patch_Download::NAME_MAX_LEN + 1, 'a');
    EXPECT_TRUE(Patch_Download::Parse_List("1\n1\n" + long_name + "\t1\t1\t0\t0\n", version, entries));
    EXPECT_TRUE(entries.empty());
    // A missing version fails the whole parse, unlike a bad entry, which is only skipped.
    EXPECT_FALSE(Patch_Download::Parse_List("\r\n2\r\n", version, entries));
    EXPECT_FALSE(Patch_Download::Parse_List("", version, entries));
    // A count above the lines that follow reads the lines there are.
    ASSERT_TRUE(Patch_Download::Parse_List("5\n900\nA.txt\t1\t3\t0\t0\n", version, entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(Patch_List, Diff_Fetches_New_And_Changed_Entries_Only) {
    unsigned long v = 0;
    std::vector<Patch_Entry> installed, list;
    ASSERT_TRUE(Patch_Download::Parse_Installed("3\r\n4\r\nA.txt\t1\r\nB.txt\t1\r\nB.txt\t2\r\nC.txt\t5\r\n", v, installed));
    ASSERT_TRUE(Patch_Download::Parse_List(
        "4\r\n4\r\nA.txt\t1\t3\t0\t0\r\nB.txt\t2\t3\t0\t0\r\nC.txt\t5\t3\t0\t0\r\nD.txt\t1\t3\t0\t0\r\n", v, list));
    // B compares with its first installed entry (version 1).
    EXPECT_EQ(Names(list, Patch_Download::Diff(installed, list)), (std::vector<std::string>{"B.txt", "D.txt"}));
    // With nothing installed every listed entry counts as new, which is the first-start case.
    EXPECT_EQ(Names(list, Patch_Download::Diff({}, list)).size(), 4u);
    EXPECT_TRUE(Patch_Download::Diff(list, list).empty());
    // The text for "chk.txt" keeps only name and version of each entry, and its count line is the
    // number of entries passed in, here 2, not the 4 of the list.
    EXPECT_EQ(Patch_Download::Chk_Text(4, {list[0], list[3]}), "4\r\n2\r\nA.txt\t1\r\nD.txt\t1\r\n");
}

// Gives each test two temporary directories, one standing for the installed files and one served
// by a loopback peer, plus the four nodes that Show_Progress() draws into. A test fills m_Files,
// calls Serve() to write them out, optionally installs older files, and only then starts the
// check.
class Patch_Check : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the final name over the X characters, so these must be writable arrays
        // and not pointers to literals.
        char local[] = "/tmp/qv-patch-XXXXXX";
        char served[] = "/tmp/qv-served-XXXXXX";
        ASSERT_NE(mkdtemp(local), nullptr);
        ASSERT_NE(mkdtemp(served), nullptr);
        // The slash is needed because Local(), Install() and the tests append file names directly.
        m_Local = std::string(local) + "/";
        m_Served = std::string(served) + "/";
        info_Android_files = m_Local;
        m_Peer.Serve_Files(m_Served);
        ASSERT_TRUE(m_Peer.Start(60));
        // Set only after the peer has started, because the address comes from the running peer.
        Settings::instance().Override(Settings::FILE_SERVER_URL, m_Peer.Base_URL() + "/");
        m_Bar = engine::Sprite::create("Patch_Bg(452x34).png");
        m_Gauge = engine::Sprite::create("Patch_Gauge(450x14).png", engine::Rect(0, 0, 0, 0));
        m_Label = engine::Label::create("", "Arial", 16);
        m_Percent = engine::Label::create("", "Arial", 16);
        // No parent holds these nodes, so the fixture takes its own reference to keep them alive
        // when the release pool is drained. They start hidden so that a visible bar later is the
        // work of Show_Progress().
        for (engine::Node* n : std::initializer_list<engine::Node*>{m_Bar, m_Gauge, m_Label, m_Percent}) {
            n->retain();
            n->setVisible(false);
        }
    }
    void TearDown() override {
        m_Peer.Stop();
        Settings::instance().Override(Settings::FILE_SERVER_URL, "");
        // The pool gives up its references first, while the fixture's own still keep the nodes
        // alive; the release() calls then drop the last ones. The other order would leave the pool
        // holding destroyed nodes.
        engine::ReleasePool::instance().drain();
        for (engine::Node* n : std::initializer_list<engine::Node*>{m_Bar, m_Gauge, m_Label, m_Percent}) n->release();
        // The overload taking an error code does not throw on a file system error, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_Local, ignored);
        std::filesystem::remove_all(m_Served, ignored);
    }

    void Serve() { ASSERT_TRUE(m_Files.Write(m_Served)); }
    // The result of Read_File() is dropped, so a failed read shows up only as a mismatch in the
    // caller's comparison.
    std::string Local(const std::string& name) const {
        std::string s;
        peers::Login_Files::Read_File(m_Local + name, s);
        return s;
    }
    void Install(const std::string& name, const std::string& content) {
        ASSERT_TRUE(peers::Login_Files::Write_File(m_Local + name, content));
    }
    // Runs the check, waits for its thread and draws frames until the progress settles.
    Patch_Download::Step Run(Patch_Download& patch, Patch_Download::Check_Result expect) {
        EXPECT_EQ(patch.Check(), expect);
        // With any other result there is no download thread to wait for and no progress to draw.
        if (expect != Patch_Download::CHECK_STARTED) return Patch_Download::STEP_NONE;
        EXPECT_TRUE(patch.Wait(20));
        // A finished download needs two draws: one shows the full bar and returns STEP_NONE, the
        // next returns STEP_DONE. Three leave one to spare.
        for (int i = 0; i < 3; ++i) {
            const Patch_Download::Step s = patch.Show_Progress(m_Bar, m_Gauge, m_Label, m_Percent);
            if (s != Patch_Download::STEP_NONE) return s;
        }
        return Patch_Download::STEP_NONE;
    }
    // Counts requests for anything but the list itself, so 0 means the check ended without asking
    // for a single patch file. The count covers the whole life of the peer, not one check.
    std::size_t File_Requests() const {
        std::size_t n = 0;
        for (const auto& r : m_Peer.Requests())
            if (r.path != "/PatchList.txt") ++n;
        return n;
    }

    std::string m_Local, m_Served;
    Http_Peer m_Peer;
    peers::Login_Files m_Files;
    engine::Sprite* m_Bar = nullptr;
    engine::Sprite* m_Gauge = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Percent = nullptr;
};

TEST_F(Patch_Check, First_Start_Fetches_Every_File_And_Writes_Chk) {
    m_Files.Add("School_A.txt", 1, "10001\tSeoul\tGangnam\tFirst School\r\n");
    m_Files.Add("Text_Data.txt", 2, "");  // listed size 0: too short to be taken
    // The content is replaced after Add() so that the list says 0 while the served file has text.
    // The full text must still be installed, so a listed 0 does not limit the download.
    m_Files.m_Entries.back().m_Content = "0\tHello there, player\r\n";
    m_Files.m_Entries.back().m_Listed_Size = 0;
    Serve();
    Patch_Download patch;
    EXPECT_EQ(Run(patch, Patch_Download::CHECK_STARTED), Patch_Download::STEP_DONE);
    EXPECT_EQ(Local("School_A.txt"), m_Files.m_Entries[0].m_Content);
    EXPECT_EQ(Local("Text_Data.txt"), m_Files.m_Entries[1].m_Content);
    EXPECT_EQ(Local("chk.txt"), "3\r\n2\r\nSchool_A.txt\t1\r\nText_Data.txt\t2\r\n");
    // Success returns the state to idle and hides the bar, but leaves the last text in the label.
    // That text is "100%", where the draw before it shows "100.0%".
    EXPECT_EQ(patch.Path_Type(), Patch_Download::PATH_IDLE);
    EXPECT_FALSE(m_Bar->isVisible());
    EXPECT_STREQ(m_Percent->getString(), "100%(2/2)");
    // No temporary file stays behind.
    for (const auto& f : std::filesystem::directory_iterator(m_Local)) EXPECT_NE(f.path().filename().string()[0], '.');
}

TEST_F(Patch_Check, Equal_Versions_Fetch_Nothing_Even_When_Entries_Differ) {
    m_Files.Add("School_A.txt", 9, "new content of the school table");
    Serve();
    // The 3 on the first line equals the served list version, which settles the check. The entry
    // versions, 1 here against 9 in the list, are never compared.
    Install("chk.txt", "3\r\n1\r\nSchool_A.txt\t1\r\n");
    Install("School_A.txt", "old content of the school table");
    Patch_Download patch;
    Run(patch, Patch_Download::CHECK_EQUAL);
    EXPECT_EQ(File_Requests(), 0u);
    EXPECT_EQ(Local("School_A.txt"), "old content of the school table");
}

TEST_F(Patch_Check, One_New_And_One_Changed_Of_Four) {
    for (const char* name : {"A.txt", "B.txt", "C.txt", "D.txt"}) m_Files.Add(name, 2, std::string("content of ") + name);
    Serve();
    // A and C match the list at version 2, B is older and D is absent, so exactly B and D have to
    // be fetched.
    Install("chk.txt", "2\r\n3\r\nA.txt\t2\r\nB.txt\t1\r\nC.txt\t2\r\n");
    Patch_Download patch;
    // Called directly instead of through Run(), which would hide the file count and the draw
    // between the end of the download and STEP_DONE.
    ASSERT_EQ(patch.Check(), Patch_Download::CHECK_STARTED);
    EXPECT_EQ(patch.Files_To_Fetch(), 2);
    ASSERT_TRUE(patch.Wait(20));
    EXPECT_EQ(patch.Show_Progress(m_Bar, m_Gauge, m_Label, m_Percent), Patch_Download::STEP_NONE);
    EXPECT_TRUE(m_Bar->isVisible());
    // 450 is the full width of the gauge picture, so the bar is drawn complete once before the
    // step is reported.
    EXPECT_FLOAT_EQ(m_Gauge->getTextureRect().size.width, 450.f);
    EXPECT_STREQ(m_Percent->getString(), "100.0%(2/2)");
    EXPECT_EQ(patch.Show_Progress(m_Bar, m_Gauge, m_Label, m_Percent), Patch_Download::STEP_DONE);
    EXPECT_EQ(File_Requests(), 2u);
    // The new file lists all four entries, also the two that were not fetched. Leaving them out
    // would make the next changed list fetch them again.
    EXPECT_EQ(Local("chk.txt"), "3\r\n4\r\nA.txt\t2\r\nB.txt\t2\r\nC.txt\t2\r\nD.txt\t2\r\n");
}

// Each failure is reported once, naming the address tried and what went
// wrong, and keeps the installed file and "chk.txt".
TEST_F(Patch_Check, Failed_Downloads_Keep_Installed_Files) {
    // In the first three rows the server misbehaves. In the last it answers correctly, but the
    // list promises 5 bytes and the body is longer, so the transfer is refused on size.
    struct Case {
        const char* what;
        Http_Peer::Fault fault;
        long listed_size;  // -2: the true size
        const char* why;   // after "failed: "
    } cases[] = {
        {"404", Http_Peer::Fault::Not_Found, -2, "status 404"},
        {"500", Http_Peer::Fault::Server_Error, -2, "status 500"},
        {"short body", Http_Peer::Fault::Short_Body, -2, "Transferred a partial file"},
        {"size differs from the list", Http_Peer::Fault::None, 5, "Maximum file size exceeded"},
    };
    std::mutex mutex;
    std::vector<std::string> errors;
    engine::setLogWatcher(
        [&](const std::string& line) {
            // The line can come from the download thread while the test thread uses the vector, so
            // both sides take the mutex.
            std::lock_guard<std::mutex> lock(mutex);
            if (line.rfind("E Patch_Download: Http_Download: ", 0) == 0) errors.push_back(line);
        },
        engine::LogLevel::Error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block frees the mutex before the check runs. Held any longer, it would
            // block the download thread inside the watcher as soon as it logs its error.
            std::lock_guard<std::mutex> lock(mutex);
            errors.clear();
        }
        // Starts from an empty set in each round, so that entry 0 below is this round's file and
        // the list has no second one.
        m_Files = peers::Login_Files();
        m_Files.Add("School_B.txt", 2, "20001\tBusan\tHaeundae\tSea School\r\n");
        m_Files.m_Entries[0].m_Listed_Size = c.listed_size;
        Serve();
        m_Peer.Set_Fault("/School_B.txt", c.fault);
        // Version 1 is behind the list both for the whole and for the file, which makes the check
        // start a download that can then fail.
        Install("chk.txt", "1\r\n1\r\nSchool_B.txt\t1\r\n");
        Install("School_B.txt", "installed school table");
        Patch_Download patch;
        EXPECT_EQ(Run(patch, Patch_Download::CHECK_STARTED), Patch_Download::STEP_FAILED);
        // The failure is handed out once: the next draw gives STEP_NONE, yet the state stays at
        // downloading instead of going idle as it does after success.
        EXPECT_EQ(patch.Show_Progress(m_Bar, m_Gauge, m_Label, m_Percent), Patch_Download::STEP_NONE);
        EXPECT_EQ(patch.Path_Type(), Patch_Download::PATH_DOWNLOADING);
        EXPECT_EQ(Local("School_B.txt"), "installed school table");
        EXPECT_EQ(Local("chk.txt"), "1\r\n1\r\nSchool_B.txt\t1\r\n");
        m_Peer.Set_Fault("/School_B.txt", Http_Peer::Fault::None);
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(errors.size(), 1u);
        if (!errors.empty()) {
            // Only the beginning of the line is compared, up to the opening bracket, so the
            // details inside the brackets may vary.
            EXPECT_EQ(errors[0].rfind("E Patch_Download: Http_Download: " + m_Peer.Base_URL() + "/School_B.txt failed: " + c.why + " (", 0), 0u)
                << errors[0];
        }
    }
    // The watcher refers to the mutex and vector of this test, so it must be gone before they are.
    engine::setLogWatcher(nullptr);
}

// The title screen can be left while a file hangs: the thread stops soon after.
TEST_F(Patch_Check, Cancel_Stops_A_Stalled_Download) {
    m_Files.Add("School_C.txt", 2, "30001\tDaegu\tJung\tHill School\r\n");
    Serve();
    // The stall is longer than the 10 s wait below, so a thread that ends in time was stopped by
    // Cancel() and not by the server giving up.
    m_Peer.Set_Stall_Seconds(20);
    m_Peer.Set_Fault("/School_C.txt", Http_Peer::Fault::Stall);
    Install("School_C.txt", "installed");
    Patch_Download patch;
    ASSERT_EQ(patch.Check(), Patch_Download::CHECK_STARTED);
    // A false result means the thread is still busy, which shows that the stall took hold before
    // the cancel.
    EXPECT_FALSE(patch.Wait(0.2));
    patch.Cancel();
    ASSERT_TRUE(patch.Wait(10));
    // A cancelled download is reported as a failed one, and as no "chk.txt" is written, the next
    // check starts from nothing again.
    EXPECT_EQ(patch.Show_Progress(m_Bar, m_Gauge, m_Label, m_Percent), Patch_Download::STEP_FAILED);
    EXPECT_EQ(Local("School_C.txt"), "installed");
    EXPECT_FALSE(std::filesystem::exists(m_Local + "chk.txt"));
    // TearDown() calls Stop() once more, so this test relies on it accepting a repeated call.
    m_Peer.Stop();
}

TEST_F(Patch_Check, Unusable_List_Or_Chk_Fails_The_Check) {
    // The 9-byte list has a readable version, 12, and is still refused. In the last row the list
    // is good and only the installed "chk.txt" is broken: that fails the check and is not treated
    // as a first start.
    struct Case {
        const char* what;
        const char* list;  // null: the server has no list
        const char* chk;   // null: none installed
    } cases[] = {
        {"no list on the server", nullptr, nullptr},
        {"list without a version", "\r\n1\r\nA.txt\t1\t12\t0\t0\r\n", nullptr},
        {"list of 9 bytes", "12\r\n0\r\n\r\n", nullptr},
        {"chk.txt without a version", "2\r\n1\r\nA.txt\t1\t12\t0\t0\r\n", "\r\n1\r\nA.txt\t1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the round before left behind. A file that is not there is no error for
        // remove(), so the first round passes too.
        std::filesystem::remove(m_Served + "PatchList.txt");
        std::filesystem::remove(m_Local + "chk.txt");
        if (c.list) {
            ASSERT_TRUE(peers::Login_Files::Write_File(m_Served + "PatchList.txt", c.list));
        }
        if (c.chk) Install("chk.txt", c.chk);
        Patch_Download patch;
        EXPECT_EQ(patch.Check(), Patch_Download::CHECK_FAILED);
        EXPECT_EQ(File_Requests(), 0u);
    }
}

TEST_F(Patch_Check, A_Name_That_Is_Not_Plain_Is_Never_Requested) {
    // These go straight to Http_Download(), past the list parser, so the download has to refuse
    // such names by itself.
    for (const char* name : {"../x", "/etc/passwd", ".chk.txt.part", "a\\b", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Patch_Download::Http_Download(m_Local, m_Peer.Base_URL() + "/", name, -1));
    }
    // Nor is anything fetched without a files directory.
    EXPECT_FALSE(Patch_Download::Http_Download("", m_Peer.Base_URL() + "/", "A.txt", -1));
    // No request of any kind reached the peer, so the names are refused before anything is sent.
    EXPECT_EQ(m_Peer.Request_Count(), 0u);
    // In a list, the refused entry is left out and the rest goes on.
    ASSERT_TRUE(peers::Login_Files::Write_File(m_Served + "PatchList.txt", "5\r\n2\r\n../qv-escaped-x\t1\t12\t0\t0\r\nA.txt\t1\t12\t0\t0\r\n"));
    // The text is exactly 12 bytes long, matching the size in the list; another length could fail
    // the download for a different reason.
    ASSERT_TRUE(peers::Login_Files::Write_File(m_Served + "A.txt", "twelve bytes"));
    Patch_Download patch;
    EXPECT_EQ(Run(patch, Patch_Download::CHECK_STARTED), Patch_Download::STEP_DONE);
    // The count is 1 although the list announced 2, because only accepted entries are written.
    EXPECT_EQ(Local("chk.txt"), "5\r\n1\r\nA.txt\t1\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_Local + "../qv-escaped-x"));
}

}  // namespace
