// Painting single pixels of a cosmetic line by the mix mode, without a
// virtual call per pixel.
//
// A cosmetic line lights at most one pixel per step, so building spans for
// it would cost more than it saves. The writer holds what a pixel needs (the
// row pointer arithmetic, the mix mode, the format's mask) and tests the
// surface bounds itself. With a clip region each pixel on the surface goes
// through the clip sink as a one-pixel span, like every other drawing; the
// sink is skipped only when there is no region.
#pragma once

#include <cstdint>

#include "raster/mix.h"
#include "raster/span_sink.h"
#include "raster/surface.h"
#include "region/clip_sink.h"
#include "vxp/gdi.h"

namespace vxp::draw {

class PixelWriter final : private raster::SpanSink {
public:
    PixelWriter(raster::Surface &dst, const region::Region *clip, int rop2)
        : dst_(dst), clipped_(clip, *this), has_clip_(clip != nullptr), rop2_(rop2),
          mask_(dst.format().mask), width_(dst.width()), height_(dst.height()) {}
    PixelWriter(const PixelWriter &) = delete;
    PixelWriter &operator=(const PixelWriter &) = delete;

    void put(int64_t x, int64_t y, uint32_t value) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        if (!has_clip_) return store(int(x), int(y), value);
        value_ = value;
        clipped_.span(int(y), int(x), int(x) + 1);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int rop2() const { return rop2_; }

private:
    // What the clip sink lets through: one pixel, as put() asked.
    void span(int y, int x0, int) override { store(x0, y, value_); }

    void store(int x, int y, uint32_t value) {
        uint32_t &d = dst_.row(y)[x];
        d = (rop2_ == R2_COPYPEN ? value : raster::mix(rop2_, value, d)) & mask_;
    }

    raster::Surface &dst_;
    region::ClipSink clipped_;
    bool has_clip_;
    int rop2_;
    uint32_t mask_;
    int width_, height_;
    uint32_t value_ = 0;
};

}  // namespace vxp::draw
