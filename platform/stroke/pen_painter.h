// Painting single pixels of a cosmetic line: the mix mode and the clip
// region applied pixel by pixel, without a virtual call per pixel.
//
// A cosmetic line lights at most one pixel per step, so building spans for
// it would cost more than it saves. The writer holds what a pixel needs (the
// row pointer arithmetic, the mix mode, the format's mask, the clip region)
// and tests the surface bounds itself; the clip region is asked only when
// the context has one, and only for pixels on the surface.
#pragma once

#include <cstdint>

#include "raster/mix.h"
#include "raster/surface.h"
#include "region/region.h"

namespace vxp::stroke {

class PixelWriter {
public:
    PixelWriter(raster::Surface &dst, const region::Region *clip, int rop2)
        : dst_(dst), clip_(clip), rop2_(rop2), mask_(dst.format().mask),
          width_(dst.width()), height_(dst.height()) {}

    bool visible(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        return !clip_ || clip_->contains(int(x), int(y));
    }

    void put(int64_t x, int64_t y, uint32_t value) {
        if (!visible(x, y)) return;
        uint32_t &d = dst_.row(int(y))[x];
        d = (rop2_ == 13 ? value : raster::mix(rop2_, value, d)) & mask_;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int rop2() const { return rop2_; }

private:
    raster::Surface &dst_;
    const region::Region *clip_;
    int rop2_;
    uint32_t mask_;
    int width_, height_;
};

}  // namespace vxp::stroke
