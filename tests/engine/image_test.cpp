#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TestKit.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes encodePng(const Bytes& pixels, int width, int height, png_uint_32 format) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// components 3 = RGB, 1 = grey.
Bytes encodeJpeg(const Bytes& pixels, int width, int height, int components) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + cinfo.next_scanline * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

Bytes solid(int width, int height, std::initializer_list<unsigned char> pixel) {
    Bytes out;
    for (int i = 0; i < width * height; ++i) out.insert(out.end(), pixel);
    return out;
}

Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

TEST(ImageTest, PngKeepsEveryPixelAndAlpha) {
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 1, 2, 3, 4, 250, 251, 252, 253};
    const Bytes png = encodePng(rgba, 3, 2, PNG_FORMAT_RGBA);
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
    const Case cases[] = {{"png", encodePng(grey, 8, 8, PNG_FORMAT_GRAY)}, {"jpeg", encodeJpeg(grey, 8, 8, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        ASSERT_EQ(image.getData().size(), 8u * 8u * 4u);
        for (std::size_t i = 0; i < image.getData().size(); i += 4) {
            EXPECT_NEAR(image.getData()[i], 77, 2);
            EXPECT_EQ(image.getData()[i], image.getData()[i + 2]);
            EXPECT_EQ(image.getData()[i + 3], 255);
        }
    }
}

TEST(ImageTest, JpegDecodesToItsColour) {
    const Bytes jpeg = encodeJpeg(solid(16, 16, {200, 40, 90}), 16, 16, 3);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.getFormat(), engine::Image::Format::JPEG);
    ASSERT_EQ(image.getWidth(), 16);
    ASSERT_EQ(image.getHeight(), 16);
    const unsigned char* p = image.getData().data() + (8 * 16 + 8) * 4;  // lossy: compare one inner pixel loosely
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageTest, BrokenPicturesAreRefusedCleanly) {
    const Bytes png = encodePng(solid(32, 32, {1, 2, 3, 4}), 32, 32, PNG_FORMAT_RGBA);
    Bytes noisy(64 * 64 * 3);
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = static_cast<unsigned char>(i * 7919u >> 3);
    const Bytes jpeg = encodeJpeg(noisy, 64, 64, 3);
    Bytes badCrc = png;
    badCrc[29] ^= 0xff;  // inside the header chunk's CRC
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"png signature only", head(png, 8)},
        {"png cut in its data", head(png, png.size() - 20)},
        {"png header crc", badCrc},
        {"jpeg marker only", head(jpeg, 3)},
        {"jpeg cut in its header", head(jpeg, 100)},
        {"jpeg cut in its data", head(jpeg, jpeg.size() / 2)},
        {"png wider than allowed", encodePng(solid(engine::Image::kMaxSide + 1, 1, {9}), engine::Image::kMaxSide + 1, 1, PNG_FORMAT_GRAY)},
        {"jpeg taller than allowed", encodeJpeg(solid(1, engine::Image::kMaxSide + 8, {9}), 1, engine::Image::kMaxSide + 8, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.hasPixels());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.createTexture(), nullptr);
    }
}

TEST(ImageTest, TextureCarriesThePixels) {
    engine::TestKit kit;  // the texture is autoreleased: the frame's pool drain frees it
    const Bytes rgba = solid(4, 2, {5, 6, 7, 8});
    const Bytes png = encodePng(rgba, 4, 2, PNG_FORMAT_RGBA);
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
