// Pack file, school files and tutorial file of the files directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Info.h"
#include "KP_Packing.h"
#include "engine/Log.h"
#include "Java_Bridge.h"

namespace {

// A table entry holds a title line, a count line, a line of column names and then tab-separated
// rows. The rows stand in the order 2, 0, 1 so that storing them by position instead of by index
// would show.
const std::string kCards =
    "CARD\r\n3\r\nindex\tnumber\tgrade\tpicture\tx\ty\tw\th\tb0\tb1\tb2\tb3\tb4\tb5\r\n"
    "2\t12\t3\tcard_c.png\t336\t0\t168\t236\t5\t6\t700\t10\t20\t30\r\n"
    "0\t10\t0\tcard_a.png\t0\t0\t168\t236\t1\t2\t100\t7\t8\t9\r\n"
    "1\t11\t1\tcard_b.png\t168\t0\t168\t236\t3\t4\t300\t5\t40\t50\r\n";
const std::string kMG = "MG\r\n2\r\nid\tp\ta\tb\tc\td\r\n1\t60\t2\t3\t4\t5\r\n0\t50\t1\t1\t1\t1\r\n";
// Level 3 comes before level 2 here, again to tell storing by level from storing by position.
const std::string kExp = "EXP\r\n4\r\nlevel\texp\r\n0\t0\r\n1\t0\r\n3\t300\r\n2\t100\r\n";
const std::string kETC = "x\r\n2\r\na\t5\r\nb\t7\r\n";

// Points info_Android_files at a new temporary directory, so that Read_QV_Pac and Tutorial_Save
// work on files the test writes. The tables go into info_, a record of the test's own, while
// Tutorial_Save takes its flags from g_Info.
class PackFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/qv_pack_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        saved_dir_ = info_Android_files;
        info_Android_files = dir_ + "/";
        info_ = std::make_unique<Info>();
    }
    void TearDown() override {
        info_Android_files = saved_dir_;
        // rmdir removes only an empty directory, so a test that writes a file under another name
        // has to add it to this list.
        for (const char* f : {"QV.Pac", "School_A.txt", "School_B.txt", "School_C.txt", "Tutorial.txt"}) {
            std::remove((dir_ + "/" + f).c_str());
        }
        rmdir(dir_.c_str());
    }

    void Write(const char* name, const std::string& bytes) {
        std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const char* name) {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write_Pack(const std::vector<std::string>& entries) { Write("QV.Pac", KP_Packing::Build_Pack(entries)); }

    // Reads the good pack so that a later bad one has tables to keep.
    void Load_Good_Pack() {
        Write_Pack({kCards, kMG, kExp, kETC});
        info_->Read_QV_Pac();
        ASSERT_EQ(info_->m_CHAR_INFO_Count, 3);
        cards_ = info_->m_pCHAR_INFO;
    }
    void Expect_Good_Tables_Kept() {
        // Compares the address too, not only the content, since a kept table must be the very same
        // array.
        EXPECT_EQ(info_->m_pCHAR_INFO, cards_);
        EXPECT_EQ(info_->m_CHAR_INFO_Count, 3);
        EXPECT_EQ(info_->m_MG_PARAM_Count, 2);
        EXPECT_EQ(info_->m_Exp_Table_Count, 4);
        EXPECT_EQ(info_->m_ETC_Value, 7);
        EXPECT_STREQ(info_->m_pCHAR_INFO[1].m_Pic, "card_b.png");
    }

    std::string dir_;
    std::string saved_dir_;
    std::unique_ptr<Info> info_;
    const CHAR_INFO* cards_ = nullptr;
};

