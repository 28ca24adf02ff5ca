#include "raster/painter.h"

#include <algorithm>

#include "raster/mix.h"

namespace vxp::raster {

SolidPainter::SolidPainter(Surface &dst, int rop2, uint32_t native)
    : dst_(dst), rop2_(rop2), value_(native), mask_(dst.format().mask) {}

void SolidPainter::span(int y, int x0, int x1) {
    if (y < 0 || y >= dst_.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst_.width());
    if (x0 >= x1) return;
    uint32_t *row = dst_.row(y);
    switch (rop2_) {
        case 13: std::fill(row + x0, row + x1, value_ & mask_); return;
        case 11: return;
        default:
            for (int x = x0; x < x1; ++x) row[x] = mix(rop2_, value_, row[x]) & mask_;
    }
}

void fill_rect(const Surface &bounds, int x0, int y0, int x1, int y1, SpanSink &sink) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, bounds.width());
    y1 = std::min(y1, bounds.height());
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) sink.span(y, x0, x1);
}

}  // namespace vxp::raster
