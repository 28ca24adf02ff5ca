// Geometric pens as convex pieces: a figure stroked with a pen of a given
// width, end cap, join and dash pattern, filled afterwards as one shape
// (wide_fill.h). Round ends and joins take the pen's dot (nib.h), as the
// round pen of stroker.h does.
#pragma once

#include <vector>

#include "stroke/wide_fill.h"
#include "vxp/types.h"

namespace vxp::stroke {

struct GeometricPen {
    int width = 2;          // in pixels, >= 2
    int cap = 0;            // PS_ENDCAP_ROUND, _SQUARE or _FLAT
    int join = 0;           // PS_JOIN_ROUND, _BEVEL or _MITER
    double miter_limit = 10;
    // Dash and gap lengths in pixels, dash first; empty: solid. Each
    // figure starts the pattern afresh; every dash is a figure of its own
    // with the pen's caps. A dash's body stops a width short of its end
    // where the caps are not flat, so with its caps it is as long as the
    // dash, begun half a width early.
    const std::vector<double> *dashes = nullptr;
    // The area pieces can paint (the surface): dashes wholly outside it are
    // walked over, not made, so a figure of any length costs what shows.
    RECT area{0, 0, 0, 0};
};

// Appends the pieces of the figure of `n` points (closed when `closed`).
void geometric_pieces(const POINT *points, size_t n, bool closed, const GeometricPen &pen,
                      std::vector<ConvexPiece> &pieces);

}  // namespace vxp::stroke
