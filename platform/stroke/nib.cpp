#include "stroke/nib.h"

#include <cmath>

namespace vxp::stroke {

std::vector<raster::PointF> nib_at(POINT p, int width) {
    const double r = width / 2.0;
    const double s = r * std::sqrt(2.0) * std::cos(M_PI / 8);  // diagonal sides, in x + y
    const double c = (width % 2 == 0) ? -0.5 : 0.0;
    const double cx = p.x + c, cy = p.y + c, k = s - r;
    // From the top edge round clockwise (y grows downwards).
    return {{cx - k, cy - r}, {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy + k},
            {cx + k, cy + r}, {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy - k}};
}

}  // namespace vxp::stroke