TEST_F(PackFiles, RowsLandByTheirIndex) {
    Load_Good_Pack();
    const CHAR_INFO* c = info_->m_pCHAR_INFO;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i].m_Index, i);
        EXPECT_EQ(c[i].m_Number, 10 + i);
        EXPECT_EQ(c[i].m_Able, 0);
    }
    EXPECT_EQ(c[2].m_Grade, 3);
    EXPECT_STREQ(c[2].m_Pic, "card_c.png");
    EXPECT_EQ(c[2].m_Rect_X, 336);
    EXPECT_EQ(c[2].m_Rect_H, 236);
    // Every bonus column of every row, card 0 included: hundredths but the third.
    const float bonus[3][6] = {{0.01f, 0.02f, 100, 0.07f, 0.08f, 0.09f},
                               {0.03f, 0.04f, 300, 0.05f, 0.40f, 0.50f},
                               {0.05f, 0.06f, 700, 0.10f, 0.20f, 0.30f}};
    for (int i = 0; i < 3; ++i) {
        // Card 1 has 3, 4, 300, 5, 40 and 50 in the file, which become 0.03, 0.04, 300, 0.05, 0.40
        // and 0.50.
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(c[i].m_Bonus[k], bonus[i][k]) << "card " << i << " column " << k;
    }

    ASSERT_EQ(info_->m_MG_PARAM_Count, 2);
    EXPECT_EQ(info_->m_pMG_PARAM[1].m_Game_ID, 1);
    EXPECT_EQ(info_->m_pMG_PARAM[1].m_Value[0], 60);
    EXPECT_EQ(info_->m_pMG_PARAM[0].m_Value[4], 1);

    ASSERT_EQ(info_->m_Exp_Table_Count, 4);
    EXPECT_EQ(info_->m_pExp_Table[2], 100);
    EXPECT_EQ(info_->m_pExp_Table[3], 300);
    info_->m_Exp = 150;
    // The table is 0, 0, 100, 300 for levels 0 to 3. An experience of 150 has reached the 100 of
    // level 2 but not the 300 of level 3.
    EXPECT_EQ(info_->Get_Lv(), 2);

    EXPECT_EQ(info_->m_ETC_Value, 7);  // the last key line wins
}

TEST_F(PackFiles, ReadingAgainReplacesAndResetFreesOnlyThePack) {
    Load_Good_Pack();
    Write_Pack({"CARD\r\n1\r\nh\r\n0\t99\t2\tz.png\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\r\n", kMG, kExp, "E\r\n1\r\nk\t3\r\n"});
    Write("School_A.txt", "1\n10000\tc\td\tn\n");
    info_->Read_QV_Pac();
    EXPECT_EQ(info_->m_CHAR_INFO_Count, 1);
    EXPECT_EQ(info_->m_pCHAR_INFO[0].m_Number, 99);
    EXPECT_EQ(info_->m_ETC_Value, 3);
    info_->Reset();
    EXPECT_EQ(info_->m_pCHAR_INFO, nullptr);
    EXPECT_EQ(info_->m_pExp_Table, nullptr);
    EXPECT_EQ(info_->m_ETC_Value, 0);
    ASSERT_NE(info_->Get_SCHOOL_INFO(10000), nullptr);  // school tables survive a logout
}

TEST_F(PackFiles, BadRowsAreSkippedAndTheRestIsKept) {
    // One line longer than the reader's line limit. It has no tabs, so whatever part of it is kept
    // cannot form a row, and the entries after it must still be read.
    const std::string long_line(KP_PACK_LINE_MAX + 10, '7');
    Write_Pack({
        "CARD\r\n3\r\nh\r\n"
        "0\t10\t0\ta.png\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\r\n"
        "3\t13\t0\td.png\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\r\n"   // index beyond the table
        "-1\t13\t0\td.png\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\r\n"
        "1\t11\t0\tb.png\t0\t0\t1\r\n"                        // fields missing
        "2\tx\t0\tc.png\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\r\n"    // not a number
        + long_line + "\r\n",
        "MG\r\n1\r\nh\r\n0\t1\t2\t3\t4\t5\r\n15\t1\t2\t3\t4\t5\r\n",
        "EXP\r\n2\r\nh\r\n0\t0\r\n1\t100",                    // last line without CR LF
        "E\r\n1\r\nnovalue\r\nk\t9\r\n",
    });
    info_->Read_QV_Pac();
    // The count is the declared one, not the number of good rows. Rows that were refused leave
    // their place in the table cleared, so a caller can meet an entry with number 0 and an empty
    // picture name.
    ASSERT_EQ(info_->m_CHAR_INFO_Count, 3);
    EXPECT_EQ(info_->m_pCHAR_INFO[0].m_Number, 10);
    EXPECT_EQ(info_->m_pCHAR_INFO[1].m_Number, 0);  // never filled: stays cleared
    EXPECT_STREQ(info_->m_pCHAR_INFO[1].m_Pic, "");
    EXPECT_EQ(info_->m_pCHAR_INFO[2].m_Number, 0);
    ASSERT_EQ(info_->m_MG_PARAM_Count, 1);
    EXPECT_EQ(info_->m_pMG_PARAM[0].m_Value[4], 5);
    ASSERT_EQ(info_->m_Exp_Table_Count, 2);
    EXPECT_EQ(info_->m_pExp_Table[1], 100);
    EXPECT_EQ(info_->m_ETC_Value, 9);
}

