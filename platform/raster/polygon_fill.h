// Scan conversion of polygons: closed rings of points to spans, by the
// ALTERNATE (even-odd) or WINDING (non-zero) rule, with the platform's pixel
// coverage (a pixel is inside when its centre is, with the top-left rule for
// centres exactly on an edge).
#pragma once

#include <vector>

#include "raster/span_sink.h"

namespace vxp::raster {

struct PointF {
    double x, y;
};

// Each ring is closed implicitly from its last point back to its first.
// Spans outside [0, width) x [0, height) are never produced.
void fill_polygon(const std::vector<std::vector<PointF>> &rings, int fill_mode, int width,
                  int height, SpanSink &sink);

}  // namespace vxp::raster
