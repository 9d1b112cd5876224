#pragma once
// Downloaded pictures (players' head pictures and the like) turned into
// textures. PNG and JPEG bodies go through the engine's image decoder; GIF
// bodies, which that decoder does not read, are decoded here with giflib.
#include <cstddef>
#include <memory>

#include <gif_lib.h>
#include "engine/Engine_Fwd.h"

// Read position of the GIF being decoded, in bytes; reset at the start of each
// decode. One GIF at a time (GL thread).
extern std::size_t GIF_MEM_POS;

// giflib's user data for gifMemRead: the bytes of one GIF.
struct Gif_Mem_Data {
    const unsigned char* data;
    std::size_t size;
};

// Logical screens above this size are refused before any memory is taken.
constexpr int GIF_MAX_SIDE = 4096;
constexpr long GIF_MAX_PIXELS = 4096L * 4096L;

// Stores in *texture a new texture from the response's body (the caller owns
// one reference and releases it), or null when the body cannot be decoded.
// A header naming "image/gif" takes the GIF decoder, anything else the
// engine's image decoder.
void Make_Texture_From_Mem(engine::HttpResponse* response, engine::Texture** texture);

// Decodes the first image of a GIF into RGBA (4 bytes per pixel, rows from the
// top, the logical screen's width x height, alpha 255). 0 on success; a GIF
// with no image also gives 0 and leaves the outputs unchanged. On failure a
// giflib error code or -1.
int GIF2RGBA(const unsigned char* data, std::size_t size, std::unique_ptr<unsigned char[]>* rgba, std::size_t* rgbaSize,
             int* width, int* height);

// giflib's read callback: copies up to length bytes from GIF_MEM_POS of the
// handle's Gif_Mem_Data, never beyond its end; returns the bytes copied.
int gifMemRead(GifFileType* gif, GifByteType* destination, int length);

// Rows of colour indices to RGBA through the colour map. Indices the map does
// not hold give opaque black. 0, or -1 without an output or memory.
int DumpScreen2RGBA(std::unique_ptr<unsigned char[]>* rgba, std::size_t* rgbaSize, const ColorMapObject* colorMap,
                    GifRowType* rows, int width, int height);
