#include "stroke/bezier.h"

#include <cmath>

namespace vxp::stroke {
namespace {

struct P {
    double x, y;
};

struct Out {
    std::vector<POINT> &v;
    POINT last;  // the segment's start, then the last point appended
    void push(POINT p) {
        if (p.x == last.x && p.y == last.y) return;
        v.push_back(p);
        last = p;
    }
    void push(double x, double y) { push(POINT{LONG(std::lround(x)), LONG(std::lround(y))}); }
};

// Distance of the control points from the chord, the flatness measure.
bool flat(const P &a, const P &b, const P &c, const P &d, double tol) {
    double ux = 3 * b.x - 2 * a.x - d.x, uy = 3 * b.y - 2 * a.y - d.y;
    double vx = 3 * c.x - a.x - 2 * d.x, vy = 3 * c.y - a.y - 2 * d.y;
    double m = std::max(ux * ux, vx * vx) + std::max(uy * uy, vy * vy);
    return m <= 16 * tol * tol;
}

void subdivide(const P &a, const P &b, const P &c, const P &d, int depth, Out &out) {
    if (depth >= 16 || flat(a, b, c, d, 0.5)) {
        out.push(d.x, d.y);
        return;
    }
    P ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2},
        cd{(c.x + d.x) / 2, (c.y + d.y) / 2};
    P abc{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2}, bcd{(bc.x + cd.x) / 2, (bc.y + cd.y) / 2};
    P m{(abc.x + bcd.x) / 2, (abc.y + bcd.y) / 2};
    subdivide(a, ab, abc, m, depth + 1, out);
    subdivide(m, bcd, cd, d, depth + 1, out);
}

}  // namespace

void flatten_bezier(POINT p0, POINT c1, POINT c2, POINT p3, std::vector<POINT> &out) {
    Out o{out, p0};
    subdivide({double(p0.x), double(p0.y)}, {double(c1.x), double(c1.y)},
              {double(c2.x), double(c2.y)}, {double(p3.x), double(p3.y)}, 0, o);
    o.push(p3);  // exact, whatever the rounding of the points before it
}

}  // namespace vxp::stroke
