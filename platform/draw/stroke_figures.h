// Stroking flattened figures with a device context's pen: the one entry that
// draws outlines, whoever built them (lines, polylines, curves, paths, the
// outlines of closed shapes).
//
// A figure is a run of points joined by straight segments; closed figures
// also join their last point back to their first. Curves are flattened before
// they get here (stroke/bezier.h).
//
// What the pen does with them:
//   - PS_NULL draws nothing.
//   - width 0 or 1 (cosmetic): each segment is stepped pixel by pixel, its
//     last pixel left out; styled pens walk their dash pattern continuously
//     over all segments of one figure, gaps painted in the background colour
//     when the background mode is OPAQUE.
//   - width 2 or more (geometric): the figure's outline with round ends and
//     round joins, filled as one shape so overlaps paint once; styles draw
//     solid.
// Everything goes through the context's mix mode and clip region.
#pragma once

#include <vector>

#include "gdi/objects.h"
#include "vxp/types.h"

namespace vxp::draw {

struct Figure {
    std::vector<POINT> points;
    bool closed = false;
};

// Strokes every figure with the pen selected into `dc`. Paints nothing on a
// context without a drawing surface. Figures with no point are skipped; a
// figure of one point is a zero-length line (nothing for a cosmetic pen, a
// round dot for a wide one).
void stroke_figures(gdi::DeviceContext &dc, const std::vector<Figure> &figures);

// The same with an explicit pen (style, width, colour), for callers that
// stroke with a pen other than the selected one.
void stroke_figures(gdi::DeviceContext &dc, const gdi::Pen &pen, const std::vector<Figure> &figures);

// One figure given as `n` points, with an explicit pen: the entry for callers
// that hold points already (no copy, and no allocation for a one-pixel pen).
void stroke_points(gdi::DeviceContext &dc, const gdi::Pen &pen, const POINT *points, size_t n,
                   bool closed);

// The dash pattern of a cosmetic pen style, in pixels, alternately on and off
// starting with on; empty for styles that draw solid.
struct DashPattern {
    const int *lengths = nullptr;
    int count = 0;
    int period = 0;
};
DashPattern dash_pattern(int style);

}  // namespace vxp::draw
