// A brush as a painter sees it: the device context's selected brush (or a
// given one) resolved for the surface being painted, with the background
// mode and colour for hatch gaps.
#pragma once

#include "gdi/objects.h"
#include "raster/painter.h"

namespace vxp::draw {

// False for the null brush, or when no brush is selected: nothing to paint.
bool brush_source(const gdi::Brush *brush, const gdi::DeviceContext &dc,
                  const raster::Surface &dst, raster::PaintSource &out);

inline bool selected_brush_source(const gdi::DeviceContext &dc, const raster::Surface &dst,
                                  raster::PaintSource &out) {
    return brush_source(gdi::selected_brush(dc), dc, dst, out);
}

}  // namespace vxp::draw
