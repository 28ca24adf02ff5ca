// The pixels of the closed shapes, as one span per row.
//
// Rectangles, ellipses and rounded rectangles are convex, so each is a run
// of rows, each row one run of pixels, and a run of rows with nested runs is
// all a painter needs: the interior is the rows themselves, and a one-pixel
// outline is the pixels of the rows that have a neighbour (left, right, above
// or below) outside the shape. So the one-pixel outline of an ellipse is the
// boundary of its filled shape, closed under 4-neighbours, so that the
// outline and the fill of one box meet without a gap or an overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/shape_rows.h"
#include "raster/span_sink.h"
#include "vxp/types.h"

namespace vxp::draw {

using raster::ellipse_rows;
using raster::ellipse_rows_doubled;
using raster::rect_rows;
using raster::RowRuns;
using raster::RowWindow;

// A rounded rectangle in the same box with corner ellipses of the given full
// width and height (clamped to the box; 0 gives a plain rectangle).
void round_rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t w, int64_t h,
                     RowWindow win, RowRuns &out);

// The one-pixel outline (the pixels paint_outline paints) as a closed
// figure: its pixels in order round the shape, clockwise from the top row's
// left end, a run of outline pixels within a row given by its two ends.
// Consecutive points are neighbours or ends of one row's run, so the figure
// passes through every outline pixel and through no other.
void outline_figure(const RowRuns &runs, std::vector<POINT> &out);

// Paint the rows, or their one-pixel outline (see above), as spans.
void paint_rows(const RowRuns &runs, raster::SpanSink &sink);
void paint_outline(const RowRuns &runs, raster::SpanSink &sink);
// The rows without their outline: what the brush fills inside a pen.
void paint_interior(const RowRuns &runs, raster::SpanSink &sink);

}  // namespace vxp::draw
