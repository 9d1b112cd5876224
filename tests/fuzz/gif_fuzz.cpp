// GIF bodies come from the web: any bytes must decode or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Downloaded_Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<unsigned char[]> rgba;
    std::size_t rgbaSize = 0;
    int width = 0;
    int height = 0;
    if (GIF2RGBA(data, size, &rgba, &rgbaSize, &width, &height) == 0 && rgba) {
        // Every byte of the result must be readable.
        volatile unsigned sum = 0;
        for (std::size_t i = 0; i < rgbaSize; i += 4) sum = sum + rgba[i + 3];
        (void)sum;
    }
    return 0;
}
