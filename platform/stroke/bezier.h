// Flattening of cubic Bezier segments into the integer points the platform
// draws and fills through.
//
// The platform does not keep curves as curves past the call that draws them:
// a segment becomes a short polyline of whole-pixel points, and every later
// stage (the cosmetic line stepper, the wide-pen stroker, the polygon fill of
// a path) sees only those points. Flattening therefore decides pixels, and
// every caller must use this one routine so that a curve stroked by
// PolyBezierTo, by StrokePath and by an ellipse outline lands on the same
// pixels.
#pragma once

#include <vector>

#include "vxp/types.h"

namespace vxp::stroke {

// Appends the points of the flattened segment from `p0` through the control
// points `c1`, `c2` to `p3`. `p0` itself is not appended (it ends the previous
// segment); `p3` always is, as the last point. Consecutive duplicates are
// never appended.
void flatten_bezier(POINT p0, POINT c1, POINT c2, POINT p3, std::vector<POINT> &out);

}  // namespace vxp::stroke
