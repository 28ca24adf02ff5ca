// Wide (geometric) pens as polygons: the outline of a figure stroked with a
// round-ended, round-joined pen of a given width, centred on the figure.
//
// The result is a set of rings meant to be filled together with the WINDING
// rule: one ring per segment (a rectangle along it) and one per point (a
// circle around it), so every join and every end is round and pieces that
// overlap paint once. It knows nothing of pixels beyond the coordinates it
// is given; the polygon fill decides coverage.
#pragma once

#include <vector>

#include "raster/polygon_fill.h"
#include "stroke/wide_fill.h"
#include "vxp/types.h"

namespace vxp::stroke {

// Appends to `rings` the outline of the figure `points` (closed when
// `closed`) stroked with a round pen of diameter `width` (>= 2). A figure of
// one point, or of points all equal, gives a round dot.
void wide_outline(const std::vector<POINT> &points, bool closed, int width,
                  std::vector<std::vector<raster::PointF>> &rings);

// The same as convex pieces, for fill_pieces (stroke/wide_fill.h), from `n`
// points without copying them.
void wide_pieces(const POINT *points, size_t n, bool closed, int width,
                 std::vector<ConvexPiece> &pieces);

}  // namespace vxp::stroke
