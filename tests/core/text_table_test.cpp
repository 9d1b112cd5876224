/*
 * Checks the table of game texts: its built-in entries, their replacement from a text file, and
 * formatting into a fixed buffer. A file has a header with a line count, then lines of slot, TAB
 * and text. A malformed file as a whole yields -1 and changes nothing, while a bad line costs only
 * its own slot. A replacement must take the same arguments as the built-in text, because callers
 * pass their arguments by slot number. Most tests feed bytes straight to Apply_Text_Data; those on
 * TextFileTest go through a directory on disk.
 */
#include "GAME_INFO_TEXT.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Java_Bridge.h"
#include "engine/Log.h"

namespace {

const char* const kConnectionFailed = "无法连接服务器，请重试";

class TextTableTest : public ::testing::Test {
protected:
    // Held by pointer so that a test can swap in a new table with the built-in texts between
    // cases.
    std::unique_ptr<GAME_INFO_TEXT> table = std::make_unique<GAME_INFO_TEXT>();

    int Apply(const std::string& file) { return table->Apply_Text_Data(file.data(), file.size()); }
};

TEST_F(TextTableTest, BuiltInTextsAndSlotsOutsideTheTable) {
    EXPECT_STREQ(table->Get_Text(137), kConnectionFailed);
    EXPECT_STREQ(table->Get_Text(0), "N");
    EXPECT_STREQ(table->Get_Text(9), "背包(%d/%d)");
    EXPECT_STREQ(table->Get_Text(111), "%d天 %02时");
    EXPECT_STREQ(table->Get_Text(112), "선물은 발송되지만\n미렐누리으로는 메시지가\n발송되지 않습니다");
    EXPECT_STREQ(table->Get_Text(178), "재료 카드가 강화되어있습니다");
    // These slots lie inside the table but have no text, and the ones below lie outside it. Both
    // give an empty string and never null, so a caller can use the result directly.
    for (int slot : {49, 76, 89, 179, 180, 200, 255}) {
        EXPECT_STREQ(table->Get_Text(slot), "") << slot;
    }
    for (int slot : {-1, 256, 100000}) {
        EXPECT_STREQ(table->Get_Text(slot), "") << slot;
    }
    for (int slot = 0; slot < GAME_INFO_TEXT::TEXT_COUNT; ++slot) {
        EXPECT_STREQ(table->Get_Text(slot), GAME_INFO_TEXT::Get_Builtin_Text(slot)) << slot;
    }
    EXPECT_STREQ(g_TEXT.Get_Text(137), kConnectionFailed);
}

TEST(TextConversions, OnlyTheSameArgumentsStandIn) {
    struct Case {
        const char* builtin;
        const char* text;
        bool same;
    };
    // Width, flags and precision may differ, and %i may stand for %d, since the argument stays the
    // same. %% takes no argument and may come or go. A different count, type or length is refused,
    // as are a star width, numbered arguments and %n. The built-in text with the broken %02
    // matches its exact copy but not a version with %02d.
    const Case cases[] = {
        {"背包(%d/%d)", "bag %d of %d", true},
        {"背包(%d/%d)", "bag %5d of %-3i", true},
        {"背包(%d/%d)", "bag %d", false},
        {"背包(%d/%d)", "bag %d of %d of %d", false},
        {"背包(%d/%d)", "bag %s of %d", false},
        {"背包(%d/%d)", "bag %ld of %d", false},
        {"背包(%d/%d)", "bag %*d of %d", false},
        {"背包(%d/%d)", "bag %2$d of %1$d", false},
        {"背包(%d/%d)", "bag %d of %d%n", false},
        {"分数奖励增加%.0f%%", "bonus +%.1f%%", true},
        {"分数奖励增加%.0f%%", "bonus +%.1f", true},
        {"分数奖励增加%.0f%%", "bonus +%d%%", false},
        {"+%0.2f배", "x%.3f", true},
        {"+%0.2f배", "x%g", false},
        {"背包(%d/%d)", "bag %x of %d", false},
        {"无法连接服务器，请重试", "100%% offline", true},
        {"无法连接服务器，请重试", "offline %s", false},
        {"无法连接服务器，请重试", "offline %", false},
        {"无法连接服务器，请重试", "%n", false},
        {"无法连接服务器，请重试", "%-08hhn", false},
        {"%s邀请了你", "%s invited you", true},
        {"%s邀请了你", "%ls invited you", false},
        {"%d天 %02时", "%d天 %02时", true},   // the built-in's own broken conversion
        {"%d天 %02时", "%d days %02d hours", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GAME_INFO_TEXT::Same_Conversions(c.builtin, c.text), c.same) << c.builtin << " / " << c.text;
    }
}

TEST_F(TextTableTest, FileTextsWithTheBackslashRule) {
    struct Case {
        const char* line;  // one text line after the header "x\t1\n"
        int slot;
        const char* text;
    };
    // A backslash and the whole character after it become a space and a line feed, so the n in
    // A\nB is dropped like any other character, and all the bytes of 乙 go together. If the field
    // ends right after the backslash, only the space remains. Without a TAB after the text, the
    // line's own end is part of it, including a carriage return.
    const Case cases[] = {
        {"137\tA\\nB\n", 137, "A \nB\n"},            // the line feed ends the text when no TAB follows
        {"137\tA\\nB\tnote\n", 137, "A \nB"},
        {"137\tA\\nB", 137, "A \nB"},               // last line without its line feed
        {"20\t甲\\乙丙\t\n", 20, "甲 \n丙"},         // the whole character after the backslash
        {"20\tA\\\tB\n", 20, "A "},                 // nothing after the backslash in its field
        {"20\tA\\\n", 20, "A \n"},
        {"20\t\\\\\t\n", 20, " \n"},
        {"200\t欢迎\r\n", 200, "欢迎\r\n"},
        {"  7\tseven\t\n", 7, "seven"},
        {"9\t%d of %d\t\n", 9, "%d of %d"},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps a text applied by an earlier one from passing for this
        // one's result.
        table = std::make_unique<GAME_INFO_TEXT>();
        EXPECT_EQ(Apply(std::string("x\t1\n") + c.line), 1) << c.line;
        EXPECT_STREQ(table->Get_Text(c.slot), c.text) << c.line;
    }
}

TEST_F(TextTableTest, RefusedLinesKeepTheirSlotsAndTheRestApplies) {
    // 255 bytes is the longest text a slot takes: this one is a byte too long, and the next just
    // fits.
    const std::string longText(256, 'a');
    const std::string fullText(255, 'b');
    // The text field is short, but the line as a whole is too long, so slot 21 keeps its built-in
    // text.
    const std::string longLine = "21\tshort\t" + std::string(1100, 'c') + "\n";
    const std::string file = "x\t12\n"
                             "9\tbag %s of %d\n"         // other conversions
                             "137\tfailed %n\n"          // %n never
                             "256\tout of range\n"
                             "-1\tout of range\n"
                             "abc\tno number\n"
                             "\tno number\n"
                             "20\t" + longText + "\t\n" +
                             longLine +
                             "no tab at all\n"
                             "24\t" + fullText + "\t\n"
                             "23\t甲\\" + std::string(253, 'd') + "\t\n"  // 254 + space + break: too long
                             "2\tpairs\t\n";
    // Of the twelve counted lines only those for slots 24 and 2 apply; the return value counts
    // applied lines, not lines read.
    EXPECT_EQ(Apply(file), 2);
    // Slot 255 is checked because -1 cut down to an unsigned byte would land there.
    for (int slot : {9, 137, 20, 21, 23, 255}) {
        EXPECT_STREQ(table->Get_Text(slot), GAME_INFO_TEXT::Get_Builtin_Text(slot)) << slot;
    }
    EXPECT_EQ(table->Get_Text(24), fullText);
    EXPECT_STREQ(table->Get_Text(2), "pairs");
}

TEST_F(TextTableTest, MalformedFilesChangeNothing) {
    const std::string longHeader = "x" + std::string(1100, ' ') + "\t1\n2\tpairs\n";
    // The file that counts three lines but holds two is refused whole: its line for slot 2 is
    // sound, yet that slot must keep its text.
    const char* const files[] = {
        "",
        "\n",
        "x\n2\tpairs\n",             // no count
        "x\tmany\n2\tpairs\n",
        "x\t-1\n2\tpairs\n",
        "x\t3\n2\tpairs\n3\tdonuts\n",  // fewer lines than counted
        "x\t99999999999999999999\n2\tpairs\n",
    };
    for (const char* f : files) {
        EXPECT_EQ(Apply(f), -1) << f;
        EXPECT_STREQ(table->Get_Text(2), GAME_INFO_TEXT::Get_Builtin_Text(2)) << f;
    }
    EXPECT_EQ(Apply(longHeader), -1);
    EXPECT_EQ(table->Apply_Text_Data(nullptr, 10), -1);
    EXPECT_STREQ(table->Get_Text(2), GAME_INFO_TEXT::Get_Builtin_Text(2));

    // Counted lines only; what follows them and the header's own extra fields are ignored.
    EXPECT_EQ(Apply("x\t1\r\n2\tpairs\t\n3\tdonuts\t\n"), 1);
    EXPECT_EQ(Apply("x\t1\tmore\n3\tdonuts\t\n"), 1);
    EXPECT_STREQ(table->Get_Text(3), "donuts");
}

TEST_F(TextTableTest, EveryRefusalIsLogged) {
    std::vector<std::string> lines;
    engine::setLogWatcher([&lines](const std::string& line) { lines.push_back(line); });
    // Slot 9 is refused for its conversion and 300 for its range, while slot 1 applies. That makes
    // two refusals in the log.
    Apply("x\t3\n9\t%s\n300\tfar\n1\tfine\t\n");
    // The watcher refers to the local vector, so it must be removed before the vector goes out of
    // scope.
    engine::setLogWatcher(nullptr);
    int refused = 0;
    for (const std::string& l : lines) {
        refused += l.find("refused") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refused, 2);
}

class TextFileTest : public TextTableTest {
protected:
    std::string dir;
    // Copied when the fixture is constructed, before a test can change the global, so TearDown can
    // put the old path back.
    const std::string saved_files = info_Android_files;

