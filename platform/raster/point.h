// A point in device pixels with a fractional part: the plain data pen
// geometry hands to scan conversion, so that neither knows the other.
#pragma once

namespace vxp::raster {

struct PointF {
    double x, y;
};

}  // namespace vxp::raster
