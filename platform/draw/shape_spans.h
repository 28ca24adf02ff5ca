// The pixels of the closed shapes, as one span per row.
//
// Rectangles, ellipses and rounded rectangles are convex, so each is a run
// of rows, each row one run of pixels, and a run of rows with nested runs is
// all a painter needs: the interior is the rows themselves, and a one-pixel
// outline is the pixels of the rows that have a neighbour (left, right, above
// or below) outside the shape. So the one-pixel outline of an ellipse is the
// boundary of its filled shape, closed under 4-neighbours, so that the outline and the fill of one
// box meet without a gap or an overlap.
//
// The ellipse's rows (see ellipse_rows in shape_spans.cpp) come from the
// ellipse inscribed in the box's pixels: centre at the middle of
// the box's first and last pixel, semi-axes (w - 1) / 2 and (h - 1) / 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/span_sink.h"
#include "vxp/types.h"

namespace vxp::draw {

// Inclusive pixel runs [x0, x1] for the rows top, top + 1, ...; a row with
// x0 > x1 is empty.
struct RowRuns {
    int64_t top = 0;
    std::vector<int64_t> x0, x1;
    int rows() const { return int(x0.size()); }
    bool empty_row(int i) const { return x0[size_t(i)] > x1[size_t(i)]; }
};

// Builders keep only the rows in [y0, y1) of `RowWindow` (the surface's rows
// and one more above and below, which the outline needs), so a box of any
// size costs only the rows that can be seen.
struct RowWindow {
    int64_t y0, y1;
};

// The filled pixels of the ellipse inscribed in the box [l, r) x [t, b)
// (right and bottom excluded; l < r and t < b). Boxes 2 pixels wide or high
// or less are rectangles.
void ellipse_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out);

// The same rule for an ellipse given in doubled coordinates: centre
// (cx2 / 2, cy2 / 2), axes A and B (twice the semi-axes), so that centres
// and axes may fall on half pixels. Rows outside the ellipse are empty.
void ellipse_rows_doubled(int64_t cx2, int64_t cy2, int64_t A, int64_t B, RowWindow win,
                          RowRuns &out);

// A rounded rectangle in the same box with corner ellipses of the given full
// width and height (clamped to the box; 0 gives a plain rectangle).
void round_rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t w, int64_t h,
                     RowWindow win, RowRuns &out);

// The box [l, r) x [t, b) itself.
void rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out);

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
