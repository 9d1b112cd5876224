// Pictures downloaded from the web (heads, banners) are PNG or JPEG bytes:
// any bytes decode into a picture within the size limits, or are refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image* image = engine::Image::create();
    if (image->initWithImageData(data, size)) {
        const long w = image->getWidth(), h = image->getHeight();
        if (w < 1 || h < 1 || w > engine::Image::kMaxSide || h > engine::Image::kMaxSide) __builtin_trap();
        if (image->getData().size() != static_cast<size_t>(w * h * 4)) __builtin_trap();
        // Every pixel byte is readable.
        volatile unsigned sum = 0;
        const std::vector<unsigned char>& p = image->getData();
        for (size_t i = 0; i < p.size(); i += 97) sum = sum + p[i];
    } else if (!image->getData().empty()) {
        __builtin_trap();
    }
    image->release();
    return 0;
}
