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

// Small tolerances keep exact halves and whole numbers (axis-parallel lines)
// from being tipped over by rounding in the square root.
constexpr double kEps = 1e-9;

double round_half_up(double v) { return std::floor(v + 0.5 + kEps); }
double ceil_away(double v) { return v >= 0 ? std::ceil(v - kEps) : -std::ceil(-v - kEps); }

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
        double ox = round_half_up(ux * h), oy = round_half_up(uy * h);
        double px = ox - ceil_away(ux * width), py = oy - ceil_away(uy * width);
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
        nib_at(points[i], width, dot.v);
        dot.n = 8;
        dot.dot = width;
        dot.at = points[i];
        pieces.push_back(dot);
        last = points[i];
    }
}

}  // namespace vxp::stroke
