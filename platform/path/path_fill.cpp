#include "path/path_fill.h"

#include <cstdint>
#include <vector>

#include "raster/polygon_fill.h"
#include "raster/surface.h"

namespace vxp::path {

void fill_spans(const Path &path, int fill_mode, int width, int height, raster::SpanSink &sink) {
    std::vector<FlatFigure> figures = flatten(path);
    std::vector<int32_t> xy;
    std::vector<int> sizes;
    for (const FlatFigure &f : figures) {
        if (f.points.size() < 2) continue;
        for (const POINT &p : f.points) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        sizes.push_back(int(f.points.size()));
    }
    if (sizes.empty()) return;
    raster::fill_polygon_int(xy.data(), sizes.data(), int(sizes.size()), fill_mode, width, height,
                             sink);
}

}  // namespace vxp::path
