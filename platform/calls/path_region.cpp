#include "calls/path_region.h"

#include "path/path_fill.h"
#include "raster/surface.h"

namespace vxp::calls {

region::Region path_region(const gdi::DeviceContext &dc) {
    const raster::Surface *s = dc.surface();
    // A context without a bitmap (the display) has no edge of its own here.
    int w = s ? s->width() : raster::kMaxSide, h = s ? s->height() : raster::kMaxSide;
    region::RegionBuilder builder;
    path::fill_spans(dc.path, dc.fill_mode, w, h, builder);
    return builder.finish();
}

}  // namespace vxp::calls
