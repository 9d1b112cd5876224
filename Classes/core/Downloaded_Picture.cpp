/*
 * Turns a downloaded body into a texture, with the response header choosing the decoder. For a
 * GIF, GIF2RGBA opens giflib on the bytes, Decode_First_Image fills a screen of colour indices
 * from the first image, and DumpScreen2RGBA maps those to RGBA. giflib draws its input through
 * gifMemRead, which moves one global read position, so two decodes must not overlap. Pixel buffers
 * reach the caller only after the whole decode has succeeded.
 */
#include "Downloaded_Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture.h"

std::size_t GIF_MEM_POS = 0;

namespace {

// The sides are tested before the product, which therefore never exceeds 4096 x 4096 = 16777216
// and fits a 32-bit long.
bool Gif_Size_Allowed(long width, long height) {
    return width > 0 && height > 0 && width <= GIF_MAX_SIDE && height <= GIF_MAX_SIDE && width * height <= GIF_MAX_PIXELS;
}

// giflib's code for the last failure, never 0.
int Gif_Error(const GifFileType* gif) { return gif->Error != 0 ? gif->Error : -1; }

// Writes the image's lines at its offset within the screen rows. The caller must have checked that
// the image fits the screen, because nothing here bounds the row or column.
int Read_Image_Lines(GifFileType* gif, GifRowType* rows) {
    const GifImageDesc& desc = gif->Image;
    if (desc.Interlace) {
        // Interlaced lines arrive in four passes: an image 8 lines high comes as rows 0, then 4,
        // then 2 and 6, then 1, 3, 5 and 7.
        static const int kFirst[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int j = kFirst[pass]; j < desc.Height; j += kStep[pass]) {
                if (DGifGetLine(gif, &rows[desc.Top + j][desc.Left], desc.Width) == GIF_ERROR) return Gif_Error(gif);
            }
        }
    } else {
        for (int j = 0; j < desc.Height; ++j) {
            if (DGifGetLine(gif, &rows[desc.Top + j][desc.Left], desc.Width) == GIF_ERROR) return Gif_Error(gif);
        }
    }
    return 0;
}

// An extension is a chain of data blocks ended by a null block. The chain has to be read to its
// end, or the next record type would be read from the middle of it.
int Skip_Extension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Gif_Error(gif);
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Gif_Error(gif);
    }
    return 0;
}

int Decode_First_Image(GifFileType* gif, std::unique_ptr<unsigned char[]>* rgba, std::size_t* rgbaSize, int* width,
                       int* height) {
    const int screenWidth = gif->SWidth;
    const int screenHeight = gif->SHeight;
    if (!Gif_Size_Allowed(screenWidth, screenHeight)) {
        QV_LOGE("QV", "GIF screen of %dx%d refused", screenWidth, screenHeight);
        return -1;
    }
    const std::size_t cells = static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight);
    std::unique_ptr<GifByteType[]> screen(new (std::nothrow) GifByteType[cells]);
    std::unique_ptr<GifRowType[]> rows(new (std::nothrow) GifRowType[screenHeight]);
    if (!screen || !rows) return -1;
    // Cells that the first image does not cover keep the background colour index, so a smaller
    // image still gives a full screen.
    std::memset(screen.get(), gif->SBackGroundColor, cells);
    // The rows are pointers into the one block, so screen must outlive every use of rows.
    for (int y = 0; y < screenHeight; ++y) rows[y] = screen.get() + static_cast<std::size_t>(y) * screenWidth;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return Gif_Error(gif);
        if (type == TERMINATE_RECORD_TYPE) return 0;  // no image: outputs unchanged
        if (type == EXTENSION_RECORD_TYPE) {
            const int skipped = Skip_Extension(gif);
            if (skipped != 0) return skipped;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR) return Gif_Error(gif);
        const GifImageDesc& desc = gif->Image;
        // Must come before the lines are read: with a screen 100 wide, an image at Left 60 and 50
        // wide would reach column 110 and write past its row.
        if (desc.Left + desc.Width > screenWidth || desc.Top + desc.Height > screenHeight) {
            std::fputs("Image  is not confined to screen dimension, aborted.\n", stderr);
            return -1;
        }
        const int lines = Read_Image_Lines(gif, rows.get());
        if (lines != 0) return lines;

        // An image's own colour map goes before the screen's shared one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) {
            std::fputs("Gif Image does not have a colormap\n", stderr);
            return -1;
        }
        // Decoded into a local buffer first, so that a failure leaves the caller's outputs as they
        // were.
        std::unique_ptr<unsigned char[]> out;
        std::size_t outSize = 0;
        const int dumped = DumpScreen2RGBA(&out, &outSize, map, rows.get(), screenWidth, screenHeight);
        if (dumped != 0) return dumped;
        *rgba = std::move(out);
        *rgbaSize = outSize;
        *width = screenWidth;
        *height = screenHeight;
        return 0;  // only the first image of an animation is used
    }
}

}  // namespace

