// "Option.txt": the bytes written, the round trip, extra bytes kept, what a
// short, long or odd file gives, and a missing or unreadable one that leaves
// the switches as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Option_File.h"

namespace {

class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qv-option-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = std::string(pattern) + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    void Write(const std::string& bytes) {
        std::ofstream(m_Dir + "Option.txt", std::ios::binary) << bytes;
    }
    std::string Read() const {
        std::ifstream in(m_Dir + "Option.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string m_Dir;
};

TEST_F(OptionFileTest, WritesSoundThenMusicAndReadsThemBack) {
    const struct {
        int sound, music;
        std::string bytes;
    } cases[] = {
        {1, 0, std::string("\1\0\0\0\0\0\0\0", 8)},
        {0, 1, std::string("\0\0\0\0\1\0\0\0", 8)},
        {0, 0, std::string(8, '\0')},
        {1, 1, std::string("\1\0\0\0\1\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Option_File_Write(m_Dir, c.sound, c.music));
        EXPECT_EQ(Read(), c.bytes);
        int sound = 7, music = 7;
        ASSERT_TRUE(Option_File_Read(m_Dir, sound, music));
        EXPECT_EQ(sound, c.sound);
        EXPECT_EQ(music, c.music);
    }
    // Nothing is left beside it.
    EXPECT_FALSE(std::filesystem::exists(m_Dir + "Option.txt.tmp"));
}

TEST_F(OptionFileTest, BytesAfterTheSwitchesStay) {
    Write(std::string("\1\0\0\0\1\0\0\0extra", 13));
    ASSERT_TRUE(Option_File_Write(m_Dir, 0, 1));
    EXPECT_EQ(Read(), std::string("\0\0\0\0\1\0\0\0extra", 13));
    // A short file is completed.
    Write(std::string("\1\1", 2));
    ASSERT_TRUE(Option_File_Write(m_Dir, 1, 0));
    EXPECT_EQ(Read(), std::string("\1\0\0\0\0\0\0\0", 8));
}

TEST_F(OptionFileTest, EachFieldTheFileHoldsIsReadAsItStands) {
    const struct {
        const char* name;
        bool file;
        std::string bytes;
        int sound, music;  // from 1 and 1
        bool both;
    } cases[] = {
        {"no file", false, "", 1, 1, false},
        {"empty", true, "", 1, 1, false},
        {"three bytes", true, std::string("\0\0\0", 3), 1, 1, false},
        // Sound lies inside a 4 to 7 byte file, music beyond its end.
        {"four bytes", true, std::string("\0\0\0\0", 4), 0, 1, false},
        {"seven bytes", true, std::string("\0\0\0\0\0\0\0", 7), 0, 1, false},
        // Values other than 0 and 1 are the player's switches too (shown as neither).
        {"sound 2", true, std::string("\2\0\0\0\0\0\0\0", 8), 2, 0, true},
        {"music negative", true, std::string("\0\0\0\0\xff\xff\xff\xff", 8), 0, -1, true},
        {"text", true, "sound=0;music=0", 0x6e756f73, 0x3b303d64, true},
        {"long", true, std::string("\0\0\0\0\0\0\0\0", 8) + std::string(1 << 20, '\7'), 0, 0, true},
    };
    for (const auto& c : cases) {
        std::remove((m_Dir + "Option.txt").c_str());
        if (c.file) Write(c.bytes);
        int sound = 1, music = 1;
        EXPECT_EQ(Option_File_Read(m_Dir, sound, music), c.both) << c.name;
        EXPECT_EQ(sound, c.sound) << c.name;
        EXPECT_EQ(music, c.music) << c.name;
    }
    // Nothing to read: no files directory, or a directory in the file's place.
    std::remove((m_Dir + "Option.txt").c_str());
    int sound = 1, music = 1;
    EXPECT_FALSE(Option_File_Read("", sound, music));
    std::filesystem::create_directory(m_Dir + "Option.txt");
    EXPECT_FALSE(Option_File_Read(m_Dir, sound, music));
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(music, 1);
    std::filesystem::remove(m_Dir + "Option.txt");
}

TEST_F(OptionFileTest, AFailedWriteKeepsTheOldFile) {
    Write(std::string("\1\0\0\0\1\0\0\0", 8));
    // The file beside it cannot be made: a directory holds its name.
    std::filesystem::create_directory(m_Dir + "Option.txt.tmp");
    EXPECT_FALSE(Option_File_Write(m_Dir, 0, 0));
    EXPECT_EQ(Read(), std::string("\1\0\0\0\1\0\0\0", 8));
    EXPECT_FALSE(Option_File_Write("", 0, 0));
    EXPECT_FALSE(Option_File_Write(m_Dir + "missing/", 0, 0));
}

}  // namespace
