// Painting regions: filled with a brush, framed, inverted. The device-space
// forms serve the metafile player, whose regions are device pixels already.
#pragma once

#include "gdi/objects.h"
#include "region/region.h"

namespace vxp::calls {

// The region's pixels painted with `brush` by the mix mode, through the clip.
void fill_region(gdi::DeviceContext &dc, const region::Region &area, const gdi::Brush *brush);
// Each pixel of the region inverted, through the clip.
void invert_region(gdi::DeviceContext &dc, const region::Region &area);
// The band `w` pixels wide along the left and right edges and `h` high
// along the top and bottom edges of every part of the region.
region::Region region_frame(const region::Region &area, int w, int h);

}  // namespace vxp::calls
