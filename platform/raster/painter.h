// Painters: span sinks that fetch the brush's colour for each pixel, combine
// it with the destination by the mix mode and store the result.
#pragma once

#include <cstdint>

#include "raster/span_sink.h"
#include "raster/surface.h"

namespace vxp::raster {

// One colour for every pixel (a pen or a solid brush).
class SolidPainter final : public SpanSink {
public:
    SolidPainter(Surface &dst, int rop2, uint32_t native);
    void span(int y, int x0, int x1) override;

private:
    Surface &dst_;
    int rop2_;
    uint32_t value_;
    uint32_t mask_;
};

// Hands [x0, x1) x [y0, y1), cut to the surface, to the sink row by row.
void fill_rect(const Surface &bounds, int x0, int y0, int x1, int y1, SpanSink &sink);

}  // namespace vxp::raster
