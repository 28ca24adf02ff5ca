// Wide (geometric) pens as convex pieces: the outline of a figure stroked
// with a round-ended, round-joined pen of a given width.
//
// One piece per segment (a parallelogram along it) and one per distinct
// point (the pen's dot, stroke/nib.h), so every join and every end is round;
// the pieces overlap and are filled together as one shape (wide_fill.h). It
// knows nothing of pixels beyond the coordinates it is given.
#pragma once

#include <vector>

#include "stroke/wide_fill.h"
#include "vxp/types.h"

namespace vxp::stroke {

// Appends to `pieces` the outline of the figure of `n` points (closed when
// `closed`) stroked with a round pen of diameter `width` (>= 2). A figure of
// one point, or of points all equal, gives the dot alone.
void wide_pieces(const POINT *points, size_t n, bool closed, int width,
                 std::vector<ConvexPiece> &pieces);

}  // namespace vxp::stroke
