// The round end of a wide pen, its nib: the dot a zero-length line draws and
// the piece laid at every end and joint of a wide figure.
//
// The dot of a pen w pixels wide is an octagon rather than a circle: a pixel
// belongs to it when, from the dot's centre, |x| and |y| are below r = w / 2 and |x + y| and |x - y| are
// below r * sqrt(2) * cos(pi / 8), that is its diagonal sides sit at
// cos(pi / 8) of the radius. Odd widths centre the dot on the pixel, even
// widths on the corner above and left of it, so a dot is w pixels across
// either way. No pixel centre ever falls exactly on a side, so the octagon
// gives the same pixels under any fill rule. Width 9 is the exception: its
// dot is that octagon turned by an eighth of a turn, corners on the axes at
// r, which takes in the pixels three across and three down from the centre.
// Checked pixel for pixel on dots and joins of several widths.
#pragma once

#include "raster/point.h"
#include "vxp/types.h"

namespace vxp::stroke {

// The dot of a pen `width` pixels wide (>= 2) at `p`: the eight vertices of
// a convex polygon, clockwise on the screen.
void nib_at(POINT p, int width, raster::PointF out[8]);

}  // namespace vxp::stroke
