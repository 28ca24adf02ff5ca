#include "calls/path_region.h"

#include "path/path_fill.h"
#include "raster/surface.h"
#include "region/rectilinear.h"

namespace vxp::calls {

region::Region path_region(const gdi::DeviceContext &dc) {
    const raster::Surface *s = dc.surface();
    // A context without a bitmap (the display) has no edge of its own here.
    int w = s ? s->width() : raster::kMaxSide, h = s ? s->height() : raster::kMaxSide;
    const path::Rings rings = path::rings_of(dc.path);
    // Paths of rectangles (a clip made of many) skip the scan conversion.
    region::Region r;
    if (region::rectilinear_region(rings.xy.data(), rings.sizes.data(), int(rings.sizes.size()),
                                   dc.fill_mode, w, h, r))
        return r;
    region::RegionBuilder builder;
    path::fill_spans(rings, dc.fill_mode, w, h, builder);
    return builder.finish();
}

}  // namespace vxp::calls
