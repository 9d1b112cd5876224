/*
 * Decodes PNG or JPEG bytes into tightly packed RGBA rows that createTexture later hands to a
 * texture. The leading bytes choose the decoder. Each decoder reads the header, checks the size,
 * and only then grows the pixel buffer. Width and height are set after the rows have been read,
 * and a failed decode leaves its leftovers for initWithImageData to wipe. Fatal JPEG errors jump
 * back into decodeJpeg, while a cut-off JPEG only raises a flag that is polled.
 */
#include "engine/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// libjpeg reports fatal errors through a callback that must not return.
struct JpegErrors {
    // Must stay the first member: libjpeg holds a pointer to it, and the callbacks cast that
    // pointer back to JpegErrors.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

void jpegFatal(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    // Lands in the setjmp branch of decodeJpeg, with the message already formatted for the log
    // line there.
    std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // The decoder pads a cut-off picture with grey and only warns: that is a refusal here.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrors*>(cinfo->err)->truncated = true;
    }
}

}  // namespace

bool Image::sizeAllowed(long width, long height) {
    // The side checks come first and bound the product: 4096 * 4096 is 16,777,216, which fits even
    // a 32-bit long.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Image::Format Image::detectFormat(const unsigned char* data, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data) return Format::Unknown;
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return Format::PNG;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::JPEG;
    return Format::Unknown;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    // Drops any earlier picture first, so a reused object never mixes two. The detected format
    // stays set even when decoding fails.
    m_rgba.clear();
    m_width = m_height = 0;
    m_format = detectFormat(data, size);
    bool ok = false;
    switch (m_format) {
        case Format::PNG: ok = decodePng(data, size); break;
        case Format::JPEG: ok = decodeJpeg(data, size); break;
        case Format::Unknown: QV_LOGE("engine", "image: %zu bytes of an unknown format", size); break;
    }
    if (!ok) {
        // A decoder may have sized the buffer before it failed, and hasPixels() looks only at
        // whether the buffer is empty.
        m_rgba.clear();
        m_width = m_height = 0;
    }
    return ok;
}

bool Image::decodePng(const unsigned char* data, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        QV_LOGE("engine", "image: PNG refused: %s", image.message);
        return false;
    }
    if (!sizeAllowed(image.width, image.height)) {
        QV_LOGE("engine", "image: PNG of %ux%u refused", image.width, image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel: a 100x50 picture takes 20,000 bytes.
    m_rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, from the top down.
    if (!png_image_finish_read(&image, nullptr, m_rgba.data(), 0, nullptr)) {
        QV_LOGE("engine", "image: PNG refused: %s", image.message);
        png_image_free(&image);
        return false;
    }
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFatal;
    errors.mgr.emit_message = jpegMessage;
    // Nothing with a destructor lives between here and the decoder calls: the
    // pixels go into the member, so a jump back leaves no object half-built.
    if (setjmp(errors.jump)) {
        QV_LOGE("engine", "image: JPEG refused: %s", errors.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || errors.truncated) {
        QV_LOGE("engine", "image: JPEG header unreadable");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        QV_LOGE("engine", "image: JPEG of %ux%u refused", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Has to sit between reading the header, which picks a default colour space, and starting the
    // decoder. The rows then arrive as four bytes per pixel, ready for the buffer.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 4u;
    m_rgba.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height && !errors.truncated) {
        // Rows go straight to their final place: at width 100 the stride is 400, so row 3 starts
        // at byte 1200.
        JSAMPROW row = m_rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (errors.truncated) {
        QV_LOGE("engine", "image: JPEG cut off after %u of %u rows", cinfo.output_scanline, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Valid only once every row has been read, which is why the cut-off path above destroys the
    // decoder without finishing.
    jpeg_finish_decompress(&cinfo);
    m_width = static_cast<int>(cinfo.output_width);
    m_height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    // Finishing reads on to the end marker and can still raise the flag after the last row. The
    // size set above is then cleared by initWithImageData.
    if (errors.truncated) {
        QV_LOGE("engine", "image: JPEG cut off");
        return false;
    }
    return true;
}

Texture* Image::createTexture() const {
    if (m_rgba.empty()) return nullptr;
    return Texture::createWithRGBA(m_rgba.data(), m_width, m_height);
}

}  // namespace engine
