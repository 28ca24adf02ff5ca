#include "path/path_fill.h"

#include <cstdint>
#include <vector>

#include "raster/polygon_fill.h"
#include "raster/surface.h"

namespace vxp::path {

Rings rings_of(const Path &path) {
    FlatFigures figures = flatten_all(path);
    Rings rings;
    rings.xy.reserve(2 * figures.points.size());
    rings.sizes.reserve(figures.sizes.size());
    const POINT *p = figures.points.data();
    for (int size : figures.sizes) {
        if (size >= 2) {
            for (int i = 0; i < size; ++i) {
                rings.xy.push_back(p[i].x);
                rings.xy.push_back(p[i].y);
            }
            rings.sizes.push_back(size);
        }
        p += size;
    }
    return rings;
}

void fill_spans(const Rings &rings, int fill_mode, int width, int height, raster::SpanSink &sink) {
    if (rings.sizes.empty()) return;
    raster::fill_polygon_int(rings.xy.data(), rings.sizes.data(), int(rings.sizes.size()), fill_mode,
                             width, height, sink);
}

void fill_spans(const Path &path, int fill_mode, int width, int height, raster::SpanSink &sink) {
    fill_spans(rings_of(path), fill_mode, width, height, sink);
}

}  // namespace vxp::path
