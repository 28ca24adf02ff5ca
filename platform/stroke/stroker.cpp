// The wide pen's outline, as the platform draws it: each segment is a
// parallelogram along the line, and every point of the figure (its ends and
// its joints) gets the pen's round dot (stroke/nib.h).
//
// The parallelogram's sides are not placed at exactly half the width on
// either side. The side toward smaller x (toward larger y for a horizontal
// line) is offset from the end points by
// the half-width perpendicular rounded to whole pixels (halves upwards), and
// the other side from that one by the full width perpendicular with each
// component rounded away from zero. Both sides therefore run through whole
// pixel points, and a line is never thinner than its width on either axis;
// at 45 degrees it is up to a pixel wider. The pieces overlap; the caller
// fills them as one shape.
#include "stroke/stroker.h"

#include <cmath>

#include "stroke/nib.h"

namespace vxp::stroke {
namespace {

// A slanted segment's offsets are taken a hair farther from the line than
// they are: where one comes out a whole number or a half exactly (the
// directions of 3-4-5 and 5-12-13 triangles, at widths their hypotenuse
// divides, such as 5, 10 and 13), the side moves out a pixel. An
// axis-parallel segment's offsets stay exact.
constexpr double kEps = 1e-9;

// Halves upwards and whole numbers away from zero, with exact values kept
// (axis-parallel) or moved a hair away from zero first (slanted).
double round_half_up(double v, bool slanted) {
    return std::floor(v + 0.5 + (slanted && v < 0 ? -kEps : kEps));
}
double ceil_away(double v, bool slanted) {
    const double nudge = slanted ? kEps : -kEps;
    return v >= 0 ? std::ceil(v + nudge) : -std::ceil(-v + nudge);
}

}  // namespace

void wide_pieces(const POINT *points, size_t n, bool closed, int width,
                 std::vector<ConvexPiece> &pieces) {
    if (n == 0) return;
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        POINT a = points[i], b = points[(i + 1) % n];
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double len = std::hypot(dx, dy);
        if (len == 0) continue;
        // u: the half-width perpendicular toward the side of smaller x (the
        // side of larger y for a horizontal line).
        double ux = dy / len, uy = -dx / len;
        if (ux > 0 || (ux == 0 && uy < 0)) {
            ux = -ux;
            uy = -uy;
        }
        const double h = width / 2.0;
        const bool slanted = ux != 0 && uy != 0;
        double ox = round_half_up(ux * h, slanted), oy = round_half_up(uy * h, slanted);
        double px = ox - ceil_away(ux * width, slanted), py = oy - ceil_away(uy * width, slanted);
        ConvexPiece body;
        body.v[0] = {a.x + px, a.y + py};
        body.v[1] = {b.x + px, b.y + py};
        body.v[2] = {b.x + ox, b.y + oy};
        body.v[3] = {a.x + ox, a.y + oy};
        body.n = 4;
        pieces.push_back(body);
    }
    // Every point gets a dot, joints included; a figure of one point (or of
    // points all equal) is just the dot.
    POINT last{};
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && points[i].x == last.x && points[i].y == last.y) continue;
        ConvexPiece dot;
        dot.dot = width;
        dot.at = points[i];
        pieces.push_back(dot);
        last = points[i];
    }
}

}  // namespace vxp::stroke
