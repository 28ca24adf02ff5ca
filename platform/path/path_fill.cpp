#include "path/path_fill.h"

#include <cstdint>
#include <vector>

#include "raster/polygon_fill.h"
#include "raster/surface.h"

namespace vxp::path {

Rings rings_of(const Path &path) {
    FlatFigures figures = flatten_all(path);
    Rings rings;
    rings.xy.resize(2 * figures.points.size());
    rings.sizes.reserve(figures.sizes.size());
    const POINT *p = figures.points.data();
    int32_t *xy = rings.xy.data();
    for (int size : figures.sizes) {
        if (size >= 2) {
            for (int i = 0; i < size; ++i) {
                *xy++ = p[i].x;
                *xy++ = p[i].y;
            }
            rings.sizes.push_back(size);
        }
        p += size;
    }
    rings.xy.resize(size_t(xy - rings.xy.data()));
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