TEST_F(PackFiles, AnEntryNotEndingAtItsLengthLogsItsErrorLineAndKeepsItsRows) {
    const struct {
        const char* name;
        std::string exp;
        bool error;
    } cases[] = {
        {"crlfThroughout", kExp, false},
        {"lastLineWithoutLineEnd", "EXP\r\n2\r\nh\r\n0\t0\r\n1\t100", true},
        {"loneLineFeed", "EXP\r\n2\r\nh\r\n0\t0\n1\t100\r\n", true},
        {"loneCarriageReturn", "EXP\r\n2\r\nh\r\n0\t0\r1\t100\r\n", true},
    };
    for (const auto& c : cases) {
        Write_Pack({kCards, kMG, c.exp, kETC});
        std::vector<std::string> errors;
        // Keeps only the error lines about the pack. The lambda holds errors by reference, so the
        // watcher must be removed before errors goes out of scope at the end of the loop body.
        engine::setLogWatcher([&errors](const std::string& line) {
            if (line.find("ERROR : QV.Pac") != std::string::npos) errors.push_back(line);
        });
        info_->Read_QV_Pac();
        engine::setLogWatcher(nullptr);
        const std::vector<std::string> expected =
            c.error ? std::vector<std::string>{"E Info: Info::Read_QV_Pac:  ERROR : QV.Pac 경험치 정보 ============="}
                    : std::vector<std::string>{};
        EXPECT_EQ(errors, expected) << c.name;
        ASSERT_GE(info_->m_Exp_Table_Count, 2) << c.name;
        // The good table gives level 1 an experience of 0, the three odd ones give it 100, so 100
        // shows that the row beside the wrong line end was read.
        EXPECT_EQ(info_->m_pExp_Table[1], c.error ? 100 : 0) << c.name;
    }
}

TEST_F(PackFiles, TruncatedPackKeepsTheEarlierTables) {
    Load_Good_Pack();
    const std::string good = KP_Packing::Build_Pack({kCards, kMG, kExp, kETC});
    // Cuts inside the header, the offset table, a length field and an entry's bytes.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{12}, size_t{20}, size_t{31}, size_t{40}, good.size() / 2, good.size() - 1}) {
        Write("QV.Pac", good.substr(0, cut));
        // Cutting only the last byte damages nothing but the last entry, and still no table may
        // change. The pack therefore has to be checked as a whole before the first table is
        // replaced.
        info_->Read_QV_Pac();
        Expect_Good_Tables_Kept();
    }
    std::remove((dir_ + "/QV.Pac").c_str());  // a missing pack too
    info_->Read_QV_Pac();
    Expect_Good_Tables_Kept();
}

