// A path's interior as spans: every figure flattened and closed, then
// scan-converted by the fill mode. FillPath paints these spans and
// SelectClipPath collects them into a region, so a path clips exactly the
// pixels it would fill.
#pragma once

#include "gdi/objects.h"
#include "path/path.h"
#include "raster/span_sink.h"

namespace vxp::path {

// Spans inside [0, width) x [0, height), row by row.
void fill_spans(const Path &path, int fill_mode, int width, int height, raster::SpanSink &sink);

// The interior of the context's finished path by its fill mode, as a region
// cut to the context's bitmap.
region::Region fill_region(const gdi::DeviceContext &dc);

}  // namespace vxp::path
