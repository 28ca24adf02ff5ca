// Bezier flattening by subdivision in 28.4 fixed point.
//
// The curve's control points are scaled to sixteenths of a pixel and split
// in halves by de Casteljau's construction, every midpoint rounded to the
// nearest sixteenth (halves upwards), until both inner control points of a
// piece lie within three quarters of a pixel of its chord. Each piece's end
// becomes a point, rounded to the nearest whole pixel (halves upwards).
//
// This is the closest model found of the platform's own flattening, read off
// its pictures: the rounding of the midpoints matters (it moves some points
// by a pixel against exact arithmetic), and so does the measure. It does not
// reproduce every pixel of the platform's curves; see the tests for what it
// is held to.
#include "stroke/bezier.h"

#include <cmath>
#include <cstdint>

namespace vxp::stroke {
namespace {

struct Fx {
    int64_t x, y;  // 28.4
};

constexpr int kMaxDepth = 12;
constexpr double kTolerance = 0.75 * 16;  // in sixteenths

Fx mid(Fx a, Fx b) { return {(a.x + b.x + 1) >> 1, (a.y + b.y + 1) >> 1}; }

double chord_distance(Fx a, Fx p, Fx d) {
    double dx = double(d.x - a.x), dy = double(d.y - a.y);
    double px = double(p.x - a.x), py = double(p.y - a.y);
    double len = std::hypot(dx, dy);
    if (len == 0) return std::hypot(px, py);
    return std::fabs(px * dy - py * dx) / len;
}

bool flat(Fx a, Fx b, Fx c, Fx d) {
    return chord_distance(a, b, d) <= kTolerance && chord_distance(a, c, d) <= kTolerance;
}

struct Out {
    std::vector<POINT> &v;
    POINT last;  // the segment's start, then the last point appended
    void push(POINT p) {
        if (p.x == last.x && p.y == last.y) return;
        v.push_back(p);
        last = p;
    }
};

LONG to_pixel(int64_t v) { return LONG((v + 8) >> 4); }

void subdivide(Fx a, Fx b, Fx c, Fx d, int depth, bool last_piece, Out &out) {
    if (depth >= kMaxDepth || flat(a, b, c, d)) {
        if (!last_piece) out.push({to_pixel(d.x), to_pixel(d.y)});
        return;
    }
    Fx ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
    Fx abc = mid(ab, bc), bcd = mid(bc, cd);
    Fx m = mid(abc, bcd);
    subdivide(a, ab, abc, m, depth + 1, false, out);
    subdivide(m, bcd, cd, d, depth + 1, last_piece, out);
}

Fx fx(POINT p) { return {int64_t(p.x) * 16, int64_t(p.y) * 16}; }

}  // namespace

void flatten_bezier(POINT p0, POINT c1, POINT c2, POINT p3, std::vector<POINT> &out) {
    Out o{out, p0};
    subdivide(fx(p0), fx(c1), fx(c2), fx(p3), 0, true, o);
    o.push(p3);  // exact, whatever the rounding of the points before it
}

}  // namespace vxp::stroke
