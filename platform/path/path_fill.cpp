#include "path/path_fill.h"

#include <cstdint>
#include <vector>

#include "raster/polygon_fill.h"
#include "raster/surface.h"
#include "vxp/gdi_path.h"

namespace vxp::path {

namespace {

// A path of lines whose every figure begins with a move (the common case:
// shapes and polylines) needs no flattening: its rings are its own points
// split at the moves. False, leaving the rest to the flattening, on a curve
// or on a segment after a closed figure without a move of its own.
bool rings_of_lines(const Path &path, Rings &rings) {
    const std::vector<POINT> &pts = path.points();
    const std::vector<BYTE> &types = path.types();
    const size_t n = pts.size() < types.size() ? pts.size() : types.size();
    if (n == 0) return true;
    if ((types[0] & ~PT_CLOSEFIGURE) != PT_MOVETO) return false;
    rings.xy.resize(2 * n);
    int32_t *xy = rings.xy.data();
    size_t start = 0;  // where the figure under way begins
    bool closed = false;
    auto end_figure = [&](size_t end) {
        const size_t size = end - start;
        if (size >= 2) rings.sizes.push_back(int(size));
        else xy -= 2 * size;  // a lone move makes no ring
    };
    for (size_t i = 0; i < n; ++i) {
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            if (i > 0) end_figure(i);
            start = i;
        } else if (t == PT_BEZIERTO || closed) {
            return false;
        }
        closed = (types[i] & PT_CLOSEFIGURE) != 0;
        *xy++ = pts[i].x;
        *xy++ = pts[i].y;
    }
    end_figure(n);
    rings.xy.resize(size_t(xy - rings.xy.data()));
    return true;
}

}  // namespace

Rings rings_of(const Path &path) {
    {
        Rings rings;
        if (rings_of_lines(path, rings)) return rings;
    }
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
