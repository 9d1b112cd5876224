/*
 * Builds small PNG and JPEG files in memory, decodes them with Image and compares size, format and
 * pixels with the source. Decoded data is expected as RGBA, four bytes a pixel, whatever the file
 * held. PNG must come back exact and JPEG within a tolerance. Damaged or oversized input must
 * leave the image without pixels, and the last test follows the bytes on into a texture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TestKit.h"
#include "Test_Images.h"

namespace {

using test_images::Bytes;

// Repeats one pixel width * height times. The list's length sets the channels: {77} at 8 by 8
// gives 64 bytes, three values at 16 by 16 give 768.
Bytes solid(int width, int height, std::initializer_list<unsigned char> pixel) {
    Bytes out;
    for (int i = 0; i < width * height; ++i) out.insert(out.end(), pixel);
    return out;
}

// The cut is clamped to the size, so asking for more than there is returns the whole.
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

TEST(ImageTest, PngKeepsEveryPixelAndAlpha) {
    // Six pixels with differing alpha. The third is blue with alpha 0 and must stay 0, 0, 255, 0;
    // colours multiplied by alpha would lose the blue.
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 1, 2, 3, 4, 250, 251, 252, 253};
    const Bytes png = test_images::Png(rgba, 3, 2, PNG_FORMAT_RGBA);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    EXPECT_EQ(image.getFormat(), engine::Image::Format::PNG);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getData(), rgba);
}

TEST(ImageTest, GreyPngAndGreyJpegBecomeOpaqueRgba) {
    const Bytes grey = solid(8, 8, {77});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {{"png", test_images::Png(grey, 8, 8, PNG_FORMAT_GRAY)}, {"jpeg", test_images::Jpeg(grey, 8, 8, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        ASSERT_EQ(image.getData().size(), 8u * 8u * 4u);
        // Steps a pixel at a time. The tolerance of 2 is for the JPEG, and equal red and blue show
        // that the grey picked up no tint.
        for (std::size_t i = 0; i < image.getData().size(); i += 4) {
            EXPECT_NEAR(image.getData()[i], 77, 2);
            EXPECT_EQ(image.getData()[i], image.getData()[i + 2]);
            EXPECT_EQ(image.getData()[i + 3], 255);
        }
    }
}

TEST(ImageTest, JpegDecodesToItsColour) {
    const Bytes jpeg = test_images::Jpeg(solid(16, 16, {200, 40, 90}), 16, 16, 3);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.getFormat(), engine::Image::Format::JPEG);
    ASSERT_EQ(image.getWidth(), 16);
    ASSERT_EQ(image.getHeight(), 16);
    // Row 8, column 8: (8 * 16 + 8) * 4 is byte 544.
    const unsigned char* p = image.getData().data() + (8 * 16 + 8) * 4;  // lossy: compare one inner pixel loosely
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageTest, BrokenPicturesAreRefusedCleanly) {
    const Bytes png = test_images::Png(solid(32, 32, {1, 2, 3, 4}), 32, 32, PNG_FORMAT_RGBA);
    Bytes noisy(64 * 64 * 3);
    // A spread of values that compresses badly, so cutting the JPEG in half lands in picture data
    // and not in its headers. Index 1 gives 7919 >> 3 = 989, stored as 221.
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = static_cast<unsigned char>(i * 7919u >> 3);
    const Bytes jpeg = test_images::Jpeg(noisy, 64, 64, 3);
    Bytes badCrc = png;
    // The signature takes 8 bytes, then length 4, type 4 and header data 13, so the CRC starts at
    // byte 29.
    badCrc[29] ^= 0xff;  // inside the header chunk's CRC
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last two rows are well-formed pictures that just exceed kMaxSide, one in width and one
    // in height, so they must fail on size alone.
    const Case cases[] = {
        {"empty", {}},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"png signature only", head(png, 8)},
        {"png cut in its data", head(png, png.size() - 20)},
        {"png header crc", badCrc},
        {"jpeg marker only", head(jpeg, 3)},
        {"jpeg cut in its header", head(jpeg, 100)},
        {"jpeg cut in its data", head(jpeg, jpeg.size() / 2)},
        {"png wider than allowed", test_images::Png(solid(engine::Image::kMaxSide + 1, 1, {9}), engine::Image::kMaxSide + 1, 1, PNG_FORMAT_GRAY)},
        {"jpeg taller than allowed", test_images::Jpeg(solid(1, engine::Image::kMaxSide + 8, {9}), 1, engine::Image::kMaxSide + 8, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        // Refusal has to leave no half-decoded state: no pixels, width 0, and null in place of a
        // texture.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.hasPixels());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.createTexture(), nullptr);
    }
}

TEST(ImageTest, TextureCarriesThePixels) {
    engine::TestKit kit;  // the texture is autoreleased: the frame's pool drain frees it
    const Bytes rgba = solid(4, 2, {5, 6, 7, 8});
    const Bytes png = test_images::Png(rgba, 4, 2, PNG_FORMAT_RGBA);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    engine::Texture* texture = image.createTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4.f);
    EXPECT_EQ(texture->getPixelsHigh(), 2.f);
    EXPECT_EQ(texture->getPixels(), rgba);
    kit.frame();
}

}  // namespace
