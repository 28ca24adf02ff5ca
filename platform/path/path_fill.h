// A path's interior as spans: every figure flattened and closed, then
// scan-converted by the fill mode. FillPath paints these spans and the clip
// and region calls collect them into a region, so a path clips exactly the
// pixels it would fill.
#pragma once

#include <cstdint>
#include <vector>

#include "path/path.h"
#include "raster/span_sink.h"

namespace vxp::path {

// The figures the fill takes, each closed from its last point back to its
// first: the flattened figures of two points or more, as consecutive (x, y)
// pairs, and the number of points of each.
struct Rings {
    std::vector<int32_t> xy;
    std::vector<int> sizes;
};
Rings rings_of(const Path &path);

// Spans inside [0, width) x [0, height), row by row.
void fill_spans(const Rings &rings, int fill_mode, int width, int height, raster::SpanSink &sink);
void fill_spans(const Path &path, int fill_mode, int width, int height, raster::SpanSink &sink);

}  // namespace vxp::path
