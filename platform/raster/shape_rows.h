// The pixels of ellipses and rectangles, as one run per row.
//
// Both are convex, so each is a run of rows, each row one run of pixels: all
// a painter needs for the fill, and what the outlines and a wide pen's round
// dot are made from.
//
// The ellipse's rows, as measured (see shape_rows.cpp), come from the
// ellipse inscribed in the box's pixels: centre at the middle of the box's
// first and last pixel, semi-axes (w - 1) / 2 and (h - 1) / 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxp::raster {

// Inclusive pixel runs [x0, x1] for the rows top, top + 1, ...; a row with
// x0 > x1 is empty.
struct RowRuns {
    int64_t top = 0;
    std::vector<int64_t> x0, x1;
    int rows() const { return int(x0.size()); }
    bool empty_row(int i) const { return x0[size_t(i)] > x1[size_t(i)]; }
};

// Builders keep only the rows in [y0, y1) of `RowWindow` (for a shape, the
// surface's rows and one more above and below, which the outline needs), so
// a box of any size costs only the rows that can be seen.
struct RowWindow {
    int64_t y0, y1;
};

// The filled pixels of the ellipse inscribed in the box [l, r) x [t, b)
// (right and bottom excluded; l < r and t < b). Boxes 2 pixels wide or high
// or less are rectangles, as the reference draws them.
void ellipse_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out);

// The same rule for an ellipse given in doubled coordinates: centre
// (cx2 / 2, cy2 / 2), axes A and B (twice the semi-axes), so that centres
// and axes may fall on half pixels. Rows outside the ellipse are empty.
void ellipse_rows_doubled(int64_t cx2, int64_t cy2, int64_t A, int64_t B, RowWindow win,
                          RowRuns &out);

// The box [l, r) x [t, b) itself.
void rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out);

}  // namespace vxp::raster
