/*
 * Builds small GIFs in memory with giflib's encoder and checks the RGBA pixels and textures that
 * GIF2RGBA, DumpScreen2RGBA and Make_Texture_From_Mem make of such data. Make_Gif writes the
 * bytes, Decode runs the decoder into a struct preset with marker values, and the tests compare
 * pixels or look for markers left untouched. Broken inputs come from cutting or patching the bytes
 * of Two_By_Two, so those tests depend on its exact layout. The fixture near the end sends image
 * bytes through an HTTP response and collects log lines, because part of the outcome shows only in
 * the log.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include "../engine/Test_Images.h"
#include "Downloaded_Picture.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/TestKit.h"
#include "engine/Texture.h"

namespace {

using test_images::Bytes;

// Every line must hold exactly width indices, and an interlaced image needs its lines already in
// pass order, because Make_Gif writes them as they come.
struct Gif_Image {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    std::vector<Bytes> lines;  // in the order they are written
};

// giflib treats a return value other than length as a write error, so the full length is reported
// after the append.
int Write_To_Vector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A GIF made with giflib's encoder: a screen with a global map and one image.
Bytes Make_Gif(int screenWidth, int screenHeight, int background, const std::vector<GifColorType>& colours, const Gif_Image& image) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Write_To_Vector, &error);
    EXPECT_NE(gif, nullptr);
    // GifMakeMapObject returns null unless the colour count is a power of two; the maps here have
    // 2 or 16 entries.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    EXPECT_NE(map, nullptr);
    EXPECT_EQ(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, map), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlace, nullptr), GIF_OK);
    // Each line is copied because EGifPutLine takes a non-const buffer and masks the pixels in
    // place, while image is const.
    for (Bytes line : image.lines) EXPECT_EQ(EGifPutLine(gif, line.data(), static_cast<int>(line.size())), GIF_OK);
    // Closing writes the trailer and frees gif, so out is complete only after this call.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    // The encoder keeps its own copy of the map, so this one still has to be freed here.
    GifFreeMapObject(map);
    return out;
}

const GifColorType kRed = {255, 0, 0};
const GifColorType kGreen = {0, 255, 0};

// The file starts with 6 signature bytes, 7 for the screen and 2 * 3 for the map, so the image
// begins at offset 19. The tests below cut and patch by these offsets.
Bytes Two_By_Two() { return Make_Gif(2, 2, 0, {kRed, kGreen}, {0, 0, 2, 2, false, {{0, 1}, {1, 0}}}); }

struct Decoded {
    // Starts at a value other than 0, so a result that was not set cannot pass for success.
    int result = -2;
    std::unique_ptr<unsigned char[]> rgba;
    std::size_t size = 0;
    // -1 is no possible size, so finding it after a call shows that the decoder did not write
    // here.
    int width = -1, height = -1;
    // Rows are packed without padding: in a 3-wide picture, pixel (1, 9) starts at byte (9 * 3 +
    // 1) * 4 = 112. There is no bounds check, so check result and size first.
    const unsigned char* pixel(int x, int y) const { return rgba.get() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

Decoded Decode(const Bytes& gif) {
    Decoded d;
    d.result = GIF2RGBA(gif.data(), gif.size(), &d.rgba, &d.size, &d.width, &d.height);
    return d;
}

TEST(PictureTest, TwoByTwoGifWithARedGreenMap) {
    const Decoded d = Decode(Two_By_Two());
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.size, 16u);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.height, 2);
    const Bytes expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(Bytes(d.rgba.get(), d.rgba.get() + d.size), expected);
}

TEST(PictureTest, InterlacedGifFillsRowsPassByPass) {
    // A 1 x 10 image at (1, 1) on a 3 x 12 screen; line k of the file carries
    // colour index k, and the passes put the lines on rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    std::vector<GifColorType> colours(16);
    // Red and green differ for each index, so a row in the wrong place shows up in either channel.
    for (int i = 0; i < 16; ++i) colours[i] = {static_cast<GifByteType>(i * 10), static_cast<GifByteType>(200 - i), 7};
    const int rowOfLine[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    Gif_Image image{1, 1, 1, 10, true, {}};
    for (int k = 0; k < 10; ++k) image.lines.push_back({static_cast<unsigned char>(rowOfLine[k])});
    const Decoded d = Decode(Make_Gif(3, 12, 15, colours, image));
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.width, 3);
    ASSERT_EQ(d.height, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            const bool inImage = x == 1 && y >= 1 && y <= 10;
            // Pixels around the image take the background, index 15. Inside it the offset of 1 is
            // taken off, so screen row 9 expects colours[8], red 80 and green 192.
            const GifColorType& c = colours[inImage ? y - 1 : 15];
            const unsigned char* p = d.pixel(x, y);
            EXPECT_EQ(p[0], c.Red);
            EXPECT_EQ(p[1], c.Green);
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST(PictureTest, BackgroundIndexBeyondTheMapIsOpaqueBlack) {
    // Background index 7 has no entry in the two-colour map. The image covers only x 0 and 1, so
    // the third pixel shows the fallback.
    const Decoded d = Decode(Make_Gif(3, 1, 7, {kRed, kGreen}, {0, 0, 2, 1, false, {{1, 0}}}));
    ASSERT_EQ(d.result, 0);
    const Bytes expected = {0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(Bytes(d.rgba.get(), d.rgba.get() + d.size), expected);
}

TEST(PictureTest, BrokenGifsFail) {
    const Bytes good = Two_By_Two();
    Bytes outside = good;
    outside[6] = 1;  // screen width 1: the 2-wide image sticks out
    Bytes noMap = good;
    // Bit 7 of byte 10 announces the global map. Its 6 bytes must go as well, or the parser would
    // take them for the next block.
    noMap[10] &= 0x7f;  // no global map, and the image has none of its own
    noMap.erase(noMap.begin() + 13, noMap.begin() + 19);
    Bytes hugeScreen = good;
    // Bytes 6 to 9 are width and height, low byte first. At 4 bytes a pixel this screen would need
    // 17179344900 bytes, more than 32 bits can count.
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xff;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The screen-only case still announces a map that never follows. The cut of 4 bytes takes the
    // trailer, the block terminator and the end of the pixel data.
    const Case cases[] = {
        {"empty", {}},
        {"not a gif", {'G', 'I', 'X', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"screen only", Bytes(good.begin(), good.begin() + 13)},
        {"cut in the image", Bytes(good.begin(), good.end() - 4)},
        {"image outside the screen", outside},
        {"no colour map", noMap},
        {"65535 x 65535 screen", hugeScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.bytes);
        EXPECT_NE(d.result, 0);
        EXPECT_EQ(d.rgba, nullptr);
        EXPECT_EQ(d.width, -1);
    }
}

// A GIF with no image block is a success without pixels, so a caller must check the buffer as well
// as the result. Make_Texture_From_Mem reports the same bytes as a failure in ByHeader.
TEST(PictureTest, GifWithoutImageLeavesOutputsUnchanged) {
    const Bytes good = Two_By_Two();
    Bytes trailerOnly(good.begin(), good.begin() + 19);  // header, screen, global map
    trailerOnly.push_back(';');
    const Decoded d = Decode(trailerOnly);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.rgba, nullptr);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(d.size, 0u);
}

TEST(PictureTest, MemoryReaderStopsAtTheEnd) {
    const unsigned char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Gif_Mem_Data mem{data, sizeof data};
    GifFileType gif;
    std::memset(&gif, 0, sizeof gif);
    gif.UserData = &mem;
    unsigned char dest[16] = {0};
    // The read position is a global, not part of mem, so it has to be set back before reading from
    // a new buffer.
    GIF_MEM_POS = 0;
    EXPECT_EQ(gifMemRead(nullptr, dest, 4), 0);
    EXPECT_EQ(gifMemRead(&gif, nullptr, 4), 0);
    EXPECT_EQ(gifMemRead(&gif, dest, -1), 0);
    EXPECT_EQ(GIF_MEM_POS, 0u);
    EXPECT_EQ(gifMemRead(&gif, dest, 4), 4);
    EXPECT_EQ(dest[3], 3);
    // Only 6 of the 16 bytes asked for are left after the first 4, so the read is short and the
    // position stops at 10.
    EXPECT_EQ(gifMemRead(&gif, dest, 16), 6);
    EXPECT_EQ(dest[0], 4);
    EXPECT_EQ(dest[5], 9);
    EXPECT_EQ(dest[6], 0) << "nothing past the end";
    EXPECT_EQ(gifMemRead(&gif, dest, 16), 0);
    EXPECT_EQ(GIF_MEM_POS, 10u);
}

TEST(PictureTest, DumpRefusesMissingOutputs) {
    GifColorType colours[2] = {kRed, kGreen};
    ColorMapObject map{2, 1, false, colours};
    GifByteType line[2] = {0, 1};
    GifRowType rows[1] = {line};
    std::unique_ptr<unsigned char[]> rgba;
    std::size_t size = 0;
    EXPECT_EQ(DumpScreen2RGBA(nullptr, &size, &map, rows, 2, 1), -1);
    EXPECT_EQ(DumpScreen2RGBA(&rgba, nullptr, &map, rows, 2, 1), -1);
    EXPECT_EQ(DumpScreen2RGBA(&rgba, &size, nullptr, rows, 2, 1), -1);
    ASSERT_EQ(DumpScreen2RGBA(&rgba, &size, &map, rows, 2, 1), 0);
    EXPECT_EQ(size, 8u);
    // Byte 5 is the green channel of the second pixel, whose index 1 selects kGreen.
    EXPECT_EQ(rgba[5], 255);
}

class MakeTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogWatcher([this](const std::string& line) { lines.push_back(line); });
    }
    // The watcher captures this fixture, so it must be removed before lines is destroyed.
    void TearDown() override { engine::setLogWatcher(nullptr); }

    engine::Texture* Make(const std::string& header, const Bytes& body) {
        auto* response = new engine::HttpResponse(nullptr);
        response->setResponseHeader(header);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        // A non-null marker, never dereferenced: a null result then proves that the call stored
        // null itself.
        engine::Texture* texture = reinterpret_cast<engine::Texture*>(1);
        Make_Texture_From_Mem(response, &texture);
        response->release();
        return texture;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::TestKit kit;
    std::vector<std::string> lines;
};

TEST_F(MakeTextureTest, ByHeader) {
    const Bytes png = test_images::Png(Bytes(3 * 2 * 4, 200), 3, 2);
    const Bytes gif = Two_By_Two();
    Bytes noImage(gif.begin(), gif.begin() + 19);
    noImage.push_back(';');
    struct Case {
        const char* name;
        std::string header;
        Bytes body;
        int width;  // 0: no texture
        int height;
        const char* logged;  // a line that must appear, or null
        bool jxLine;
    };
    // The Content-Type picks the GIF route, not the bytes: the same valid GIF gives no texture as
    // octet-stream. The cut PNG ends inside its first chunk, right after the width.
    const Case cases[] = {
        {"gif", "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n", gif, 2, 2, "gif2RGBA success!!", true},
        {"png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n", png, 3, 2, nullptr, false},
        {"jpeg", "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n", test_images::Jpeg(Bytes(5 * 4, 90), 5, 4, 1), 5, 4, "JX : Ok header ===> [", true},
        {"no type, detected by the decoder", "HTTP/1.1 200 OK\r\n", png, 3, 2, nullptr, false},
        {"broken gif", "Content-Type: image/gif\r\n", Bytes(gif.begin(), gif.end() - 4), 0, 0,
         "gif2RGBA failure!!", true},
        {"gif without an image", "Content-Type: image/gif\r\n", noImage, 0, 0, "gif2RGBA failure!!", true},
        {"gif without the gif header", "Content-Type: application/octet-stream\r\n", gif, 0, 0, nullptr, false},
        {"garbage png", "Content-Type: image/png\r\n", Bytes(png.begin(), png.begin() + 20), 0, 0, nullptr, false},
        {"empty body", "Content-Type: image/gif\r\n", {}, 0, 0, "gif2RGBA failure!!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the checks of the next one.
        lines.clear();
        engine::Texture* texture = Make(c.header, c.body);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        EXPECT_EQ(Logged("JX : "), c.jxLine);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), static_cast<float>(c.width));
        EXPECT_EQ(texture->getPixelsHigh(), static_cast<float>(c.height));
        EXPECT_EQ(texture->getPixels().size(), static_cast<std::size_t>(c.width * c.height * 4));
        // The count is read after a frame has run; the one reference then left is given back by
        // the release below.
        kit.frame();
        EXPECT_EQ(texture->refCount(), 1) << "the caller's own reference";
        texture->release();
    }
}

TEST_F(MakeTextureTest, GifPixelsReachTheTexture) {
    engine::Texture* texture = Make("Content-Type: image/gif", Two_By_Two());
    ASSERT_NE(texture, nullptr);
    // Bytes 0, 5 and 15 are the red of the first pixel, the green of the second and the alpha of
    // the last.
    EXPECT_EQ(texture->getPixels()[0], 255);
    EXPECT_EQ(texture->getPixels()[5], 255);
    EXPECT_EQ(texture->getPixels()[15], 255);
    texture->release();
    kit.frame();
}

// A missing response still clears the output, and a missing output pointer is tolerated.
TEST_F(MakeTextureTest, NoResponseNoTexture) {
    engine::Texture* texture = reinterpret_cast<engine::Texture*>(1);
    Make_Texture_From_Mem(nullptr, &texture);
    EXPECT_EQ(texture, nullptr);
    Make_Texture_From_Mem(nullptr, nullptr);
}

}  // namespace
