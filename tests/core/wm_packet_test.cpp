/*
 * Pins down the byte layout and the limits of WM_Packet. Each frame starts with a two-byte payload
 * length and a two-byte type, low byte first, and the payload follows. Writing tests append fields
 * and compare the raw bytes, while reading tests load a hand-made or copied frame through
 * CopyToBuffer and then take fields in order. Writes and reads move cursors held in the packet, so
 * the order of calls decides what each one sees.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WM_Packet.h"

namespace {

// Copies the whole frame, header included, so a test can compare it with a literal list of bytes.
std::vector<unsigned char> FrameBytes(const WM_Packet& p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p.Frame());
    return std::vector<unsigned char>(b, b + p.Frame_Size());
}

WM_Packet Received(const std::vector<unsigned char>& bytes) {
    WM_Packet p;
    p.CopyToBuffer(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return p;
}

TEST(WM_Packet, BuildsTheFrameOfARequest) {
    WM_Packet p;
    p.Set_Type(9);
    // 2184 is 0x0888, so it goes out as 88 08; with the four bytes of the int the payload length
    // is 6.
    p << static_cast<unsigned short>(2184) << 7;
    EXPECT_EQ(FrameBytes(p), (std::vector<unsigned char>{0x06, 0x00, 0x09, 0x00, 0x88, 0x08, 0x07, 0x00, 0x00, 0x00}));
    EXPECT_EQ(p.Get_Count(), 6);

    WM_Packet t;
    // The text takes four bytes with its closing zero, the bool and the byte one each and the
    // float four: 10 in all, the 0x0A of the header.
    t << "abc" << true << static_cast<unsigned char>(0xFE) << -1.5f;
    EXPECT_EQ(FrameBytes(t), (std::vector<unsigned char>{0x0A, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00, 0x01, 0xFE,
                                                         0x00, 0x00, 0xC0, 0xBF}));
}

TEST(WM_Packet, IgnoresAWriteThatDoesNotFit) {
    WM_Packet p;
    std::vector<char> fill(WM_Packet::PAYLOAD_MAX, 'x');
    p.WriteData(fill.data(), static_cast<int>(fill.size()));
    EXPECT_EQ(p.Get_Length(), 8188);
    EXPECT_EQ(p.Refused(), 0);
    p << static_cast<unsigned char>(1);
    // The int needs four bytes and is refused whole; with the single byte before it that makes 5
    // refused bytes.
    p << 5;
    EXPECT_EQ(p.Get_Length(), 8188);
    EXPECT_EQ(p.Get_Count(), 8188);
    EXPECT_EQ(p.Frame_Size(), 8192);
    // Counted, so that the frame is never sent without them.
    EXPECT_EQ(p.Refused(), 5);
    WM_Packet copy = p;
    EXPECT_EQ(copy.Refused(), 5);
    p.Clear();
    EXPECT_EQ(p.Refused(), 0);
}

TEST(WM_Packet, ReadsStopAtTheEndOfThePayload) {
    WM_Packet p = Received({0x02, 0x00, 0x0D, 0x00, 0x00, 0x05});
    EXPECT_EQ(p.Get_Type(), 13);
    EXPECT_EQ(p.Get_Count(), 2);
    unsigned char a = 9, b = 9, c = 9;
    p >> a >> b;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(p.Malformed());
    // Both payload bytes are used up, so this read must leave c at 9 and mark the packet as
    // malformed.
    p >> c;
    EXPECT_EQ(c, 9);
    EXPECT_TRUE(p.Malformed());
    int wide = 77;
    p >> wide;
    EXPECT_EQ(wide, 77);
}

TEST(WM_Packet, DeclaredLengthBeyondTheReceivedBytesReadsNoMoreThanTheFrame) {
    // A frame cut at 8192 bytes: the header says 9000 bytes follow.
    std::vector<char> big(9004, 0x11);
    big[0] = static_cast<char>(9000 & 0xFF);
    big[1] = static_cast<char>(9000 >> 8);
    WM_Packet p;
    p.CopyToBuffer(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(p.Get_Length(), 9000);
    EXPECT_EQ(p.Get_Count(), 9000);
    std::vector<char> sink(WM_Packet::PAYLOAD_MAX);
    // The frame holds 8192 bytes, 4 of them header, so 8188 can be read although the length still
    // says 9000.
    p.ReadData(sink.data(), static_cast<int>(sink.size()));
    EXPECT_FALSE(p.Malformed());
    unsigned char past = 3;
    p >> past;
    EXPECT_EQ(past, 3);
    EXPECT_TRUE(p.Malformed());
}

struct TextCase {
    const char* name;
    std::string field;  // bytes of the payload, zero bytes included
    int capacity;
    std::string expected;
    bool ok;
    int after;  // the byte read right after the text (-1: nothing readable)
};

class WM_Packet_Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(WM_Packet_Text, ReadsBoundedAndKeepsTheNextFieldAligned) {
    const TextCase& c = GetParam();
    // The explicit length 4 keeps the zero bytes of the header, which would otherwise end the
    // literal; the next line fills in the payload length.
    std::string frame = std::string("\0\0\x2A\0", 4) + c.field;
    frame[0] = static_cast<char>(c.field.size());
    WM_Packet p;
    p.CopyToBuffer(frame.data(), static_cast<int>(frame.size()));

    char dst[16];
    // A non-zero fill makes sure that any closing zero found later was written by Read_Text.
    std::memset(dst, 'Q', sizeof dst);
    EXPECT_EQ(p.Read_Text(dst, c.capacity), c.ok);
    EXPECT_EQ(p.Malformed(), !c.ok);
    EXPECT_EQ(std::string(dst), c.expected);
    unsigned char next = 0xEE;
    // Shows where the cursor stopped: past the closing zero even when the text was cut, but still
    // on 'a' when no zero was found.
    p >> next;
    EXPECT_EQ(static_cast<int>(next), c.after < 0 ? 0xEE : c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WM_Packet_Text,
    ::testing::Values(
        TextCase{"fits", std::string("abc\0\x07", 5), 8, "abc", true, 7},
        TextCase{"exactlyFull", std::string("abcdefg\0\x07", 9), 8, "abcdefg", true, 7},
        TextCase{"cutAtCapacity", std::string("abcdefghij\0\x07", 12), 5, "abcd", true, 7},
        TextCase{"empty", std::string("\0\x07", 2), 4, "", true, 7},
        // 가 is EA B0 80: a cut inside it drops the whole character.
        TextCase{"cutOnCharacterBoundary", std::string("a\xEA\xB0\x80\xEA\xB0\x80\0\x07", 9), 6, "a\xEA\xB0\x80", true, 7},
        // Not UTF-8: no more than three bytes are given back.
        TextCase{"longContinuationRun", std::string("a\x80\x80\x80\x80\x80\0\x07", 8), 6, "a\x80", true, 7},
        TextCase{"cutBeforeFirstCharacter", std::string("\xEA\xB0\x80z\0\x07", 6), 3, "", true, 7},
        TextCase{"noZeroByte", std::string("abcdef", 6), 8, "", false, 'a'}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(WM_Packet, ArrayOperatorUsesTheArraySize) {
    WM_Packet p;
    p << "a long nickname" << 42;
    WM_Packet r;
    r.CopyToBuffer(p.Frame(), p.Frame_Size());
    char nick[6];
    int n = 0;
    // Six bytes hold five characters and the zero; the rest of the nickname must be skipped or n
    // would be read from its letters.
    r >> nick >> n;
    EXPECT_STREQ(nick, "a lon");
    EXPECT_EQ(n, 42);
}

TEST(WM_Packet, CopyKeepsItsOwnCursors) {
    WM_Packet a;
    a << static_cast<unsigned short>(1);
    WM_Packet b = a;
    // The copy goes on writing at offset 2, behind the value it took over, and a keeps its length.
    b << static_cast<unsigned short>(2);
    EXPECT_EQ(a.Get_Length(), 2);
    EXPECT_EQ(b.Get_Length(), 4);
    EXPECT_EQ(FrameBytes(b), (std::vector<unsigned char>{4, 0, 0, 0, 1, 0, 2, 0}));
}

}  // namespace
