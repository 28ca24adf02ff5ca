// What the shape exports share: the canvas, the tools selected for a call,
// the point layout and the polygon fill through a path.
#pragma once

#include "canvas/canvas.h"
#include "canvas/tool_selection.h"
#include "vartelix.h"

namespace vartelix::shapes {

inline const POINT *as_points(const vx_point *p) { return reinterpret_cast<const POINT *>(p); }

// The filled polygon of ImageFillPolyline and ImageFillPolylineEx: the points
// become one figure of a path of their own, closed and filled by the
// alternate rule with the selected brush. The path the host was building, if
// any, is discarded, and the fill mode stays ALTERNATE.
inline void fill_polygon_through_path(HDC dc, int32_t count, const vx_point *points) {
    BeginPath(dc);
    Polyline(dc, as_points(points), count);
    EndPath(dc);
    SetPolyFillMode(dc, ALTERNATE);
    FillPath(dc);
}

}  // namespace vartelix::shapes
