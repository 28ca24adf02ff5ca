#include "stroke/nib.h"

#include <cmath>

namespace vxp::stroke {

void nib_at(POINT p, int width, raster::PointF out[8]) {
    const double r = width / 2.0;
    const double s = r * std::sqrt(2.0) * std::cos(M_PI / 8);  // diagonal sides, in x + y
    const double c = (width % 2 == 0) ? -0.5 : 0.0;
    const double cx = p.x + c, cy = p.y + c, k = s - r;
    if (width == 9) {
        // At this width the dot has its corners on the axes instead: the
        // same octagon turned by an eighth of a turn, inscribed in radius r.
        const double d = r / std::sqrt(2.0);
        const raster::PointF t[8] = {{cx, cy - r},     {cx + d, cy - d}, {cx + r, cy},     {cx + d, cy + d},
                                     {cx, cy + r},     {cx - d, cy + d}, {cx - r, cy},     {cx - d, cy - d}};
        for (int i = 0; i < 8; ++i) out[i] = t[i];
        return;
    }
    // From the top edge round clockwise (y grows downwards).
    const raster::PointF v[8] = {{cx - k, cy - r}, {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy + k},
                                 {cx + k, cy + r}, {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy - k}};
    for (int i = 0; i < 8; ++i) out[i] = v[i];
}

}  // namespace vxp::stroke