// Returns a copy of bytes with v stored at the position at, lowest byte first: 0xFFFFFFF0 becomes
// F0 FF FF FF. The string is passed by value, so the good pack stays as it was for the next case.
std::string With_U32(std::string bytes, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST_F(PackFiles, LyingPackKeepsTheEarlierTables) {
    Load_Good_Pack();
    const std::string good = KP_Packing::Build_Pack({kCards, kMG, kExp, kETC});
    // The offset table follows the fixed header with four bytes for each entry, so the fourth
    // entry's offset begins 12 bytes into it.
    const size_t entry3_offset = KP_PACK_FIXED_SIZE + 4 * 3;
    unsigned entry3 = 0;
    // Offsets are stored lowest byte first, so reading starts from byte 3. The cast to unsigned
    // char keeps bytes of 0x80 and above from turning negative and spoiling the bits above them.
    for (int i = 3; i >= 0; --i) {
        entry3 = entry3 << 8 | static_cast<unsigned char>(good[entry3_offset + i]);
    }
    std::string many = good;
    many[11] = static_cast<char>(0xFF);  // 65535 entries declared, four stored
    many[12] = static_cast<char>(0xFF);
    const std::vector<std::string> liars = {
        With_U32(good, KP_PACK_FIXED_SIZE, 0xFFFFFFF0u),                    // offset beyond the file
        With_U32(good, KP_PACK_FIXED_SIZE + 4, static_cast<unsigned>(good.size()) - 2),  // length field cut by the end
        With_U32(good, entry3, 0x7FFFFFFFu),                                // length beyond the file
        many,
        KP_Packing::Build_Pack({kCards, kMG, kExp}),                        // three entries only
        KP_Packing::Build_Pack({"CARD\r\n999999999\r\nh\r\n", kMG, kExp, kETC}),  // count beyond the capacity
        KP_Packing::Build_Pack({"CARD\r\n-3\r\nh\r\n", kMG, kExp, kETC}),
        KP_Packing::Build_Pack({kCards, kMG, "EXP\r\n", kETC}),              // no count line
        KP_Packing::Build_Pack({kCards, kMG, kExp, ""}),
    };
    for (size_t i = 0; i < liars.size(); ++i) {
        SCOPED_TRACE(i);
        Write("QV.Pac", liars[i]);
        info_->Read_QV_Pac();
        Expect_Good_Tables_Kept();
    }
}

TEST(PackText, LinesAndScrambling) {
    const char src[] = "ab\r\n\r\ncd\nef\rgh";
    const int len = static_cast<int>(sizeof(src) - 1);
    char dst[4];
    int pos = 0;
    const struct {
        int result;
        const char* text;
    } lines[] = {{2, "ab"}, {0, ""}, {2, "cd"}, {2, "ef"}, {2, "gh"}, {-1, ""}};
    for (const auto& l : lines) {
        // The result is the length of the line, 0 for a blank line and -1 when nothing is left. CR
        // LF, LF and CR each end a line, and CR LF counts once: ab is followed by a single blank
        // line, not by more.
        EXPECT_EQ(GetPackText(dst, sizeof(dst), src, len, pos), l.result);
        EXPECT_STREQ(dst, l.text);
    }
    EXPECT_EQ(pos, len);

    pos = 0;
    const char wide[] = "abcdefgh\r\nz";
    EXPECT_EQ(GetPackText(dst, sizeof(dst), wide, 11, pos), 8);  // cut in dst, consumed whole
    EXPECT_STREQ(dst, "abc");
    // Eight characters and the CR LF are consumed, so the next call would start at z and not in
    // the middle of the cut line.
    EXPECT_EQ(pos, 10);

    char buf[] = "QV pack";
    Convert_XOR(buf, 7);
    EXPECT_STRNE(buf, "QV pack");
    Convert_XOR(buf, 7);
    EXPECT_STREQ(buf, "QV pack");
}

TEST(PackText, SplitLinesAtLfOrCrLf) {
    using Lines = std::vector<std::pair<size_t, size_t>>;
    // Each pair is the offset of a line and its length without the line end.
    EXPECT_EQ(Split_Lines(""), Lines{});
    EXPECT_EQ(Split_Lines("\n"), (Lines{{0, 0}}));
    // A CR only ends a line before LF; the last line needs no line end.
    EXPECT_EQ(Split_Lines("ab\r\n\r\nc\rd\nef"), (Lines{{0, 2}, {4, 0}, {6, 3}, {10, 2}}));
    // A CR as the very last byte is left out of the line as well, although the one between c and d
    // above is kept.
    EXPECT_EQ(Split_Lines("x\r"), (Lines{{0, 1}}));
}

TEST_F(PackFiles, SchoolLookupEdges) {
    Write("School_B.txt", "3\n20000\tc0\td0\tn0\n20001\tc1\td1\tn1\n20002\tc2\td2\tn2\n");
    info_->Read_QV_Pac();
    ASSERT_EQ(info_->m_wSchool_B_Count, 3);
    // Lookups go by the distance from the first id of the range: 20003 is position 3, one past the
    // three rows.
    EXPECT_EQ(info_->Get_SCHOOL_INFO(20003), nullptr);
    EXPECT_STREQ(info_->Get_SCHOOL_INFO(20002)->m_Name, "n2");

    Write("School_B.txt", "4\r\n20000\tc0\td0\tn0\r\n20001\tc1\td1\tn1\r\n20002\tc2\td2\tn2\r\n20003\tc3\td3\tn3 with\ttab\r\n");
    info_->Read_QV_Pac();
    const School_Info* s = info_->Get_SCHOOL_INFO(20003);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_ID, 20003);
    EXPECT_STREQ(s->m_City, "c3");
    EXPECT_STREQ(s->m_District, "d3");
    EXPECT_STREQ(s->m_Name, "n3 with\ttab");  // the name runs to the end of the line, without the line end

    // Ids at the edges of the ranges, and 10000 and 19999 from a range whose file was never
    // written.
    for (int id : {0, 9999, 10000, 19999, 40000, 65535}) {
        EXPECT_EQ(info_->Get_SCHOOL_INFO(static_cast<unsigned short>(id)), nullptr) << id;
    }
}

TEST_F(PackFiles, BadSchoolFileKeepsTheEarlierTable) {
    Write("School_C.txt", "2\n30000\tc\td\tfirst\n30001\tc\td\tsecond\n");
    info_->Read_QV_Pac();
    ASSERT_EQ(info_->m_wSchool_C_Count, 2);
    const School_Info* table = info_->m_pSchool_C;
    // Five rows declared but one present, a count that is no number, an empty file, a count beyond
    // 16 bits, and a negative one.
    for (const char* bad : {"5\n30000\tc\td\tn\n", "x\n", "", "70000\n", "-1\n"}) {
        Write("School_C.txt", bad);
        info_->Read_QV_Pac();
        EXPECT_EQ(info_->m_pSchool_C, table) << bad;
        EXPECT_EQ(info_->m_wSchool_C_Count, 2) << bad;
    }
    std::remove((dir_ + "/School_C.txt").c_str());
    info_->Read_QV_Pac();
    EXPECT_STREQ(info_->Get_SCHOOL_INFO(30001)->m_Name, "second");
}

