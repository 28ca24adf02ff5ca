// Bezier flattening: de Casteljau halving in 28.4 fixed point, walked from
// the start of the segment with a step that halves and doubles.
//
// The points. The control points are scaled to sixteenths of a pixel and a
// piece is split in halves by de Casteljau's construction, every midpoint
// rounded to the nearest sixteenth, halves upwards. Each piece's end becomes
// a point, rounded to the nearest whole pixel (halves upwards). Against the
// platform's pictures this is the only arithmetic tried that can reproduce
// every curve: exact arithmetic, truncated midpoints and other fractions
// (1/4 to 1/256 of a pixel) each leave some curves that no choice of pieces
// draws.
//
// The pieces. Which pieces are split is only approximated. The walk starts
// with the whole segment; a piece whose inner control points lie farther than
// a pixel from its chord is halved, and after each piece the step doubles
// again while the doubled piece starting there lies within 7/8 of a pixel of
// its chord (and the position allows it: a step of 2h starts at a multiple of
// 2h). The distance is measured along the minor axis of the chord (the cross
// product over the larger of |dx| and |dy|), which splits diagonal pieces
// sooner than axis-near ones, as the platform does. The platform's rule is
// none of these: on its pictures two pieces of nearly the same shape, or a
// piece and its sibling, are decided differently (the first eighth of
// (0,0) (60,0) (0,70) (90,70) is kept whole while the flatter second eighth
// is split, and a thin quarter ellipse 29 by 3 pixels is drawn as one line
// two pixels off its control points while its near mirror, the 27 by 3
// quarter of the same ellipse, is split), and no flatness measure of a piece or
// walk over such measures has been found that decides them all. Nor can
// one be: (130,82) (130,71) (134,63) (140,63) keeps its first half whole,
// while its exact half turn (192,82) (192,93) (188,101) (182,101) splits
// its first half, whose points are all exact sixteenths. A rule that looks
// only at a piece's shape and at the pieces before it, with any norm or
// threshold, decides the two alike; the platform's depends on the
// direction or the position itself. This model gets closest of those
// tried; the tests pin what is known to be exact.
#include "stroke/bezier.h"

#include <algorithm>
#include <cstdint>

namespace vxp::stroke {
namespace {

struct Fx {
    int64_t x, y;  // 28.4
};

struct Piece {
    Fx p[4];
    int depth;  // the piece spans 2^-depth of the segment
};

constexpr int kMaxDepth = 12;
constexpr int64_t kHalveAbove = 16;   // sixteenths: split a piece farther than this
constexpr int64_t kDoubleWithin = 14;  // sixteenths: grow the step while this close

Fx mid(Fx a, Fx b) { return {(a.x + b.x + 1) >> 1, (a.y + b.y + 1) >> 1}; }

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// Whether both inner control points lie within `limit` sixteenths of the
// chord, measured along its minor axis. Products of 28.4 values of 32-bit
// coordinates need more than 64 bits.
bool within(const Piece &q, int64_t limit) {
    const Fx &a = q.p[0], &d = q.p[3];
    const int64_t dx = d.x - a.x, dy = d.y - a.y;
    const int64_t major = std::max(magnitude(dx), magnitude(dy));
    for (int i = 1; i <= 2; ++i) {
        const int64_t px = q.p[i].x - a.x, py = q.p[i].y - a.y;
        if (major == 0) {
            if (std::max(magnitude(px), magnitude(py)) > limit) return false;
            continue;
        }
        __int128 cross = __int128(px) * dy - __int128(py) * dx;
        if (cross < 0) cross = -cross;
        if (cross > __int128(limit) * major) return false;
    }
    return true;
}

void split(const Piece &q, Piece &l, Piece &r) {
    const Fx &a = q.p[0], &b = q.p[1], &c = q.p[2], &d = q.p[3];
    const Fx ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
    const Fx abc = mid(ab, bc), bcd = mid(bc, cd);
    const Fx m = mid(abc, bcd);
    l = {{a, ab, abc, m}, q.depth + 1};
    r = {{m, bcd, cd, d}, q.depth + 1};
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

Fx fx(POINT p) { return {int64_t(p.x) * 16, int64_t(p.y) * 16}; }

}  // namespace

void flatten_bezier(POINT p0, POINT c1, POINT c2, POINT p3, std::vector<POINT> &out) {
    Out o{out, p0};
    // The pieces still to walk, the next one on top. Each is the right half
    // of a split, one per depth at most, so the stack stays shallow.
    Piece pending[kMaxDepth + 2];
    int top = 0;
    pending[top++] = {{fx(p0), fx(c1), fx(c2), fx(p3)}, 0};
    int step = 0;  // the depth of the last piece drawn
    while (top > 0) {
        const Piece next = pending[--top];
        // The pieces starting here, from `next` down to the current step.
        Piece chain[kMaxDepth + 2], rest[kMaxDepth + 2];
        int n = 0;
        chain[0] = next;
        while (chain[n].depth < step) {
            split(chain[n], chain[n + 1], rest[n + 1]);
            ++n;
        }
        // Double while the piece twice as long is flat enough.
        int k = n;
        while (k > 0 && within(chain[k - 1], kDoubleWithin)) --k;
        for (int i = 1; i <= k; ++i) pending[top++] = rest[i];
        // Halve while the piece is not.
        Piece p = chain[k];
        while (p.depth < kMaxDepth && !within(p, kHalveAbove)) {
            Piece l, r;
            split(p, l, r);
            pending[top++] = r;
            p = l;
        }
        step = p.depth;
        if (top > 0) o.push({to_pixel(p.p[3].x), to_pixel(p.p[3].y)});
    }
    o.push(p3);  // exact, whatever the rounding of the points before it
}

}  // namespace vxp::stroke
