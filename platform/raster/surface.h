// The pixels of a bitmap: one native value per pixel (see pixel_format.h),
// rows top to bottom, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/pixel_format.h"

namespace vxp::raster {

// The largest bitmap the platform holds: each side at most kMaxSide pixels and
// at most kMaxPixels pixels in all (1 GiB of pixel memory).
constexpr int kMaxSide = 32767;
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// A coordinate this far from the origin lies beyond any surface by far and
// still fits an int: drawing code clamps far-off coordinates to +-kFar
// before they become ints, and the distance between two points within half
// of it fits an int too.
constexpr int64_t kFar = int64_t(1) << 30;

struct FreeDeleter {
    void operator()(uint32_t *p) const;
};

class Surface {
public:
    // A zero-filled surface, or null when the size is refused or memory runs out.
    static std::unique_ptr<Surface> make(int width, int height, const PixelFormat *format);
    // A surface over a block from calloc of width x height values, which it
    // takes over; null (and the block freed) when the size is refused.
    static std::unique_ptr<Surface> adopt(int width, int height, const PixelFormat *format,
                                          uint32_t *block);
    std::unique_ptr<Surface> clone() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelFormat &format() const { return *format_; }
    uint32_t *row(int y) { return pixels_.get() + size_t(y) * size_t(width_); }
    const uint32_t *row(int y) const { return pixels_.get() + size_t(y) * size_t(width_); }
    bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

private:
    Surface(int w, int h, const PixelFormat *f, uint32_t *p) : width_(w), height_(h), format_(f), pixels_(p) {}
    int width_, height_;
    const PixelFormat *format_;
    std::unique_ptr<uint32_t[], FreeDeleter> pixels_;
};

}  // namespace vxp::raster