TEST_F(PackFiles, LongSchoolTextsAreCutOnCharacterBoundaries) {
    std::string city;
    for (int i = 0; i < 8; ++i) {
        city += "京";  // three bytes each: five fit in 15
    }
    Write("School_A.txt", "1\n99999999\t" + city + "\t" + std::string(40, 'd') + "\t" + std::string(100, 'n') + "\n");
    info_->Read_QV_Pac();
    const School_Info* s = info_->Get_SCHOOL_INFO(10000);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s->m_City), city.substr(0, 15));
    EXPECT_EQ(std::string(s->m_District), std::string(31, 'd'));
    EXPECT_EQ(std::string(s->m_Name), std::string(63, 'n'));
    EXPECT_EQ(s->m_ID, 0);  // an id that does not fit is not stored; lookups go by position
}

TEST_F(PackFiles, TutorialSaveWritesExactlyFiveBytes) {
    // Tutorial_Save works on the global record, so its flags are remembered here and put back at
    // the end.
    const unsigned char saved[5] = {g_Info.m_Tutorial[0], g_Info.m_Tutorial[1], g_Info.m_Tutorial[2],
                                    g_Info.m_Tutorial[3], g_Info.m_Tutorial[4]};
    const unsigned char flags[5] = {1, 0, 1, 1, 0};
    std::copy(flags, flags + 5, g_Info.m_Tutorial);
    Tutorial_Save();
    EXPECT_EQ(Read("Tutorial.txt"), std::string("\1\0\1\1\0", 5));

    // The old file is longer than five bytes, so the save has to cut it and not only overwrite its
    // start.
    Write("Tutorial.txt", "0000000000");
    g_Info.m_Tutorial[4] = 1;
    Tutorial_Save();
    EXPECT_EQ(Read("Tutorial.txt"), std::string("\1\0\1\1\1", 5));
    std::copy(saved, saved + 5, g_Info.m_Tutorial);
}

}  // namespace

namespace {

// The shipped sample data, as the build packs it into <build>/data (copied
// aside without the text file, which would change the global text table).
TEST_F(PackFiles, SampleDataReadsCleanly) {
    const std::string data = std::string(QV_BINARY_DIR) + "/data/";
    for (const char* f : {"QV.Pac", "School_A.txt", "School_B.txt", "School_C.txt"}) {
        std::ifstream in(data + f, std::ios::binary);
        if (!in) {
            // The data comes from a separate build target, so a missing file skips the test
            // instead of failing it.
            GTEST_SKIP() << "build the qv_pack_data target first";
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        Write(f, bytes.str());
    }
    std::vector<std::string> errors;
    engine::setLogWatcher([&errors](const std::string& line) {
        // Error lines begin with E and a space; here any of them counts, not only those about the
        // pack.
        if (line.rfind("E ", 0) == 0) {
            errors.push_back(line);
        }
    });
    info_->Read_QV_Pac();
    engine::setLogWatcher(nullptr);

    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_EQ(info_->m_CHAR_INFO_Count, 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(info_->m_pCHAR_INFO[i].m_Index, i);
        EXPECT_NE(info_->m_pCHAR_INFO[i].m_Pic[0], '\0') << i;
    }
    ASSERT_EQ(info_->m_MG_PARAM_Count, 15);
    for (int g = 0; g < 15; ++g) {
        EXPECT_EQ(info_->m_pMG_PARAM[g].m_Game_ID, g);
    }
    ASSERT_EQ(info_->m_Exp_Table_Count, 101);
    info_->m_Exp = 0;
    EXPECT_EQ(info_->Get_Lv(), 1);
    info_->m_Exp = info_->m_pExp_Table[100];
    // The table has entries 0 to 100, but even the experience of entry 100 gives level 99, the
    // highest that Get_Lv returns here.
    EXPECT_EQ(info_->Get_Lv(), 99);
    EXPECT_GT(info_->m_ETC_Value, 0);
    EXPECT_NE(info_->Get_SCHOOL_INFO(10000), nullptr);
    EXPECT_NE(info_->Get_SCHOOL_INFO(20000), nullptr);
    EXPECT_NE(info_->Get_SCHOOL_INFO(30000), nullptr);
}

}  // namespace
