// A path's interior as spans: every figure flattened and closed, then
// scan-converted by the fill mode. FillPath paints these spans and the clip
// and region calls collect them into a region, so a path clips exactly the
// pixels it would fill.
#pragma once

#include "path/path.h"
#include "raster/span_sink.h"

namespace vxp::path {

// Spans inside [0, width) x [0, height), row by row.
void fill_spans(const Path &path, int fill_mode, int width, int height, raster::SpanSink &sink);

}  // namespace vxp::path
