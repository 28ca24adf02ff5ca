// Bezier flattening: recursive de Casteljau halving in sixteenths of a pixel.
//
// A piece is drawn whole when it is 8 halvings deep or flat; otherwise it is
// halved, midpoints (a + b + 1) / 2 truncating, left half first. Flat means:
// on the chord's major axis both controls lie between the ends (a one-sided
// test: a control below the start fails only when it is also below the end),
// and on the minor axis each control lies within a pixel of the chord, the
// chord's slope and the controls' major offsets taken in whole pixels with
// truncating and one-sided rounding. Every rounding here is part of the
// rule: a curve and its half-turn are split differently because of them.
// Checked on one-pixel curves pixel for pixel.
#include "stroke/bezier.h"

#include <cstdint>

namespace vxp::stroke {
namespace {

struct Fx {
    int64_t x, y;  // sixteenths of a pixel
};

constexpr int kMaxDepth = 8;
constexpr int64_t kFlatWithin = 16;  // sixteenths off the chord on its minor axis

Fx mid(Fx a, Fx b) { return {(a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2}; }

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

bool flat(const Fx q[4]) {
    const bool x_major = magnitude(q[3].y - q[0].y) <= magnitude(q[3].x - q[0].x);
    // Offsets from the start along the major (u) and minor (v) axes.
    int64_t u[4], v[4];
    for (int i = 1; i < 4; ++i) {
        u[i] = x_major ? q[i].x - q[0].x : q[i].y - q[0].y;
        v[i] = x_major ? q[i].y - q[0].y : q[i].x - q[0].x;
    }
    for (int i = 1; i <= 2; ++i)
        if (u[i] < 0 ? u[i] < u[3] : u[i] > u[3]) return false;
    // Between the ends on the major axis, the controls' offsets are bounded by
    // the chord, and the slope by a few pixels per pixel: no product overflows.
    const int64_t m = (u[3] + 8) >> 4;
    if (m == 0) return true;
    const int64_t slope = v[3] / m;
    for (int i = 1; i <= 2; ++i)
        if (magnitude(v[i] - slope * ((u[i] + 8) >> 4)) > kFlatWithin) return false;
    return true;
}

LONG to_pixel(int64_t v) { return LONG((v + 8) >> 4); }

struct Out {
    std::vector<POINT> &v;
    POINT last;  // the segment's start, then the last point appended
    void push(const Fx &f) {
        const POINT p{to_pixel(f.x), to_pixel(f.y)};
        if (p.x == last.x && p.y == last.y) return;
        v.push_back(p);
        last = p;
    }
};

void walk(const Fx q[4], int depth, Out &o) {
    if (depth == kMaxDepth || flat(q)) {
        o.push(q[3]);
        return;
    }
    const Fx ab = mid(q[0], q[1]), bc = mid(q[1], q[2]), cd = mid(q[2], q[3]);
    const Fx abc = mid(ab, bc), bcd = mid(bc, cd);
    const Fx m = mid(abc, bcd);
    const Fx left[4] = {q[0], ab, abc, m}, right[4] = {m, bcd, cd, q[3]};
    walk(left, depth + 1, o);
    walk(right, depth + 1, o);
}

Fx fx(POINT p) { return {int64_t(p.x) * 16, int64_t(p.y) * 16}; }

}  // namespace

void flatten_bezier(POINT p0, POINT c1, POINT c2, POINT p3, std::vector<POINT> &out) {
    Out o{out, p0};
    const Fx q[4] = {fx(p0), fx(c1), fx(c2), fx(p3)};
    walk(q, 0, o);
}

}  // namespace vxp::stroke
