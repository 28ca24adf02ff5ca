// Scan conversion of polygons: closed rings of points to spans, by the
// ALTERNATE (even-odd) or WINDING (non-zero) rule, with the platform's pixel
// coverage.
//
// The coverage rule: pixel (x, y) is painted when the point (x, y) itself,
// the pixel's top-left corner and not its centre, lies inside the polygon,
// where a point exactly on an edge counts as inside for left and top edges
// and outside for right and bottom ones. So the square (0,0) (10,0) (10,10)
// (0,10) paints x 0..9, y 0..9. Checked pixel for pixel on filled polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/point.h"
#include "raster/span_sink.h"

namespace vxp::raster {

// Each ring is closed implicitly from its last point back to its first.
// Spans outside [0, width) x [0, height) are never produced; coordinates may
// be anywhere in the 32-bit range (points are kept to 1/256 pixel).
// Spans arrive row by row, top to bottom, left to right within a row.
void fill_polygon(const std::vector<std::vector<PointF>> &rings, int fill_mode, int width,
                  int height, SpanSink &sink);

// The same for rings of whole-pixel points, laid out as consecutive (x, y)
// pairs; `sizes` holds the number of points of each ring.
void fill_polygon_int(const int32_t *xy, const int *sizes, int ring_count, int fill_mode,
                      int width, int height, SpanSink &sink);

}  // namespace vxp::raster
