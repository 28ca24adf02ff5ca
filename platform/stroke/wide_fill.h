// Scan conversion of a wide pen's pieces: convex polygons painted as one
// shape, so that where pieces overlap (the round end of one segment and the
// start of the next, a figure crossing itself) each pixel is painted once.
//
// Pieces are convex, so each covers one run per row. The runs of all pieces
// are gathered, sorted by row and start, merged and handed to the sink. A
// pixel is inside a piece when its centre is, a centre exactly on a left or
// top edge counting as inside and one on a right or bottom edge as outside,
// so that two pieces sharing an edge never both paint it.
#pragma once

#include <vector>

#include "raster/point.h"
#include "raster/span_sink.h"
#include "vxp/types.h"

namespace vxp::stroke {

// The pieces a wide pen is made of: a convex polygon of at most eight
// vertices, or the pen's dot (stroke/nib.h).
struct ConvexPiece {
    raster::PointF v[8];
    int n = 0;
    // Non-zero when the piece is the dot of a pen this wide at `at`; its
    // vertices are then unused.
    int dot = 0;
    POINT at{0, 0};
};

// Paints the union of the pieces, cut to [0, width) x [0, height). With
// `general_only` every polygon's rows are found the general way, in floating
// point from its vertices, and every dot's from its ellipse (for tests): the
// dot tables and the whole-pixel walk must give exactly those rows.
void fill_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, raster::SpanSink &sink,
                 bool general_only = false);

}  // namespace vxp::stroke