// Near the end of the data the count returned is smaller than asked, and 0 once nothing is left;
// giflib takes a short count as a read failure, which is how a truncated GIF ends the decode.
int gifMemRead(GifFileType* gif, GifByteType* destination, int length) {
    if (!gif || !destination || length <= 0 || !gif->UserData) return 0;
    const auto* mem = static_cast<const Gif_Mem_Data*>(gif->UserData);
    if (!mem->data || GIF_MEM_POS >= mem->size) return 0;
    // With 10 bytes in all, a position of 8 and a request for 5, this copies 2.
    const std::size_t n = std::min(static_cast<std::size_t>(length), mem->size - GIF_MEM_POS);
    std::memcpy(destination, mem->data + GIF_MEM_POS, n);
    GIF_MEM_POS += n;
    return static_cast<int>(n);
}

int DumpScreen2RGBA(std::unique_ptr<unsigned char[]>* rgba, std::size_t* rgbaSize, const ColorMapObject* colorMap,
                    GifRowType* rows, int width, int height) {
    if (!rgba || !rgbaSize || !colorMap || !rows || !Gif_Size_Allowed(width, height)) return -1;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[size]);
    if (!out) return -1;
    // A map without entries counts as size 0, which sends every pixel to the black branch instead
    // of through a null pointer.
    const int colours = colorMap->Colors ? colorMap->ColorCount : 0;
    bool outside = false;
    unsigned char* p = out.get();
    for (int y = 0; y < height; ++y) {
        const GifByteType* row = rows[y];
        for (int x = 0; x < width; ++x) {
            const int index = row[x];
            if (index < colours) {
                const GifColorType& c = colorMap->Colors[index];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
            } else {
                p[0] = p[1] = p[2] = 0;
                // Only noted here, so that a bad picture logs one warning and not one per pixel.
                outside = true;
            }
            p[3] = 255;  // transparency is not kept
            p += 4;
        }
    }
    if (outside) QV_LOGW("QV", "GIF colour indices beyond its %d-entry colour map shown black", colours);
    *rgba = std::move(out);
    *rgbaSize = size;
    return 0;
}

int GIF2RGBA(const unsigned char* data, std::size_t size, std::unique_ptr<unsigned char[]>* rgba, std::size_t* rgbaSize,
             int* width, int* height) {
    if (!rgba || !rgbaSize || !width || !height) return -1;
    // Has to precede DGifOpen, which already reads the GIF's header through gifMemRead.
    GIF_MEM_POS = 0;
    // mem lives on this stack frame; giflib keeps its address as user data, so the handle must be
    // closed before returning.
    Gif_Mem_Data mem{data, data ? size : 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&mem, gifMemRead, &error);
    if (!gif) return error != 0 ? error : -1;
    // The result is held back until the handle is closed, so success and failure both release it.
    const int result = Decode_First_Image(gif, rgba, rgbaSize, width, height);
    int closeError = 0;
    DGifCloseFile(gif, &closeError);
    return result;
}

void Make_Texture_From_Mem(engine::HttpResponse* response, engine::Texture** texture) {
    // The output is set to null ahead of every later exit, so a caller can test it whatever
    // happened.
    if (!texture) return;
    *texture = nullptr;
    if (!response) return;

    // A copy sized to the body: GIFs of any length decode without a fixed buffer.
    const std::vector<char>& body = response->responseData();
    const std::vector<unsigned char> bytes(body.begin(), body.end());
    const std::string header = response->getResponseHeader();

    bool isGif = false;
    // The JPEG branch only logs. Bodies of any type not named as GIF, PNG among them, go to the
    // engine's decoder, which receives just the bytes and no type.
    if (header.find("image/jpeg") != std::string::npos) {
        QV_LOGD("QV", "JX : Ok header ===> [%s]\n>", header.c_str());
    } else if (header.find("image/gif") != std::string::npos) {
        QV_LOGD("QV", "JX : No header ===> [%s]\n>", header.c_str());
        isGif = true;
    }

    engine::Texture* made = nullptr;
    if (isGif) {
        std::unique_ptr<unsigned char[]> rgba;
        std::size_t rgbaSize = 0;
        int width = 0;
        int height = 0;
        const int result = GIF2RGBA(bytes.data(), bytes.size(), &rgba, &rgbaSize, &width, &height);
        // A GIF without any image decodes "successfully" to nothing: that is a failure here.
        if (result != 0 || !rgba) {
            QV_LOGE("QV", "================ gif2RGBA failure!!");
        } else {
            QV_LOGD("QV", "================ gif2RGBA success!!");
            made = engine::Texture::createWithRGBA(rgba.get(), width, height);
        }
    } else {
        engine::Image image;
        if (image.initWithImageData(bytes.data(), bytes.size())) made = image.createTexture();
    }
    if (made) {
        made->retain();  // the caller's reference; the pool's one goes at the frame end
        *texture = made;
    }
}
