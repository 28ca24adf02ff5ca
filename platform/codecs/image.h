// What the file readers produce: a picture in 8-bit channels, whatever the
// file's own format, and the limits every reader holds its sizes to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/surface.h"

namespace vxp::codecs {

// Pixels are 0xAARRGGBB, rows top to bottom. `alpha` says whether the
// fourth byte carries the file's transparency; where it does not, it is 0.
struct Image {
    int width = 0, height = 0;
    int bits = 0;  // bits per pixel as the file stores them
    bool alpha = false;
    uint32_t first_entry = 0;  // colour-table entry 0 of a file of 8 bits or fewer
    std::vector<uint32_t> pixels;

    uint32_t *row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t *row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// The sizes a reader accepts: those of a bitmap the platform can make.
inline bool size_allowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= raster::kMaxSide && height <= raster::kMaxSide &&
           width * height <= raster::kMaxPixels;
}

// Sizes the pixels for width x height; false (and nothing allocated) when the
// size is refused or memory runs out.
bool allocate(Image &image, int64_t width, int64_t height);

// The whole of a file, or false when it cannot be opened or read, is a folder,
// or is larger than any picture the readers accept could need.
bool read_file(const char *path, std::vector<uint8_t> &out);

}  // namespace vxp::codecs