    void SetUp() override {
        char pattern[] = "/tmp/text_table_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The slash belongs to the directory string, because the file name is appended to it
        // directly.
        dir = std::string(pattern) + "/";
    }
    void TearDown() override {
        std::remove((dir + "Text_Data.txt").c_str());
        // The directory can be removed only once it is empty, so the file goes first. Where a test
        // wrote no file, that first call fails and its result is ignored.
        std::remove(dir.c_str());
        info_Android_files = saved_files;
    }
    void Write(const std::string& content) {
        FILE* f = std::fopen((dir + "Text_Data.txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
};

TEST_F(TextFileTest, MissingFileKeepsTheTexts) {
    EXPECT_EQ(table->Load_Text_Data(dir.c_str()), -1);
    EXPECT_EQ(table->Load_Text_Data(""), -1);
    EXPECT_EQ(table->Load_Text_Data(nullptr), -1);
    EXPECT_STREQ(table->Get_Text(137), kConnectionFailed);
    EXPECT_STREQ(table->Get_Text(200), "");
}

TEST_F(TextFileTest, InitTextReadsTheFilesDirectory) {
    Write("x\t1\n137\tA\\nB\n");
    // Init_Text takes no path and reads the directory from this global, so it has to be set before
    // the call.
    info_Android_files = dir;
    table->Init_Text();
    EXPECT_STREQ(table->Get_Text(137), "A \nB\n");
}

TEST_F(TextTableTest, ShippedSampleFileApplies) {
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    EXPECT_GT(table->Load_Text_Data(QV_SOURCE_DIR "/data/"), 0);
    EXPECT_STRNE(table->Get_Text(137), kConnectionFailed);
    EXPECT_TRUE(GAME_INFO_TEXT::Same_Conversions(GAME_INFO_TEXT::Get_Builtin_Text(9), table->Get_Text(9)));
}

TEST_F(TextTableTest, FormatTextIsBoundedAndTerminated) {
    char out[8];
    // The result is the full length, 14 bytes here, even though the buffer holds only 7 and the
    // terminator. A caller can tell from it that the text was cut.
    EXPECT_EQ(table->Format_Text(out, sizeof out, 9, 12, 120), static_cast<int>(std::string("背包(12/120)").size()));
    EXPECT_EQ(std::string(out).size(), sizeof out - 1);
    char big[64];
    // The slot's text has a floating-point conversion without decimals, so the argument is 25.0
    // and not 25, and the doubled percent sign prints as one.
    table->Format_Text(big, sizeof big, 33, 25.0);
    EXPECT_STREQ(big, "分数奖励增加25%");
}

}  // namespace
