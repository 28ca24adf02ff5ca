// The nib of a round wide pen: the polygon that stands for the pen's circle,
// centred on the point being stroked.
#pragma once

#include <vector>

#include "raster/polygon_fill.h"

namespace vxp::stroke {

struct Nib {
    std::vector<raster::PointF> vertices;  // convex, counter-clockwise (y down)
};

// The nib of a pen `width` pixels wide (>= 2); cached, cheap to ask again.
const Nib &nib_for(int width);

}  // namespace vxp::stroke
