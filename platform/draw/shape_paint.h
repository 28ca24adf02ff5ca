// Filling and outlining a closed figure given as a path in device pixels:
// the road of polygons, arcs and of shapes under a turning transform.
#pragma once

#include "gdi/objects.h"
#include "path/path.h"

namespace vxp::draw {

// Fills `shape` (finished) with the selected brush by the context's fill
// mode, then strokes it with the selected pen, each when asked.
void fill_and_stroke(gdi::DeviceContext &dc, const path::Path &shape, bool fill, bool stroke);

// Adds the figures of a finished `shape` to the open path `into`.
void append_path(path::Path &into, const path::Path &shape);

}  // namespace vxp::draw
